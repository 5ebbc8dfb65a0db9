// The platform's image functions without a VM: decoding into RGB565
// surfaces with their alpha type, the status of every failure, the retry
// after a collection, resource files, and the pixels read back.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CeProcessHeap.h"
#include "DeviceProfile.h"
#include "HALCallbacks.h"
#include "HALImage.h"
#include "HALMemory.h"
#include "HALThread.h"
#include "PngFixtures.h"
#include "RasterImage.h"
#include "RasterSurface.h"

namespace {

using png_fixtures::Bytes;
using png_fixtures::Spec;

// What getRGB gives for a pixel of 0xAARRGGBB after the RGB565 round trip
// in a surface of `alphaType`.
uint32_t through565(uint32_t argb, int32_t alphaType) {
  // The alpha is the top byte; for example 0x07090909 gives 7 and 0xF8C86432 gives 248.
  const uint32_t alpha = argb >> 24;
  // On a masked surface any alpha below 8 reads back as the key colour with alpha 0, whatever
  // colour the file held. That is why 0x07090909 and 0x00010203 both come back as 0x00F800F8.
  if (alphaType == RasterSurface::kMasked && alpha < 8) return 0x00F800F8;
  // Only an alpha-plane surface keeps the file's alpha byte exactly. Masked pixels with alpha 8 or
  // more, and every pixel of an opaque surface, read back fully opaque.
  const uint32_t kept = alphaType == RasterSurface::kAlphaPlane ? alpha << 24 : 0xFF000000u;
  // The colour goes through RGB565 packing and back, so only the bits that format keeps survive.
  // 0xFFFFFF comes back as 0xF8FCF8, as the white mutable images show.
  return kept | rasterUnpack565(rasterPack565(argb));
}

// Decodes a file on construction and releases the handle on destruction, so each loop iteration
// and scope cleans up after itself. The status starts as an error until the constructor overwrites
// it with the real result.
struct Image {
  HALStatus status = HAL_ILLEGAL_ARGUMENT_ERR;
  RasterImage* handle = nullptr;
  int32_t width = 0;
  int32_t height = 0;

  explicit Image(const Bytes& file) {
    // Width and height are written through the pointers, which lets the tests check the pixel
    // count against the expected list.
    status = HAL_createImageWithData(&handle, file.data(), static_cast<int32_t>(file.size()), &width, &height);
  }
  // Copying would release the same handle twice, so copies are deleted.
  Image(const Image&) = delete;
  ~Image() { HAL_releaseImage(handle); }

