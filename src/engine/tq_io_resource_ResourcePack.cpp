/*
 * Keeps the tables of one resource pack and answers lookups by id. Every lookup first calls
 * ensurePack, which unloads, gets a stream from openPack and reads the index through readIndex and
 * readTables. The pack number is set as current whatever the outcome. Failures are written once to
 * standard error through tellUnreadable and counted in told. Sizes, types and, with singleFile,
 * the data array then serve sizes, offsets, bytes, streams and images. A subclass can take over
 * opening through openPack, openFile, readResourceFile and the onUnload hook.
 */
#include "tq_io_resource_ResourcePack.h"

#include <algorithm>
#include <cstdio>

#include "VMCollector.h"
#include "VMThrow.h"
#include "java_io_EOFException.h"
#include "java_io_IOException.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "java_lang_Class.h"
#include "java_lang_Exception.h"
#include "java_lang_OutOfMemoryError.h"
#include "java_lang_RuntimeException.h"
#include "java_lang_System.h"
#include "tq_Resources.h"
#include "tq_TqCanvas.h"
#include "tq_util_Swallow.h"

VM_REGISTER_CLASS(tq::io::resource::ResourcePack, "tq.io.resource.ResourcePack", "java.lang.Object",
                  VM_INSTANTIABLE | VM_HAS_CLINIT);

