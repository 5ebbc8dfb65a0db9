/*
 * Tests fills against a model of expected pixels: each test draws through the canvas's graphics
 * `g`, writes what should result with canvas.set or canvas.blendAt, and EXPECT_MATCHES_MODEL
 * compares. It covers fillRect's alpha thresholds, the blend against the per-channel
 * RasterCanvas::mix, clipping to the clip and to the target, long spans, triangles against a
 * row-by-row scan converter, coordinates near the int32 limits and vertical and horizontal
 * gradients. Blend weights are in 32nds throughout.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RasterModel.h"

namespace raster_fill_test {

namespace {

constexpr uint16_t kBackground = 0x1234;

// fillRect's alpha rule: nothing below 8, blended with weight
// (alpha + 1) >> 3 up to 247, the exact colour from 248.
TEST(RasterFillTest, FillRectAlphaRule) {
  // For example 0x80 gives (128 + 1) >> 3 = 16, 0xF7 gives 31 and 0x08 gives 1; the last case has
  // alpha 0.
  struct Case { uint32_t argb; int32_t weight; };  // weight 0: nothing, 32: solid
  for (const Case& c : {Case{0x07FF0000, 0}, Case{0x08FF0000, 1}, Case{0x80FF0000, 16},
                        Case{0xF7FF0000, 31}, Case{0xF8FF0000, 32}, Case{0xFFABCDEF, 32},
                        Case{0x0000FF00, 0}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.argb);
    // 3 pixels wide and 21 (vector blocks and a tail).
    RasterCanvas canvas(24, 5, kBackground);
    canvas.pattern();
    canvas.g->setColour(c.argb);
    // The two fills cover columns 1 to 3 of rows 1 and 2 and columns 2 to 22 of rows 3 and 4; the
    // model loop below uses the same bounds.
    canvas.g->fillRect(1, 1, 3, 2);
    canvas.g->fillRect(2, 3, 21, 2);
    const uint16_t colour = rasterPack565(c.argb);
    for (int y = 1; y < 5; ++y) {
      for (int x = y < 3 ? 1 : 2; x < (y < 3 ? 4 : 23); ++x) {
        if (c.weight == 32) canvas.set(x, y, colour);
        if (c.weight > 0 && c.weight < 32) canvas.blendAt(x, y, colour, c.weight);
      }
    }
    EXPECT_MATCHES_MODEL(canvas);
  }
}

TEST(RasterFillTest, BlendEqualsPerChannelAverageForEveryWeight) {
  // The spread-green blend against the per-channel model over a sweep of
  // pixel pairs, weights 1..31.
  for (uint32_t w = 1; w < 32; ++w) {
    // Strides of 97 and 89 take 676 destination and 737 source values per weight, spread over the
    // whole 16-bit range.
    for (uint32_t d = 0; d < 0x10000; d += 97) {
      for (uint32_t s = 0; s < 0x10000; s += 89) {
        const uint16_t got = RasterPixels::blend(static_cast<uint16_t>(d), static_cast<uint16_t>(s), w);
        const uint16_t want = RasterCanvas::mix(static_cast<uint16_t>(d), static_cast<uint16_t>(s),
                                                static_cast<int32_t>(w));
        // FAIL() returns on the first mismatch, so a broken blend reports one pair, not hundreds
        // of thousands.
        if (got != want) FAIL() << std::hex << d << " " << s << " w " << std::dec << w;
      }
    }
  }
}

struct RectCase {
  int32_t x, y, w, h;
};

// Rectangles against the clip on every side, empty and far-out ones.
TEST(RasterFillTest, FillRectClipsToTheClipAndTheTarget) {
  // Includes zero and negative sizes, which draw nothing, and origins at INT_MIN and INT_MAX,
  // where x + w overflows 32 bits.
  const RectCase rects[] = {{0, 0, 0, 5},         {0, 0, 5, 0},        {-3, -3, 5, 5},
                            {5, 6, 10, 10},       {2, 2, -3, 4},       {-100, 3, 200, 1},
                            {INT_MIN, INT_MIN, INT_MAX, INT_MAX},      {INT_MAX, 0, INT_MAX, 5},
                            {-5, 0, INT_MAX, INT_MAX},                 {3, 1, 1, 1}};
  for (const RectCase& r : rects) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
    RasterCanvas canvas(8, 9, kBackground);
    canvas.clip(1, 2, 6, 5);
    canvas.g->setColour(0xFF00FF00);
    canvas.g->fillRect(r.x, r.y, r.w, r.h);
    // 64-bit bounds keep r.x + r.w and r.y + r.h from overflowing; the loops stop at the canvas
    // edge and leave the clip to the canvas's expected pixels.
    for (int64_t y = r.y; y < int64_t{r.y} + r.h && y < 9; ++y) {
      for (int64_t x = std::max<int64_t>(r.x, 0); x < int64_t{r.x} + r.w && x < 8; ++x) {
        // The packed form of the fill colour.
        canvas.set(x, y, 0x07E0);
      }
    }
    EXPECT_MATCHES_MODEL(canvas);
  }
}

// Long spans at every alignment, whole rows under a row clip: the wide
// store paths.
TEST(RasterFillTest, LongSpansAndWholeRows) {
  RasterCanvas canvas(100, 12, kBackground);
  canvas.g->setColour(0xFFFF00FF);
  for (int32_t row = 0; row < 10; ++row) {
    // Row 9, for example, starts at 27 % 17 = 10 with width 99, so its span runs past column 99
    // and is cut by the target.
    const int32_t x = row * 3 % 17, w = 63 + row * 4;
    canvas.g->fillRect(x, row, w, 1);
    for (int32_t i = x; i < x + w && i < 100; ++i) canvas.set(i, row, 0xF81F);
  }
  EXPECT_MATCHES_MODEL(canvas);
  // With the clip narrowed to row 10, a fill over the whole canvas and beyond may change only that
  // row.
  canvas.clip(0, 10, 100, 1);
  canvas.g->setColour(0xFF00FF00);
  canvas.g->fillRect(-1, 0, 200, 20);
  for (int32_t i = 0; i < 100; ++i) canvas.set(i, 10, 0x07E0);
  EXPECT_MATCHES_MODEL(canvas);
}

TEST(RasterFillTest, ClipOutsideTheTargetNeverWritesOutsideIt) {
  RasterCanvas canvas(4, 4, kBackground);
  // A clip set directly, larger than the target; fill, line and triangle must still stop at its 4
  // x 4 edge.
  canvas.g->clip = RasterRect{-10, -10, 100, 100};  // as if set directly
  canvas.g->setColour(0xFFFFFFFF);
  canvas.g->fillRect(-50, -50, 100, 100);
  canvas.g->drawLine(-20, -20, 30, 30);
  canvas.g->fillTriangle(-40, 2, 50, 3, 0, 60);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) canvas.expected(x, y) = 0xFFFF;
  EXPECT_MATCHES_MODEL(canvas);
}

// Triangles against a model that scan-converts each row on its own: the
// span of row y runs between the two edges' 16.16 positions reached from
// the bottom vertex.
void modelTriangle(RasterCanvas& c, int64_t px[3], int64_t py[3], uint16_t colour) {
  int o[3] = {0, 1, 2};
  // Stable sort by y: o[0] is the top vertex, o[2] the bottom one, and tied vertices keep their
  // given order.
  std::stable_sort(o, o + 3, [&](int a, int b) { return py[a] < py[b]; });
  // Slopes in 16.16, computed in float like the scan converter's; edges of zero height use 0
  // below, so no division by zero is taken.
  auto slope = [&](int a, int b) {
    return static_cast<int64_t>(static_cast<float>(px[b] - px[a]) /
                                static_cast<float>(py[b] - py[a]) * 65536.0f);
  };
  const int64_t y0 = py[o[0]], x1 = px[o[1]], y1 = py[o[1]], x2 = px[o[2]],
                y2 = py[o[2]];
  for (int64_t y = y2; y >= y0; --y) {
    // `a` follows the long edge from the bottom vertex; `b` follows the lower short edge below the
    // middle vertex and the upper one from there on.
    const int64_t a = x2 * 65536 - (y2 - y) * (y2 > y0 ? slope(o[0], o[2]) : 0);
    int64_t b;
    if (y > y1) {
      b = x2 * 65536 - (y2 - y) * slope(o[1], o[2]);
    } else {
      b = x1 * 65536 - (y1 - y) * (y1 > y0 ? slope(o[0], o[1]) : 0);
    }
    // Both ends are included, and >> 16 floors the 16.16 positions.
    for (int64_t x = std::min(a >> 16, b >> 16); x <= std::max(a >> 16, b >> 16); ++x) {
      c.set(x, y, colour);
    }
  }
}

TEST(RasterFillTest, TrianglesMatchTheRowModel) {
  struct Tri { int64_t x[3], y[3]; };
  // The second triangle is the first with its vertices reordered; others have a flat top, a
  // vertical and a horizontal line, a corner outside the clip and three points on a diagonal.
  const Tri tris[] = {
      {{2, 12, 7}, {1, 4, 13}},   {{7, 2, 12}, {13, 1, 4}},  {{0, 15, 8}, {0, 0, 9}},
      {{3, 3, 3}, {2, 5, 9}},     {{1, 14, 6}, {5, 5, 5}},   {{-6, 20, 4}, {-3, 7, 22}},
      {{8, 8, 1}, {0, 15, 15}},   {{5, 6, 7}, {5, 6, 7}},
  };
  for (const Tri& t : tris) {
    RasterCanvas canvas(16, 16, kBackground);
    canvas.clip(1, 1, 13, 13);
    canvas.g->setColour(0xFFFFFF00);
    canvas.g->fillTriangle(static_cast<int32_t>(t.x[0]), static_cast<int32_t>(t.y[0]),
                           static_cast<int32_t>(t.x[1]), static_cast<int32_t>(t.y[1]),
                           static_cast<int32_t>(t.x[2]), static_cast<int32_t>(t.y[2]));
    int64_t x[3] = {t.x[0], t.x[1], t.x[2]}, y[3] = {t.y[0], t.y[1], t.y[2]};
    modelTriangle(canvas, x, y, 0xFFE0);
    SCOPED_TRACE(canvas.picture(0xFFE0));
    EXPECT_MATCHES_MODEL(canvas);
  }
}

TEST(RasterFillTest, TriangleFollowsTheFillAlphaRule) {
  RasterCanvas canvas(8, 8, kBackground);
  // Alpha 7 is below the threshold, so the whole triangle leaves the canvas unchanged.
  canvas.g->setColour(0x07FFFFFF);
  canvas.g->fillTriangle(0, 0, 7, 0, 0, 7);
  EXPECT_MATCHES_MODEL(canvas);
  canvas.g->setColour(0x80FFFFFF);
  // All three vertices share y = 0, so the triangle is the single row x = 0 to 4, blended with
  // weight 16.
  canvas.g->fillTriangle(0, 0, 4, 0, 0, 0);
  for (int x = 0; x <= 4; ++x) canvas.blendAt(x, 0, 0xFFFF, 16);
  EXPECT_MATCHES_MODEL(canvas);
}

TEST(RasterFillTest, FarOutTrianglesAndRectsFinishAndStayInside) {
  RasterCanvas canvas(8, 8, kBackground);
  canvas.g->setColour(0xFF0000FF);
  // Only weak checks here: the calls must finish, and every pixel must be the background or the
  // fill colour.
  canvas.g->fillTriangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX);
  canvas.g->fillTriangle(INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX - 1, 0);
  canvas.g->fillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  canvas.g->drawRect(INT_MIN, INT_MIN, -1, -1);
  // Nothing to compare for the first triangle's exact edge; every pixel
  // written must be the colour and the target must stay intact.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(canvas.at(x, y) == kBackground || canvas.at(x, y) == 0x001F);
}

TEST(RasterFillTest, VerticalGradientStepsEachComponent) {
  RasterCanvas canvas(3, 5, kBackground);
  canvas.g->setColour(0xFF123456);
  // Height 4 on a 5-high canvas, so row 4 keeps the background.
  canvas.g->gradient(0, 0, 3, 4, 0x000000, 0xFF8040, false);
  for (int y = 0; y < 4; ++y) {
    float r = 0, g = 0, b = 0;
    // The model adds the per-row step y times in float and truncates, rather than multiplying, so
    // its rounding follows the stepwise accumulation the gradient is expected to use.
    for (int k = 0; k < y; ++k) {
      r += 255.0f * (1.0f / 4);
      g += 128.0f * (1.0f / 4);
      b += 64.0f * (1.0f / 4);
    }
    const uint32_t rgb = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    for (int x = 0; x < 3; ++x) canvas.set(x, y, rasterPack565(rgb));
  }
  EXPECT_MATCHES_MODEL(canvas);
  // The gradient does not change the current colour.
  EXPECT_EQ(canvas.g->argb, 0xFF123456u);  // the colour is kept
}

TEST(RasterFillTest, HorizontalGradientIsOpaqueAndClipped) {
  RasterCanvas canvas(6, 3, kBackground);
  canvas.clip(1, 1, 4, 2);
  canvas.g->setColour(0x10000000);  // alpha does not matter
  // The model covers all eight columns from x = -2 and leaves the clip (columns 1 to 4, rows 1 and
  // 2) to the canvas's expected pixels.
  canvas.g->gradient(-2, 0, 8, 3, 0xFFFFFF, 0x000000, true);
  for (int x = -2; x < 6; ++x) {
    float v = 255;
    for (int k = 0; k < x + 2; ++k) v += -255.0f * (1.0f / 8);
    const uint32_t c = static_cast<uint32_t>(v);
    for (int y = 0; y < 3; ++y) canvas.set(x, y, rasterPack565(c * 0x010101));
  }
  EXPECT_MATCHES_MODEL(canvas);
}

TEST(RasterFillTest, FarOutGradientsFinish) {
  RasterCanvas canvas(4, 4, kBackground);
  // A height reaching INT_MAX, an INT_MIN origin and a zero height must all finish.
  canvas.g->gradient(-5, -2000000000, INT_MAX, INT_MAX, 0xFF0000, 0x0000FF, false);
  canvas.g->gradient(INT_MIN, 0, INT_MAX, 4, 0xFF0000, 0x0000FF, true);
  canvas.g->gradient(0, 0, 4, 0, 0xFF0000, 0x0000FF, true);
  for (int y = 0; y < 4; ++y) {
    const uint32_t rgb = canvas.surface()->argbAt(0, y) & 0xFFFFFF;
    // Each column-0 pixel is checked to be a red-to-blue mix with nothing in green.
    EXPECT_EQ(rgb & 0x00FF00, 0u);  // a red-to-blue mix, nothing spilled into green
  }
}

}  // namespace

}  // namespace raster_fill_test
