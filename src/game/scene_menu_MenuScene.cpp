// The menu scene's page framework: the table of pages, the loading of a
// page's background one step a call, its menu box, the dispatch of its
// answers, and the boxes and layers the pages are built from.
#include "scene_menu_MenuScene.h"

#include "GameIds.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "ui_ListMenu.h"
#include "ui_MsgBoard.h"

VM_REGISTER_CLASS(scene::menu::MenuScene, "scene.menu.MenuScene", "ui.Scene", 0);

namespace scene::menu {

using main::Game;
using main::Main;
using ui::Pointer;
using namespace gameids;
using namespace gamerules;

namespace {

// Buttons that scroll the text of pages 7, 8 and 21.
constexpr int32_t kUpButton = 14;
constexpr int32_t kDownButton = 17;
// The frame set's panel behind the level and question pages.
constexpr int32_t kPanel = 4;

}  // namespace

const MenuScene::Page& MenuScene::pageOf(int32_t id) {
  using M = MenuScene;
  static constexpr Page kPages[] = {
      // page, layers, steps, background step, menu box, answers
      {kLanguagePage, 1, 2, &M::listPageStep, &M::languageBox, &M::language},
      {kSoundPage, 1, 2, &M::questionStep, &M::soundBox, &M::sound},
      {kMainMenuPage, 1, 2, &M::listPageStep, &M::mainMenuBox, &M::mainMenu},
      {kOptionsPage, 1, 2, &M::listPageStep, &M::optionsBox, &M::options},
      {kHelpPage, 2, 3, &M::helpAboutStep, &M::helpBox, &M::help},
      {kAboutPage, 2, 3, &M::helpAboutStep, &M::aboutBox, &M::about},
      {kExitPage, 1, 2, &M::questionStep, &M::exitBox, &M::exitPage},
      {kTierPage, 5, 6, &M::levelListStep, &M::tierBox, &M::levelList},
      {kGroupPage, 5, 6, &M::levelListStep, &M::groupBox, &M::levelList},
      {kStagePage, 34, 5, &M::stageBoardStep, &M::stageBox, &M::stageBoard},
      {kAwardPage, 3, 4, &M::awardStep, &M::awardBox, &M::award},
      {kGalleryPage, 16, 5, &M::galleryStep, &M::galleryBox, &M::gallery},
  };
  static constexpr Page kNone = {0, 0, 1, nullptr, nullptr, nullptr};
  for (const Page& p : kPages) {
    if (p.id == id) return p;
  }
  return kNone;
}

VMPtr<MenuScene> MenuScene::_VM_init(int32_t first) {
  Base::_VM_init();
  page = first;
  Game::_VM_clinitCheck();
  tier = Game::tier;
  group = Game::group;
  stage = Game::stage;
  selection = -1;
  Main::_VM_clinitCheck();
  VMPtr<Main> controller = Main::instance;
  controller->selectFont(0);
  controller->releaseFont(1);
  return VMPtr<MenuScene>(this);
}

void MenuScene::update() {
  Scene::update();
  if (!suspended) handlePage();
}

// The old background forgets its layers without giving its cache entries
// back; the old box gives back its own.
void MenuScene::restart() {
  Main::_VM_clinitCheck();
  Main::repaintAll = 1;
  VMPtr<ui::Screen> s = screen;
  if (s) s->clear();
  VMPtr<ui::Addon> box = menu;
  if (box) box->dispose();
  VMPtr<Objects> list = objects;
  for (int32_t i = 0; i < list->length; ++i) {
    VMPtr<ui::MyObject> o = list->get(i);
    if (!o) continue;
    o->clear();
    list->set(i, nullptr);
  }
  enter();
}

// --- The page framework --------------------------------------------------------

// Steps run from the page's count down to 1, which adds the screen to the
// scene; a step may set `loadCounter` itself to run steps of its own.
void MenuScene::loadStep() {
  if (loadCounter == 0) {
    beginBackground();
    return;
  }
  const int32_t step = loadCounter;
  --loadCounter;
  if (step == 1) {
    addObject(VMPtr<ui::Screen>(screen));
    return;
  }
  const Page& p = pageOf(page);
  if (p.backgroundStep) (this->*p.backgroundStep)(step);
}

void MenuScene::beginBackground() {
  const Page& p = pageOf(page);
  VMPtr<ui::Screen> s = ui::Screen::_VM_new();
  s->_VM_init();
  screen = s;
  s->setBackgroundEnabled(0);
  s->initLayers(p.layers);
  loadCounter = p.steps;
}

void MenuScene::createWidgets() {
  Game::_VM_clinitCheck();
  const Page& p = pageOf(page);
  if (p.createBox) (this->*p.createBox)();
}

// Once a frame, at most one choice: the touched id of the menu box in the
// frame of a release, or a hit on the background's boxes (pages 3, 4, 5
// and 22 read the touch state themselves).
void MenuScene::handlePage() {
  VMPtr<ui::Addon> box = menu;
  const int32_t id = box ? box->getTouchedId() : -1;
  const Page& p = pageOf(page);
  if (p.answer) (this->*p.answer)(id);
}

void MenuScene::goTo(int32_t p) {
  setPage(p);
  restart();
}

bool MenuScene::released() {
  Pointer::_VM_clinitCheck();
  return Pointer::released->at(0) && !Pointer::down->at(0);
}

bool MenuScene::down() {
  Pointer::_VM_clinitCheck();
  return Pointer::down->at(0) != 0;
}

VMPtr<java::lang::String> MenuScene::textOf(int32_t id) {
  return VMPtr<tq::util::text::Translation>(translation)->getString(id);
}

// Button 14 scrolls up and button 17 down (both when both are pressed);
// with `downFirst` (the about page) only one of them, down first.
void MenuScene::scrollText(bool downFirst) {
  VMPtr<SceneManager> manager = sceneManager;
  VMPtr<ui::Addon> box = menu;
  if (downFirst) {
    if (manager->isButtonPressed(kDownButton)) {
      box->scrollTextDown();
    } else if (manager->isButtonPressed(kUpButton)) {
      box->scrollTextUp();
    }
    return;
  }
  if (manager->isButtonPressed(kUpButton)) box->scrollTextUp();
  if (manager->isButtonPressed(kDownButton)) box->scrollTextDown();
}

// --- Menu boxes --------------------------------------------------------------

VMPtr<MenuScene::Ints> MenuScene::idArray(std::initializer_list<int32_t> ids) {
  VMPtr<Ints> a = Ints::create(static_cast<int32_t>(ids.size()));
  int32_t i = 0;
  for (int32_t id : ids) a->at(i++) = id;
  return a;
}

// A list over box 0 of background layer `layer`. With `firstLock` >= 0,
// entry i (i < 5) is disabled when unlock flag firstLock + i * lockStep is
// clear.
void MenuScene::listBox(int32_t layer, std::initializer_list<int32_t> ids, bool board, int32_t firstLock,
                        int32_t lockStep) {
  VMPtr<Ints> a = idArray(ids);
  if (firstLock >= 0) {
    VMPtr<VMArray<int8_t>> unlocks = Game::unlockFlags;
    for (int32_t i = 0; i < kStages; ++i) {
      if (unlocks->at(firstLock + i * lockStep) == 0) a->at(i) = 0;
    }
  }
  VMPtr<ui::ListMenu> list = ui::ListMenu::_VM_new();
  list->_VM_init();
  if (board) list->setBoardMode(1);
  list->setIdCount(a->length);
  VMPtr<Ints> r = layerRect(layer, 0);
  list->setBounds(r->at(0), r->at(1), r->at(2), r->at(3));
  list->setIds(a);
  list->layout();
  addBox(list);
}

// A board of the frame set's frame `frame` with its title items, text
// (none when null) and answers.
void MenuScene::boardBox(std::initializer_list<int32_t> titles, int32_t frame, VMPtr<String> text,
                         std::initializer_list<int32_t> ids, bool scrollable) {
  VMPtr<ui::MsgBoard> board = ui::MsgBoard::_VM_new();
  board->_VM_init();
  if (titles.size() != 0) {
    board->setItemCapacity(static_cast<int32_t>(titles.size()));
    for (int32_t id : titles) board->addItem(id, 0, 0);
  }
  board->setCentredFrame(frame);
  if (text) board->setText(text);
  board->setIdCount(static_cast<int32_t>(ids.size()));
  board->setIds(idArray(ids));
  board->layout();
  if (scrollable) board->setScrollable(1);
  addBox(board);
}

// A plain box whose one item, the back text, fills box `box` of layer 2.
void MenuScene::backItemBox(int32_t box) {
  VMPtr<ui::Addon> plain = ui::Addon::_VM_new();
  plain->_VM_init();
  plain->setItemCapacity(1);
  VMPtr<Ints> r = layerRect(2, box);
  plain->addItem(kTextBack, r->at(0), r->at(1), r->at(2), r->at(3));
  addBox(plain);
}

void MenuScene::addBox(VMPtr<ui::Addon> box) {
  menu = box;
  box->setDepth(kBoxDepth);
  box->setActive(1);
  addObject(box);
}

// --- Background layers -------------------------------------------------------

void MenuScene::frameLayer(int32_t gobs, int32_t animSet, int32_t frame, int32_t x, int32_t y) {
  VMPtr<ui::Screen>(screen)->addFrameLayer(gobs, animSet, frame, x, y);
}

void MenuScene::panelLayer() { frameLayer(kFrameSprites, kFrameAnims, kPanel, kCentreX, kCentreY); }

VMPtr<MenuScene::Ints> MenuScene::layerRect(int32_t layer, int32_t box) {
  VMPtr<Ints> r = VMPtr<ui::Screen>(screen)->getLayerRect(layer, box);
  rect = r;
  return r;
}

void MenuScene::lightRect(int32_t layer, int32_t box) {
  VMPtr<ui::Screen> s = screen;
  VMPtr<Ints> r = layerRect(layer, box);
  s->initRects(1);
  s->setRect(0, r, kLightColour);
}

// Help and about (frame 0), one award (frame 1): step 3 the text page's
// backdrop with a light rectangle over its box 0, step 2 a random picture
// at its box 5.
void MenuScene::textPageSteps(int32_t step, int32_t frame) {
  if (step == 3) {
    frameLayer(kTextPageSprites, kTextPageAnims, frame, kCentreX, kCentreY);
    lightRect(0, 0);
    return;
  }
  VMPtr<Ints> r = layerRect(0, 5);
  frameLayer(kTextPageSprites, kTextPageAnims, 6 + Main::random() % 5, r->at(0), r->at(1));
}

}  // namespace scene::menu
