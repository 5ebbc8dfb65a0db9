// javax.microedition.lcdui.Image: every way of making one, the exceptions
// of each, and the pixels read back.
#include <gtest/gtest.h>
#include <malloc.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DeviceProfile.h"
#include "HALMemory.h"
#include "JavaTestSupport.h"
#include "OwnProcess.h"
#include "PngFixtures.h"
#include "RasterImage.h"
#include "RasterSurface.h"
#include "VMClassRegistry.h"
#include "VMHeap.h"
#include "VMTestEnv.h"
#include "java_io_IOException.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "java_lang_Class.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_IllegalStateException.h"
#include "java_lang_NullPointerException.h"
#include "javax_microedition_lcdui_Graphics.h"
#include "javax_microedition_lcdui_Image.h"

namespace image_test {

namespace {

using java::lang::ArrayIndexOutOfBoundsException;
using java::lang::IllegalArgumentException;
using java::lang::NullPointerException;
using java_test::jstr;
using java_test::thrownMessage;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using png_fixtures::Bytes;

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a running VM.
    VMTestEnv::start();
    // Saved so the resource test's folder does not leak into later tests.
    savedProgramDirectory_ = DeviceProfile::instance().programDirectory();
  }
  void TearDown() override { DeviceProfile::instance().setProgramDirectory(savedProgramDirectory_); }

 private:
  std::string savedProgramDirectory_;
};

// Copies into a new VM byte array. Each byte keeps its bits but becomes a signed Java byte, so
// 0xFF is -1.
VMPtr<VMArray<int8_t>> bytes(const Bytes& data) {
  VMPtr<VMArray<int8_t>> array = VMArray<int8_t>::create(static_cast<int32_t>(data.size()));
  for (size_t i = 0; i < data.size(); ++i) array->elements()[i] = static_cast<int8_t>(data[i]);
  return array;
}

VMPtr<VMArray<int32_t>> ints(const std::vector<int32_t>& values) {
  VMPtr<VMArray<int32_t>> array = VMArray<int32_t>::create(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) array->elements()[i] = values[i];
  return array;
}

// Reads the whole image with offset 0 and scan length equal to the width, then reinterprets the
// values as unsigned for hex comparison.
std::vector<uint32_t> pixels(const VMPtr<Image>& image) {
  VMPtr<VMArray<int32_t>> out = VMArray<int32_t>::create(image->getWidth() * image->getHeight());
  image->getRGB(out, 0, image->getWidth(), 0, 0, image->getWidth(), image->getHeight());
  return std::vector<uint32_t>(out->elements(), out->elements() + out->length);
}

TEST_F(ImageTest, ImageAndGraphicsAreRegisteredUnderTheirJavaNames) {
  // The class found by its Java name must be the very class object the C++ type exposes, and its
  // superclass name java.lang.Object.
  for (auto [name, cls] : {std::pair{"javax.microedition.lcdui.Image", Image::_VM_class},
                           std::pair{"javax.microedition.lcdui.Graphics", Graphics::_VM_class}}) {
    java::lang::Class* c = _VM_findClass(name);
    ASSERT_EQ(c, cls) << name;
    EXPECT_STREQ(c->_VM_superName.c_str(), "java.lang.Object");
  }
}

TEST_F(ImageTest, BytesDecodeIntoAnImmutableImageAndBadBytesAreAnIllegalArgument) {
  const Bytes file = png_fixtures::encode({2, 1, PNG_COLOR_TYPE_RGBA, 8, {{255, 0, 0, 255, 0, 0, 0, 0}}});
  // Two bytes before and one after the file, so only offset 2 with the file's length selects
  // exactly the PNG.
  Bytes padded = {9, 9};
  padded.insert(padded.end(), file.begin(), file.end());
  padded.push_back(9);
  VMPtr<Image> image = Image::createImage(bytes(padded), 2, static_cast<int32_t>(file.size()));
  EXPECT_EQ(image->getWidth(), 2);
  EXPECT_EQ(image->getHeight(), 1);
  EXPECT_FALSE(image->isMutable());
  // One pixel has alpha 0 and the other 255, which makes the image masked and so reports alpha.
  EXPECT_TRUE(image->hasAlpha());
  // Opaque red reads back as 0xFFF80000 after RGB565; the transparent pixel reads back as the key
  // colour with alpha 0.
  EXPECT_EQ(pixels(image), (std::vector<uint32_t>{0xFFF80000, 0x00F800F8}));
  // An immutable image gives no Graphics.
  EXPECT_EQ(thrownMessage<java::lang::IllegalStateException>([&] { image->getGraphics(); }), "<null>");

  // The slice is what is decoded: cut inside the pixel data, it is not an
  // image any more.
  VMPtr<VMArray<int8_t>> data = bytes(padded);
  // The platform's status name appears in the exception message.
  EXPECT_EQ(thrownMessage<IllegalArgumentException>(
                [&] { Image::createImage(data, 2, static_cast<int32_t>(file.size()) - 20); }),
            "HAL_createImageWithData() error: HAL_BAD_FORMAT_ERR");
  // An empty slice is a bad format, the same as zero bytes at the platform level.
  EXPECT_EQ(thrownMessage<IllegalArgumentException>([&] { Image::createImage(data, 0, 0); }),
            "HAL_createImageWithData() error: HAL_BAD_FORMAT_ERR");
  struct Case {
    int32_t offset, length;
  };
  // Offset equal to the length is rejected even with length 0. The others are a negative offset, a
  // negative length, offset 3 with the full length running past the end, and offset plus
  // 0x7FFFFFFF overflowing.
  for (const Case& c : std::vector<Case>{{data->length, 0}, {-1, 4}, {0, -1}, {3, data->length}, {1, 0x7FFFFFFF}}) {
    thrownMessage<ArrayIndexOutOfBoundsException>([&] { Image::createImage(data, c.offset, c.length); });
  }
  thrownMessage<NullPointerException>([] { Image::createImage(VMPtr<VMArray<int8_t>>(), 0, 1); });
}