namespace tq::io::resource {

using java::lang::Exception;
using java::lang::OutOfMemoryError;
using Sizes = VMArray<int32_t>;

int32_t ResourcePack::currentPack;
VMCString ResourcePack::indexFault;
int32_t ResourcePack::told;
VMStatic<java::lang::StringBuffer> ResourcePack::nameBuffer;

void ResourcePack::_VM_clinit() {
  // -1 means no pack is current, so the first lookup of any nonzero pack loads it, while ids of
  // pack 0 use whatever tables loadIndex left.
  currentPack = -1;
  VMPtr<java::lang::StringBuffer> b = java::lang::StringBuffer::_VM_new();
  // One buffer is shared by every getFileName call; each call clears it before building the name.
  b->_VM_init(8);
  nameBuffer = b;
}

VMPtr<ResourcePack> ResourcePack::_VM_init() {
  Base::_VM_init();
  _VM_clinitCheck();
  return VMPtr<ResourcePack>(this);
}

VMPtr<Sizes> ResourcePack::loadedSizes() {
  VMPtr<Sizes> s(sizes);
  if (!s) _VM_throwNew<java::lang::RuntimeException>("no resource pack");
  return s;
}

int32_t ResourcePack::sizeOf(int32_t id) {
  VMPtr<Sizes> s = loadedSizes();
  // Only the low ten bits are used, so the index is 0 to 1023 and never negative.
  const int32_t index = id & 0x3FF;
  if (index >= s->length) throwNotInPack(index);
  return s->at(index);
}

void ResourcePack::throwNotInPack(int32_t index) {
  char message[64];
  // The message rebuilds the whole id: currentPack 3 and index 5 give "no resource 3077 in pack
  // 3".
  std::snprintf(message, sizeof message, "no resource %d in pack %d", (currentPack << 10) | index, currentPack);
  _VM_throwNew<java::lang::ArrayIndexOutOfBoundsException>(message);
}

VMPtr<ResourcePack::Image> ResourcePack::getImage(int32_t id, VMPtr<Bytes> palette) {
  ensurePack(id);
  const int32_t size = sizeOf(id);
  VMPtr<Bytes> a = getDataArray(id & 0x3FF);
  return decodeWithPalette(a, getOffset(id & 0x3FF), size, palette);
}

VMPtr<ResourcePack::Image> ResourcePack::decodeWithPalette(VMPtr<Bytes> a, int32_t off, int32_t size,
                                                           VMPtr<Bytes> palette) {
  // The swap works on the array in place, which with singleFile is the pack's shared data; the
  // second swap on either path restores it before the array is used again.
  tq::Resources::swapPalette(a, off, palette);
  VMPtr<Image> image;
  try {
    image = tq::Resources::createImage(a, off, size);
  } catch (java::lang::Throwable* t) {
    VMPtr<java::lang::Throwable> thrown(t);
    tq::Resources::swapPalette(a, off, palette);
    _VM_throw(thrown);
  }
  tq::Resources::swapPalette(a, off, palette);
  return image;
}

void ResourcePack::unload() {
  _VM_clinitCheck();
  types = nullptr;
  sizes = nullptr;
  data = nullptr;
  // With -1 the next ensurePack of any nonzero pack reads its index again.
  currentPack = -1;
  onUnload();
}

VMPtr<ResourcePack::Bytes> ResourcePack::getBytes(int32_t id) {
  ensurePack(id);
  const int32_t index = id & 0x3FF;
  // The masked index keeps every call below on the pack that ensurePack just made current.
  VMPtr<Bytes> b = Bytes::create(sizeOf(index));
  if (singleFile) {
    java::lang::System::arraycopy(VMPtr<Bytes>(data), getOffset(index), b, 0, b->length);
  } else {
    readResourceFile(index, b);
  }
  return b;
}

VMPtr<ResourcePack::String> ResourcePack::getResourceFileName(int32_t id) {
  if (singleFile) return VMPtr<String>();
  _VM_clinitCheck();
  // The index becomes the part number: id 3077 names "/RP3part5.rp".
  return getFileName(id >> 10, id & 0x3FF);
}

VMPtr<ResourcePack::String> ResourcePack::getFileName(int32_t pack, int32_t part, VMPtr<String> extension) {
  _VM_clinitCheck();
  VMPtr<java::lang::StringBuffer> b(nameBuffer);
  b->setLength(0);
  b->append(u'/');
  b->append("RP");
  tq::TqCanvas::appendNumber(b, pack);
  // Pack 3 with part -1 and no extension gives "/RP3.rp".
  if (part != -1) {
    b->append("part");
    tq::TqCanvas::appendNumber(b, part);
  }
  b->append(u'.');
  if (extension) {
    b->append(extension);
  } else {
    b->append("rp");
  }
  return b->toString();
}

VMPtr<ResourcePack::String> ResourcePack::getFileName(int32_t pack, int32_t part) {
  return getFileName(pack, part, VMPtr<String>());
}

uint8_t ResourcePack::readIndex(VMPtr<Stream> in) {
  // The unload drops the old tables first, so a refused index leaves none; pack 0 stands as
  // current while reading, and ensurePack sets the real number afterwards.
  unload();
  currentPack = 0;
  VMPtr<java::lang::Throwable> fault;
  if (util::swallow<Exception, OutOfMemoryError>("an index that cannot be read or held is no pack; indexFault says why",
                                                 util::Report::kSilent, [&] { readTables(in); }, fault)) {
    return 1;
  }
  // The reason is kept for ensurePack's message. The second unload puts currentPack back to -1 and
  // calls onUnload again.
  indexFault = describe(fault.get());
  unload();
  return 0;
}

void ResourcePack::tellUnreadable(const VMPtr<String>& name, const char* what) {
  VMCString file;
  if (name) name->_VM_toCString(file);
  // Names start with "/", so "/RP3.rp" prints as "jme: rsc/RP3.rp: missing"; a null name prints
  // "jme: rsc: ...".
  std::fprintf(stderr, "jme: rsc%s: %s\n", file.c_str(), what);
  std::fflush(stderr);
  // ensurePack compares this count before and after loading to avoid a second line for the same
  // failure.
  ++told;
}

VMCString ResourcePack::describe(java::lang::Throwable* t) {
  VMPtr<java::lang::Throwable> thrown(t);
  VMCString out;
  VMPtr<String> message = thrown->getMessage();
  if (message) {
    message->_VM_toCString(out);
  } else if (dynamic_cast<java::io::EOFException*>(thrown.get()) != nullptr) {
    out = "cut short";
  } else {
    thrown->getClass()->getName()->_VM_toCString(out);
  }
  return out;
}

namespace {

// The unsigned big-endian number of `width` bytes at `at`.
int64_t unsignedAt(const int8_t* at, int32_t width) {
  uint32_t v = 0;
  // Each byte shifts the earlier ones up by eight. Width is 2 or 4, so the value fits the uint32
  // and is never negative as an int64.
  for (int32_t i = 0; i < width; ++i) v = (v << 8) | static_cast<uint8_t>(at[i]);
  return v;
}

[[noreturn]] void refuse(const char* what) { _VM_throwNew<java::io::IOException>(what); }

}  // namespace

VMPtr<ResourcePack::Bytes> ResourcePack::readBytes(const VMPtr<Stream>& in, int32_t length, int64_t start) {
  constexpr int32_t kFirstPiece = 64 * 1024;
  // Starting at no more than 64 KiB keeps a false huge length from allocating before bytes arrive;
  // length 0 gives an empty array and skips the loop.
  VMPtr<Bytes> out = Bytes::create(std::min(length, kFirstPiece));
  int32_t have = 0;
  while (have < length) {
    if (have == out->length) {
      // The array grows only when full, to twice what is held and no more than length: for length
      // 200000 it goes 65536, 131072, 200000.
      VMPtr<Bytes> bigger = Bytes::create(static_cast<int32_t>(std::min<int64_t>(length, 2LL * have)));
      java::lang::System::arraycopy(out, 0, bigger, 0, have);
      out = bigger;
    }
    const int32_t got = in->read(out, have, out->length - have);
    // read gives -1 at the stream's end; a partial read just loops again.
    if (got < 0) {
      char message[80];
      std::snprintf(message, sizeof message, "cut short at byte %lld of %lld", static_cast<long long>(start + have),
                    static_cast<long long>(start + length));
      _VM_throwNew<java::io::EOFException>(message);
    }
    have += got;
  }
  return out;
}

// The tables are built aside and stored only once all of them were read.
void ResourcePack::readTables(const VMPtr<Stream>& in) {
  // The low bit of the first byte picks the width of each size: 0 gives 2 bytes, 1 gives 4.
  const int32_t width = ((in->read() & 1) + 1) * 2;
  // readChar is an unsigned 16-bit count, so n is 0 to 65535 and n * width cannot overflow.
  const int32_t n = in->readChar();
  VMPtr<Bytes> raw = Bytes::create(n * width);
  in->readFully(raw);
  VMPtr<Sizes> s = Sizes::create(n);
  int64_t sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t size = unsignedAt(raw->elements() + i * width, width);
    // Only a 4-byte size can pass INT32_MAX, and it would turn negative as an int32.
    if (size > INT32_MAX) refuse("Invalid RP index: negative size");
    s->at(i) = static_cast<int32_t>(size);
    // The sum is int64, so 65535 large sizes cannot wrap.
    sum += size;
  }
  VMPtr<Bytes> t = Bytes::create(n);
  in->readFully(t);
  VMPtr<Bytes> d;
  if (dataInMemory) {
    const int32_t total = in->readInt();
    // Every resource must lie inside the total. A negative total is refused before anything is
    // allocated.
    if (total < 0 || sum > total) refuse("Invalid RP index: sizes do not fit the total");
    // The index's bytes: its flag, count, sizes, types and total.
    d = readBytes(in, total, 3 + static_cast<int64_t>(n) * (width + 1) + 4);
  } else if (sum > INT32_MAX) {
    refuse("Invalid RP index: sizes do not fit the total");
  }
  types = t;
  sizes = s;
  data = d;
}

