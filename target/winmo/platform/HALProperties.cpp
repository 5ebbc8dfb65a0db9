/*
 * Keeps the two property stores and the built-in property table. HAL_loadProperties empties both
 * stores, then loadFile reads each file, HAL_addPropertiesText decodes it with decodeText and cuts
 * it into lines, and addLine splits each line into a HAL_addProperty entry; device entries follow.
 * Each entry is a single HAL_allocateBuffer block holding the record, then the key's units and
 * then the value's units, which clearStore frees from the back. find scans a store from its last
 * entry and serves the length and copy accessors and HAL_getMIDletName. The built-in table is made
 * on first request and kept.
 */
#include "HALProperties.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "DeviceProfile.h"
#include "HALArray.h"
#include "HALDevice.h"
#include "HALLocale.h"
#include "HALMemory.h"
#include "HALResource.h"
#include "HALString.h"
#include "HALStringMap.h"
#include "VMServices.h"

namespace {

// One "key: value" entry; key and value live in the same buffer, behind
// the record.
struct PropertyEntry {
  // Points into the same block, just behind the record; not terminated.
  const char16_t* key;
  int32_t keyLength;
  const char16_t* value;
  int32_t valueLength;
};

// Frees each block before its slot is dropped, always taking the last element.
void clearStore(HALArray& store) {
  while (store.count() > 0) {
    HAL_freeBuffer(store.get(store.count() - 1));
    store.removeAt(store.count() - 1);
  }
}

// The two stores; entries still held when the process ends are freed then.
struct Stores {
  // Indexed by store number; the destructor frees at process end whatever HAL_freeProperties left,
  // in the same order.
  HALArray lists[2];
  ~Stores() {
    clearStore(lists[1]);
    clearStore(lists[0]);
  }
} stores;

// Null until a HAL_getBuiltinProperties call finishes making the table.
HALStringMap* builtin = nullptr;

// Any store number other than 0 or 1 gives null, which the callers treat as no store.
HALArray* storeOf(int store) {
  return store == HAL_SYSTEM_PROPERTIES || store == HAL_APPLICATION_PROPERTIES ? &stores.lists[store] : nullptr;
}

// Indexes the store directly, so `store` must be 0 or 1. The backward scan makes the last matching
// entry win; a zero-length key matches an entry with an empty key.
const PropertyEntry* find(int store, const char16_t* key, int32_t keyLength) {
  if (keyLength < 0 || (keyLength > 0 && !key)) return nullptr;
  const HALArray& entries = stores.lists[store];
  for (int32_t i = entries.count() - 1; i >= 0; --i) {
    const auto* entry = static_cast<const PropertyEntry*>(entries.get(i));
    if (entry->keyLength == keyLength &&
        std::memcmp(entry->key, key, sizeof(char16_t) * static_cast<size_t>(keyLength)) == 0) {
      return entry;
    }
  }
  return nullptr;
}

int32_t lengthOf(int store, const char16_t* key, int32_t keyLength) {
  const PropertyEntry* entry = find(store, key, keyLength);
  return entry ? entry->valueLength : -1;
}

// Truncates silently: a value of 10 characters with *inOutLength 4 copies 4 and leaves 4; callers
// get the full length from lengthOf.
HALStatus copyValue(int store, const char16_t* key, int32_t keyLength, char16_t* buffer, int32_t* inOutLength) {
  if (keyLength < 0 || (keyLength > 0 && !key) || !inOutLength || *inOutLength < 0 ||
      (*inOutLength > 0 && !buffer)) {
    return HAL_ILLEGAL_ARGUMENT_ERR;
  }
  const PropertyEntry* entry = find(store, key, keyLength);
  if (!entry) return HAL_NOT_FOUND_ERR;
  const int32_t n = entry->valueLength < *inOutLength ? entry->valueLength : *inOutLength;
  if (n > 0) std::memcpy(buffer, entry->value, sizeof(char16_t) * static_cast<size_t>(n));
  *inOutLength = n;
  return HAL_OK;
}

// Decodes UTF-8 text into UTF-16 units. A byte that does not start a
// well-formed sequence (bad lead, bad or missing continuation, overlong form,
// surrogate or value past U+10FFFF) is taken as one Latin-1 character, and
// decoding goes on with the next byte. A leading byte-order mark is skipped.
std::u16string decodeText(const uint8_t* p, size_t size) {
  std::u16string units;
  // Each byte yields at most one unit (a four-byte sequence yields two), so the reserve is enough.
  units.reserve(size);
  size_t i = size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
  while (i < size) {
    const uint8_t lead = p[i];
    // Number of continuation bytes; -1 for bytes that cannot start a sequence (0x80..0xC1 and
    // 0xF5..0xFF).
    const int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                      : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
    uint32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
    // Checks that every continuation byte lies inside the text before any is read.
    bool ok = extra >= 0 && size - i > static_cast<size_t>(extra);
    for (int k = 1; ok && k <= extra; ++k) {
      ok = (p[i + k] & 0xC0) == 0x80;
      c = (c << 6) | (p[i + k] & 0x3Fu);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms: E0 80 80 decodes to 0, below 0x800, so 0xE0 becomes U+00E0 and each
    // 0x80 then becomes U+0080 on its own.
    if (ok && extra > 0) ok = c >= kSmallest[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!ok) {
      units.push_back(lead);
      ++i;
      continue;
    }
    // Example: U+1F600 leaves 0xF600 after subtracting 0x10000, giving the pair 0xD83D, 0xDE00.
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return units;
}

// Splits one line (without its line end) at its first colon.
void addLine(int store, const char16_t* line, size_t length) {
  const char16_t* colon = std::char_traits<char16_t>::find(line, length, u':');
  if (!colon) return;
  const size_t keyLength = static_cast<size_t>(colon - line);
  // The unit after the colon is skipped whatever it is, and the start is clamped to the line end:
  // "a: 1" gives "1", "a:" gives "", and "a:b" also gives "" because 'b' is the skipped unit.
  const size_t valueStart = keyLength + 2 < length ? keyLength + 2 : length;
  // The result is ignored, so an entry that cannot be allocated is left out.
  HAL_addProperty(store, line, static_cast<int32_t>(keyLength), line + valueStart,
                  static_cast<int32_t>(length - valueStart));
}

std::string propertiesPath(const char* fileName) {
  return DeviceProfile::instance().programDirectory() + "/properties/" + fileName;
}

// Why the application properties could not be read, for the start-up's
// message ("" when they were).
std::string applicationPropertiesProblem;

// Loads the file into the store; why it could not be read, or "".
std::string loadFile(int store, const char* fileName) {
  // An open failure returns its message and leaves the store untouched.
  std::FILE* file = std::fopen(propertiesPath(fileName).c_str(), "rb");
  if (!file) return std::strerror(errno);
  std::string bytes;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  // errno is read before fclose can change it; bytes read before a read error are still added
  // below.
  const std::string problem = std::ferror(file) ? std::strerror(errno) : "";
  std::fclose(file);
  HAL_addPropertiesText(store, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return problem;
}

// `key` must be terminated, since its length is counted here.
void addDeviceEntry(const char16_t* key, const std::u16string& value) {
  HAL_addProperty(HAL_SYSTEM_PROPERTIES, key, static_cast<int32_t>(std::char_traits<char16_t>::length(key)),
                  value.data(), static_cast<int32_t>(value.size()));
}

// get with a null output is used only as a presence test; any repeated key ends the process.
void putUnique(HALStringMap* table, const char* key, const void* value) {
  if (table->get(key, nullptr)) _VM_fatalError("Duplicate property detected!");
  table->put(key, const_cast<void*>(value));
}

// "Wind" (the first four characters of the platform name) and the device id
// in lowercase hexadecimal, or null when the device has no id. A buffer of
// HAL_allocateBuffer, kept by the table for the life of the process.
char* makeUniqueId(const char* platform) {
  char16_t digits[60];
  int32_t count = 60;
  // count is in/out: at most 60 digits come back.
  if (HAL_getDeviceUniqueId(digits, &count) != HAL_OK || count <= 0) return nullptr;
  char* text = static_cast<char*>(HAL_allocateBuffer(4 + static_cast<size_t>(count) + 1));
  if (!text) return nullptr;
  // Underscores pad a platform name shorter than four characters: "ab" gives "ab__" followed by
  // the digits, each narrowed to one byte.
  std::memcpy(text, "____", 4);
  for (int i = 0; i < 4 && platform[i]; ++i) text[i] = platform[i];
  for (int32_t i = 0; i < count; ++i) text[4 + i] = static_cast<char>(digits[i]);
  text[4 + count] = '\0';
  return text;
}

HALStringMap* makeBuiltin() {
  const char* platform = HAL_getPlatformName();
  const char* version = HAL_getPlatformVersion();
  auto* table = new HALStringMap();
  // On any throw the partly filled table is deleted and the exception passes on, so `builtin`
  // stays null.
  try {
    putUnique(table, "microedition.configuration", "CLDC-1.1");
    putUnique(table, "microedition.platform", "RavelstoneBrume/PLATFORM_BRIDGE_VERSION");
    putUnique(table, "microedition.encoding", "UTF-8");
    putUnique(table, "microedition.profiles", "MIDP-2.0");
    // An unreadable locale gives no entry rather than an entry with no text.
    if (char* locale = HAL_getLocaleName()) putUnique(table, "microedition.locale", locale);
    putUnique(table, "microedition.commports", "");
    putUnique(table, "microedition.hostname", "");
    putUnique(table, "javax.microedition.io.Connector.protocolpath", "com.ravelstone.brume.midp.io.protocol");
    putUnique(table, "com.ravelstone.brume.software.version", "PLATFORM_BRIDGE_VERSION");
    if (platform) putUnique(table, "com.ravelstone.brume.hal.platform", platform);
    if (version) putUnique(table, "com.ravelstone.brume.hal.version", version);
    if (char* id = makeUniqueId(platform ? platform : "")) putUnique(table, "com.ravelstone.brume.hal.uniqueid", id);
  } catch (...) {
    delete table;
    throw;
  }
  return table;
}

}  // namespace

void HAL_addPropertiesText(int store, const uint8_t* text, size_t size) {
  // Nothing is added for an unknown store or null text with a nonzero size.
  if (!storeOf(store) || (!text && size > 0)) return;
  const std::u16string units = decodeText(text, size);
  size_t start = 0;
  while (start < units.size()) {
    size_t end = units.find(u'\n', start);
    const size_t next = end == std::u16string::npos ? units.size() : end + 1;
    if (end == std::u16string::npos) end = units.size();
    else if (end > start && units[end - 1] == u'\r') --end;
    // Empty lines reach addLine and are skipped there, having no colon.
    addLine(store, units.data() + start, end - start);
    start = next;
  }
}

bool HAL_addProperty(int store, const char16_t* key, int32_t keyLength, const char16_t* value, int32_t valueLength) {
  HALArray* entries = storeOf(store);
  if (!entries || keyLength < 0 || valueLength < 0) return false;
  // Summed in size_t so two large int32 lengths cannot overflow.
  const size_t units = static_cast<size_t>(keyLength) + static_cast<size_t>(valueLength);
  auto* entry = static_cast<PropertyEntry*>(HAL_allocateBuffer(sizeof(PropertyEntry) + sizeof(char16_t) * units));
  if (!entry) return false;
  auto* text = reinterpret_cast<char16_t*>(entry + 1);
  if (keyLength > 0) std::memcpy(text, key, sizeof(char16_t) * static_cast<size_t>(keyLength));
  if (valueLength > 0) std::memcpy(text + keyLength, value, sizeof(char16_t) * static_cast<size_t>(valueLength));
  *entry = PropertyEntry{text, keyLength, text + keyLength, valueLength};
  if (!entries->append(entry)) {
    HAL_freeBuffer(entry);
    return false;
  }
  return true;
}

int32_t HAL_getPropertyCount(int store) {
  const HALArray* entries = storeOf(store);
  return entries ? entries->count() : 0;
}

void HAL_loadProperties() {
  clearStore(stores.lists[HAL_SYSTEM_PROPERTIES]);
  clearStore(stores.lists[HAL_APPLICATION_PROPERTIES]);
  // The reason "sys.prop" could not be read is dropped; only the one for "app.prop" is kept.
  loadFile(HAL_SYSTEM_PROPERTIES, "sys.prop");
  applicationPropertiesProblem = loadFile(HAL_APPLICATION_PROPERTIES, "app.prop");
  // Appended after "sys.prop", so these entries win lookups for the same keys.
  addDeviceEntry(u"device.manufacturer", HAL_getManufacturer());
  addDeviceEntry(u"device.model", HAL_getModel());
  addDeviceEntry(u"device.name", HAL_getDeviceName());
  addDeviceEntry(u"os.name", HAL_getOSName());
  addDeviceEntry(u"os.version", HAL_getOSVersion());
  addDeviceEntry(u"os.arch", u"arm");
}

void HAL_freeProperties() {
  clearStore(stores.lists[HAL_APPLICATION_PROPERTIES]);
  clearStore(stores.lists[HAL_SYSTEM_PROPERTIES]);
}

int32_t HAL_getSystemPropertyLength(const char16_t* key, int32_t keyLength) {
  return lengthOf(HAL_SYSTEM_PROPERTIES, key, keyLength);
}

int32_t HAL_getApplicationPropertyLength(const char16_t* key, int32_t keyLength) {
  return lengthOf(HAL_APPLICATION_PROPERTIES, key, keyLength);
}

HALStatus HAL_getSystemProperty(const char16_t* key, int32_t keyLength, char16_t* buffer, int32_t* inOutLength) {
  return copyValue(HAL_SYSTEM_PROPERTIES, key, keyLength, buffer, inOutLength);
}

HALStatus HAL_getApplicationProperty(const char16_t* key, int32_t keyLength, char16_t* buffer,
                                     int32_t* inOutLength) {
  return copyValue(HAL_APPLICATION_PROPERTIES, key, keyLength, buffer, inOutLength);
}

HALStringMap* HAL_getBuiltinProperties() {
  // No lock guards this; after a throw the next call tries again.
  if (!builtin) builtin = makeBuiltin();
  return builtin;
}

const char* HAL_findBuiltinProperty(const HALStringMap* table, const char* key) {
  void* value = nullptr;
  if (!table || !key || !table->get(key, &value)) return nullptr;
  return static_cast<const char*>(value);
}

std::string HAL_applicationPropertiesPath() { return propertiesPath("app.prop"); }

std::string HAL_applicationPropertiesProblem() { return applicationPropertiesProblem; }

HALString* HAL_getMIDletName() {
  static const char16_t kKey[] = u"MIDlet-Name";
  // Excludes the terminator, giving 11.
  constexpr int32_t kKeyLength = sizeof kKey / sizeof kKey[0] - 1;
  const PropertyEntry* entry = find(HAL_APPLICATION_PROPERTIES, kKey, kKeyLength);
  auto* name = new (std::nothrow) HALString();
  if (!name) return nullptr;
  // An empty value is handled like an absent key.
  const bool made = entry && entry->valueLength > 0 ? name->initFromChars(entry->value, entry->valueLength)
                                                    : name->initFromWide(u"_TQ_set_your_MIDlet-Name");
  if (!made) {
    HALString::release(name);
    return nullptr;
  }
  return name;
}