TEST_F(ImageTest, ResourceNamesResolveLikeResourcesOfTheImageClass) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("jme-image-class-" + std::to_string(getpid()));
  // The nested folders mirror the Image class's package, which is where a relative name is looked
  // up.
  std::filesystem::create_directories(folder / "rsc" / "javax" / "microedition" / "lcdui");
  DeviceProfile::instance().setProgramDirectory(folder.string());
  const auto write = [&](const std::filesystem::path& path, int32_t width) {
    const Bytes file = png_fixtures::encode({width, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes(size_t(width), 0)}});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
  };
  // Widths 1 and 2 show which of the two top.png files a name resolved to.
  write(folder / "rsc" / "top.png", 1);
  write(folder / "rsc" / "javax" / "microedition" / "lcdui" / "top.png", 2);
  std::ofstream(folder / "rsc" / "bad.png") << "bad";
  std::ofstream(folder / "rsc" / "empty.png").close();

  // A leading slash resolves from the rsc root, while a bare name resolves in the Image class's
  // package folder.
  EXPECT_EQ(Image::createImage(jstr(u"/top.png"))->getWidth(), 1);
  EXPECT_EQ(Image::createImage(jstr(u"top.png"))->getWidth(), 2);
  EXPECT_FALSE(Image::createImage(jstr(u"/top.png"))->isMutable());
  struct Case {
    std::u16string name;
    const char* message;
  };
  // The message carries the platform status as a number. Matching the platform test's cases, 4 is
  // not found, 6 is a bad format and 7 an I/O error. "/" fails like an empty name.
  for (const Case& c : std::vector<Case>{{u"/missing.png", "HAL_createImageWithResource() error: 4"},
                                         {u"/bad.png", "HAL_createImageWithResource() error: 6"},
                                         {u"/empty.png", "HAL_createImageWithResource() error: 7"},
                                         {u"/", "HAL_createImageWithResource() error: 4"}}) {
    EXPECT_EQ(thrownMessage<java::io::IOException>([&] { Image::createImage(jstr(c.name)); }), c.message);
  }
  // A null name is a NullPointerException, not an IOException.
  thrownMessage<NullPointerException>([] { Image::createImage(VMPtr<java::lang::String>()); });
  std::filesystem::remove_all(folder);
}