void ResourcePack::ensurePack(int32_t id) {
  _VM_clinitCheck();
  // Id 3077 gives pack 3; a negative id gives a negative pack.
  const int32_t p = id >> 10;
  if (p == 0 || p == currentPack) return;
  unload();
  // A negative pack loads nothing, so the lookup that follows throws "no resource pack".
  if (p < 0) return;
  const int32_t toldBefore = told;
  VMPtr<java::lang::Throwable> fault;
  if (!util::swallow<Exception, OutOfMemoryError>(
          "a pack that cannot be read or held is told once and stays unloaded; its lookups fail",
          util::Report::kSilent,
          [&] {
            // A null stream means there is no index to read here. The base openPack has already
            // told the file missing, and the chunked subclass returns null after loading the pack
            // itself.
            VMPtr<Stream> s = openPack(p);
            if (s) {
              if (!readIndex(s)) tellUnreadable(getFileName(p, -1), indexFault.c_str());
              s->close();
            }
          },
          fault)) {
    // Anything thrown while opening or reading leaves no tables; a line is written only if none
    // was written during the attempt.
    unload();
    if (told == toldBefore) tellUnreadable(getFileName(p, -1), describe(fault.get()).c_str());
  }
  // This runs on every path and overrides the -1 that unload left.
  currentPack = p;
}

VMPtr<ResourcePack::Stream> ResourcePack::getStream(int32_t id) {
  ensurePack(id);
  const int32_t index = id & 0x3FF;
  const int32_t size = sizeOf(index);
  VMPtr<Bytes> a = getDataArray(index);
  return tq::Resources::openStream(a, getOffset(index), size);
}

int32_t ResourcePack::loadToReadBuffer(int32_t id) {
  ensurePack(id);
  const int32_t index = id & 0x3FF;
  const int32_t size = sizeOf(index);
  VMPtr<Bytes> a = getDataArray(index);
  const int32_t offset = getOffset(index);
  // The canvas statics are touched directly, so its class must be initialised first.
  tq::TqCanvas::_VM_clinitCheck();
  // The canvas now reads from this array at offset for size bytes; with singleFile that is the
  // pack's data.
  tq::TqCanvas::readBuffer = a;
  tq::TqCanvas::readPosition = offset;
  return size;
}