  // Reads the whole image back: offset 0, scan length equal to the width, rectangle from (0, 0).
  // The result is converted to unsigned so it compares directly with the 0xAARRGGBB expectations.
  std::vector<uint32_t> pixels() const {
    // The cast to size_t comes before the multiplication, so a large width times height is
    // computed in size_t.
    std::vector<int32_t> out(size_t(width) * height);
    EXPECT_EQ(HAL_getImmutableRGB(handle, out.data(), static_cast<int32_t>(out.size()), 0, width, 0, 0,
                                  width, height),
              HAL_OK);
    // Each signed value is reinterpreted bit for bit as unsigned, so 0xFF... pixels compare equal
    // to their hex literals.
    return std::vector<uint32_t>(out.begin(), out.end());
  }
};

struct DecodeCase {
  const char* name;
  Bytes file;
  int32_t alphaType;
  std::vector<uint32_t> argb;  // what the file holds, row by row
};

std::vector<DecodeCase> decodeCases() {
  // Four RGB entries: red, green, blue and (10, 20, 30), which is 0xFF0A141E when opaque.
  const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  // A 3x3 8-bit RGB image. Each inner list is one row of three pixels, and the expected list gives
  // the same nine pixels in row order.
  Spec interlaced(3, 3, PNG_COLOR_TYPE_RGB, 8,
                  {{1, 2, 3, 40, 50, 60, 70, 80, 90}, {9, 9, 9, 8, 8, 8, 7, 7, 7}, {255, 0, 0, 0, 255, 0, 0, 0, 255}});
  interlaced.interlaced = true;
  // A 2x1 image whose pixels are palette indices 3 and 0, so the expectation is 0xFF0A141E then
  // red.
  Bytes broken = png_fixtures::storedPalettePng(2, 1, palette, {}, {3, 0});
  broken[broken.size() - 20] ^= 0x55;  // the IDAT chunk's checksum
  // Worked cases: the 4-bit palette byte 0x32 gives index 3 then index 2; grey 16 bits keeps the
  // high byte 0x80 of 0x8011; grey 2 bits 0x6C starts with levels 01 and 10, which are 0x55 and
  // 0xAA. The tRNS list {0, 128} makes entry 0 clear and entry 1 half transparent, which only an
  // alpha plane can hold.
  return {
      {"rgba with alphas 0 and 255 is masked",
       png_fixtures::encode({2, 1, PNG_COLOR_TYPE_RGBA, 8, {{0x12, 0x34, 0x56, 0xFF, 1, 2, 3, 0}}}),
       RasterSurface::kMasked, {0xFF123456, 0x00010203}},
      {"palette with a half alpha has an alpha plane",
       png_fixtures::encode({2, 2, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}, {2, 3}}, palette, {0, 128}}),
       RasterSurface::kAlphaPlane, {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFF0A141E}},
      {"palette without tRNS is opaque",
       png_fixtures::encode({2, 1, PNG_COLOR_TYPE_PALETTE, 4, {{0x32}}, palette}), RasterSurface::kOpaque,
       {0xFF0A141E, 0xFF0000FF}},
      {"alphas 1..7 count as transparent, 248..254 as opaque",
       png_fixtures::encode({2, 1, PNG_COLOR_TYPE_RGBA, 8, {{9, 9, 9, 7, 200, 100, 50, 248}}}),
       RasterSurface::kMasked, {0x07090909, 0xF8C86432}},
      {"grey 16 bits", png_fixtures::encode({2, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x80, 0x11, 0xFF, 0xFF}}}),
       RasterSurface::kOpaque, {0xFF808080, 0xFFFFFFFF}},
      {"grey 1 bit", png_fixtures::encode({2, 1, PNG_COLOR_TYPE_GRAY, 1, {{0x80}}}), RasterSurface::kOpaque,
       {0xFFFFFFFF, 0xFF000000}},
      {"grey 2 bits", png_fixtures::encode({2, 1, PNG_COLOR_TYPE_GRAY, 2, {{0x6C}}}), RasterSurface::kOpaque,
       {0xFF555555, 0xFFAAAAAA}},
      {"interlaced", png_fixtures::encode(interlaced), RasterSurface::kOpaque,
       {0xFF010203, 0xFF28323C, 0xFF46505A, 0xFF090909, 0xFF080808, 0xFF070707, 0xFFFF0000, 0xFF00FF00,
        0xFF0000FF}},
      {"stored palette form with a wrong checksum", broken, RasterSurface::kOpaque, {0xFF0A141E, 0xFFFF0000}},
  };
}

// The image functions as a thread that runs no Java sees them: when an
// earlier test started the VM on this thread, the thread stops counting as
// one of the VM's for the test, so the platform's own allocations do not
// collect on it. The VM's callbacks and the program folder come back
// afterwards.
class HALImageTest : public ::testing::Test {
 protected:
  // The program folder and the thread data are saved before anything is changed, so TearDown can
  // put back exactly what the previous test left.
  void SetUp() override {
    savedProgramDirectory_ = DeviceProfile::instance().programDirectory();
    savedThreadData_ = HAL_getCurrentThreadData();
    if (HALThread* thread = HAL_getCurrentThread()) HAL_setCurrentThreadData(thread, 0);
  }
  // The thread data is restored only when there is a current thread, mirroring SetUp.
  void TearDown() override {
    if (HALThread* thread = HAL_getCurrentThread()) HAL_setCurrentThreadData(thread, savedThreadData_);
    // Tests here install their own collection callbacks. Putting back the copy taken at
    // construction keeps those callbacks from reaching later tests, which may run the VM.
    HAL_setVMCallbacks(&savedCallbacks_);
    DeviceProfile::instance().setProgramDirectory(savedProgramDirectory_);
  }

