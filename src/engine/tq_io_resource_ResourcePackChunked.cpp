/*
 * Loads chunked packs inside openPack itself. It reads the main file's marker, version and chunk
 * records, then passes the index chunk to the base readIndex. After that it keeps either a virtual
 * file table, which gives each resource a file of its own, or a split map whose part files are
 * joined into data. openPack returns null so ensurePack reads no index of its own. A failure is
 * shown, the tables dropped and a RuntimeException thrown. Packs that are not chunked go to the
 * base class. The chunk records live only while reading. fileTable stays until unload and then
 * routes resource file names, file reads and images.
 */
#include "tq_io_resource_ResourcePackChunked.h"

#include <cstdio>

#include "VMCollector.h"
#include "VMJava.h"
#include "VMThrow.h"
#include "java_io_ByteArrayInputStream.h"
#include "java_io_EOFException.h"
#include "java_io_IOException.h"
#include "java_lang_Exception.h"
#include "java_lang_OutOfMemoryError.h"
#include "java_lang_RuntimeException.h"
#include "java_lang_StringBuffer.h"
#include "tq_util_Swallow.h"

VM_REGISTER_CLASS(tq::io::resource::ResourcePackChunked, "tq.io.resource.ResourcePackChunked",
                  "tq.io.resource.ResourcePackExtension", VM_INSTANTIABLE);

