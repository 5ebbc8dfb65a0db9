/*
 * Sets up and tears down the in-game scene. The class initializer fills two per-record-type tables
 * of sprite and animation set ids, and _VM_init starts the scene in the loading state. loadStep
 * builds the HUD and the hidden pause overlay one part per call while loadCounter counts down.
 * createWidgets then adds the item counter and the hidden pause list, reading positions from the
 * built layers. removeAllObjects empties the tile layers, overlay and menu and drops them. Helpers
 * cache the counter texts, fetch layer rectangles, read pointer state and print debug lines.
 */
#include "scene_maingame_InGame.h"

#include "GameIds.h"
#include "java_io_PrintStream.h"
#include "java_lang_StringBuffer.h"
#include "java_lang_System.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "ui_ListMenu.h"
#include "ui_Pointer.h"

VM_REGISTER_CLASS(scene::maingame::InGame, "scene.maingame.InGame", "ui.Scene", VM_INSTANTIABLE | VM_HAS_CLINIT);

namespace scene::maingame {

using gamerules::kGameWidth;
using gamerules::kGameHeight;
using gamerules::kItemsPerLevel;
using main::Game;
using main::Main;

// Both tables are indexed by record type.
VMStatic<VMArray<int32_t>> InGame::gobIdsByKind;
VMStatic<VMArray<int32_t>> InGame::animIdsByKind;

namespace {

// Record types with their sprite and animation sets.
struct KindSets {
  int32_t type;
  int32_t gobs;
  int32_t anims;
};
constexpr KindSets kKindSets[] = {
    {0, 0x3C0A, 0x3C00},  {1, 0x3407, 0x3400},  {2, 0x340C, 0x3405}, {3, 0x340D, 0x3406},
    {4, 0x300C, 0x3000},  {5, 0x3016, 0x300A},  {6, 0x3017, 0x300B}, {7, 0x2C05, 0x2C00},
    {8, 0x2C0A, 0x2C04},  {14, 0x3808, 0x3800}, {17, 0x0C08, 0x0C03},
};

// The pause list's rows: resume, restart, quit.
constexpr int32_t kPauseRows[] = {32, 45, 1};

}  // namespace

void InGame::_VM_clinit() {
  // Every type listed in kKindSets must be below kRecordTypes; unlisted types keep id 0 in both
  // tables.
  VMPtr<Ints> gobs = Ints::create(kRecordTypes);
  VMPtr<Ints> anims = Ints::create(kRecordTypes);
  for (const KindSets& k : kKindSets) {
    gobs->at(k.type) = k.gobs;
    anims->at(k.type) = k.anims;
  }
  gobIdsByKind = gobs;
  animIdsByKind = anims;
}

VMPtr<InGame> InGame::_VM_init() {
  Base::_VM_init();
  VMPtr<Ints> list = Ints::create(5);
  // Of unlockList's five entries, only entry 1 starts at -1; the rest start at 0.
  list->at(1) = -1;
  unlockList = list;
  state = kLoading;
  return VMPtr<InGame>(this);
}

// The int argument is ignored, so both constructors give the same scene.
VMPtr<InGame> InGame::_VM_init(int32_t) { return _VM_init(); }

// --- HUD and widgets -----------------------------------------------------------

void InGame::loadStep() {
  Game::_VM_clinitCheck();
  const int32_t tier = Game::tier;
  VMPtr<ui::Screen> hud = screen;
  // Steps run 0, 9, 8 and so on down to 1. Step 0 makes the HUD and sets the counter to 9,
  // skipping the decrement. Each later step builds one part and counts down, so ten calls bring
  // the counter back to 0.
  switch (loadCounter) {
    case 0: {
      hud = ui::Screen::_VM_new();
      hud->_VM_init();
      screen = hud;
      hud->setBackgroundEnabled(0);
      hud->initLayers(hudlayout::kLayers);
      loadCounter = 9;
      return;
    }
    case 9:
      buildPart(hud, hudlayout::kControlLayers[0], hudlayout::controlFrame(0, tier));
      break;
    case 8:
      buildPart(hud, hudlayout::kControlLayers[1], hudlayout::controlFrame(1, tier));
      break;
    case 7:
      buildPart(hud, hudlayout::kCounterLayer, hudlayout::kCounter);
      break;
    case 6:
      buildPart(hud, hudlayout::kPauseLayer, hudlayout::kPauseButton);
      break;
    case 5:
      buildIconRow(hud, 0);
      break;
    case 4:
      buildIconRow(hud, 1);
      break;
    case 3:
      // The HUD is added to the scene only after all its parts are built, with its depth set
      // first.
      hud->setDepth(kHudDepth);
      addObject(hud);
      break;
    case 2: {
      VMPtr<ui::Screen> o = ui::Screen::_VM_new();
      o->_VM_init();
      overlay = o;
      o->initLayers(kOverlayLayers);
      // The overlay is built hidden; its panel and its place in the scene come in the next step.
      o->setVisible(0);
      break;
    }
    case 1: {
      VMPtr<ui::Screen> o = overlay;
      o->addFrameLayer(hudlayout::kPanelSprites, hudlayout::kPanelAnims, 4, kGameWidth / 2, kGameHeight / 2);
      o->setDepth(kOverlayDepth);
      addObject(o);
      break;
    }
    // Any count outside 0 to 9 builds nothing and only counts down.
    default:
      break;
  }
  --loadCounter;
}

void InGame::buildIconRow(VMPtr<ui::Screen> hud, int32_t runner) {
  using namespace hudlayout;
  // loadStep runs Game's class check before calling this.
  const int32_t tier = Game::tier;
  buildPart(hud, kHolderLayers[runner], lifeHolder(runner));
  // Each icon sits at the box its holder layer gives for index i, so the holder must be built
  // first.
  for (int32_t i = 0; i < kLifeIcons; ++i) {
    VMPtr<Ints> r = layerRect(hud, kHolderLayers[runner], i);
    buildPart(hud, iconLayer(runner, i), lifeIcon(tier, lifeIconFrame(runner, true), r->at(0), r->at(1)));
  }
}

void InGame::setPart(VMPtr<ui::Screen> hud, int32_t layer, const hudlayout::Part& part) {
  hud->setFrameLayer(layer, part.sprites, part.anims, part.frame, part.x, part.y);
}

// Each part goes into the layer the layout names, whatever the order of
// the build's steps; the painted layers then reach to the highest built.
void InGame::buildPart(VMPtr<ui::Screen> hud, int32_t layer, const hudlayout::Part& part) {
  setPart(hud, layer, part);
  // Building layer 5 on a HUD of 3 layers raises the count to 6; a lower layer leaves the count
  // unchanged.
  if (hud->getLayerCount() <= layer) hud->setLayerCount(layer + 1);
}

// Needs loadStep's screen and overlay, because the counter box and the list bounds come from their
// layer rectangles.
void InGame::createWidgets() {
  makeCountTexts();
  VMPtr<ui::Addon> counter = ui::Addon::_VM_new();
  counter->_VM_init();
  menu = counter;
  counter->setItemCapacity(2);
  VMPtr<Ints> r = layerRect(screen, hudlayout::kCounterLayer, hudlayout::kCounterTextBox);
  // The counter starts at zero items, showing "0/15".
  counter->addItem(countText(0), r->at(0), r->at(1), r->at(2), r->at(3));
  counter->setItemFont(0, 1);
  counter->setDepth(kCounterDepth);
  addObject(counter);

  VMPtr<Ints> ids = Ints::create(3);
  for (int32_t i = 0; i < 3; ++i) ids->at(i) = kPauseRows[i];
  VMPtr<ui::ListMenu> list = ui::ListMenu::_VM_new();
  list->_VM_init();
  setCurrentMenu(list);
  list->setIdCount(3);
  r = layerRect(overlay, 0, 0);
  list->setBounds(r->at(0), r->at(1), r->at(2), r->at(3));
  list->setIds(ids);
  list->layout();
  // The list is built hidden but active, above the overlay by depth.
  list->setVisible(0);
  list->setActive(1);
  list->setDepth(kMenuDepth);
  addObject(list);
}

// --- Release ---------------------------------------------------------------

void InGame::removeAllObjects() {
  // Base objects go first. The far and map layers then give up animated cells, pool and tiles,
  // while the front layer gives up only its animated cells.
  Scene::removeAllObjects();
  for (VMField<tq::CellLayer>* field : {&farLayer, &mapLayer}) {
    VMPtr<tq::CellLayer> layer = *field;
    if (!layer) continue;
    layer->setAnimatedCellCapacity(0);
    layer->setPoolCapacity(0);
    layer->clearTiles();
    *field = nullptr;
  }
  VMPtr<tq::CellLayer> front = frontLayer;
  if (front) {
    front->setAnimatedCellCapacity(0);
    frontLayer = nullptr;
  }
  VMPtr<ui::Screen> o = overlay;
  if (o) {
    o->clear();
    overlay = nullptr;
  }
  VMPtr<ui::Addon> m = currentMenu();
  if (m) {
    m->clear();
    // With the current menu unset, a later currentMenu() returns null.
    setCurrentMenu(nullptr);
  }
}

// --- Helpers ---------------------------------------------------------------

int32_t InGame::poolCapacity() {
  VMPtr<ui::LevelLoader> l = loader;
  // One pool entry per item, kHandlesPerBarrier per barrier, plus 2: with 15 items, 4 barriers and
  // 2 handles each, the pool holds 25.
  return l->itemGroupSize + kHandlesPerBarrier * l->barrierGroupSize + 2;
}

void InGame::showCount(int32_t k) { counterBox()->setItemText(0, countText(k)); }

VMPtr<java::lang::String> InGame::countText(int32_t k) {
  VMPtr<VMArray<String>> texts = countTexts;
  // Counts outside 0 to kItemsPerLevel, or any count before makeCountTexts runs, build a new
  // string on every call.
  if (texts && k >= 0 && k < texts->length) return texts->get(k);
  return makeCountText(k);
}

VMPtr<java::lang::String> InGame::makeCountText(int32_t k) {
  VMPtr<java::lang::StringBuffer> b = java::lang::StringBuffer::_VM_new();
  b->_VM_init(String::valueOf(k));
  // A count of 7 gives "7/15".
  b->append(String::_VM_fromUTF8("/15"));
  return b->toString();
}

void InGame::makeCountTexts() {
  // kItemsPerLevel + 1 entries cover every count from none to all items.
  VMPtr<VMArray<String>> texts = VMArray<String>::create(kItemsPerLevel + 1);
  for (int32_t k = 0; k <= kItemsPerLevel; ++k) texts->set(k, makeCountText(k));
  countTexts = texts;
}

VMPtr<InGame::Ints> InGame::layerRect(VMPtr<ui::Screen> s, int32_t layer, int32_t box) {
  VMPtr<Ints> r = s->getLayerRect(layer, box);
  // The last rectangle fetched is also kept in the rect field.
  rect = r;
  return r;
}

VMPtr<java::lang::String> InGame::textOf(int32_t id) {
  return VMPtr<tq::util::text::Translation>(translation)->getString(id);
}

bool InGame::tapPending() {
  ui::Pointer::_VM_clinitCheck();
  VMPtr<VMArray<uint8_t>> released = ui::Pointer::released;
  // Only pointer 0 counts, and a missing array reads as no tap.
  return released && released->at(0);
}

bool InGame::pointerDown() {
  ui::Pointer::_VM_clinitCheck();
  VMPtr<VMArray<uint8_t>> down = ui::Pointer::down;
  return down && down->at(0);
}

void InGame::debugLine(const char* text) {
  java::lang::System::_VM_clinitCheck();
  VMPtr<java::io::PrintStream> out = java::lang::System::out;
  // Prints nothing when System.out is not set.
  if (out) out->println(text);
}

VMPtr<InGame::Ints> InGame::idArray(std::initializer_list<int32_t> ids) {
  VMPtr<Ints> a = Ints::create(static_cast<int32_t>(ids.size()));
  int32_t i = 0;
  for (int32_t id : ids) a->at(i++) = id;
  return a;
}

void InGame::_VM_markReferences(int colour) {
  Base::_VM_markReferences(colour);
  _VM_mark(viewX, colour);
  _VM_mark(viewY, colour);
  _VM_mark(overlay, colour);
  _VM_mark(pauseMenu, colour);
  _VM_mark(mapLayer, colour);
  _VM_mark(barriers, colour);
  _VM_mark(frontLayer, colour);
  _VM_mark(unlockList, colour);
  _VM_mark(pickups, colour);
  _VM_mark(objectA, colour);
  _VM_mark(objectB, colour);
  _VM_mark(loader, colour);
  _VM_mark(farLayer, colour);
  _VM_mark(tileSheet, colour);
  _VM_mark(heldArt, colour);
  _VM_mark(countTexts, colour);
}

}  // namespace scene::maingame