 private:
  // Captured in the member initializer, which runs when the fixture is built and so before any
  // test body replaces the callbacks.
  VMCallbacks savedCallbacks_ = *HAL_getVMCallbacks();
  uintptr_t savedThreadData_ = 0;
  std::string savedProgramDirectory_;
};

TEST_F(HALImageTest, DecodedPixelsAreTheFileThroughRgb565WithTheAlphaTypeTheyNeed) {
  for (const DecodeCase& c : decodeCases()) {
    SCOPED_TRACE(c.name);
    Image image(c.file);
    ASSERT_EQ(image.status, HAL_OK);
    // The dimensions must match the expected list first; otherwise the pixel comparison below
    // would report a confusing length difference.
    ASSERT_EQ(size_t(image.width) * image.height, c.argb.size());
    EXPECT_EQ(image.handle->surface->alphaType, c.alphaType);
    // 9 is neither 0 nor 1, so a call that fails to write the flag cannot pass the check below by
    // accident.
    uint8_t hasAlpha = 9;
    EXPECT_EQ(HAL_getImmutableHasAlpha(image.handle, &hasAlpha), HAL_OK);
    // The flag is expected set for both masked and alpha-plane surfaces; only an opaque surface
    // reports no alpha.
    EXPECT_EQ(hasAlpha, c.alphaType != RasterSurface::kOpaque);
    std::vector<uint32_t> expected;
    // Expectations are computed from the file's own pixels through the same conversion getRGB
    // applies, rather than written out by hand.
    for (uint32_t p : c.argb) expected.push_back(through565(p, c.alphaType));
    EXPECT_EQ(image.pixels(), expected);
  }
}

// The pixel (x, y) of the RGBA images below. Its blue stays below 0xF8, so
// no opaque pixel packs to the key colour (which a masked surface shows as
// transparent, whatever the file said).
uint32_t argbAt(int x, int y, uint8_t alpha) {
  // Example: argbAt(3, 2, 255) is red 21 (0x15), green 26 (0x1A) and blue 3 ^ 2 = 1, giving
  // 0xFF151A01. The % 200 caps blue at 199.
  return uint32_t{alpha} << 24 | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 13 % 256) << 8 | uint32_t((x ^ y) % 200);
}

