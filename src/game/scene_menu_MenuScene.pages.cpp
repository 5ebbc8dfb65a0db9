// The menu's list and board pages, in the order a first run meets them:
// language, sound question, main menu, options, help, about and exit.
// Each page's menu box and the handler of its answers stand together;
// their backgrounds are one of three kinds, first below.
#include "GameIds.h"
#include "java_lang_StringBuffer.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "scene_menu_MenuScene.h"

namespace scene::menu {

using main::Main;
using java::lang::StringBuffer;
using namespace gameids;

namespace {

constexpr const char* kVersion = "1.32.0";
constexpr int32_t kHelpPages = 3;
// The board frames of the pages.
constexpr int32_t kQuestionFrame = 3, kAboutFrame = 7, kHelpFrame = 8;

// The translation table of each row of the language page.
struct Language {
  int32_t item, table;
};
constexpr Language kLanguages[] = {{kTextGerman, kTranslationGerman},
                                   {kTextEnglish, kTranslationEnglish},
                                   {kTextSpanish, kTranslationSpanish},
                                   {kTextFrench, kTranslationFrench},
                                   {kTextItalian, kTranslationItalian}};

VMPtr<Main> controller() {
  Main::_VM_clinitCheck();
  return VMPtr<Main>(Main::instance);
}

}  // namespace

// --- Backgrounds ---------------------------------------------------------------

// Pages 2, 6 and 11: the list pages' backdrop.
void MenuScene::listPageStep(int32_t) { frameLayer(kListPageSprites, kListPageAnims, 0, kCentreX, kCentreY); }

// Pages 9 and 10: the panel behind the question.
void MenuScene::questionStep(int32_t) { panelLayer(); }

// Pages 7 and 8: the first text page backdrop and a picture.
void MenuScene::helpAboutStep(int32_t step) { textPageSteps(step, 0); }

// --- Language (page 11) --------------------------------------------------------

void MenuScene::languageBox() {
  listBox(0, {kTextGerman, kTextEnglish, kTextSpanish, kTextFrench, kTextItalian}, false, -1, 0);
}

// The first run goes on to the sound question; later the options page.
void MenuScene::language(int32_t id) {
  for (const Language& l : kLanguages) {
    if (l.item != id) continue;
    VMPtr<Main> m = controller();
    Main::translationId = l.table;
    m->loadTranslation(Main::translationId);
    translation = Main::translation;
    m->selectFont(1);
    goTo(Main::firstRun ? kSoundPage : kOptionsPage);
    return;
  }
}

// --- Sound question (page 10) ---------------------------------------------------

void MenuScene::soundBox() {
  boardBox({kTextSound}, kQuestionFrame, textOf(kTextSoundQuestion), {kTextNo, kTextYes}, false);
}

// The first run goes on to the main menu; later the options page.
void MenuScene::sound(int32_t id) {
  VMPtr<Main> m = controller();
  if (id == kTextYes) {
    m->loadSoundSet(5);
    m->playSound();
  } else if (id == kTextNo) {
    m->soundOff();
  } else {
    return;
  }
  if (Main::firstRun) {
    Main::firstRun = 0;
    goTo(kMainMenuPage);
  } else {
    goTo(kOptionsPage);
  }
}

// --- Main menu (page 2) ----------------------------------------------------------

void MenuScene::mainMenuBox() {
  listBox(0, {kTextPlay, kTextAwards, kTextOptions, kTextHelp, kTextAbout, kTextExit}, false, -1, 0);
}

void MenuScene::mainMenu(int32_t id) {
  switch (id) {
    case kTextPlay:
      goTo(kTierPage);
      break;
    case kTextAwards:
      selection = 0;
      goTo(kGalleryPage);
      break;
    case kTextOptions:
      goTo(kOptionsPage);
      break;
    case kTextHelp:
      goTo(kHelpPage);
      break;
    case kTextAbout:
      goTo(kAboutPage);
      break;
    case kTextExit:
      goTo(kExitPage);
      break;
    default:
      break;
  }
}

// --- Options (page 6) --------------------------------------------------------------

void MenuScene::optionsBox() { listBox(0, {kTextSound, kTextLanguage, kTextBack}, false, -1, 0); }

void MenuScene::options(int32_t id) {
  if (id == kTextSound) {
    goTo(kSoundPage);
  } else if (id == kTextLanguage) {
    goTo(kLanguagePage);
  } else if (id == kTextBack) {
    goTo(kMainMenuPage);
  }
}

// --- Help (page 7, three sub-pages) ----------------------------------------------

void MenuScene::helpBox() {
  boardBox({kTextHelp}, kHelpFrame, textOf(kTextFirstHelp), {kTextMainMenu, kTextNext}, true);
  selection = 0;
}

void MenuScene::help(int32_t id) {
  scrollText(false);
  if (id == kTextMainMenu) {
    goTo(kMainMenuPage);
  } else if (id == kTextBack) {
    helpSubPage(-1);
  } else if (id == kTextNext) {
    helpSubPage(1);
  }
}

// The board's text and answers change in place: the first sub-page offers
// the main menu and next, the middle one back and next, the last one back
// and the main menu.
void MenuScene::helpSubPage(int32_t step) {
  VMPtr<ui::Addon> box = menu;
  VMPtr<Ints> ids = Ints::create(2);
  selection += step;
  ids->at(0) = step < 0 ? kTextMainMenu : kTextBack;
  ids->at(1) = step < 0 ? kTextNext : kTextMainMenu;
  if (step < 0 && selection != 0) ids->at(0) = kTextBack;
  if (step > 0 && selection != kHelpPages - 1) ids->at(1) = kTextNext;
  box->setText(textOf(kTextFirstHelp + selection));
  box->setIds(ids);
  if (step > 0) box->setSelectedRow(0);
}

// --- About (page 8) ----------------------------------------------------------------

void MenuScene::aboutBox() { boardBox({kTextAbout}, kAboutFrame, aboutText(), {kTextMainMenu}, true); }

VMPtr<java::lang::String> MenuScene::aboutText() {
  VMPtr<StringBuffer> b = StringBuffer::_VM_new();
  b->_VM_init(textOf(kTextTitle));
  b->append(String::_VM_fromUTF8("\n"));
  b->append(textOf(kTextVersion));
  b->append(String::_VM_fromUTF8(kVersion));
  b->append(String::_VM_fromUTF8("\n\n"));
  b->append(textOf(kTextCredits));
  return b->toString();
}

void MenuScene::about(int32_t id) {
  if (id == kTextMainMenu) {
    goTo(kMainMenuPage);
    return;
  }
  scrollText(true);
}

// --- Exit (page 9) -----------------------------------------------------------------

void MenuScene::exitBox() {
  boardBox({kTextExit, kTextAreYouSure}, kQuestionFrame, VMPtr<String>(), {kTextNo, kTextYes}, false);
}

void MenuScene::exitPage(int32_t id) {
  if (id == kTextYes) {
    VMPtr<tq::TqCanvas>(canvas)->requestState(tq::TqCanvas::kAppQuit);
  } else if (id == kTextNo) {
    goTo(kMainMenuPage);
  }
}

}  // namespace scene::menu
