// The punctuation of the game's texts in their language (TextPunctuation.h):
// every text the game shows, and the results list's title as the game
// puts it together from texts 18 and 19 (which are checked only there,
// since each carries one end of the title's marks).
#include <string>

#include "CheckSupport.h"
#include "ContentValidator.h"
#include "GameTexts.h"
#include "TextPunctuation.h"
#include "tq_Resources.h"
#include "tq_util_text_Translation.h"

namespace content {

namespace {

constexpr int kLevelText = 18, kClearedText = 19;

}  // namespace

void ContentValidator::checkPunctuation(const ManifestResource& r) {
  const check::TextLanguage language = check::tableLanguage(r.id);
  if (language == check::TextLanguage::Other) return;
  VMPtr<tq::util::text::Translation> table = tq::Resources::getTranslation(r.id);
  auto report = [&](const std::string& what, const std::u16string& text) {
    for (const std::string& problem : check::punctuationFaults(text, language)) fault(r, what + ": " + problem);
  };
  for (int id : gamecontent::usedTextIds()) {
    if (id >= table->count || id == kLevelText || id == kClearedText) continue;
    report("text " + std::to_string(id), check::utf16Of(table->getString(id)));
  }
  if (kClearedText < table->count) {
    report("the results list's title (texts 18 and 19)",
           check::resultsTitle(check::utf16Of(table->getString(kLevelText)), check::utf16Of(table->getString(kClearedText))));
  }
  tq::Resources::closePack();
}

}  // namespace content
