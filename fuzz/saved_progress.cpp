// Fuzz target: saved progress. The input is cut into three records (two
// 16-bit lengths first, then the level's coordinates and item count), the
// game's stores 0, 1 and 2 in a program folder of the fuzz run. The load
// must take the elements each record holds whole and fresh values for the
// rest, with every grade brought into 0..3 and the first tier entry and
// stage 0 of group 0 open; every stage page of the loaded stores (five
// tiers of five groups, over the game's fixture content) must be drawn
// with at most three stars a stage; a finished level must fit its codes in
// the result; what is saved must load back equal. A crash or a read outside
// an array is a fault.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GamePacks.h"
#include "GameRules.h"
#include "PackFixtures.h"
#include "UiPacks.h"
#include "VMCollector.h"
#include "VMContext.h"
#include "VMTestEnv.h"
#include "javax_microedition_lcdui_Image.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_maingame_InGameObject.h"
#include "scene_menu_MenuScene.h"
#include "tq_TqCanvas.h"
#include "tq_input_PointerInputEventManager.h"
#include "tq_input_PointerInputKeyManager.h"
#include "ui_Pointer.h"
#include "ui_ResManager.h"

namespace fuzz {

class ProgressCanvas : public tq::TqCanvas {
  VM_CLASS(ProgressCanvas, tq::TqCanvas)

 public:
  void tick() override {}
  void paintFrame(VMPtr<Graphics>) override {}
};

}  // namespace fuzz

VM_REGISTER_CLASS(fuzz::ProgressCanvas, "fuzz.ProgressCanvas", "tq.TqCanvas", 0);

