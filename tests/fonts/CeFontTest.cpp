/*
 * Checks a font object that picks a font file from a face name, reports metrics for a requested
 * cell height, measures text in whole pixels and draws it into 16-bit pixel targets. The helpers
 * font and width wrap CeFont::create and measure, and Canvas owns a buffer and hands out Target
 * views of it. Drawing is checked for colour, upside-down targets, the underline, and staying
 * inside targets whose row stride is wider than their width. Results depend on the installed
 * fonts, and the Tahoma test skips when Wine's font file is absent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CeFont.h"

namespace {

// Returns nullptr when create refuses, as it does for a height of zero or below.
std::unique_ptr<CeFont> font(const std::u16string& face, int32_t height, bool italic = false,
                             bool underline = false) {
  return CeFont::create({face, height, italic, underline});
}

int32_t width(CeFont& f, const std::u16string& text) {
  return f.measure(text.data(), static_cast<int32_t>(text.size()));
}

// Where a picture's ink lies: the mean column of the inked pixels of the
// top and of the bottom half of a drawn "l".
std::pair<double, double> inkColumns(CeFont& f) {
  // The buffer is 32 pixels wide and as tall as the font's cell, cleared to 0, so any nonzero
  // pixel is ink. A row counts as bottom half when y x 2 >= h: with h of 40, rows 0..19 are top
  // and rows 20..39 are bottom.
  const int32_t w = 32, h = f.metrics().height;
  std::vector<uint16_t> pixels(size_t(w) * h, 0);
  f.draw(CeFont::Target{pixels.data(), w, h, w, false}, u"l", 1, 0xFFFFFF);
  double sum[2] = {0, 0}, count[2] = {0, 0};
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (pixels[size_t(y) * w + x] == 0) continue;
      sum[y * 2 >= h] += x;
      count[y * 2 >= h] += 1;
    }
  }
  return {sum[0] / count[0], sum[1] / count[1]};
}

// A face ending in Bold selects a bold file and Courier New a monospace one, while an unknown face
// and a bare "Bold" fall back to the plain sans file. Italic is checked in the file name only
// outside Wine's fonts.
TEST(CeFontTest, PhoneFaceNamesSelectSansAndMonospaceFiles) {
  struct Case {
    std::u16string face;
    bool italic, mono, bold;
  };
  const std::vector<Case> cases = {
      {u"Tahoma", false, false, false},      {u"Tahoma Bold", false, false, true},
      {u"Courier New", false, true, false},  {u"Courier New Bold", true, true, true},
      {u"Tahoma", true, false, false},       {u"Anything Else", false, false, false},
      {u"Bold", false, false, false},
  };
  const auto holds = [](const std::string& file, const char* part) {
    return file.find(part) != std::string::npos;
  };
  for (const Case& c : cases) {
    auto f = font(c.face, 12, c.italic);
    ASSERT_NE(f, nullptr);
    const std::string& file = f->fileName();
    const bool wine = holds(file, "/wine/");
    EXPECT_EQ(holds(file, "Mono"), c.mono) << file;
    EXPECT_EQ(holds(file, "Bold") || holds(file, "tahomabd"), c.bold) << file;
    // Wine's Tahoma has no italic file: its italic is slanted when drawn.
    if (!wine) {
      EXPECT_EQ(holds(file, "Italic") || holds(file, "Oblique"), c.italic) << file;
    }
  }
}

// Italic uses the same Tahoma file and is slanted while drawing. The upright "l" keeps its top and
// bottom ink columns within half a pixel, the italic one's top sits more than 2 pixels further
// right, and both advance "Hello" by the same width.
TEST(CeFontTest, SansFaceIsTahomaWhereFontsWineIsInstalledAndItalicSlants) {
  if (access("/usr/share/wine/fonts/tahoma.ttf", R_OK) != 0) GTEST_SKIP() << "fonts-wine missing";
  auto upright = font(u"Tahoma", 40);
  auto italic = font(u"Tahoma", 40, true);
  EXPECT_EQ(upright->fileName(), "/usr/share/wine/fonts/tahoma.ttf");
  EXPECT_EQ(font(u"Tahoma Bold", 40)->fileName(), "/usr/share/wine/fonts/tahomabd.ttf");
  EXPECT_EQ(italic->fileName(), upright->fileName());
  const auto [uprightTop, uprightBottom] = inkColumns(*upright);
  const auto [italicTop, italicBottom] = inkColumns(*italic);
  EXPECT_NEAR(uprightTop, uprightBottom, 0.5);
  EXPECT_GT(italicTop - italicBottom, 2.0);  // leans to the right
  EXPECT_EQ(width(*italic, u"Hello"), width(*upright, u"Hello"));
}

// For each face and size, the cell height lands within one pixel of the request and the ascent
// lies strictly inside it. Heights of 0 or below give no font.
TEST(CeFontTest, CellHeightIsWhatWasAskedAndMetricsAreConsistent) {
  for (const std::u16string face : {u"Tahoma", u"Tahoma Bold", u"Courier New"}) {
    for (int32_t height : {9, 12, 16, 40}) {
      auto f = font(face, height);
      ASSERT_NE(f, nullptr);
      const CeFont::Metrics& m = f->metrics();
      EXPECT_NEAR(m.height, height, 1) << height;
      EXPECT_GT(m.ascent, 0);
      EXPECT_LT(m.ascent, m.height);
      EXPECT_GE(m.externalLeading, 0);
    }
  }
  EXPECT_EQ(font(u"Tahoma", 0), nullptr);
  EXPECT_EQ(font(u"Tahoma", -12), nullptr);
}

// A pair measures as the sum of its two letters, so pairs such as AV are not tightened. In the
// monospace face, each printable ASCII code from 0x21 to 0x7E has the width of M.
TEST(CeFontTest, AdvancesAreWholePixelsWithoutKerning) {
  auto sans = font(u"Tahoma", 16);
  for (const std::u16string pair : {u"AV", u"To", u"Ty", u"LT", u"WA"}) {
    EXPECT_EQ(width(*sans, pair), width(*sans, pair.substr(0, 1)) + width(*sans, pair.substr(1)));
  }
  auto mono = font(u"Courier New", 16);
  const int32_t one = width(*mono, u"M");
  EXPECT_GT(one, 0);
  for (char16_t c = 0x21; c < 0x7F; ++c) EXPECT_EQ(width(*mono, std::u16string(1, c)), one) << char(c);
  EXPECT_EQ(width(*mono, u"iiiii"), 5 * one);
  EXPECT_GT(width(*font(u"Tahoma Bold", 16), u"Hello world"), width(*sans, u"Hello world"));
  EXPECT_EQ(width(*sans, u""), 0);
}

// Lines split at LF, CRLF or a lone CR, and the result is the width of the widest line, here "a
// longer line".
TEST(CeFontTest, LinesAreMeasuredApartAndTheWidestCounts) {
  auto f = font(u"Tahoma", 12);
  const int32_t longLine = width(*f, u"a longer line");
  for (const std::u16string text : {u"ab\na longer line", u"ab\r\na longer line", u"a longer line\rab"}) {
    EXPECT_EQ(width(*f, text), longLine);
  }
  // A lone surrogate is measured as the replacement character.
  EXPECT_EQ(width(*f, std::u16string(1, char16_t(0xD800))), width(*f, u"\uFFFD"));
}

// Pixels are stored row after row, with a stride equal to the width.
struct Canvas {
  int32_t width, height;
  std::vector<uint16_t> pixels;
  Canvas(int32_t w, int32_t h, uint16_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  CeFont::Target target(bool bottomUp = false) { return {pixels.data(), width, height, width, bottomUp}; }
  uint16_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
};

// The colour is given as 24-bit RGB and stored as 16-bit RGB 565: 0xFF0000 becomes 0xF800, and
// white 0xFFFF is the background. Ink may reach two columns past the measured width but no row
// below the cell.
TEST(CeFontTest, TextIsDrawnInItsColourInsideItsCell) {
  auto f = font(u"Tahoma", 40);
  Canvas canvas(96, 60, 0xFFFF);
  const std::u16string text = u"IH";
  f->draw(canvas.target(), text.data(), 2, 0xFF0000);
  const int32_t w = width(*f, text);
  int32_t fullRed = 0;
  for (int32_t y = 0; y < canvas.height; ++y) {
    for (int32_t x = 0; x < canvas.width; ++x) {
      const uint16_t p = canvas.at(x, y);
      if (x >= w + 2 || y >= f->metrics().height) {
        EXPECT_EQ(p, 0xFFFF) << x << "," << y;
      }
      fullRed += p == 0xF800;
      // Blended edge pixels keep full red and lose green and blue.
      if (p != 0xFFFF) {
        EXPECT_EQ(p >> 11, 0x1F);
      }
    }
  }
  // More than 50 fully red pixels show that the glyph cores are drawn solid, not only as blended
  // edges.
  EXPECT_GT(fullRed, 50);
}

// In a bottom-up target, row y of the picture is stored as memory row 19 - y of this 20-row
// buffer.
TEST(CeFontTest, BottomUpTargetsGetTheSamePictureUpsideDownInMemory) {
  auto f = font(u"Courier New", 12);
  Canvas down(30, 20, 0), up(30, 20, 0);
  f->draw(down.target(false), u"Fg", 2, 0xFFFFFF);
  f->draw(up.target(true), u"Fg", 2, 0xFFFFFF);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(down.at(x, y), up.at(x, 19 - y));
  }
}

// 0x00FF00 becomes 0x07E0. At least one row of the underlined drawing must be green across the
// whole measured width, the space included.
TEST(CeFontTest, UnderlineRunsUnderTheWholeText) {
  auto plain = font(u"Tahoma", 16);
  auto underlined = font(u"Tahoma", 16, false, true);
  Canvas a(80, 30, 0), b(80, 30, 0);
  plain->draw(a.target(), u"a b", 3, 0x00FF00);
  underlined->draw(b.target(), u"a b", 3, 0x00FF00);
  const int32_t w = width(*plain, u"a b");
  int32_t fullRows = 0;
  for (int32_t y = 0; y < 30; ++y) {
    bool full = true;
    for (int32_t x = 0; x < w; ++x) full = full && b.at(x, y) == 0x07E0;
    fullRows += full;
  }
  EXPECT_GE(fullRows, 1);
  EXPECT_NE(a.pixels, b.pixels);
}

// Each target lies inside a larger buffer, its rows a stride apart that
// is wider than the target: every pixel outside the target keeps its
// colour, whichever way up the target is.
TEST(CeFontTest, DrawingNeverLeavesATargetOfAnySize) {
  auto f = font(u"Tahoma Bold", 40, true, true);
  const std::u16string text = u"Wide text\nand more";
  const int32_t margin = 3;
  const uint16_t outside = 0x1234, inside = 0x4321;
  for (int32_t size : {1, 2, 5, 17}) {
    for (bool bottomUp : {false, true}) {
      SCOPED_TRACE(testing::Message() << size << (bottomUp ? " bottom-up" : " top-down"));
      // With a margin of 3 the stride is size + 6: for size 5 the buffer is 11 by 11 and the
      // target's first pixel sits at (3, 3).
      const int32_t stride = size + 2 * margin;
      Canvas buffer(stride, stride, outside);
      for (int32_t y = 0; y < size; ++y) {
        std::fill_n(&buffer.pixels[size_t(y + margin) * stride + margin], size, inside);
      }
      const CeFont::Target target{&buffer.pixels[size_t(margin) * stride + margin], size, size, stride, bottomUp};
      f->draw(target, text.data(), static_cast<int32_t>(text.size()), 0x00FF00);
      int32_t drawn = 0;
      for (int32_t y = 0; y < stride; ++y) {
        for (int32_t x = 0; x < stride; ++x) {
          const bool in = x >= margin && x < margin + size && y >= margin && y < margin + size;
          if (!in) {
            EXPECT_EQ(buffer.at(x, y), outside) << x << "," << y;
          } else {
            drawn += buffer.at(x, y) != inside;
          }
        }
      }
      // Only the 17-pixel target must show ink; the smaller ones need only keep every drawn pixel
      // inside.
      if (size >= 17) {
        EXPECT_GT(drawn, 0);
      }
    }
  }
  // A target with no pixel buffer is drawn to as well, and the test needs only that the call
  // returns.
  f->draw({nullptr, 10, 10, 10, false}, text.data(), 3, 0);
}

}  // namespace