namespace tq::io::resource {

using java::io::IOException;
using java::lang::StringBuffer;
using VFSO = ChunkVirtualFileSystemOrganization;

namespace {

constexpr int32_t kChunkedPacks = 0x67DFD;
// Only this version is accepted; any other is refused by readChunked.
constexpr int32_t kVersion = 4;

VMPtr<java::io::DataInputStream> streamOver(const VMPtr<VMArray<int8_t>>& bytes) {
  VMPtr<java::io::ByteArrayInputStream> b = java::io::ByteArrayInputStream::_VM_new();
  b->_VM_init(bytes);
  VMPtr<java::io::DataInputStream> d = java::io::DataInputStream::_VM_new();
  d->_VM_init(b);
  return d;
}

// "<what>'<expected>' instead of '<found>'"
[[noreturn]] void mismatch(const char* what, VMPtr<java::lang::String> expected, VMPtr<java::lang::String> found) {
  VMPtr<StringBuffer> m = StringBuffer::_VM_new();
  m->_VM_init(what);
  // For example: "Invalid RP version, expecting '4' instead of '3'".
  m->append(u'\'')->append(expected)->append("' instead of '")->append(found)->append(u'\'');
  _VM_throwNew<IOException>(m->toString());
}

}  // namespace

VMPtr<ResourcePackChunked> ResourcePackChunked::_VM_init() {
  Base::_VM_init();
  return VMPtr<ResourcePackChunked>(this);
}

// Pack p is chunked when bit p - 1 of the mask is set; packs outside 1 to 32 never are.
bool ResourcePackChunked::isChunked(int32_t pack) { return pack >= 1 && pack <= 32 && ((kChunkedPacks >> (pack - 1)) & 1); }

VMPtr<ResourcePackChunked::Stream> ResourcePackChunked::openPack(int32_t pack) {
  // State from an earlier pack is dropped before either path.
  chunks = nullptr;
  fileTable = nullptr;
  if (!isChunked(pack)) return Base::openPack(pack);
  VMPtr<Stream> s;
  VMPtr<java::lang::Throwable> cause;
  if (!util::swallow<java::lang::Exception, java::lang::OutOfMemoryError>(
          "failOpen shows it and throws it on as a RuntimeException", util::Report::kSilent,
          [&] {
            s = openFile(getFileName(pack, -1));
            // readChunked also gets a null stream, and tells it missing.
            readChunked(pack, s);
          },
          cause)) {
    // failOpen always throws, so the lines below run only on success.
    failOpen(cause, s);
  }
  // The records are no longer needed once their contents are in the tables; the null return tells
  // ensurePack there is no index to read.
  closeQuietly(s);
  chunks = nullptr;
  return VMPtr<Stream>();
}

void ResourcePackChunked::failOpen(const VMPtr<java::lang::Throwable>& cause, const VMPtr<Stream>& s) {
  closeQuietly(s);
  chunks = nullptr;
  unload();
  // The RuntimeException carries only the cause's text, so the trace is printed here.
  cause->printStackTrace();
  _VM_throwNew<java::lang::RuntimeException>(cause->toString());
}

void ResourcePackChunked::readChunked(int32_t pack, const VMPtr<Stream>& s) {
  // The line is told before the throw, so ensurePack sees told change and writes no second one.
  if (!s) {
    tellUnreadable(getFileName(pack, -1), "missing");
    _VM_throwNew<IOException>(getFileName(pack, -1));
  }
  const int32_t marker = s->readInt();
  if (marker != Chunk::kMarker) {
    mismatch("Invalid chunked RP file marker, expecting ", Chunk::idToString(Chunk::kMarker), Chunk::idToString(marker));
  }
  // readChar is unsigned, so the version compares as 0 to 65535.
  const char16_t version = s->readChar();
  if (version != kVersion) {
    mismatch("Invalid RP version, expecting ", java::lang::String::valueOf(kVersion),
             java::lang::String::valueOf(version));
  }
  const int32_t count = s->readChar();
  chunks = VMArray<Chunk>::create(count);
  // Chunk::read refuses unknown ids, so every element holds one of the three kinds.
  for (int32_t i = 0; i < count; ++i) VMPtr<VMArray<Chunk>>(chunks)->set(i, Chunk::read(s));

  // With dataInMemory cleared, readTables stops after the types; the data comes from the file
  // table or the split parts instead.
  dataInMemory = 0;
  // readIndex unloads first, and onUnload clears fileTable, so the table can only be set after
  // this.
  if (!readIndex(streamOver(getChunk(Chunk::kIndex)->getData()))) _VM_throwNew<IOException>("Invalid RP index");
  VMPtr<VFSO> table = _VM_cast<VFSO>(findChunk(Chunk::kFileTable));
  if (table) {
    // The table needs an entry for every indexed resource.
    if (table->getEntryCount() < VMPtr<VMArray<int32_t>>(sizes)->length) {
      _VM_throwNew<IOException>("Invalid RP file table");
    }
    // With singleFile cleared, getBytes reads each resource through readResourceFile.
    singleFile = 0;
    fileTable = table;
  } else {
    // Without a file table the split map is required, and getChunk throws when it is missing.
    readSplitData(pack, getChunk(Chunk::kSplitMap));
  }
}

void ResourcePackChunked::readSplitData(int32_t pack, const VMPtr<Chunk>& splitMap) {
  VMPtr<Stream> map = streamOver(splitMap->getData());
  const int32_t total = map->readInt();
  const int32_t parts = map->readInt();
  // Each part size takes four bytes, so more parts than available() / 4 cannot be in the map; this
  // is checked before partSizes is allocated.
  if (total < 0 || parts < 0 || parts > map->available() / 4) _VM_throwNew<IOException>("Invalid RP split map");
  VMPtr<VMArray<int32_t>> partSizes = VMArray<int32_t>::create(parts);
  int64_t sum = 0;
  for (int32_t i = 0; i < parts; ++i) {
    partSizes->at(i) = map->readInt();
    if (partSizes->at(i) < 0) _VM_throwNew<IOException>("Invalid RP split map");
    sum += partSizes->at(i);
  }
  int64_t indexed = 0;
  VMPtr<VMArray<int32_t>> s(sizes);
  for (int32_t i = 0; i < s->length; ++i) indexed += s->at(i);
  // The parts must add up to the total exactly, and the indexed resources must fit inside it.
  if (sum != total || indexed > total) _VM_throwNew<IOException>("Invalid RP split map");

  singleFile = 1;
  VMPtr<Bytes> d = Bytes::create(total);
  int32_t position = 0;
  for (int32_t i = 0; i < parts; ++i) {
    // Parts are numbered from 1: pack 3, first part, gives "/RP3part1.rp".
    VMPtr<String> name = getFileName(pack, i + 1);
    VMPtr<Stream> part = openFile(name);
    if (!part) {
      tellUnreadable(name, "missing");
      _VM_throwNew<IOException>(name);
    }
    // A resource file's stream knows its length: what it holds, for the
    // message when it ends before the part's size.
    const int32_t held = part->available();
    try {
      part->readFully(d, position, partSizes->at(i));
    } catch (java::lang::Throwable* t) {
      VMPtr<java::lang::Throwable> thrown(t);
      closeQuietly(part);
      char what[80];
      // A part that holds 100 bytes of a size of 300 is told as "cut short at byte 100 of 300".
      std::snprintf(what, sizeof what, "cut short at byte %d of %d", held, partSizes->at(i));
      tellUnreadable(name, dynamic_cast<java::io::EOFException*>(thrown.get()) != nullptr ? what : describe(t).c_str());
      _VM_throw(thrown);
    }
    closeQuietly(part);
    // The parts are laid back to back in data in map order.
    position += partSizes->at(i);
  }
  // data is stored only once every part has been read.
  data = d;
}

VMPtr<Chunk> ResourcePackChunked::findChunk(int32_t id) {
  VMPtr<VMArray<Chunk>> all(chunks);
  if (!all) return VMPtr<Chunk>();
  // The first record with the id wins.
  for (int32_t i = 0; i < all->length; ++i) {
    VMPtr<Chunk> c = all->get(i);
    if (c->isId(id)) return c;
  }
  return VMPtr<Chunk>();
}

uint8_t ResourcePackChunked::hasChunk(int32_t id) { return static_cast<bool>(findChunk(id)); }

VMPtr<Chunk> ResourcePackChunked::getChunk(int32_t id) {
  VMPtr<Chunk> c = findChunk(id);
  if (!c) {
    VMPtr<StringBuffer> m = StringBuffer::_VM_new();
    m->_VM_init("Missing RP chunk '");
    m->append(Chunk::idToString(id))->append(u'\'');
    _VM_throwNew<IOException>(m->toString());
  }
  return c;
}

void ResourcePackChunked::onUnload() {
  // The table is dropped on unload so that a later simple pack does not use it.
  fileTable = nullptr;
  Base::onUnload();
}

VMPtr<ResourcePackChunked::String> ResourcePackChunked::getResourceFileName(int32_t id) {
  ensurePack(id);
  VMPtr<VFSO> table(fileTable);
  if (!table) return Base::getResourceFileName(id);
  // The table gives the part number and extension of the resource's file.
  return getFileName(currentPack, table->getPart(id), table->getExtension(id));
}

void ResourcePackChunked::readResourceFile(int32_t index, VMPtr<Bytes> dest) {
  VMPtr<VFSO> table(fileTable);
  if (!table) {
    Base::readResourceFile(index, dest);
    return;
  }
  // The resource may start partway into its file, at the table's offset.
  readFile(getResourceFileName(index), table->getFileOffset(index), dest);
}

VMPtr<ResourcePackChunked::Image> ResourcePackChunked::getImage(int32_t id, VMPtr<Bytes> palette) {
  ensurePack(id);
  sizeOf(id);  // an id past the tables fails as every lookup does
  VMPtr<VFSO> table(fileTable);
  // Only a whole file with no palette can be decoded straight from its name.
  if (table && !palette && table->getFileOffset(id) == 0) {
    VMPtr<Image> image;
    // If the direct decode fails, the bytes are read and decoded by the base getImage below.
    util::swallow<IOException>("the bytes are read and decoded below instead", util::Report::kSilent, [&] {
      image = Image::createImage(getFileName(currentPack, table->getPart(id), table->getExtension(id)));
    });
    if (image) return image;
  }
  return Base::getImage(id, palette);
}

void ResourcePackChunked::_VM_markReferences(int colour) {
  _VM_mark(chunks, colour);
  _VM_mark(fileTable, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace tq::io::resource