namespace {

using main::Game;
using Bytes = VMArray<int8_t>;
using Graphics = javax::microedition::lcdui::Graphics;

VMPtr<Graphics> graphics() {
  return javax::microedition::lcdui::Image::createImage(gamerules::kGameWidth, gamerules::kGameHeight)->getGraphics();
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t take(size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | (at < size ? data[at++] : 0);
    return v;
  }
  VMPtr<Bytes> record(size_t n) {
    if (n > size - at) n = size - at;
    VMPtr<Bytes> b = Bytes::create(static_cast<int32_t>(n));
    if (n > 0) std::memcpy(b->elements(), data + at, n);
    at += n;
    return b;
  }
};

// Unlock bytes 0 and 5 are always open.
void checkFlags(const VMPtr<Bytes>& stored, VMArray<int8_t>* flags, bool unlocks) {
  for (int32_t i = 0; i < flags->length; ++i) {
    const bool open = unlocks && (i == 0 || i == 5);
    const int8_t want = open || (i < stored->length && stored->at(i) != 0) ? 1 : 0;
    if (flags->at(i) != want) std::abort();
  }
}

void checkGrades(const VMPtr<Bytes>& stored, VMArray<int32_t>* grades) {
  for (int32_t i = 0; i < grades->length; ++i) {
    int32_t want = 0;
    if (4 * i + 4 <= stored->length) {
      uint32_t v = 0;
      for (int32_t k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(stored->at(4 * i + k));
      want = static_cast<int32_t>(v);
    }
    want = want < 0 ? 0 : want > gamerules::kTopGrade ? gamerules::kTopGrade : want;
    if (grades->at(i) != want) std::abort();
  }
}

// A store that needed mending was written back: the unlock store opens
// bytes 0 and 5 and every grade the grade store holds is in 0..3.
void checkWrittenBack(const VMPtr<tq::TqCanvas>& canvas) {
  VMPtr<Bytes> unlocks = canvas->readRecord(gamerules::kUnlockRecord);
  if (!unlocks || unlocks->length < 6 || !unlocks->at(0) || !unlocks->at(5)) std::abort();
  VMPtr<Bytes> best = canvas->readRecord(gamerules::kBestRecord);
  if (!best) std::abort();
  for (int32_t i = 0; i + 4 <= best->length && i < 4 * gamerules::kBestCount; i += 4) {
    if (best->at(i) != 0 || best->at(i + 1) != 0 || best->at(i + 2) != 0) std::abort();
    if (best->at(i + 3) < 0 || best->at(i + 3) > gamerules::kTopGrade) std::abort();
  }
}

// The stage page of (tier, group), built and drawn as the menu builds it:
// the board's three layers, per stage a button, its number or lock and a
// star per grade point, and the highlight.
VMPtr<scene::menu::MenuScene> drawStagePage(int32_t tier, int32_t group, const VMPtr<Graphics>& g) {
  Game::tier = tier;
  Game::group = group;
  VMPtr<scene::menu::MenuScene> page = scene::menu::MenuScene::_VM_new();
  page->_VM_init(5);
  page->enter();
  page->paint(g);
  constexpr int32_t kMostLayers = 3 + 5 * (2 + gamerules::kTopGrade) + 1;
  if (VMPtr<ui::Screen>(page->screen)->getLayerCount() > kMostLayers) std::abort();
  return page;
}

// The controller over the game's fixture packs (its font, its first
// translation, the touch state the menu boxes use) and one stage page kept
// for the whole run, which keeps the pages' art in the cache.
VMNative<main::Main>* setUpMenu(const VMPtr<tq::TqCanvas>& canvas, const pack_fixtures::ProgramFolder& folder) {
  gametest::writeGamePacks(folder.root() / "rsc");
  gametest::writeUiPacks(folder.root() / "rsc");
  VMPtr<main::Main> controller = main::Main::_VM_new();
  controller->init(canvas);
  controller->loadTranslation(0x5000);
  canvas->setViewWidth(gamerules::kGameWidth);
  canvas->setViewHeight(gamerules::kGameHeight);
  tq::input::PointerInputKeyManager::init();
  tq::input::PointerInputEventManager::init();
  tq::input::PointerInputEventManager::setArea(0, 0, gamerules::kGameWidth, gamerules::kGameHeight);
  VMPtr<ui::Pointer> touch = ui::Pointer::_VM_new();
  touch->_VM_init();
  static VMNative<scene::menu::MenuScene> keeper(drawStagePage(0, 0, graphics()));
  return new VMNative<main::Main>(controller);
}

VMPtr<Game> load(const VMPtr<tq::TqCanvas>& canvas) {
  VMPtr<Game> game = Game::_VM_new();
  game->_VM_init(canvas);
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const pack_fixtures::ProgramFolder folder;  // removed at exit
  static VMNative<fuzz::ProgressCanvas>* canvas = [] {
    VMTestEnv::start();
    VMPtr<fuzz::ProgressCanvas> c = fuzz::ProgressCanvas::_VM_new();
    c->_VM_init(VMPtr<javax::microedition::midlet::MIDlet>());
    return new VMNative<fuzz::ProgressCanvas>(c);
  }();
  static VMNative<main::Main>* controller = setUpMenu(VMPtr<tq::TqCanvas>(*canvas), folder);
  if (size > 1 << 14) return 0;
  {
    VMPtr<tq::TqCanvas> c(*canvas);
    Reader in{data, size};
    const uint32_t n0 = in.take(2), n1 = in.take(2);
    const uint32_t level = in.take(4);
    VMPtr<Bytes> r0 = in.record(n0), r1 = in.record(n1), r2 = in.record(size);
    if (!c->writeRecord(gamerules::kUnlockRecord, r0) || !c->writeRecord(gamerules::kProgressRecord, r1) ||
        !c->writeRecord(gamerules::kBestRecord, r2)) {
      std::abort();
    }
    VMPtr<Game> game = load(c);
    checkFlags(r0, Game::unlockFlags.get(), true);
    checkFlags(r1, Game::progressFlags.get(), false);
    checkGrades(r2, Game::bestGrades.get());
    checkWrittenBack(c);

    Game::stage = static_cast<int32_t>(level / 25 % 5);
    main::Main::_VM_clinitCheck();
    main::Main::game = game;
    VMPtr<Graphics> g = graphics();
    for (int32_t tier = 0; tier < 5; ++tier) {
      for (int32_t group = 0; group < 5; ++group) drawStagePage(tier, group, g)->removeAllObjects();
    }

    Game::tier = static_cast<int32_t>(level % 5);
    Game::group = static_cast<int32_t>(level / 5 % 5);
    scene::maingame::InGameObject::_VM_clinitCheck();
    scene::maingame::InGameObject::gathered = static_cast<int32_t>(level >> 16);
    VMPtr<VMArray<int32_t>> result = VMPtr<main::Main>(*controller)->levelFinished();
    if (result->length != 15 || result->at(0) < 0 || result->at(0) > 14) std::abort();

    game->saveUnlocks();
    game->saveProgress();
    game->save();
    VMPtr<Bytes> unlocks = Game::unlockFlags, progress = Game::progressFlags;
    VMPtr<VMArray<int32_t>> grades = Game::bestGrades;
    load(c);
    for (int32_t i = 0; i < unlocks->length; ++i) {
      if (Game::unlockFlags->at(i) != unlocks->at(i)) std::abort();
    }
    for (int32_t i = 0; i < progress->length; ++i) {
      if (Game::progressFlags->at(i) != progress->at(i)) std::abort();
    }
    for (int32_t i = 0; i < grades->length; ++i) {
      if (Game::bestGrades->at(i) != grades->at(i)) std::abort();
    }
    main::Main::game = nullptr;
  }
  _VM_collect(_VM_vm);
  return 0;
}