// Builds an 8-bit RGBA file of the given size whose pixel (x, y) is argbAt with the alpha chosen
// by alphaOf. The expected pixels can therefore be recomputed from the same two functions.
Bytes rgbaFile(int width, int height, uint8_t (*alphaOf)(int x, int y)) {
  std::vector<Bytes> rows;
  for (int y = 0; y < height; ++y) {
    Bytes row;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argbAt(x, y, alphaOf(x, y));
      // PNG stores RGBA in the order red, green, blue, alpha, so the ARGB word is split with its
      // top byte moved last.
      row.insert(row.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
    rows.push_back(row);
  }
  return png_fixtures::encode({width, height, PNG_COLOR_TYPE_RGBA, 8, rows});
}

TEST_F(HALImageTest, DecodedImagesHoldOnlyThePlanesTheirAlphaTypeNeeds) {
  // Rows go straight into the surface, which has room for an alpha plane
  // until the alphas are known; one that needs none gives that room back.
  // Widths change from one decode to the next, so the decoder's row memory
  // is reused and grown.
  struct Case {
    int width, height;
    uint8_t (*alphaOf)(int x, int y);
    int32_t alphaType;
  };
  // Alpha 3 falls below 8 and 250 is at least 248, so the second case is masked. Alpha 100 needs a
  // plane. Case four mixes only 0 and 255, so it is masked. Widths switch between small and about
  // 300.
  for (const Case& c : std::vector<Case>{
           {3, 2, [](int, int) -> uint8_t { return 255; }, RasterSurface::kOpaque},
           {300, 4, [](int x, int) -> uint8_t { return x % 5 == 0 ? 3 : 250; }, RasterSurface::kMasked},
           {5, 1, [](int x, int) -> uint8_t { return x == 4 ? 100 : 0; }, RasterSurface::kAlphaPlane},
           {301, 3, [](int, int y) -> uint8_t { return y == 2 ? 0 : 255; }, RasterSurface::kMasked},
           {2, 2, [](int, int) -> uint8_t { return 255; }, RasterSurface::kOpaque}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // Taken per case, so each check below measures only the image made in this iteration.
    const uint64_t before = HAL_getAllocatedImageMemory();
    {
      Image image(rgbaFile(c.width, c.height, c.alphaOf));
      ASSERT_EQ(image.status, HAL_OK);
      EXPECT_EQ(image.handle->surface->alphaType, c.alphaType);
      // RGB565 takes 2 bytes per pixel and an alpha plane adds one more. For example, the 5x1
      // alpha-plane case expects 5 * 3 + 16 = 31 bytes and the 300x4 masked case expects 2400 +
      // 16.
      const uint64_t perPixel = c.alphaType == RasterSurface::kAlphaPlane ? 3 : 2;
      // The 16 is a fixed amount counted per image on top of its pixels, the same figure the
      // reference-count test uses.
      EXPECT_EQ(HAL_getAllocatedImageMemory(), before + uint64_t(c.width) * c.height * perPixel + 16);
      std::vector<uint32_t> expected;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) expected.push_back(through565(argbAt(x, y, c.alphaOf(x, y)), c.alphaType));
      }
      EXPECT_EQ(image.pixels(), expected);
    }
    // The inner scope has ended, so the Image destructor has released the handle and the count
    // must be back where it started.
    EXPECT_EQ(HAL_getAllocatedImageMemory(), before);
  }
}

