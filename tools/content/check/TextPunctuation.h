#pragma once

// How the game's texts are punctuated in their language: the rules a text
// must keep wherever it is drawn, apart from the room it takes.

#include <string>
#include <vector>

namespace content::check {

enum class TextLanguage { Other, French, Spanish };

// The language of one of the game's translation tables, by resource id
// (gameids::kTranslationFrench and kTranslationSpanish; the others need
// no rule of their own).
TextLanguage tableLanguage(int resourceId);

// The results list's title as the game puts it together from texts 18 and
// 19 around a level's numbers, with the widest numbers ("5 - 5"; every
// digit of the glyph sets is as wide as the others).
std::u16string resultsTitle(const std::u16string& levelText, const std::u16string& clearedText);

// What is wrong with the punctuation of `text` in `language`, one phrase
// a fault ("" none):
// - French: a no-break space (U+00A0) right before ":", ";", "?", "!" and
//   "»", and right after "«";
// - Spanish: every "¡" and "¿" closed by its own "!" or "?", every "!" and
//   "?" opened by its own mark, and the opening mark at the start of its
//   sentence (the text's start, a line break, or after ". ! ? : ; , (").
std::vector<std::string> punctuationFaults(const std::u16string& text, TextLanguage language);

// Whether a line of wrapped text starts with a mark that belongs to the
// word before it (". , : ; ! ? » )"), spaces aside.
bool startsWithMark(const std::u16string& line);

}  // namespace content::check
