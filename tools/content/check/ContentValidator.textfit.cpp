// The game's texts against the places it draws them (docs/content.md,
// "Texts that fit"): each string is measured with the glyph set it is drawn
// in, by the engine's own font and line breaker, against the width of the
// box or button it goes into, read from the built interface frames.
#include <string>
#include <vector>

#include "CheckSupport.h"
#include "ContentCanvas.h"
#include "ContentValidator.h"
#include "TextPunctuation.h"
#include "tq_AnimSet.h"
#include "tq_Resources.h"
#include "tq_ResourcesExt.h"
#include "tq_util_text_RichFont.h"
#include "tq_util_text_Translation.h"
#include "tq_util_text_WrappedText.h"

namespace content {

namespace {

using Ints = VMArray<int32_t>;
using java::lang::String;
using tq::util::text::RichFont;
using tq::util::text::WrappedText;

// The glyph set of the menus, boards and panels.
constexpr int kTextGlyphs = 0x4C01;

// How a place takes its text: one line, or wrapped into the box's width
// (and, unless it scrolls, its height).
enum class Fit { Line, Wrapped, Scrolled };

// A place the game draws texts into: box `box` of frame `frame` of the
// animation set `set`; `inset` pixels of each side belong to the box's
// border and the space beside it.
struct TextPlace {
  const char* name;
  int set, frame, box, inset;
  Fit fit;
  std::vector<int> ids;
};

// The results list's title: "<text 18>   <group> - <stage>   <text 19>".
constexpr int kResultsTitlePseudoId = -1;

const std::vector<TextPlace>& textPlaces() {
  static const std::vector<TextPlace> places = {
      // Rows: the menus' (decoration frame 0) and the boards' (frame 1),
      // the pause, level-failed and results lists.
      {"a menu row", 0xC00, 0, 5, 4, Fit::Line, {11, 6, 12, 8, 7, 9, 13, 46, 39, 47, 50, 51, 52, 53, 32, 45, 1, 40, 3}},
      {"a board row", 0xC00, 1, 5, 4, Fit::Line, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 39}},
      // Answer buttons of the question, about, help and award boards.
      {"an answer button", 0xC04, 7, 3, 4, Fit::Line, {10, 40, 37, 38, 39}},
      // Board titles and the question board's text.
      {"a board's title", 0xC04, 7, 0, 0, Fit::Line, {7, 8, 9, 13}},
      // The pause menu's question boards: restart, exit.
      {"a question board's title", 0xC04, 3, 0, 0, Fit::Line, {1, 45}},
      {"the question board's text", 0xC04, 3, 1, 0, Fit::Wrapped, {43, 44}},
      // The results panel's title between its trophies; the results
      // list's title (drawn, like every list, with the menus' glyph set)
      // centred between the banner's stars, 3 pixels clear of each.
      {"the results title", 0xC04, 6, 3, 0, Fit::Line, {41, 42}},
      {"the results list's title", 0xC04, 9, 0, 3, Fit::Line, {kResultsTitlePseudoId}},
      // Award panels in the tally (a new land, new levels, the awards) and
      // their tap line, the award page's text, the help and about texts.
      {"an award panel's text", 0xC04, 16, 0, 0, Fit::Wrapped, {54, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72}},
      {"an award panel's tap line", 0xC04, 16, 2, 0, Fit::Line, {17}},
      {"the award page's text", 0xC04, 15, 1, 0, Fit::Scrolled, {61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72}},
      {"the help and about text", 0xC04, 7, 1, 0, Fit::Scrolled, {56, 57, 58, 59}},
  };
  return places;
}

// Box `box` of `frame` as (x, y, width, height); zero-size when missing.
std::vector<int32_t> frameBox(int set, int frame, int box) {
  VMPtr<tq::AnimSet> anims = tq::Resources::getAnimSet(set);
  VMPtr<Ints> out = Ints::create(5);
  if (frame >= anims->getFrameCount() || anims->getBoxes(frame, 0, out, box) == 0) return {0, 0, 0, 0};
  return {out->at(0), out->at(1), out->at(2), out->at(3)};
}

VMPtr<String> textOf(const VMPtr<tq::util::text::Translation>& table, int id) {
  if (id != kResultsTitlePseudoId) return table->getString(id);
  VMPtr<String> level = table->getString(18), done = table->getString(19);
  if (!level || !done) return VMPtr<String>();
  const std::u16string s = check::resultsTitle(check::utf16Of(level), check::utf16Of(done));
  return String::_VM_fromUTF16(s.data(), static_cast<int32_t>(s.size()));
}

// The text's first 40 characters in quotes, as UTF-8, a line break as "|".
std::string quoted(const VMPtr<String>& s) {
  std::string out = "\"";
  for (int32_t k = 0; k < s->length() && k < 40; ++k) {
    const char16_t c = s->charAt(k);
    if (c == u'\n') {
      out += '|';
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out + (s->length() > 40 ? "...\"" : "\"");
}

// Whether a line holds nothing but punctuation (a mark left alone by the
// line break).
bool onlyMarks(const VMPtr<String>& line) {
  bool any = false;
  for (int32_t k = 0; k < line->length(); ++k) {
    const char16_t c = line->charAt(k);
    if (c == u' ' || c == 0xA0) continue;
    if (c != u'?' && c != u'!' && c != u':' && c != u';' && c != u'.' && c != u',') return false;
    any = true;
  }
  return any;
}

}  // namespace

void ContentValidator::checkTextFit(const ManifestResource& r) {
  VMPtr<RichFont> font = RichFont::_VM_new();
  font->_VM_init();
  font->setGlyphs(tq::ResourcesExt::getGobs(kTextGlyphs));
  VMPtr<tq::util::text::Translation> table = tq::Resources::getTranslation(r.id);
  for (const TextPlace& place : textPlaces()) {
    const std::vector<int32_t> box = frameBox(place.set, place.frame, place.box);
    const int32_t width = box[2] - 2 * place.inset, height = box[3];
    // A box the frame lacks: the game draws nothing there (the tap line)
    // or the interface-boxes rule reports it.
    if (width <= 0) continue;
    for (int id : place.ids) {
      if (id >= table->count) continue;
      VMPtr<String> text = textOf(table, id);
      if (!text || text->length() == 0) continue;
      const std::string item = (id == kResultsTitlePseudoId ? std::string("texts 18 and 19") : "text " + std::to_string(id)) +
                               " " + quoted(text) + " in " + place.name;
      if (place.fit == Fit::Line) {
        const int32_t w = font->stringWidth(text);
        if (w > width) fault(r, item + " is " + std::to_string(w) + " pixels wide, past the " + std::to_string(width) + " it has");
        continue;
      }
      VMPtr<WrappedText> wrapped = WrappedText::_VM_new();
      wrapped->_VM_init(VMPtr<tq::TqCanvas>(check::ContentCanvas::shared()));
      wrapped->setText(font, text, width);
      VMPtr<VMArray<String>> lines = wrapped->getLines();
      for (int32_t k = 0; k < lines->length; ++k) {
        // The breaker cuts a word wider than the box where it runs out;
        // the next line then starts right after it, nothing dropped.
        const int32_t end = wrapped->getLineStart(k) + lines->get(k)->length();
        const bool cut = k + 1 < lines->length && wrapped->getLineStart(k + 1) == end && end > 0 &&
                         text->charAt(end - 1) != u'-' && text->charAt(end - 1) != u'@';
        if (cut) {
          fault(r, item + ": line " + std::to_string(k) + " " + quoted(lines->get(k)) + " breaks a word that is wider than " +
                       std::to_string(width) + " pixels");
        }
        const int32_t w = font->stringWidth(lines->get(k));
        if (w > width) {
          fault(r, item + ": line " + std::to_string(k) + " " + quoted(lines->get(k)) + " is " + std::to_string(w) +
                       " pixels wide, past the " + std::to_string(width) + " it has");
        }
        if (onlyMarks(lines->get(k))) {
          fault(r, item + ": line " + std::to_string(k) + " " + quoted(lines->get(k)) + " holds a mark alone");
        } else if (k > 0 && check::startsWithMark(check::utf16Of(lines->get(k)))) {
          fault(r, item + ": line " + std::to_string(k) + " " + quoted(lines->get(k)) + " starts with a mark");
        }
      }
      if (place.fit == Fit::Wrapped && wrapped->getHeight() > height) {
        fault(r, item + " takes " + std::to_string(wrapped->getLineCount()) + " lines, " + std::to_string(wrapped->getHeight()) +
                     " pixels, past the " + std::to_string(height) + " it has");
      }
    }
  }
  tq::Resources::closePack();
}

}  // namespace content
