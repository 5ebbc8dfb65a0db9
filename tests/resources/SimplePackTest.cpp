// The simple pack format: the saver's image byte for byte, reading it back
// (4- and 2-byte sizes, offsets, with and without data), one table of
// refused indexes, and the pack file names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaTestSupport.h"
#include "PackFixtures.h"
#include "SimplePackWriter.h"
#include "VMTestEnv.h"
#include "java_io_ByteArrayInputStream.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_RuntimeException.h"
#include "tq_Resources.h"
#include "tq_io_resource_ResourcePack.h"
#include "tq_io_resource_ResourcePackSaver.h"

namespace simple_pack_test {

using namespace pack_fixtures;
using tq::io::resource::ResourcePack;
using tq::io::resource::ResourcePackSaver;

namespace {

// A pack made with _VM_new has no tables until _VM_init has run, so every test takes its packs
// from here.
VMPtr<ResourcePack> newPack() {
  VMPtr<ResourcePack> p = ResourcePack::_VM_new();
  p->_VM_init();
  return p;
}

// The stream covers the whole image, from offset 0 to its full length, so a reader that stops
// early or reads too far shows up in the results.
VMPtr<java::io::DataInputStream> over(const Bytes& b) { return tq::Resources::openStream(javaBytes(b), 0, static_cast<int32_t>(b.size())); }

VMPtr<VMArray<int8_t, 2>> arrays(const std::vector<Bytes>& items) {
  // createMulti with a dimension count of 1 makes an outer array of null rows. Each row is then
  // set to one resource's bytes, in order.
  VMPtr<VMArray<int8_t, 2>> out = VMArray<int8_t, 2>::createMulti(1, static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) out->set(static_cast<int32_t>(i), javaBytes(items[i]));
  return out;
}

std::vector<int32_t> sizesOf(const VMPtr<ResourcePack>& p) {
  // sizes is a raw field, so it is wrapped in a VMPtr before its elements are copied out.
  VMPtr<VMArray<int32_t>> s(p->sizes);
  return std::vector<int32_t>(s->elements(), s->elements() + s->length);
}

// True if any one of the three tables is set. A refused load must leave all three null, not just
// some of them.
bool hasTables(const VMPtr<ResourcePack>& p) { return p->types || p->sizes || p->data; }

// Three resources of sizes 3, 0 and 2 and types 7, 9 and -2.
const std::vector<content::PackResource> kThree = {{7, {1, 2, 3}}, {9, {}}, {-2, {4, 5}}};

TEST(SimplePack, SaverWritesTheDocumentedImage) {
  VMTestEnv::start();
  const Bytes two = nativeBytes(ResourcePackSaver::build(arrays({{1, 2, 3}, {}}), javaBytes({7, 9})));
  // The expected image gives the layout: flags 0x41, a 2-byte count of 2, one 4-byte size per
  // resource (3 and 0), one type byte each (7 and 9), a 4-byte total of 3, then the data 1, 2, 3.
  EXPECT_EQ(two, (Bytes{0x41, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 7, 9, 0, 0, 0, 3, 1, 2, 3}));
  // With no resources, only the flags, a zero count and a zero total of 0 are left: 7 bytes.
  EXPECT_EQ(nativeBytes(ResourcePackSaver::build(arrays({}), javaBytes({}))), (Bytes{0x41, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(content::writeSimplePack({{7, {1, 2, 3}}, {9, {}}}), two);  // the content writer agrees

  // Two arrays with one type or with three types are both mismatched counts, and each build must
  // throw IllegalArgumentException.
  for (const Bytes& types : {Bytes{7}, Bytes{7, 9, 11}}) {
    java_test::thrownMessage<java::lang::IllegalArgumentException>(
        [&] { ResourcePackSaver::build(arrays({{1}, {2}}), javaBytes(types)); });
  }
}

TEST(SimplePack, ReadsBackSizesTypesDataAndOffsets) {
  VMTestEnv::start();
  struct Case {
    const char* what;
    Bytes image;
  };
  // The last two cases differ from the first two only in the 0x40 bit. Since all four must read
  // back the same, the reader ignores that bit. The type byte 0xFE must come back as -2 through
  // getType.
  const std::vector<Case> cases = {
      {"flags 0x41", content::writeSimplePack(kThree)},
      {"flags 0x40: 2-byte sizes", content::writeSimplePack(kThree, true)},
      // Flags the writer does not write.
      {"flags 0x01", simplePack({{1, 2, 3}, {}, {4, 5}}, {7, 9, 0xFE}, 0x01)},
      {"flags 0x00: 2-byte sizes", simplePack({{1, 2, 3}, {}, {4, 5}}, {7, 9, 0xFE}, 0x00)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VMPtr<ResourcePack> p = newPack();
    ASSERT_TRUE(p->loadIndex(over(c.image), 0));
    // A successful load records the pack number given to loadIndex (0 here) in the static
    // currentPack.
    EXPECT_EQ(ResourcePack::currentPack, 0);
    EXPECT_EQ(sizesOf(p), (std::vector<int32_t>{3, 0, 2}));
    EXPECT_EQ(p->getType(2), -2);
    EXPECT_EQ(nativeBytes(VMPtr<VMArray<int8_t>>(p->data)), (Bytes{1, 2, 3, 4, 5}));
    // Offsets are running sums of the sizes. With sizes 3, 0 and 2 they are 0, 3 and 3, so the
    // empty resource 1 shares its offset with resource 2.
    EXPECT_EQ(p->getOffset(0), 0);
    EXPECT_EQ(p->getOffset(1), 3);
    EXPECT_EQ(p->getOffset(2), 3);
    EXPECT_EQ(nativeBytes(p->getBytes(2)), (Bytes{4, 5}));
    EXPECT_EQ(nativeBytes(p->getBytes(1)), Bytes{});
    // The stream reads the slice in place.
    VMPtr<java::io::DataInputStream> s = p->getStream(2);
    EXPECT_EQ(s->read(), 4);
    EXPECT_EQ(s->read(), 5);
    EXPECT_EQ(s->read(), -1);
    // getDataArray hands back the pack's own data array, not a copy, so callers must index it by
    // getOffset.
    EXPECT_EQ(p->getDataArray(2).get(), VMPtr<VMArray<int8_t>>(p->data).get());
  }
}

TEST(SimplePack, WithoutDataInMemoryTheReaderStopsAfterTheTypes) {
  VMTestEnv::start();
  VMPtr<ResourcePack> p = newPack();
  // writePackIndex writes no total and no data. The trailing 0xAB stands where they would be.
  VMPtr<java::io::DataInputStream> in = over(cat({content::writePackIndex({{5, {1, 2}}}), {0xAB}}));
  EXPECT_TRUE(p->readIndex(in));
  EXPECT_EQ(sizesOf(p), (std::vector<int32_t>{2}));
  EXPECT_FALSE(p->data);
  // readIndex must leave the stream right after the types, so the next byte read is the marker.
  EXPECT_EQ(in->read(), 0xAB);
}

// Every refused index leaves no tables and false; a good one loads after.
TEST(SimplePack, RefusedIndexesLeaveNoTables) {
  VMTestEnv::start();
  const Bytes good = content::writeSimplePack({{1, {1, 2, 3}}, {2, {4}}});
  // In good, byte 0 holds the flags and bytes 1-2 the count. The sizes are at 3-6 and 7-10, the
  // types at 11-12, the total at 13-16, and the data at 17-20. The edits below change single bytes
  // of these fields.
  Bytes negativeSize = good;
  negativeSize[3] = 0x80;  // size 0 becomes 2^31 + 3
  Bytes sumAboveTotal = good;
  sumAboveTotal[16] = 3;  // total 3 for sizes 3 + 1
  Bytes totalPastData = good;
  // The total's low byte goes from 4 to 5, while only 4 data bytes follow.
  totalPastData[16] = 5;  // a total of 5, but 4 bytes follow
  Bytes negativeTotal = good;
  negativeTotal[13] = 0xFF;
  struct Case {
    const char* what;
    Bytes image;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"count cut short", {0x41, 0}},
      {"sizes cut short", Bytes(good.begin(), good.begin() + 8)},
      {"types cut short", Bytes(good.begin(), good.begin() + 12)},
      {"total cut short", Bytes(good.begin(), good.begin() + 15)},
      {"data cut short", Bytes(good.begin(), good.end() - 1)},
      {"negative size", negativeSize},
      {"sizes above the total", sumAboveTotal},
      {"total past the data", totalPastData},
      {"negative total", negativeTotal},
      {"huge total", cat({Bytes(good.begin(), good.begin() + 13), {0x7F, 0xFF, 0xFF, 0xF0}, {1, 2, 3, 4}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VMPtr<ResourcePack> p = newPack();
    // The good pack is loaded first, so a refused load must also clear tables that were already in
    // place.
    ASSERT_TRUE(p->loadIndex(over(good), 0));
    EXPECT_FALSE(p->loadIndex(over(c.image), 0));
    EXPECT_FALSE(hasTables(p));
    // A refused load sets currentPack to -1. After that, the getters throw "no resource pack"
    // instead of reading stale or null tables.
    EXPECT_EQ(ResourcePack::currentPack, -1);
    EXPECT_EQ(java_test::thrownMessage<java::lang::RuntimeException>([&] { p->getSize(0); }), "no resource pack");
    EXPECT_EQ(java_test::thrownMessage<java::lang::RuntimeException>([&] { p->getType(0); }), "no resource pack");
    ASSERT_TRUE(p->loadIndex(over(good), 0));
    EXPECT_EQ(nativeBytes(p->getBytes(1)), Bytes{4});
  }
  VMPtr<ResourcePack> p = newPack();
  // A null stream is refused with false, not with an exception.
  EXPECT_FALSE(p->loadIndex(VMPtr<java::io::DataInputStream>(), 0));
}

TEST(SimplePack, FileNames) {
  VMTestEnv::start();
  VMPtr<ResourcePack> p = newPack();
  struct Case {
    int32_t pack;
    int32_t part;
    const char16_t* extension;
    std::u16string name;
  };
  // A part of -1 leaves out the "part" suffix, and a null extension falls back to "rp". For
  // example, pack 5, part 7 with "png" gives "/RP5part7.png".
  for (const Case& c : {Case{2, -1, nullptr, u"/RP2.rp"}, Case{5, 0, nullptr, u"/RP5part0.rp"},
                        Case{5, 7, u"png", u"/RP5part7.png"}, Case{18, 3, u"mid", u"/RP18part3.mid"},
                        Case{4, 12, nullptr, u"/RP4part12.rp"}}) {
    VMPtr<java::lang::String> ext = c.extension ? java_test::jstr(c.extension) : VMPtr<java::lang::String>();
    EXPECT_EQ(java_test::text(p->getFileName(c.pack, c.part, ext)), c.name);
  }
  // The two-argument overload must give the same name as passing a null extension.
  EXPECT_EQ(java_test::text(p->getFileName(2, -1)), u"/RP2.rp");
  // Only a pack whose resources are files of their own names them.
  ASSERT_TRUE(p->loadIndex(over(content::writeSimplePack({{0, {1}}})), 0));
  // A pack freshly loaded from a simple image has no per-resource file names, so the result is
  // null.
  EXPECT_FALSE(p->getResourceFileName(0x1403));
  p->singleFile = 0;
  EXPECT_EQ(java_test::text(p->getResourceFileName(0x1403)), u"/RP5part3.rp");
}

}  // namespace

}  // namespace simple_pack_test