void ResourcePack::readResourceFile(int32_t index, VMPtr<Bytes> dest) {
  _VM_clinitCheck();
  // A resource's own file is "/RP<pack>part<index>.rp", read from its start.
  readFile(getFileName(currentPack, index), 0, dest);
}

void ResourcePack::closeQuietly(const VMPtr<Stream>& s) {
  if (!s) return;
  util::swallow<Exception>("the bytes are read or the failure is already told", util::Report::kSilent,
                           [&] { s->close(); });
}

void ResourcePack::readFile(VMPtr<String> name, int32_t offset, const VMPtr<Bytes>& dest) {
  VMPtr<Stream> s;
  const auto readAll = [&] {
    s = openFile(name);
    if (!s) _VM_throwNew<java::io::IOException>(name);
    // A negative offset, or a skip that stops short, is an end of file before the wanted bytes.
    if (offset < 0 || s->skipBytes(offset) != offset) _VM_throwNew<java::io::EOFException>();
    s->readFully(dest, 0, dest->length);
  };
  VMPtr<java::lang::Throwable> cause;
  const bool read =
      util::swallow<Exception>("told here, then thrown on as a RuntimeException", util::Report::kSilent, readAll, cause);
  // The stream is closed whether or not the read worked.
  closeQuietly(s);
  if (read) return;
  // A null stream means the file never opened, which is told as "missing".
  tellUnreadable(name, s ? describe(cause.get()).c_str() : "missing");
  _VM_throwNew<java::lang::RuntimeException>(cause->toString());
}

int32_t ResourcePack::getType(int32_t id) {
  ensurePack(id);
  VMPtr<Bytes> t(types);
  if (!t) _VM_throwNew<java::lang::RuntimeException>("no resource pack");
  // This is the same bounds check as sizeOf, made against the types table.
  if ((id & 0x3FF) >= t->length) throwNotInPack(id & 0x3FF);
  return t->at(id & 0x3FF);
}

VMPtr<ResourcePack::Stream> ResourcePack::openPack(int32_t pack) {
  // These flags are set before opening, so readTables also reads the total and the data that
  // follow the index.
  singleFile = 1;
  dataInMemory = 1;
  VMPtr<String> name = getFileName(pack, -1);
  VMPtr<Stream> s = openFile(name);
  if (!s) tellUnreadable(name, "missing");
  return s;
}

VMPtr<ResourcePack::Stream> ResourcePack::openFile(VMPtr<String> name) {
  // The name is looked up as a class resource. A missing one gives null, and null is passed on.
  VMPtr<java::io::InputStream> raw = getClass()->getResourceAsStream(name);
  if (!raw) return VMPtr<Stream>();
  VMPtr<Stream> s = Stream::_VM_new();
  s->_VM_init(raw);
  return s;
}

VMPtr<ResourcePack::Bytes> ResourcePack::getDataArray(int32_t id) {
  ensurePack(id);
  // This runs only for its throw, so that with no pack loaded the caller gets "no resource pack"
  // rather than null data.
  loadedSizes();
  if (singleFile) return VMPtr<Bytes>(data);
  return getBytes(id);
}

int32_t ResourcePack::getSize(int32_t id) {
  ensurePack(id);
  return sizeOf(id);
}

int32_t ResourcePack::getOffset(int32_t id) {
  ensurePack(id);
  VMPtr<Sizes> s = loadedSizes();
  const int32_t index = id & 0x3FF;
  if (index >= s->length) throwNotInPack(index);
  // Without singleFile each resource gets an array of its own that starts with it.
  if (!singleFile) return 0;
  int32_t offset = 0;
  // The offset is the sum of the sizes before the resource, so it takes time linear in the index:
  // sizes {10, 20, 5} give 30 for index 2.
  for (int32_t i = 0; i < index; ++i) offset += s->at(i);
  return offset;
}

void ResourcePack::noteName(VMPtr<String>) {}

void ResourcePack::onUnload() {}

void ResourcePack::readExtension(VMPtr<Stream>) {}

uint8_t ResourcePack::loadIndex(VMPtr<Stream> in, uint8_t separateFiles) {
  if (!in) {
    unload();
    return 0;
  }
  // With separateFiles, singleFile and dataInMemory keep whatever values they already had.
  if (!separateFiles) {
    singleFile = 1;
    dataInMemory = 1;
  }
  return readIndex(in);
}

void ResourcePack::_VM_markReferences(int colour) {
  _VM_mark(types, colour);
  _VM_mark(sizes, colour);
  _VM_mark(data, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace tq::io::resource
