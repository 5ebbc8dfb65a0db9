// Loading a level: one step a frame while `state` is 0. A first load makes
// the layers, objects and arrays; a restart finds them made and re-places
// them, so every record keeps exactly one object and one pool handle.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "GameIds.h"
#include "VMCString.h"
#include "java_lang_Exception.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_maingame_InGame.h"
#include "tq_Resources.h"
#include "tq_util_Swallow.h"
#include "ui_ResManager.h"

namespace scene::maingame {

using gamerules::kGameWidth;
using gamerules::kItemsPerLevel;
using main::Game;
using main::Main;

namespace {

// Tier, group and stage each run from 0 to 4.
bool inRange(int32_t coordinate) { return coordinate >= 0 && coordinate < 5; }

}  // namespace

// A step that throws (a level whose content the packs cannot give) ends
// the scene as a level that cannot be loaded does: the scene change
// releases whatever the steps before it built.
void InGame::loadLevelStep() {
  bool moved = false;
  VMPtr<java::lang::Throwable> fault;
  if (tq::util::swallow<java::lang::Exception>("a level the packs cannot give is told and left as unloadable",
                                               tq::util::Report::kSilent, [&] { moved = runLoadingStep(); }, fault)) {
    if (moved) ++subStep;
    return;
  }
  leaveUnloadableLevel(nullptr, fault);
}

// True when `subStep` moves on by one.
bool InGame::runLoadingStep() {
  switch (subStep) {
    case 0:
      return startLevel();
    case 1:
      setUpFarLayer();
      return true;
    case 2:
      setUpMapLayer();
      return true;
    case 3:
      setUpFrontLayer();
      return true;
    case 4:
      placeObjectA();
      return true;
    case 5:
      placeObjectB();
      return true;
    case 6:
      placePickups();
      return true;
    case 7:
      makePickups();
      return false;
    case 8:
      finishLevelLoading();
      return false;
    case 9:
      placeBarriers();
      return true;
    default:
      makeBarriers();
      return false;
  }
}

bool InGame::startLevel() {
  Main::_VM_clinitCheck();
  VMPtr<Main> controller = Main::instance;
  if (controller) controller->stopAllSounds();
  Main::repaintAll = 1;
  VMPtr<ui::LevelLoader> l = Main::levelLoader;
  loader = l;
  Game::_VM_clinitCheck();
  if (controller) controller->playMusic(Game::group);
  // The tables indexed by tier and group hold five entries: coordinates
  // outside them (no group chosen yet) name no level.
  if (!inRange(Game::tier) || !inRange(Game::group) || !inRange(Game::stage)) {
    leaveUnloadableLevel("no such level", VMPtr<java::lang::Throwable>());
    return false;
  }
  l->load(5 * Game::group + Game::stage);
  if (l->scaleA < 1 || l->scaleB < 1) {
    const std::string cause = "cell size " + std::to_string(l->scaleA) + " x " + std::to_string(l->scaleB);
    leaveUnloadableLevel(cause.c_str(), VMPtr<java::lang::Throwable>());
    return false;
  }
  if (!mapLayer) tileSheet = tq::Resources::getImage(l->signedParam);
  holdLevelArt();
  viewX = nullptr;
  viewY = nullptr;
  for (VMField<Ints>* pair : {&l->pairA, &l->pairB}) {
    VMPtr<Ints> a = *pair;
    for (int32_t i = 0; a && i < a->length; ++i) a->at(i) = 0;
  }
  return true;
}

// The sets of the level's landscape, barrier and item records, taken
// before anything is built, so that a level naming art the packs do not
// hold is refused whole. One reference on each is kept until the last
// step, which then finds them cached.
void InGame::holdLevelArt() {
  VMPtr<ui::LevelLoader> l = loader;
  _VM_clinitCheck();
  VMPtr<Ints> gobs = gobIdsByKind;
  VMPtr<Ints> anims = animIdsByKind;
  std::vector<std::pair<int32_t, int32_t>> sets;
  auto add = [&](int32_t gobId, int32_t animSetId) {
    const std::pair<int32_t, int32_t> set{gobId, animSetId};
    if (std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(set);
  };
  for (const auto& [kinds, count] : {std::pair{VMPtr<Ints>(l->landscapeKind), l->landscapeGroupSize},
                                     std::pair{VMPtr<Ints>(l->landscapeBKind), l->landscapeBGroupSize}}) {
    for (int32_t i = 0; i < count; ++i) add(gobs->at(kinds->at(i)), anims->at(kinds->at(i)));
  }
  for (int32_t i = 0; ui::LevelLoader::barrierCount > 0 && i < l->barrierGroupSize; ++i) {
    const int32_t type = VMPtr<Ints>(l->barrierKind)->at(i);
    const int32_t variant = VMPtr<Ints>(l->barrierVariant)->at(i);
    add(gobs->at(type) + variant, anims->at(type) + variant);
  }
  if (l->itemGroupSize > 0) add(kItemGobs, kItemAnims);
  releaseLevelArt();
  VMPtr<Ints> held = Ints::create(2 * static_cast<int32_t>(sets.size()));
  for (int32_t i = 0; i < held->length; ++i) held->at(i) = -1;
  heldArt = held;
  for (size_t k = 0; k < sets.size(); ++k) {
    ui::ResManager::acquire(sets[k].first, sets[k].second);
    held->at(2 * static_cast<int32_t>(k)) = ui::ResManager::getGobIndex();
    held->at(2 * static_cast<int32_t>(k) + 1) = ui::ResManager::getAnimSetIndex();
  }
}

void InGame::releaseLevelArt() {
  VMPtr<Ints> held = heldArt;
  heldArt = nullptr;
  for (int32_t i = 0; held && i + 1 < held->length; i += 2) {
    if (held->at(i) != -1 || held->at(i + 1) != -1) ui::ResManager::release(held->at(i), held->at(i + 1));
  }
}

// The line goes to the program's standard error: it is the program's own
// word to the player, not a console line of the game.
void InGame::leaveUnloadableLevel(const char* cause, VMPtr<java::lang::Throwable> thrown) {
  Game::_VM_clinitCheck();
  const int32_t tier = Game::tier, group = Game::group, stage = Game::stage;
  std::string line = "level " + std::to_string(ui::LevelLoader::kFirstLevelId + 5 * group + stage) + " (tier " +
                     std::to_string(tier) + ", group " + std::to_string(group) + ", stage " + std::to_string(stage) +
                     ") cannot be loaded: ";
  if (thrown) {
    VMCString text;
    thrown->toString()->_VM_toCString(text);
    line += text.c_str();
  } else {
    line += cause;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  changeSceneTo(inRange(tier) && inRange(group) && inRange(stage) ? kStagePage : kMainMenu);
}

void InGame::setUpFarLayer() {
  debugLine("STOP COUNT3!!");
  VMPtr<ui::LevelLoader> l = loader;
  viewWidth = kViewWidth;
  viewHeight = kViewHeight;
  const int32_t half = l->height * l->scaleB / 2;
  if (half < viewHeight) viewHeight = half;
  if (!farLayer) {
    VMPtr<tq::CellLayer> far = tq::CellLayer::create(viewWidth, viewHeight);
    farLayer = far;
    VMPtr<javax::microedition::lcdui::Image> image;
    if (Game::group == 4) {
      image = VMPtr<tq::TqCanvas>(canvas)->createImage(kFarTilesPerRow * l->scaleA, kFarRows * l->scaleB, 0, 0);
    } else {
      image = tq::Resources::getImage(kFarImages[Game::group]);
    }
    far->setTiles(kFarColumns, kFarRows, image, l->scaleA, l->scaleB);
    for (int32_t r = 0; r < kFarRows; ++r) {
      for (int32_t c = 0; c < kFarColumns; ++c) far->setCell(c, r, kFarTilesPerRow * r + c % kFarTilesPerRow + 1);
    }
  }
  VMPtr<tq::CellLayer>(farLayer)->setPosition(0, 0);
}

void InGame::setUpMapLayer() {
  VMPtr<ui::LevelLoader> l = loader;
  VMPtr<tq::CellLayer> map = mapLayer;
  if (!map) {
    map = tq::CellLayer::create(viewWidth, viewHeight);
    mapLayer = map;
    VMPtr<javax::microedition::lcdui::Image> sheet = tileSheet;
    tileSheet = nullptr;
    if (!sheet) sheet = tq::Resources::getImage(l->signedParam);
    map->setTiles(l->width, l->height, sheet, l->scaleA, l->scaleB);
    VMPtr<Ints> cells = l->cells;
    for (int32_t y = 0; y < l->height; ++y) {
      for (int32_t x = 0; x < l->width; ++x) map->setCell(x, y, cells->at(y * l->width + x));
    }
    map->setPoolCapacity(poolCapacity());
    InGameObject::_VM_clinitCheck();
    InGameObject::mapLayer = map;
    if (l->landscapeGroupSize > 0) {
      map->setAnimatedCellCapacity(l->landscapeGroupSize);
      placeLandscape(map, l->landscapeKind, l->landscapeVariant, l->landscapeX, l->landscapeY, l->landscapeGroupSize);
    }
  } else {
    map->setPoolCapacity(0);
    map->setPoolCapacity(poolCapacity());
  }
  map->setPosition(0, 0);
}

void InGame::placeLandscape(VMPtr<tq::CellLayer> layer, VMPtr<Ints> kinds, VMPtr<Ints> variants, VMPtr<Ints> xs,
                            VMPtr<Ints> ys, int32_t count) {
  _VM_clinitCheck();
  VMPtr<Ints> gobs = gobIdsByKind;
  VMPtr<Ints> anims = animIdsByKind;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = kinds->at(i);
    if (i == 0 || type != kinds->at(i - 1)) ui::ResManager::acquire(gobs->at(type), anims->at(type));
    VMPtr<tq::AnimSet> set = VMPtr<VMArray<tq::AnimSet>>(ui::ResManager::animSets)->get(ui::ResManager::getAnimSetIndex());
    layer->addAnimatedCell(set->createPlayer(variants->at(i)), xs->at(i), ys->at(i));
  }
}

void InGame::setUpFrontLayer() {
  VMPtr<ui::LevelLoader> l = loader;
  if (!frontLayer && l->landscapeBGroupSize > 0) {
    VMPtr<tq::CellLayer> front = tq::CellLayer::create(viewWidth, viewHeight);
    frontLayer = front;
    front->setAnimatedCellCapacity(l->landscapeBGroupSize);
    placeLandscape(front, l->landscapeBKind, l->landscapeBVariant, l->landscapeBX, l->landscapeBY,
                   l->landscapeBGroupSize);
  }
  VMPtr<tq::CellLayer> front = frontLayer;
  if (front) front->setPosition(0, 0);
}

void InGame::placeObjectA() {
  VMPtr<ui::LevelLoader> l = loader;
  placeMainObject(objectA, InGameObject::mainObjectA, gameids::kRunnerSprites[0][Game::tier],
                  gameids::kRunnerAnims[0][Game::tier], l->pointBX, l->pointBY, true);
}

void InGame::placeObjectB() {
  VMPtr<ui::LevelLoader> l = loader;
  placeMainObject(objectB, InGameObject::mainObjectB, gameids::kRunnerSprites[1][Game::tier],
                  gameids::kRunnerAnims[1][Game::tier], l->pointAX, l->pointAY, false);
}

// A new object falling at (x, y) in its half of the map, or the old one
// put back there.
void InGame::placeMainObject(VMField<InGameObject>& field, VMStatic<InGameObject>& main, int32_t gobs, int32_t anims,
                             int32_t x, int32_t y, bool upperHalf) {
  VMPtr<InGameObject> o = field;
  if (!o) {
    o = InGameObject::_VM_new();
    o->_VM_init();
    field = o;
    if (!upperHalf) o->setHalfMap(0);
    o->initLayers(2);
    o->addPlayerLayer(gobs, anims, InGameObject::kFall, x, y);
    InGameObject::_VM_clinitCheck();
    main = o;
  } else {
    o->setLayerValue(0, InGameObject::kFall);
    o->setLayerPosition(0, x, y);
    o->reset();
  }
}

void InGame::placePickups() {
  VMPtr<ui::LevelLoader> l = loader;
  VMPtr<Barriers> list = pickups;
  for (int32_t i = 0; list && i < list->length; ++i) {
    VMPtr<InGameBarrier> p = list->get(i);
    if (!p) continue;
    p->setLayerValue(0, VMPtr<Ints>(l->itemValue)->at(i));
    p->setLayerPosition(0, VMPtr<Ints>(l->itemX)->at(i), VMPtr<Ints>(l->itemY)->at(i));
    p->reset();
  }
}

// The array in one frame, its objects in the next.
void InGame::makePickups() {
  VMPtr<ui::LevelLoader> l = loader;
  if (l->itemGroupSize < 1) {
    subStep = 9;
    return;
  }
  if (!pickups) {
    pickups = Barriers::create(l->itemGroupSize);
    return;
  }
  VMPtr<Barriers> list = pickups;
  for (int32_t i = 0; i < list->length; ++i) {
    if (list->get(i)) continue;
    VMPtr<InGameBarrier> p = InGameBarrier::_VM_new();
    p->_VM_init();
    list->set(i, p);
    p->initLayers(1);
    p->addPlayerLayer(kItemGobs, kItemAnims, VMPtr<Ints>(l->itemValue)->at(i), VMPtr<Ints>(l->itemX)->at(i),
                      VMPtr<Ints>(l->itemY)->at(i));
    p->setKind(9);
  }
  subStep += 2;
}

void InGame::placeBarriers() {
  VMPtr<ui::LevelLoader> l = loader;
  VMPtr<Barriers> list = barriers;
  for (int32_t i = 0; list && i < list->length; ++i) {
    VMPtr<InGameBarrier> b = list->get(i);
    if (!b) continue;
    b->setLayerValue(0, 0);
    b->setLayerPosition(0, VMPtr<Ints>(l->barrierX)->at(i), VMPtr<Ints>(l->barrierY)->at(i));
    b->reset();
  }
}

// The array in one frame, its objects in the next.
void InGame::makeBarriers() {
  VMPtr<ui::LevelLoader> l = loader;
  if (ui::LevelLoader::barrierCount <= 0) {
    subStep = 8;
    return;
  }
  if (!barriers) {
    barriers = Barriers::create(l->barrierGroupSize);
    return;
  }
  _VM_clinitCheck();
  VMPtr<Ints> gobs = gobIdsByKind;
  VMPtr<Ints> anims = animIdsByKind;
  VMPtr<Barriers> list = barriers;
  for (int32_t i = 0; i < list->length; ++i) {
    if (list->get(i)) continue;
    const int32_t type = VMPtr<Ints>(l->barrierKind)->at(i);
    const int32_t variant = VMPtr<Ints>(l->barrierVariant)->at(i);
    VMPtr<InGameBarrier> b = InGameBarrier::_VM_new();
    b->_VM_init();
    list->set(i, b);
    b->initLayers(2);
    b->addPlayerLayer(gobs->at(type) + variant, anims->at(type) + variant, 0, VMPtr<Ints>(l->barrierX)->at(i),
                      VMPtr<Ints>(l->barrierY)->at(i));
    b->setKind(VMPtr<VMArray<int32_t, 2>>(l->barrierParams)->get(i)->at(0));
    if (b->getKind() != 4) b->setArmed(1);
  }
  subStep = 8;
}

// The last step: the HUD as built, the objects settled by fifteen ticks,
// playing from the camera's first position.
void InGame::finishLevelLoading() {
  debugLine("LOOP COUNT1!!");
  // A's control layer never shows frame 0 (the counter's), so the HUD is
  // always put back as built.
  if (VMPtr<ui::Screen>(screen)->getLayerValue(hudlayout::kControlLayers[0]) != hudlayout::kCounter.frame) resetHud();
  debugLine("LOOP COUNT2!!");
  for (int32_t i = 0; i < kItemsPerLevel; ++i) tickObjects();
  debugLine("LOOP COUNT3!!");
  releaseLevelArt();
  Main::_VM_clinitCheck();
  VMPtr<Main> controller = Main::instance;
  if (controller) controller->playSound();
  state = kPlaying;
  InGameObject::_VM_clinitCheck();
  InGameObject::gathered = 0;
  subStep = 0;
  updateCamera();
  VMPtr<Ints> x = viewX;
  VMPtr<Ints> y = viewY;
  VMPtr<tq::CellLayer>(farLayer)->setPosition(x->at(0), y->at(0));
  VMPtr<tq::CellLayer> front = frontLayer;
  if (front) front->setPosition(x->at(2), y->at(2));
  VMPtr<tq::CellLayer>(mapLayer)->setPosition(x->at(2), y->at(2));
}

// Undoes what the results tally does to the HUD and the counter box.
void InGame::resetHud() {
  using namespace hudlayout;
  const int32_t tier = Game::tier;
  VMPtr<ui::Screen> hud = screen;
  for (int32_t runner = 0; runner < gameids::kRunners; ++runner) {
    setPart(hud, kControlLayers[runner], controlFrame(runner, tier));
  }
  setPart(hud, kCounterLayer, kCounter);
  hud->setLayerValue(kPauseLayer, kPauseButton.frame);
  for (int32_t runner = 0; runner < gameids::kRunners; ++runner) {
    const Part holder = lifeHolder(runner);
    hud->setLayerValue(kHolderLayers[runner], holder.frame);
    hud->setLayerPosition(kHolderLayers[runner], holder.x, holder.y);
  }
  for (int32_t i = 0; i < kLifeIcons; ++i) {
    for (int32_t runner = 0; runner < gameids::kRunners; ++runner) {
      const int32_t icon = iconLayer(runner, i), frame = lifeIconFrame(runner, true);
      VMPtr<Ints> r = layerRect(hud, kHolderLayers[runner], i);
      // A marker of the tally is an image layer: it becomes an icon again.
      if (hud->getLayerValue(icon) < 0) {
        setPart(hud, icon, lifeIcon(tier, frame, r->at(0), r->at(1)));
      } else {
        hud->setLayerValue(icon, frame);
        hud->setLayerPosition(icon, r->at(0), r->at(1));
      }
      if (i >= kLifeIcons - tier) hud->setLayerValue(icon, kNoLifeFrame);
    }
  }
  VMPtr<ui::Addon> counter = counterBox();
  VMPtr<Ints> r = layerRect(hud, kCounterLayer, kCounterTextBox);
  counter->setItem(0, countText(0), r->at(0), r->at(1), r->at(2), r->at(3));
  counter->setItemCount(1);
}

}  // namespace scene::maingame
