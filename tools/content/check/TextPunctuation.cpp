/*
 * Checks a text's punctuation by the rules of its language and reports each fault as a phrase that
 * names the mark by its code point and its place in the text. punctuationFaults picks the check by
 * the language that tableLanguage gives a translation table, and other languages get no fault. The
 * French check looks only at each mark's neighbour. The Spanish check keeps a stack of opening
 * marks, and each closing mark must match the innermost one. The file also builds the results
 * title and tells whether a wrapped line starts with a mark.
 */
#include "TextPunctuation.h"

#include "GameIds.h"

namespace content::check {

namespace {

constexpr char16_t kNoBreakSpace = 0xA0;

bool isSpace(char16_t c) { return c == u' ' || c == kNoBreakSpace; }

// "U+00A1"-style name of a mark, with its place in the text.
std::string markAt(char16_t c, size_t at) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string name = "U+";
  // Four hex digits, highest nibble first, so a no-break space prints as "U+00A0".
  for (int shift = 12; shift >= 0; shift -= 4) name += kHex[(c >> shift) & 0xF];
  return name + " at character " + std::to_string(at);
}

void frenchFaults(const std::u16string& text, std::vector<std::string>& faults) {
  for (size_t k = 0; k < text.size(); ++k) {
    const char16_t c = text[k];
    const bool before = c == u':' || c == u';' || c == u'?' || c == u'!' || c == u'\u00BB';
    // "?!" and "!!" share the space before the first mark.
    const bool afterMark = k > 0 && (text[k - 1] == u'?' || text[k - 1] == u'!') && (c == u'?' || c == u'!');
    // A mark at the very start of the text has nothing before it, so it always counts as a fault.
    if (before && !afterMark && (k == 0 || text[k - 1] != kNoBreakSpace)) {
      faults.push_back(markAt(c, k) + " has no no-break space before it");
    }
    // An opening guillemet that is the text's last character has no space after it, so it is a
    // fault.
    if (c == u'\u00AB' && (k + 1 == text.size() || text[k + 1] != kNoBreakSpace)) {
      faults.push_back(markAt(c, k) + " has no no-break space after it");
    }
  }
}

// Whether an opening mark at `k` starts its sentence.
bool startsSentence(const std::u16string& text, size_t k) {
  size_t j = k;
  while (j > 0 && isSpace(text[j - 1])) --j;
  // Only spaces lie between the text's start and the mark, so the mark opens the first sentence.
  if (j == 0) return true;
  const char16_t p = text[j - 1];
  return p == u'\n' || p == u'.' || p == u'!' || p == u'?' || p == u':' || p == u';' || p == u',' || p == u'(' ||
         p == u'\u00A1' || p == u'\u00BF';
}

void spanishFaults(const std::u16string& text, std::vector<std::string>& faults) {
  std::vector<size_t> open;  // places of the marks not yet closed
  for (size_t k = 0; k < text.size(); ++k) {
    const char16_t c = text[k];
    if (c == u'\u00A1' || c == u'\u00BF') {
      if (!startsSentence(text, k)) faults.push_back(markAt(c, k) + " opens in the middle of a sentence");
      open.push_back(k);
    } else if (c == u'!' || c == u'?') {
      const char16_t opener = c == u'!' ? u'\u00A1' : u'\u00BF';
      // Only the innermost open mark may be closed, so "¿ ... !" is a fault. The "¿" stays on the
      // stack and is reported again at the end as never closed.
      if (open.empty() || text[open.back()] != opener) {
        // substr(0, 6) keeps only the "U+00A1" part of markAt's text; the place it names is
        // dropped.
        faults.push_back(markAt(c, k) + " closes what no " + markAt(opener, k).substr(0, 6) + " opened");
      } else {
        open.pop_back();
      }
    }
  }
  // Marks still open at the end are reported in the order of their places.
  for (size_t k : open) faults.push_back(markAt(text[k], k) + " is never closed");
}

}  // namespace

TextLanguage tableLanguage(int resourceId) {
  if (resourceId == gameids::kTranslationFrench) return TextLanguage::French;
  if (resourceId == gameids::kTranslationSpanish) return TextLanguage::Spanish;
  return TextLanguage::Other;
}

std::u16string resultsTitle(const std::u16string& levelText, const std::u16string& clearedText) {
  // The three spaces on each side and the widest digits give the longest title any level can have.
  return levelText + u"   5 - 5   " + clearedText;
}

std::vector<std::string> punctuationFaults(const std::u16string& text, TextLanguage language) {
  std::vector<std::string> faults;
  if (language == TextLanguage::French) frenchFaults(text, faults);
  if (language == TextLanguage::Spanish) spanishFaults(text, faults);
  return faults;
}

bool startsWithMark(const std::u16string& line) {
  for (char16_t c : line) {
    if (isSpace(c)) continue;
    // Only the first character that is not a space decides. An empty line, or one of spaces only,
    // gives false.
    return c == u'.' || c == u',' || c == u':' || c == u';' || c == u'!' || c == u'?' || c == u'\u00BB' || c == u')';
  }
  return false;
}

}  // namespace content::check
