// The rich font over the eight-glyph fixture font (preparation, lookup,
// widths, ink boxes under each anchor, tight heights, pixels against the
// sheet, alpha) and over the platform's fonts (placement against
// Graphics.drawChars, font and colour handling), and the canvas's font.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "JavaTestSupport.h"
#include "PlainCanvas.h"
#include "TextFixtures.h"
#include "VMTestEnv.h"
#include "java_lang_NullPointerException.h"
#include "tq_util_text_RichFont.h"

using java_test::jstr;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using tq::util::text::RichFont;
using namespace text_fixtures;

namespace {

// Graphics.TOP | Graphics.LEFT, that is 16 | 4.
constexpr int32_t kTopLeft = 20;

VMPtr<RichFont> newFont() {
  VMPtr<RichFont> f = RichFont::_VM_new();
  return f->_VM_init();
}

VMPtr<RichFont> copyOf(const VMPtr<RichFont>& other) {
  VMPtr<RichFont> f = RichFont::_VM_new();
  return f->_VM_init(other);
}

// Members are built in declaration order, and each needs the ones above it. The folder points the
// profile at a fresh directory, the VM starts, the glyphs load through that folder, and then the
// font takes them. Destruction runs backwards, so the folder, which closes the current pack, goes
// last.
class GlyphFont : public ::testing::Test {
 protected:
  pack_fixtures::ProgramFolder folder;
  VMContext* vm = VMTestEnv::start();
  content::GlyphFont description = content::fixtures::eightGlyphFont().font;
  VMPtr<Gobs> set = loadGlyphs(folder, description);
  VMPtr<RichFont> font = withGlyphs(set);

