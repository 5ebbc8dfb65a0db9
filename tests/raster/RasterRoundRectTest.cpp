/*
 * Checks rounded-rectangle drawing on RasterCanvas test canvases against exact pictures and pixel
 * rules. Each test builds a fresh canvas filled with kBackground, sets a colour through the
 * canvas's graphics object g, draws, then reads pixels back with at() or as a picture string in
 * which kInk pixels show as '#'. Outlines are compared picture for picture. Translucent fills are
 * checked against the only three values a pixel may take. Empty and extreme arguments are checked
 * with the model and with a fully inked canvas.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RasterModel.h"

namespace raster_round_rect_test {

namespace {

constexpr uint16_t kBackground = 0x0000;
constexpr uint16_t kInk = 0xFFFF;

// Outlines: straight sides joined by quarter arcs; corners of 3 x 2 and
// less are single diagonal steps.
TEST(RasterRoundRectTest, OutlinesJoinSidesAndCorners) {
  const struct {
    const char* what;
    int32_t canvasW, canvasH, x, y, w, h, arcW, arcH;
    const char* picture;
  } cases[] = {
      {"quarter arcs", 19, 12, 1, 1, 16, 10, 8, 6,
       "...................\n"
       "...#############...\n"
       "..#.............#..\n"
       ".#...............#.\n"
       ".#...............#.\n"
       ".#...............#.\n"
       ".#...............#.\n"
       ".#...............#.\n"
       ".#...............#.\n"
       ".#...............#.\n"
       "..#.............#..\n"
       "...#############...\n"},
      {"small corners are diagonals", 9, 8, 0, 0, 7, 6, 3, 2,
       ".######..\n"
       "#......#.\n"
       "#......#.\n"
       "#......#.\n"
       "#......#.\n"
       "#......#.\n"
       ".######..\n"
       ".........\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RasterCanvas canvas(c.canvasW, c.canvasH, kBackground);
    canvas.g->setColour(0xFFFFFFFF);
    canvas.g->drawRoundRect(c.x, c.y, c.w, c.h, c.arcW, c.arcH);
    EXPECT_EQ(canvas.picture(kInk), c.picture);
  }
}

// A translucent rounded fill: every pixel is untouched, blended once or
// solid; the bands are solid; nothing leaves the rectangle.
TEST(RasterRoundRectTest, TranslucentFillBlendsEachPixelAtMostOnce) {
  // once is a background pixel after a single blend of kInk, computed with the canvas's own mix so
  // the check follows its blend. A pixel blended twice would match none of the three accepted
  // values.
  const uint16_t once = RasterCanvas::mix(kBackground, kInk, 16);
  for (int32_t arcW : {4, 5, 8}) {
    for (int32_t arcH : {4, 5, 6}) {
      SCOPED_TRACE(::testing::Message() << arcW << "x" << arcH);
      RasterCanvas canvas(20, 16, kBackground);
      canvas.g->setColour(0x80FFFFFF);
      canvas.g->fillRoundRect(2, 2, 14, 11, arcW, arcH);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
          const uint16_t p = canvas.at(x, y);
          EXPECT_TRUE(p == kBackground || p == once || p == kInk) << x << "," << y;
          // The fill covers x 2..15 and y 2..12 (2 + 14 and 2 + 11, exclusive), so every pixel
          // outside that box must still be background.
          if (x < 2 || x >= 16 || y < 2 || y >= 13) {
            EXPECT_EQ(p, kBackground) << x << "," << y;
          }
        }
      }
      // The middle band spans the full width; the top band starts after
      // the corner's half width.
      for (int x = 2; x < 16; ++x) EXPECT_EQ(canvas.at(x, 2 + (arcH >> 1)), kInk);
      // With arcW 8, for example, the top row is solid from x = 6. The corner pixel (2, 2) lies
      // outside the arc and is never fully inked.
      EXPECT_EQ(canvas.at(2 + (arcW >> 1), 2), kInk);
      EXPECT_NE(canvas.at(2, 2), kInk);
    }
  }
}

TEST(RasterRoundRectTest, EmptyAndFarOutRectangles) {
  RasterCanvas canvas(8, 8, kBackground);
  canvas.g->setColour(0xFFFFFFFF);
  // A zero width and a negative height are both empty; the model check expects the canvas
  // unchanged.
  canvas.g->fillRoundRect(1, 1, 0, 5, 2, 2);
  canvas.g->fillRoundRect(1, 1, 5, -1, 2, 2);
  EXPECT_MATCHES_MODEL(canvas);
  // Extreme coordinates and arcs must finish without overflowing. Whatever they draw, the fill
  // from -1000 that follows covers the 8 x 8 canvas with solid ink, so every pixel is expected to
  // be kInk.
  canvas.g->fillRoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  canvas.g->drawRoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX);
  canvas.g->fillRoundRect(-1000, -1000, 2000, 2000, 400, 400);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.at(x, y), kInk);
}

}  // namespace

}  // namespace raster_round_rect_test