TEST_F(ImageTest, RgbImagesCheckTheirArgumentsAndKeepTheAlphasAsked) {
  // Alphas 0x00 and 0xFF in the first row, and 0x64 and 0x00 in the second.
  VMPtr<VMArray<int32_t>> argb = ints({0x00123456, int32_t(0xFF654321), 0x64000000, 0});
  VMPtr<Image> opaque = Image::createRGBImage(argb, 2, 1, 0);
  // A 2x1 image takes only the first two values, whose alphas 0 and 255 need only a mask.
  VMPtr<Image> masked = Image::createRGBImage(argb, 2, 1, 1);
  // 2x2 includes alpha 0x64, so a plane is needed.
  VMPtr<Image> translucent = Image::createRGBImage(argb, 2, 2, 1);
  EXPECT_FALSE(opaque->hasAlpha());
  EXPECT_TRUE(masked->hasAlpha());
  EXPECT_EQ(translucent->nativeImage()->surface->alphaType, RasterSurface::kAlphaPlane);
  // 0xFF654321 keeps the top 5, 6 and 5 bits of its channels: 0x65 becomes 0x60, 0x43 becomes 0x40
  // and 0x21 becomes 0x20.
  EXPECT_EQ(pixels(masked), (std::vector<uint32_t>{0x00F800F8, 0xFF604020}));
  // The alpha plane keeps 0x64 exactly, and black survives RGB565 unchanged.
  EXPECT_EQ(pixels(translucent)[2], 0x64000000u);
  thrownMessage<NullPointerException>([] { Image::createRGBImage(VMPtr<VMArray<int32_t>>(), 1, 1, 0); });
  for (auto [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 1}, std::pair{40000, 1}}) {
    // The array is sized so that it is never too short for the requested width. Each failure
    // therefore comes from the dimensions, not from the array.
    VMPtr<VMArray<int32_t>> big = VMArray<int32_t>::create(w > 0 ? w : 1);
    thrownMessage<IllegalArgumentException>([&] { Image::createRGBImage(big, w, h, 0); });
  }
  // 3x2 needs six values, but the array holds four.
  thrownMessage<ArrayIndexOutOfBoundsException>([&] { Image::createRGBImage(argb, 3, 2, 0); });
  // 0x10000 squared wraps to 0 in 32 bits. Expecting an array error here means the array check is
  // made without that wrap, and before the size limit that rejects width 40000 with an
  // IllegalArgumentException.
  thrownMessage<ArrayIndexOutOfBoundsException>([&] { Image::createRGBImage(argb, 0x10000, 0x10000, 0); });
}

TEST_F(ImageTest, MutableImagesAreWhiteAndTheirImmutableCopiesNeverChange) {
  VMPtr<Image> canvas = Image::createImage(3, 2);
  EXPECT_TRUE(canvas->isMutable());
  EXPECT_FALSE(canvas->hasAlpha());
  // createImage(w, h) gives an opaque mutable image filled with white, read back through RGB565.
  EXPECT_EQ(pixels(canvas), std::vector<uint32_t>(6, 0xFFF8FCF8));
  // Copying the mutable image makes a new native image; copying that immutable copy shares it, as
  // the address checks below confirm.
  VMPtr<Image> snapshot = Image::createImage(canvas);
  VMPtr<Image> again = Image::createImage(snapshot);
  EXPECT_FALSE(snapshot->isMutable());
  EXPECT_EQ(snapshot->getWidth(), 3);
  EXPECT_NE(snapshot->nativeImage(), canvas->nativeImage());
  EXPECT_EQ(again->nativeImage(), snapshot->nativeImage());
  *canvas->nativeImage()->surface->pixelAddress(0, 0) = 0;
  EXPECT_EQ(pixels(snapshot), std::vector<uint32_t>(6, 0xFFF8FCF8));
  EXPECT_EQ(pixels(canvas)[0], 0xFF000000u);

  for (auto [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 5}, std::pair{5, 40000}}) {
    thrownMessage<IllegalArgumentException>([&] { Image::createImage(w, h); });
    // Both mutable creators reject the same zero, negative and too large sizes.
    thrownMessage<IllegalArgumentException>([&] { Image::createMutableImage(w, h, 1, 0); });
  }
  thrownMessage<NullPointerException>([] { Image::createImage(VMPtr<Image>()); });
  // The last argument's colour does not show: every pixel reads back as 0.
  VMPtr<Image> clear = Image::createMutableImage(2, 2, 1, 0x123456);
  EXPECT_TRUE(clear->isMutable());
  EXPECT_TRUE(clear->hasAlpha());
  EXPECT_EQ(pixels(clear), std::vector<uint32_t>(4, 0));
}

