// The punctuation rules of the game's texts: French no-break spaces,
// Spanish opening marks, and wrapped lines that start with a mark.

#include <gtest/gtest.h>

#include "TextPunctuation.h"

namespace text_punctuation_test {

using content::check::punctuationFaults;
using content::check::TextLanguage;

struct PunctuationCase {
  TextLanguage language;
  std::u16string text;
  const char* fault;  // a piece of the first fault; nullptr: none
};

const PunctuationCase kCases[] = {
    // French: a no-break space before : ; ? ! and », after «.
    {TextLanguage::French, u"Bravo\u00A0!", nullptr},
    {TextLanguage::French, u"Graphismes\u00A0: les données\u00A0; la suite\u00A0?!", nullptr},
    {TextLanguage::French, u"\u00AB\u00A0Bravo\u00A0\u00BB", nullptr},
    {TextLanguage::French, u"Bravo !", "U+0021 at character 6 has no no-break space before it"},
    {TextLanguage::French, u"Graphismes: les", "U+003A at character 10 has no no-break space before it"},
    {TextLanguage::French, u"un\u00A0; deux ;", "U+003B at character 10 has no no-break space before it"},
    {TextLanguage::French, u"\u00ABBravo\u00A0\u00BB", "U+00AB at character 0 has no no-break space after it"},
    {TextLanguage::French, u"?", "U+003F at character 0 has no no-break space before it"},
    // Spanish: marks paired, the opening one at its sentence's start.
    {TextLanguage::Spanish, u"¡Nivel   5 - 5   superado!", nullptr},
    {TextLanguage::Spanish, u"Cómo se juega.\n\n¿Estás seguro? Sí, ¡claro!", nullptr},
    {TextLanguage::Spanish, u"Nivel   5 - 5   ¡superado!", "U+00A1 at character 16 opens in the middle of a sentence"},
    {TextLanguage::Spanish, u"¡Bien hecho", "U+00A1 at character 0 is never closed"},
    {TextLanguage::Spanish, u"Bien hecho!", "U+0021 at character 10 closes what no U+00A1 opened"},
    {TextLanguage::Spanish, u"¿Bien hecho!", "U+0021 at character 11 closes what no U+00A1 opened"},
    // Other languages keep no rule of these.
    {TextLanguage::Other, u"Well done !", nullptr},
};

TEST(TextPunctuation, FindsEachFaultAndPassesGoodTexts) {
  for (const PunctuationCase& c : kCases) {
    const std::vector<std::string> faults = punctuationFaults(c.text, c.language);
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_FALSE(faults.empty()) << "no fault found, expected: " << c.fault;
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
  }
}

TEST(TextPunctuation, ALineStartingWithAMarkIsFound) {
  const std::pair<std::u16string, bool> lines[] = {
      {u"! la suite", true}, {u"\u00A0: les", true}, {u"  ?", true}, {u", et", true}, {u"\u00BB dit-il", true},
      {u"¡Hola!", false},   {u"¿Qué?", false},      {u"Bravo !", false}, {u"", false},  {u"- 5", false},
  };
  for (const auto& [line, marked] : lines) {
    EXPECT_EQ(content::check::startsWithMark(line), marked) << std::string(line.begin(), line.end());
  }
}

}  // namespace text_punctuation_test