  static VMPtr<RichFont> withGlyphs(const VMPtr<Gobs>& glyphs) {
    VMPtr<RichFont> f = newFont();
    f->setGlyphs(glyphs);
    return f;
  }
  // Returns the box as x, y, width and height.
  std::array<int32_t, 4> bounds(const char16_t* s, int32_t x, int32_t y, int32_t anchor) {
    VMPtr<VMArray<int32_t>> box = VMArray<int32_t>::create(4);
    font->getStringBounds(jstr(s), x, y, box, anchor);
    return {box->at(0), box->at(1), box->at(2), box->at(3)};
  }
};

// withGlyphs on the same set and a copy of the font share the set object and resolve each
// description code to its entry; a code with no glyph gives null.
TEST_F(GlyphFont, PreparesASharedSetOnceAndFindsEveryGlyph) {
  VMPtr<RichFont> second = withGlyphs(set);  // finds the set prepared
  for (const VMPtr<RichFont>& f : {font, second, copyOf(font)}) {
    EXPECT_EQ(f->getGlyphs().get(), set.get());
    for (int32_t i = 0; i < set->length; ++i) {
      EXPECT_EQ(f->getGlyph(description.glyphs[i].code).get(), set->get(i).get()) << i;
    }
    EXPECT_FALSE(f->getGlyph(u'z'));
    EXPECT_FALSE(f->getGlyph(u'\uFFFF'));
  }
  EXPECT_EQ(set->get(3)->boxHeight, 0);
  EXPECT_EQ(set->get(3)->x, 1);  // 'A': the ink offset moved into place
  EXPECT_EQ(set->get(3)->y, 1);
  EXPECT_EQ(font->getHeight(), 8);
  EXPECT_EQ(font->getBaselinePosition(), 6);
  EXPECT_EQ(font->getLineHeight(), 8);
  EXPECT_EQ(font->getExtraSpacing(), 1);
  EXPECT_FALSE(font->alignsByAdvance());
  EXPECT_EQ(font->getCharAscent(u'A'), 5);
  EXPECT_EQ(font->getCharDescent(u'A'), 1);
  // addGlyph maps a further code onto an existing glyph object.
  font->addGlyph(u'z', set->get(4));
  EXPECT_EQ(font->getGlyph(u'z').get(), set->get(4).get());
}

TEST_F(GlyphFont, WidthsSumAdvancesWithTheMissingGlyphAdvance) {
  // "AzA" is 13: 5 for each A plus 3 for z, which has no glyph but still advances by what
  // charWidth reports.
  const std::pair<const char16_t*, int32_t> cases[] = {{u"", 0}, {u"A", 5}, {u" ", 3}, {u"AzA", 13}, {u"\u20AC0", 10}};
  for (const auto& [s, width] : cases) EXPECT_EQ(font->stringWidth(jstr(s)), width) << java_test::show(s);
  EXPECT_EQ(font->charWidth(u'z'), 3);
  // Offset 1, length 2 selects "AA", which is 5 + 5.
  EXPECT_EQ(font->substringWidth(jstr(u"xAAx"), 1, 2), 10);
}

TEST_F(GlyphFont, InkBoxesFollowTheAnchor) {
  struct Case {
    int32_t anchor;
    std::array<int32_t, 4> box;
  };
  // "A0" at (10, 20): ink from x 11 (A's offset 1), 10 wide, from y 21, 6 high.
  const Case cases[] = {
      {kTopLeft, {11, 21, 10, 6}},    {Graphics::BASELINE | Graphics::HCENTER, {6, 15, 10, 6}},
      {Graphics::RIGHT, {1, 21, 10, 6}}, {Graphics::BOTTOM | Graphics::RIGHT, {1, 13, 10, 6}},
      {Graphics::VCENTER | Graphics::HCENTER, {6, 21, 10, 6}},
  };
  // The ink sits one pixel right of and below the line's top left. With baseline 6 and height 8,
  // BASELINE puts the top at 20 - 6 with ink at 15, and BOTTOM puts it at 20 - 8 with ink at 13.
  // VCENTER leaves y as a top, so the ink is at 21.
  for (const Case& c : cases) EXPECT_EQ(bounds(u"A0", 10, 20, c.anchor), c.box) << c.anchor;
  // A string of glyphless codes has no ink, so its box is all zeros.
  EXPECT_EQ(bounds(u"zz", 0, 0, kTopLeft), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(GlyphFont, ANegativeBearingWidensTheBox) {
  description.glyphs[4].xOffset = -2;  // 'a'
  font = withGlyphs(loadGlyphs(folder, description, 10));
  // An xOffset of -2 moves the ink two pixels left of the pen, from 10 to 8, and widens the box on
  // that side.
  EXPECT_EQ(bounds(u"a", 10, 20, kTopLeft), (std::array<int32_t, 4>{8, 21, 4, 6}));
  EXPECT_EQ(bounds(u"a", 10, 20, Graphics::RIGHT), (std::array<int32_t, 4>{4, 21, 4, 6}));
}

// Ink wholly above the line top measures its own height, not the
// distance down to the line top.
TEST_F(GlyphFont, InkAboveTheLineTopMeasuresItsOwnHeight) {
  description.glyphs[4].yOffset = -20;  // 'a'
  font = withGlyphs(loadGlyphs(folder, description, 10));
  VMPtr<tq::Gob> a = font->getGlyph(u'a');
  // Confirms the ink ends above the line top before measuring it.
  ASSERT_LT(a->y + a->height, 0);
  EXPECT_EQ(bounds(u"a", 10, 20, kTopLeft)[3], a->height);
  font->setTightHeightOnce(1);
  EXPECT_EQ(font->stringHeight(jstr(u"a")), a->height);
}

TEST_F(GlyphFont, TheTightHeightLastsOneCall) {
  EXPECT_EQ(font->stringHeight(jstr(u"A")), 7);
  font->setTightHeightOnce(1);
  // The tight height of 6 holds for one call; the next call is back at 7, so the setting is used
  // up.
  EXPECT_EQ(font->stringHeight(jstr(u"A")), 6);
  EXPECT_EQ(font->stringHeight(jstr(u"A")), 7);
  // A code with no glyph has height 0.
  EXPECT_EQ(font->charHeight(u'z'), 0);
}

TEST_F(GlyphFont, DrawsEachGlyphAtItsPenPosition) {
  struct Placed {
    int32_t glyph, x, y;
  };
  struct Case {
    const char16_t* text;
    int32_t x, y, anchor;
    std::vector<Placed> glyphs;
  };
  // A is glyph 3, 0 glyph 1, both with ink offset (1, 1); z has no glyph.
  const Case cases[] = {
      {u"AzA0", 2, 3, kTopLeft, {{3, 3, 4}, {3, 11, 4}, {1, 16, 4}}},
      {u"A0", 30, 3, Graphics::RIGHT, {{3, 21, 4}, {1, 26, 4}}},
      {u"A0", 20, 10, Graphics::BASELINE | Graphics::HCENTER, {{3, 16, 5}, {1, 21, 5}}},
  };
  VMPtr<Image> sheet = sheetImage();
  // Each sheet glyph is a 4 by 6 cell at x glyph * 4. In the first case the pen starts at 2 and
  // A's ink at 3; z only advances 3, so the second A lands at 2 + 5 + 3 + 1 = 11 and the 0 at 16.
  // RIGHT at 30 starts the 10-wide line at 20, so the ink is at 21 and 26. BASELINE at 10 puts the
  // top at 4 and the ink at 5.
  for (const Case& c : cases) {
    VMPtr<Image> drawn = blankImage(40, 16);
    font->drawString(drawn->getGraphics(), jstr(c.text), c.x, c.y, c.anchor);
    VMPtr<Image> expected = blankImage(40, 16);
    VMPtr<Graphics> g = expected->getGraphics();
    for (const Placed& p : c.glyphs) g->drawRegion(sheet, p.glyph * 4, 0, 4, 6, 0, p.x, p.y, kTopLeft);
    EXPECT_EQ(pixels(drawn), pixels(expected)) << java_test::show(c.text) << " anchor " << c.anchor;
  }
  VMPtr<Image> number = blankImage(40, 16);
  // The value 10 in 3 digits at (2, 3) draws exactly as "010" does there.
  font->drawNumber(number->getGraphics(), 10, 3, 2, 3, kTopLeft);
  VMPtr<Image> text = blankImage(40, 16);
  font->drawString(text->getGraphics(), jstr(u"010"), 2, 3, kTopLeft);
  EXPECT_EQ(pixels(number), pixels(text));
}

// setAlpha(255) changes no glyph. 128 turns every glyph of the shared set into an alpha image in
// place, so the second font reports 128 and still holds the same glyph objects.
TEST_F(GlyphFont, AlphaConvertsTheSharedSetOnce) {
  VMPtr<RichFont> second = withGlyphs(set);
  VMPtr<Image> opaque = blankImage(20, 10);
  font->drawString(opaque->getGraphics(), jstr(u"A"), 0, 0, kTopLeft);
  font->setAlpha(255);  // already what glyph 0 reports
  EXPECT_EQ(set->get(1)->isAlphaImage(), 0);
  font->setAlpha(128);
  EXPECT_EQ(second->getAlpha(), 128);
  for (int32_t i = 0; i < set->length; ++i) {
    EXPECT_EQ(set->get(i)->isAlphaImage(), 1) << i;
    EXPECT_EQ(second->getGlyph(description.glyphs[i].code).get(), set->get(i).get()) << i;
  }
  // The image drawn before the change keeps its opaque ink, and the faded drawing differs from it.
  EXPECT_NE(pixels(opaque), pixels(blankImage(20, 10)));
  VMPtr<Image> faded = blankImage(20, 10);
  second->drawString(faded->getGraphics(), jstr(u"A"), 0, 0, kTopLeft);
  EXPECT_NE(pixels(faded), pixels(opaque));
}

class SystemFont : public ::testing::Test {
 protected:
  VMContext* vm = VMTestEnv::start();
  // A font with no glyphs draws with its lcdui Font, the member font.
  VMPtr<RichFont> font = newFont();
};

TEST_F(SystemFont, DrawsWhereGraphicsDrawsTheSameFont) {
  VMPtr<java::lang::String> s = jstr(u"Hello 42");
  VMPtr<VMArray<char16_t>> chars = VMArray<char16_t>::create(s->length());
  s->getChars(0, s->length(), chars, 0);
  VMPtr<Font> f = font->font;
  const int32_t w = f->charsWidth(chars, 0, chars->length);
  EXPECT_EQ(font->stringWidth(s), w);
  EXPECT_EQ(font->getHeight(), f->getHeight());
  struct Case {
    int32_t anchor, x, y;
  };
  // The expected top-left positions: HCENTER | BASELINE at (50, 30) is at 50 - w/2 and 30 minus
  // the baseline, and BOTTOM | RIGHT is at 50 - w and 30 - height.
  const Case cases[] = {{kTopLeft, 5, 4}, {Graphics::BASELINE | Graphics::HCENTER, 50 - w / 2, 30 - f->getBaselinePosition()},
                        {Graphics::BOTTOM | Graphics::RIGHT, 50 - w, 30 - f->getHeight()}};
  for (const Case& c : cases) {
    VMPtr<Image> drawn = blankImage(100, 40);
    VMPtr<Graphics> g = drawn->getGraphics();
    g->setColor(0);
    font->drawString(g, s, c.anchor == kTopLeft ? 5 : 50, c.anchor == kTopLeft ? 4 : 30, c.anchor);
    EXPECT_EQ(g->getFont().get(), f.get());  // set and left set
    VMPtr<Image> expected = blankImage(100, 40);
    VMPtr<Graphics> e = expected->getGraphics();
    e->setColor(0);
    e->setFont(f);
    e->drawChars(chars, 0, chars->length, c.x, c.y, kTopLeft);
    EXPECT_EQ(pixels(drawn), pixels(expected)) << c.anchor;
  }
}

TEST_F(SystemFont, KeepsItsFontAndSwapsColoursOnlyForDrawing) {
  VMPtr<Font> medium = font->font;
  font->setSystemFont(1);
  // Index 1 is the font that a new RichFont already has, so nothing changes.
  EXPECT_EQ(font->font.get(), medium.get());
  font->setGlyphs(fixedAdvanceGlyphs());
  EXPECT_TRUE(font->hasGlyphs());
  font->setSystemFont(1);  // the same index still leaves glyph mode
  EXPECT_FALSE(font->hasGlyphs());
  font->setSystemFont(4);
  EXPECT_EQ(font->font.get(), Font::getFont(0, 1, 0).get());
  font->setColor(0x7F00FF00);
  // The top byte is dropped, so 0x7F00FF00 keeps 0x00FF00; the copy keeps both the index and the
  // colour.
  EXPECT_EQ(font->color, 0x00FF00);
  VMPtr<RichFont> copy = copyOf(font);
  EXPECT_EQ(copy->getSystemFontIndex(), 4);
  EXPECT_EQ(copy->color, 0x00FF00);
  VMPtr<Image> image = blankImage(60, 30);
  VMPtr<Graphics> g = image->getGraphics();
  g->setColor(0x0000FF);
  copy->drawString(g, jstr(u"HH"), 2, 2, kTopLeft);
  EXPECT_EQ(g->getColor(), 0x0000FF);  // restored
  bool green = false;
  // Either green value counts as the copy's colour having been drawn.
  for (int32_t p : pixels(image)) green = green || (p & 0xFFFFFF) == 0x00FC00 || (p & 0xFFFFFF) == 0x00FF00;
  EXPECT_TRUE(green);
  EXPECT_EQ(font->getAlpha(), 255);
  font->setAlpha(10);  // nothing in system mode
  EXPECT_EQ(font->getAlpha(), 255);
}

TEST(GlyphSet, AMissingGlyphInTheSearchPathThrowsNullPointerException) {
  VMTestEnv::start();
  VMPtr<Gobs> set = fixedAdvanceGlyphs();
  set->set(5, nullptr);  // the search for code 6 meets it
  VMPtr<RichFont> font = newFont();
  font->setGlyphs(set);
  // Code 2 still measures 1, so lookups that do not reach entry 5 work.
  EXPECT_EQ(font->charWidth(u'\x02'), 1);
  EXPECT_THROW(font->charWidth(u'\x06'), java::lang::NullPointerException*);
}

TEST(CanvasFont, IsMadeOnceAndForwardsTightHeights) {
  pack_fixtures::ProgramFolder folder;
  VMTestEnv::start();
  VMPtr<test_support::PlainCanvas> canvas = test_support::PlainCanvas::make();
  VMPtr<RichFont> first = canvas->getRichFont();
  // A second call returns the same font object.
  EXPECT_EQ(canvas->getRichFont().get(), first.get());
  EXPECT_EQ(canvas->getSystemFontIndex(), 1);
  canvas->setFontGlyphs(loadGlyphs(folder, content::fixtures::eightGlyphFont().font));
  EXPECT_EQ(canvas->getFontHeight(), 8);
  EXPECT_EQ(canvas->getFontBaseline(), 6);
  // The canvas asks for a tight height and gets 6, yet the font's next stringHeight is 7, so no
  // setting is left behind.
  EXPECT_EQ(canvas->stringTightHeight(jstr(u"A")), 6);
  EXPECT_EQ(canvas->charTightHeight(u'A'), 6);
  EXPECT_EQ(first->stringHeight(jstr(u"A")), 7);
  EXPECT_EQ(canvas->stringWidth(jstr(u"AzA")), 13);
  EXPECT_EQ(canvas->getGlyph(u'A').get(), first->getGlyph(u'A').get());
  // Drops the test's reference to the canvas before PlainCanvas::stop.
  canvas = nullptr;
  test_support::PlainCanvas::stop();
}

}  // namespace