TEST_F(ImageTest, GetRgbChecksItsArgumentsInOrder) {
  VMPtr<Image> image =
      Image::createRGBImage(ints({0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666}), 3, 2, 0);
  VMPtr<VMArray<int32_t>> out = VMArray<int32_t>::create(6);
  // Width or height 0: nothing is copied, even into no array.
  image->getRGB(VMPtr<VMArray<int32_t>>(), 0, 3, 0, 0, 0, 2);
  image->getRGB(out, -100, 3, 3, 2, 0, 0);
  struct Case {
    int32_t offset, scan, x, y, w, h;
  };
  // Rectangle and scan errors: x -1, width 4 past 3, rows 1..2 past height 2, x plus 2
  // overflowing, and scan 2 shorter than width 3.
  for (const Case& c : std::vector<Case>{{0, 3, -1, 0, 1, 1},
                                         {0, 3, 0, 0, 4, 1},
                                         {0, 3, 0, 1, 1, 2},
                                         {0, 3, 0x7FFFFFFF, 0, 2, 1},
                                         {0, 2, 0, 0, 3, 1}}) {
    thrownMessage<IllegalArgumentException>([&] { image->getRGB(out, c.offset, c.scan, c.x, c.y, c.w, c.h); });
  }
  // Every row must fit the array, with either sign of the scan length: the
  // first row as well as the last (a negative scan length puts the first
  // row highest).
  for (const Case& c : std::vector<Case>{{-1, 3, 0, 0, 1, 1},
                                         {4, 3, 0, 0, 3, 1},
                                         {1, 3, 0, 0, 3, 2},
                                         {2, -3, 0, 0, 3, 2},
                                         {4, -3, 0, 0, 3, 2},
                                         {6, -3, 0, 0, 1, 2},
                                         {4, -4, 0, 0, 3, 2},
                                         {-1, -3, 0, 1, 1, 1},
                                         {0, 0x40000000, 0, 0, 1, 2},
                                         {5, -0x40000000, 0, 0, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.scan << " " << c.w << "x" << c.h);
    thrownMessage<ArrayIndexOutOfBoundsException>([&] { image->getRGB(out, c.offset, c.scan, c.x, c.y, c.w, c.h); });
  }
  // The same shapes at the array's very edges are accepted.
  for (const Case& c : std::vector<Case>{{3, -3, 0, 0, 3, 2}, {5, -5, 0, 0, 1, 2}, {3, 3, 0, 0, 3, 1}, {0, 3, 0, 0, 3, 2}}) {
    // A fresh array each time, so these calls leave out untouched for the checks below.
    image->getRGB(VMArray<int32_t>::create(6), c.offset, c.scan, c.x, c.y, c.w, c.h);
  }
  // With a nonzero rectangle, a null array is a NullPointerException.
  thrownMessage<NullPointerException>([&] { image->getRGB(VMPtr<VMArray<int32_t>>(), 0, 3, 0, 0, 1, 1); });
  // Copies x 1..2 of both rows. Row 0 (0x222222, 0x333333) lands at 3 and 4; row 1 (0x555555,
  // 0x666666) lands at 0 and 1. Index 2 keeps the 0 it was created with.
  image->getRGB(out, 3, -3, 1, 0, 2, 2);
  // A negative scan length puts the later rows before the first.
  const auto shown = [](uint32_t rgb) { return int32_t(0xFF000000 | rasterUnpack565(rasterPack565(rgb))); };
  EXPECT_EQ(std::vector<int32_t>(out->elements(), out->elements() + 5),
            (std::vector<int32_t>{shown(0x555555), shown(0x666666), 0, shown(0x222222), shown(0x333333)}));
}

// A VM whose heap is small next to the images made in it. The heap's size
// is set when the VM starts, once per process, so the test runs in a
// process of its own.
class ImageMemoryTest : public ::testing::Test {
 protected:
  // 4 MiB; by its name this is the VM heap size passed to VMTestEnv::start below.
  static constexpr uint64_t kHeap = 4u << 20;
};

// Bytes the process holds from malloc, whoever took them.
uint64_t mallocBytes() {
  // uordblks counts bytes in use in malloc's arenas, and hblkhd counts bytes in blocks mapped
  // separately.
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST_F(ImageMemoryTest, ImagesMadeAndDroppedInALoopStayWithinTheHeapLimit) {
  // The VM here starts with its own heap size, so it runs in a separate process.
  inOwnProcess([] {
    VMTestEnv::start(1u << 20, kHeap);
    constexpr int32_t kSide = 256;  // 128 KiB of pixels each, 64 KiB for the RGB ones
    // 256 * 256 * 2 = 131072 bytes, one opaque image's RGB565 pixels.
    constexpr uint64_t kImageBytes = uint64_t{kSide} * kSide * 2;
    // 32768 values fill the 256x128 RGB image made in each round.
    VMPtr<VMArray<int32_t>> argb = VMArray<int32_t>::create(kSide * kSide / 2);
    const uint64_t before = mallocBytes();
    uint64_t most = 0;
    for (int i = 0; i < 120; ++i) {
      // Each image is dropped at once; only a collection gives its pixels back.
      Image::createImage(kSide, kSide);
      Image::createMutableImage(kSide, kSide, 1, 0);
      Image::createRGBImage(argb, kSide, kSide / 2, 0);
      // The std::min keeps the unsigned subtraction from wrapping if malloc use falls below where
      // it started.
      most = std::max(most, mallocBytes() - std::min(before, mallocBytes()));
      // Platform memory plus the VM's allocated bytes must stay within the heap plus 3 * 128 KiB.
      // The slack is in the order of one round's three images (128, 192 if the transparent one
      // holds a plane, and 64 KiB).
      ASSERT_LE(HAL_getMemoryInUse() + _VM_heapState().allocated, kHeap + 3 * kImageBytes) << i;
    }
    // The images' pixels, counted against the heap, made the collector run
    // in time; uncounted, the loop would have held some 40 MiB of them.
    EXPECT_LE(most, kHeap + 4 * kImageBytes);
  });
}

}  // namespace

}  // namespace image_test