TEST_F(HALImageTest, DataThatIsNoImageIsBadFormatAtEveryCut) {
  // A 3x2 RGB file whose rows are all 7s and all 8s. Its bytes are cut at every length below the
  // whole.
  const Bytes good = png_fixtures::encode({3, 2, PNG_COLOR_TYPE_RGB, 8, {Bytes(9, 7), Bytes(9, 8)}});
  const uint64_t imageBytes = HAL_getAllocatedImageMemory();
  // Cut 0 is excluded here; an empty input is checked on its own at the end.
  for (size_t cut = 1; cut < good.size(); ++cut) {
    const Bytes part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
    Image image(part);
    // Some prefixes may still decode, so HAL_OK is allowed. Any failure must be reported as a bad
    // format, never as another status.
    EXPECT_TRUE(image.status == HAL_BAD_FORMAT_ERR || image.status == HAL_OK) << cut;
    // A handle is expected exactly when the status is HAL_OK.
    EXPECT_EQ(image.handle == nullptr, image.status != HAL_OK) << cut;
    // A decode that fails half way gives back the pixels it had taken.
    if (image.status != HAL_OK) {
      EXPECT_EQ(HAL_getAllocatedImageMemory(), imageBytes) << cut;
    }
  }
  // Three bytes, a hundred zeros and a GIF signature: none of them starts like a PNG.
  for (const Bytes& junk : {Bytes{1, 2, 3}, Bytes(100, 0), Bytes{'G', 'I', 'F', '8', '9', 'a'}}) {
    Image image(junk);
    EXPECT_EQ(image.status, HAL_BAD_FORMAT_ERR);
    EXPECT_EQ(image.handle, nullptr);
  }
  RasterImage* out = nullptr;
  const uint8_t byte = 0;
  // Zero bytes behind a valid pointer count as a bad format, not an illegal argument. Width and
  // height pointers may be null, as the decode maker below also relies on.
  EXPECT_EQ(HAL_createImageWithData(&out, &byte, 0, nullptr, nullptr), HAL_BAD_FORMAT_ERR);
  // A null data pointer or a null output pointer is an illegal argument, even with a nonzero
  // length.
  EXPECT_EQ(HAL_createImageWithData(&out, nullptr, 5, nullptr, nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_createImageWithData(nullptr, &byte, 1, nullptr, nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
}

// The collection callbacks below capture nothing, so they count their calls through this
// file-scope variable. Each run resets it before checking.
int collections = 0;

// Every way of making an image's pixels, each giving its status.
struct Maker {
  const char* name;
  // Writes the new image through out and returns the status of the one platform call under test.
  HALStatus (*make)(RasterImage** out);
};

std::vector<Maker> makers() {
  return {
      {"decode",
       [](RasterImage** out) {
         // Static, so the file is encoded only on the first call.
         static const Bytes file = png_fixtures::encode({1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}}});
         return HAL_createImageWithData(out, file.data(), static_cast<int32_t>(file.size()), nullptr, nullptr);
       }},
      {"rgb",
       [](RasterImage** out) {
         static const int32_t argb[2] = {0x11223344, int32_t(0xFF000000)};
         // Two pixels of a 2x1 image with alpha processing on. The first pixel's alpha 0x11 needs
         // an alpha plane.
         return HAL_createImageWithRGB(out, argb, 2, 2, 1, 1);
       }},
      {"mutable", [](RasterImage** out) { return HAL_createMutableImage(out, 4, 3); }},
      {"transparent", [](RasterImage** out) { return HAL_createTransparentMutableImage(out, 4, 3); }},
      {"copy of a mutable image",
       [](RasterImage** out) {
         RasterImage* source = nullptr;
         // The source must be made with memory available, so that only the copy meets the shortage
         // the test sets up.
         CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
         EXPECT_EQ(HAL_createMutableImage(&source, 2, 2), HAL_OK);
         // The test had set zero allocations before calling make; this restores that, so only the
         // copy's own allocation fails.
         CeProcessHeap::setAllocationsLeft(0);
         const HALStatus status = HAL_createImageWithMutableImage(out, source);
         // Allocations are made unlimited again before the source is released and the status
         // returned, whatever the copy did.
         CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
         HAL_releaseImage(source);
         return status;
       }},
  };
}

TEST_F(HALImageTest, OutOfMemoryCollectsOnceAndTriesAgain) {
  VMCallbacks freeing{};
  // Stands in for a collection that frees memory: after it, allocations succeed again.
  freeing.collectGarbage = [] {
    ++collections;
    CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
  };
  VMCallbacks useless{};
  // Stands in for a collection that frees nothing: allocations keep failing.
  useless.collectGarbage = [] { ++collections; };
  for (const Maker& m : makers()) {
    SCOPED_TRACE(m.name);
    // Memory freed by the collection is used.
    HAL_setVMCallbacks(&freeing);
    collections = 0;
    // With no allocations left, the first attempt fails. The only way to HAL_OK is through exactly
    // one collection and a retry.
    CeProcessHeap::setAllocationsLeft(0);
    RasterImage* image = nullptr;
    EXPECT_EQ(m.make(&image), HAL_OK);
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(collections, 1);
    HAL_releaseImage(image);
    // Memory that stays short after the collection is reported.
    HAL_setVMCallbacks(&useless);
    collections = 0;
    const uint64_t imageBytes = HAL_getAllocatedImageMemory();
    CeProcessHeap::setAllocationsLeft(0);
    // A non-null value that no call would produce, so the check below proves a failed call writes
    // nullptr.
    image = reinterpret_cast<RasterImage*>(1);
    EXPECT_EQ(m.make(&image), HAL_OUT_OF_MEMORY_ERR);
    // Restored right after the call, so the checks and the next maker run with allocations
    // available.
    CeProcessHeap::setAllocationsLeft(CeProcessHeap::kUnlimited);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(collections, 1);
    // A failure after the retry must leave no pixels counted.
    EXPECT_EQ(HAL_getAllocatedImageMemory(), imageBytes);
  }
}

TEST_F(HALImageTest, PixelsAreCountedAsImageMemoryUntilTheLastReferenceGoes) {
  const uint64_t before = HAL_getAllocatedImageMemory();
  RasterImage* opaque = nullptr;
  RasterImage* clear = nullptr;
  ASSERT_EQ(HAL_createMutableImage(&opaque, 10, 7), HAL_OK);
  ASSERT_EQ(HAL_createTransparentMutableImage(&clear, 10, 7), HAL_OK);
  // The opaque 10x7 image counts 140 + 16 = 156 bytes; the transparent one also holds an alpha
  // plane, so it counts 210 + 16 = 226 bytes.
  EXPECT_EQ(HAL_getAllocatedImageMemory(), before + (10 * 7 * 2 + 16) + (10 * 7 * 3 + 16));
  RasterImage* shared = nullptr;
  // Copying an immutable image gives back the same image with another reference, as the copy test
  // checks with refCount. No new pixels are counted.
  ASSERT_EQ(HAL_createImageWithImmutableImage(&shared, opaque), HAL_OK);
  // The shared reference still holds the opaque image, so its 156 bytes stay counted after this
  // release. The transparent image's 226 bytes go at once.
  HAL_releaseImage(opaque);
  HAL_releaseImage(clear);
  EXPECT_EQ(HAL_getAllocatedImageMemory(), before + (10 * 7 * 2 + 16));
  HAL_releaseImage(shared);
  EXPECT_EQ(HAL_getAllocatedImageMemory(), before);
}

TEST_F(HALImageTest, ResourceFilesAreReadWholeWithTheirOwnStatuses) {
  // The process id keeps concurrent runs from sharing a folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("jme-images-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "rsc");
  // Resources are looked up in the rsc folder under the program directory, so the files below are
  // written there.
  DeviceProfile::instance().setProgramDirectory(folder.string());
  const Bytes file = png_fixtures::encode({2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}}});
  std::ofstream(folder / "rsc" / "ok.png", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                   static_cast<std::streamsize>(file.size()));
  std::ofstream(folder / "rsc" / "empty.png").close();
  std::ofstream(folder / "rsc" / "text.png") << "not an image";
  std::ofstream(folder / "rsc" / "huge.png").close();
  // Expected to fail as a bad format on its size alone, without its contents being read.
  std::filesystem::resize_file(folder / "rsc" / "huge.png", (256u << 20) + 1);  // sparse: never read
  struct Case {
    std::u16string name;
    HALStatus status;
  };
  // An empty name and "../ok.png" are both not found; the parent folder holds no ok.png. An empty
  // file is an I/O error rather than a bad format.
  for (const Case& c : std::vector<Case>{{u"ok.png", HAL_OK},
                                         {u"missing.png", HAL_NOT_FOUND_ERR},
                                         {u"../ok.png", HAL_NOT_FOUND_ERR},
                                         {u"", HAL_NOT_FOUND_ERR},
                                         {u"empty.png", HAL_IO_ERR},
                                         {u"text.png", HAL_BAD_FORMAT_ERR},
                                         {u"huge.png", HAL_BAD_FORMAT_ERR}}) {
    RasterImage* image = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // The name is passed as UTF-16 units with an explicit length, not as a terminated string.
    EXPECT_EQ(HAL_createImageWithResource(&image, c.name.data(), static_cast<int32_t>(c.name.size()), &width,
                                          &height),
              c.status);
    EXPECT_EQ(image != nullptr, c.status == HAL_OK);
    if (image != nullptr) {
      // Checks width 2 and height 1 in one comparison: 2 * 10 + 1 = 21.
      EXPECT_EQ(width * 10 + height, 21);
    }
    HAL_releaseImage(image);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(HALImageTest, RgbArraysGetTheAlphaTypeTheirAlphasNeed) {
  struct Case {
    std::vector<int32_t> argb;
    int processAlpha;
    int32_t alphaType;
  };
  // With processAlpha 0, alphas 0 and 0x7F are ignored and the image is opaque. Alphas 0 and 255
  // need only a mask. 100 needs a plane. 255 and 248 both count as opaque, so no alpha is kept.
  for (const Case& c : std::vector<Case>{{{0x00123456, 0x7F654321}, 0, RasterSurface::kOpaque},
                                         {{0x00123456, int32_t(0xFF654321)}, 1, RasterSurface::kMasked},
                                         {{int32_t(0xFF123456), 0x64654321}, 1, RasterSurface::kAlphaPlane},
                                         {{int32_t(0xFF123456), int32_t(0xF8654321)}, 1, RasterSurface::kOpaque}}) {
    RasterImage* image = nullptr;
    ASSERT_EQ(HAL_createImageWithRGB(&image, c.argb.data(), 2, 2, 1, c.processAlpha), HAL_OK);
    EXPECT_EQ(image->surface->alphaType, c.alphaType);
    int32_t back[2] = {};
    // Length 2, offset 0, scan 2, from (0, 0), 2 wide and 1 high: the whole image.
    ASSERT_EQ(HAL_getImmutableRGB(image, back, 2, 0, 2, 0, 0, 2, 1), HAL_OK);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(uint32_t(back[i]), through565(uint32_t(c.argb[i]), c.alphaType));
    HAL_releaseImage(image);
  }
  RasterImage* image = nullptr;
  const int32_t one[1] = {0};
  // A 2x1 image needs two values, but the array holds one.
  EXPECT_EQ(HAL_createImageWithRGB(&image, one, 1, 2, 1, 0), HAL_ILLEGAL_ARGUMENT_ERR);  // short
  // Height 0 is rejected even though the single value would fit a 1x1 image.
  EXPECT_EQ(HAL_createImageWithRGB(&image, one, 1, 1, 0, 0), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_createImageWithRGB(&image, nullptr, 1, 1, 1, 0), HAL_ILLEGAL_ARGUMENT_ERR);
  // None of the rejected calls writes an image.
  EXPECT_EQ(image, nullptr);
}

TEST_F(HALImageTest, MutableImagesStartWhiteOrTransparentAndCopiesDoNotFollowThem) {
  RasterImage* white = nullptr;
  RasterImage* clear = nullptr;
  ASSERT_EQ(HAL_createMutableImage(&white, 3, 2), HAL_OK);
  ASSERT_EQ(HAL_createTransparentMutableImage(&clear, 3, 2), HAL_OK);
  int32_t pixels[6] = {};
  ASSERT_EQ(HAL_getMutableRGB(white, pixels, 6, 0, 3, 0, 0, 3, 2), HAL_OK);
  // White read back through RGB565, as in through565(0xFFFFFFFF, kOpaque).
  for (int32_t p : pixels) EXPECT_EQ(uint32_t(p), 0xFFF8FCF8u);
  ASSERT_EQ(HAL_getMutableRGB(clear, pixels, 6, 0, 3, 0, 0, 3, 2), HAL_OK);
  // Fully transparent pixels read back as 0: no alpha and no colour.
  for (int32_t p : pixels) EXPECT_EQ(p, 0);

  RasterImage* copy = nullptr;
  RasterImage* shared = nullptr;
  // A mutable source is copied into a new image, while an immutable source is shared. The checks
  // below tell the two apart by address and reference count.
  ASSERT_EQ(HAL_createImageWithMutableImage(&copy, clear), HAL_OK);
  ASSERT_EQ(HAL_createImageWithImmutableImage(&shared, copy), HAL_OK);
  EXPECT_NE(copy, clear);
  EXPECT_EQ(shared, copy);
  EXPECT_EQ(copy->refCount, 2);
  *clear->surface->pixelAddress(1, 1) = 0x1234;
  *clear->surface->alphaAddress(1, 1) = 99;
  ASSERT_EQ(HAL_getImmutableRGB(copy, pixels, 6, 0, 3, 0, 0, 3, 2), HAL_OK);
  for (int32_t p : pixels) EXPECT_EQ(p, 0);
  // copy and shared are one image with two references, so it is released twice.
  for (RasterImage* i : {white, clear, copy, shared}) HAL_releaseImage(i);

  for (auto make : {HAL_createMutableImage, HAL_createTransparentMutableImage}) {
    RasterImage* none = nullptr;
    EXPECT_EQ(make(&none, 0, 5), HAL_ILLEGAL_ARGUMENT_ERR);
    EXPECT_EQ(make(&none, 5, -1), HAL_ILLEGAL_ARGUMENT_ERR);
    // 40000 is rejected as a width even though the height is 1.
    EXPECT_EQ(make(&none, 40000, 1), HAL_ILLEGAL_ARGUMENT_ERR);
    EXPECT_EQ(none, nullptr);
  }
}

TEST_F(HALImageTest, ReadingPixelsBackStaysInsideTheImageAndTheArray) {
  const std::vector<int32_t> argb = {1, 2, 3, 4, 5, 6};  // 3 x 2
  RasterImage* image = nullptr;
  // Six values, width 3, height 2, no alpha processing. The small values have alpha 0 but read
  // back opaque.
  ASSERT_EQ(HAL_createImageWithRGB(&image, argb.data(), 6, 3, 2, 0), HAL_OK);
  const auto value = [](int32_t i) { return int32_t(through565(uint32_t(i), RasterSurface::kOpaque)); };
  // A negative scan length walks the array upwards.
  std::vector<int32_t> out(6, -1);
  // Offset 3 with scan -3 puts row 0 at indices 3..5 and row 1 at indices 0..2.
  ASSERT_EQ(HAL_getImmutableRGB(image, out.data(), 6, 3, -3, 0, 0, 3, 2), HAL_OK);
  EXPECT_EQ(out, (std::vector<int32_t>{value(4), value(5), value(6), value(1), value(2), value(3)}));
  struct Case {
    int32_t length, offset, scan, x, y, w, h;
  };
  // Each case breaks one bound: x 1 plus width 3 passes the image edge; y is -1; offset 4 plus 3
  // exceeds length 6; row 1 at 0 - 3 falls before the array; row 1 at index 0x7FFFFFFF overflows;
  // the offset is -1.
  for (const Case& c : std::vector<Case>{{6, 0, 3, 1, 0, 3, 1},
                                         {6, 0, 3, 0, -1, 1, 1},
                                         {6, 4, 3, 0, 0, 3, 1},
                                         {6, 0, -3, 0, 0, 3, 2},
                                         {6, 0, 0x7FFFFFFF, 0, 0, 1, 2},
                                         {6, -1, 3, 0, 0, 1, 1}}) {
    std::vector<int32_t> target(6, -1);
    EXPECT_EQ(HAL_getImmutableRGB(image, target.data(), c.length, c.offset, c.scan, c.x, c.y, c.w, c.h),
              HAL_ILLEGAL_ARGUMENT_ERR);
    // A rejected call writes nothing, so the -1 markers survive.
    EXPECT_EQ(target, std::vector<int32_t>(6, -1));
  }
  HAL_releaseImage(image);
}

}  // namespace
