#include "LevelPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "CheckSupport.h"
#include "PlayTables.h"
#include "PlayViews.h"
#include "java_lang_Thread.h"
#include "main_Game.h"
#include "scene_SceneManager.h"
#include "scene_maingame_InGameBarrier.h"
#include "scene_maingame_InGameObject.h"
#include "tq_CellLayer.h"
#include "tq_Resources.h"
#include "tq_TqCanvas.h"
#include "ui_LevelLoader.h"
#include "ui_ResManager.h"
#include "ui_Scene.h"

namespace content::check {

// A scene of its own only for its frame time, which the objects' ticks read.
class StepScene : public ui::Scene {
  VM_CLASS(StepScene, ui::Scene)

 public:
  void loadStep() override {}
  void prepareStep() override {}
  void createWidgets() override {}
  void paintBackground(VMPtr<Graphics>) override {}
};

}  // namespace content::check

VM_REGISTER_CLASS(content::check::StepScene, "content.check.StepScene", "ui.Scene", 0);

namespace content::check {

namespace {

using scene::maingame::InGameBarrier;
using scene::maingame::InGameObject;
using Barriers = VMArray<InGameBarrier>;
using gamecontent::Tap;
using gamecontent::TapRegion;

constexpr int kFrameMs = gamerules::kFrameMs;
constexpr int kStep = 5;  // ((40 * 5000) / 40) / 1000 pixels a frame
constexpr int kViewWidth = gamerules::kPlayViewWidth;
constexpr int kViewHeight = gamerules::kPlayViewHeight;
constexpr int kLoadingTicks = 15;
constexpr int kKnockedOut = 11;
// The pick-ups: the interface pack's set, value 0 an item, and the look a
// gathered one takes.
constexpr int kItemGobs = 0x0C08;
constexpr int kItemAnims = 0x0C03;
constexpr int kItemValue = 0;
constexpr int kTaken = 3;

bool movesForward(int32_t state) {
  static constexpr int32_t kMoving[] = {3, 4, 7, 14, 15, 5, 6, 8, 11};
  return std::find(std::begin(kMoving), std::end(kMoving), state) != std::end(kMoving);
}

// States in which something solid holds a runner back.
bool pushedBack(int32_t state) { return state == 1 || state == 2 || state == 13 || state == 14 || state == 15; }


// One level in play: the level loaded, the objects made as the play scene
// makes them, and its camera. Its lanes and views are the play scene's
// (PlayViews), as the content rules take them.
class Round {
 public:
  Round(int level, int tier) : loader_(loaded(level, tier)), views_(loader_->height, loader_->width) {
    for (int i = 0; i < 2; ++i) loader_->pairA->at(i) = loader_->pairB->at(i) = 0;
    map_ = tq::CellLayer::create(kViewWidth, views_.viewHeight());
    // The play scene's room for sprites.
    map_->setPoolCapacity(loader_->itemGroupSize +
                          5 * (ui::LevelLoader::barrierCount > 0 ? loader_->barrierGroupSize : 0) + 2);
    InGameObject::_VM_clinitCheck();
    InGameObject::mapLayer = map_;
    const playtables::TierSets& sets = playtables::kTierSets[tier];
    a_ = runner(sets.spritesA, sets.animsA, loader_->pointBX, loader_->pointBY, true);
    InGameObject::mainObjectA = a_;
    b_ = runner(sets.spritesB, sets.animsB, loader_->pointAX, loader_->pointAY, false);
    InGameObject::mainObjectB = b_;
    makeBarriers();
    makePickups();
    for (int i = 0; i < kLoadingTicks; ++i) tickObjects();
    InGameObject::gathered = 0;
    camera();
  }
  ~Round() {
    InGameObject::mainObjectA = nullptr;
    InGameObject::mainObjectB = nullptr;
    InGameObject::mapLayer = nullptr;
  }

  VMPtr<InGameObject> object(int runner) const { return runner == 0 ? a_ : b_; }
  VMPtr<Barriers> barriers() const { return barriers_; }
  bool completed() const { return completed_; }

  // The first item (value 0) of the runner's lane that the runner has
  // passed by more than two cells without taking it; -1 for none. Each is
  // told once.
  int missedItem(int runner) {
    const VMPtr<InGameObject> o = object(runner);
    if (o->isDead()) return -1;
    const int lane = PlayViews::runnerLane(runner);
    for (int i = 0; i < pickups_->length; ++i) {
      VMPtr<InGameBarrier> p = pickups_->get(i);
      if (missed_[static_cast<size_t>(i)] || loader_->itemValue->at(i) != kItemValue) continue;
      if (views_.laneOfRow(loader_->itemY->at(i)) != lane) continue;
      if (p->getLayerValue(0) == kTaken) continue;
      if (o->getLayerX(0) > loader_->itemX->at(i) + 2 * playtables::kCell) {
        missed_[static_cast<size_t>(i)] = true;
        return loader_->itemX->at(i);
      }
    }
    return -1;
  }
  // FNV-1a over the state of each lane (LevelPlay::FrameWatch). The
  // runners' animation steps are left out: every walking frame has the
  // same box, and a runner that landed a frame later walks a step behind.
  void digest(uint64_t (&lanes)[2]) const {
    lanes[0] = lanes[1] = 14695981039346656037ull;
    const auto add = [&lanes](int lane, int32_t v) {
      lanes[lane] = (lanes[lane] ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    };
    for (int r = 0; r < 2; ++r) {
      const VMPtr<InGameObject> o = object(r);
      for (int32_t v : {o->getLayerX(0), o->getLayerY(0), o->getState(), o->getLayerValue(0), o->lives,
                        int32_t{o->isDead()}, int32_t{o->isHurt()}, int32_t{o->isBlocked()}})
        add(PlayViews::runnerLane(r), v);
    }
    for (int i = 0; i < barriers_->length; ++i) {
      const VMPtr<InGameBarrier> b = barriers_->get(i);
      for (int32_t v : {i, b->getLayerX(0), b->getLayerY(0), b->getLayerValue(0), b->getLayerStep(0), b->getKind(),
                        int32_t{b->isArmed()}})
        add(views_.laneOfRow(b->getLayerY(0)), v);
    }
    // A pick-up's look, not its animation step: one taken a frame
    // earlier sparkles a step ahead, and is as taken.
    for (int i = 0; i < pickups_->length; ++i) {
      const VMPtr<InGameBarrier> p = pickups_->get(i);
      add(views_.laneOfRow(p->getLayerY(0)), p->getLayerValue(0));
    }
  }
  int items() const {
    int n = 0;
    for (int i = 0; i < pickups_->length; ++i) n += loader_->itemValue->at(i) == kItemValue;
    return n;
  }

  // One playing frame with the taps of `frame`; false once the level ends
  // (with `solo` 0 or 1, only that runner's knock-out ends it).
  bool frame(const std::vector<Tap>& taps, int frame, int solo) {
    for (const Tap& t : taps) {
      if (t.frame != frame) continue;
      VMPtr<InGameObject> o = t.region == TapRegion::AJump || t.region == TapRegion::ADrop ? a_ : b_;
      if (t.region == TapRegion::AJump || t.region == TapRegion::BJump)
        o->jump();
      else
        o->drop();
    }
    if ((solo != 1 && knockedOut(a_)) || (solo != 0 && knockedOut(b_))) return false;
    for (const VMPtr<InGameObject>& o : {a_, b_}) {
      if (movesForward(o->getState())) o->setLayerPosition(0, o->getLayerX(0) + kStep, o->getLayerY(0));
    }
    camera();
    if (completed_) return false;
    tickObjects();
    return true;
  }

 private:
  // Level n loaded at `tier` as the play scene loads it. Its cells must be
  // those the lanes are measured in (PlayViews: rows of playtables::kCell
  // pixels); the checker's level rules refuse any other cells before the
  // levels are played, and the game's levels all have them.
  static VMPtr<ui::LevelLoader> loaded(int level, int tier) {
    main::Game::_VM_clinitCheck();
    main::Game::tier = tier;
    main::Game::group = level / playtables::kStages;
    main::Game::stage = level % playtables::kStages;
    VMPtr<ui::LevelLoader> loader = main::Main::levelLoader;
    loader->levelNumber = -1;
    loader->load(level);
    if (loader->scaleA != playtables::kCell || loader->scaleB != playtables::kCell) {
      const std::string cell = std::to_string(playtables::kCell);
      throw std::runtime_error("level " + std::to_string(level) + " has cells of " + std::to_string(loader->scaleA) +
                               " x " + std::to_string(loader->scaleB) + ", not " + cell + " x " + cell);
    }
    return loader;
  }

  static bool knockedOut(const VMPtr<InGameObject>& o) { return o->isDead() && o->getLayerValue(0) == kKnockedOut; }

  static VMPtr<InGameObject> runner(int sprites, int anims, int x, int y, bool halfMap) {
    VMPtr<InGameObject> o = InGameObject::_VM_new();
    o->_VM_init();
    if (!halfMap) o->setHalfMap(false);
    o->initLayers(2);
    o->addPlayerLayer(sprites, anims, 6, x, y);
    return o;
  }

  // The play scene makes barriers only when the level counted some: the
  // group size outlives a level without barriers.
  void makeBarriers() {
    const int n = ui::LevelLoader::barrierCount > 0 ? loader_->barrierGroupSize : 0;
    barriers_ = Barriers::create(n);
    for (int i = 0; i < n; ++i) {
      const int kind = loader_->barrierKind->at(i), variant = loader_->barrierVariant->at(i);
      VMPtr<InGameBarrier> b = InGameBarrier::_VM_new();
      b->_VM_init();
      b->initLayers(2);
      b->addPlayerLayer(playtables::kSpritesByType[kind] + variant, playtables::kAnimsByType[kind] + variant, 0,
                        loader_->barrierX->at(i), loader_->barrierY->at(i));
      const int32_t barrierKind = loader_->barrierParams->get(i)->at(0);
      b->setKind(barrierKind);
      if (barrierKind != 4) b->setArmed(true);
      barriers_->set(i, b);
    }
  }

  // As the play scene makes them: kind 9, on the interface pack's set.
  void makePickups() {
    const int n = std::max(loader_->itemGroupSize, 0);
    pickups_ = Barriers::create(n);
    missed_.assign(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
      VMPtr<InGameBarrier> p = InGameBarrier::_VM_new();
      p->_VM_init();
      p->initLayers(1);
      p->addPlayerLayer(kItemGobs, kItemAnims, loader_->itemValue->at(i), loader_->itemX->at(i),
                        loader_->itemY->at(i));
      p->setKind(9);
      pickups_->set(i, p);
    }
  }

  void tickObjects() {
    a_->tick();
    b_->tick();
    for (int i = 0; i < barriers_->length; ++i) barriers_->get(i)->tick();
    for (int i = 0; i < pickups_->length; ++i) pickups_->get(i)->tick();
  }

  // The play scene's camera: both views follow the runners' mean, a runner
  // left behind is pulled to its view's edge and knocked out, and both
  // past the map's right end complete the level.
  void camera() {
    const int sA = loader_->scaleA, sB = loader_->scaleB;
    if (first_) {
      first_ = false;
      viewY_[0] = std::max(0, loader_->pointBY + 4 * sB - kViewHeight);
      viewY_[1] = std::min(loader_->pointAY + 4 * sB - kViewHeight, loader_->height * sB - views_.viewHeight());
      viewY_[2] = viewY_[0];
      viewY_[3] = viewY_[1];
    }
    const int w = loader_->width * sA, h2 = views_.laneHeight(), viewHeight = views_.viewHeight();
    const int ax = a_->getLayerX(0), ay = a_->getLayerY(0), bx = b_->getLayerX(0), by = b_->getLayerY(0);
    const int m = (kViewWidth - sA) / 2, yOff = viewHeight - 2 * sB;
    int c = sA + (ax + bx) / 2;
    if (std::abs(ax - bx) > 2 * (m - sA)) {
      if (c - 2 * sA + m < bx) {
        a_->setLayerPosition(0, viewX_[2], ay);
        a_->fallBehind();
        c = bx - m + 2 * sA;
      } else if (c - 2 * sA + m < ax) {
        b_->setLayerPosition(0, viewX_[3], by);
        b_->fallBehind();
        c = ax - m + 2 * sA;
      }
    }
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    const int tx = clamp(c - m, 0, w - kViewWidth);
    const int tyA = clamp(ay - yOff, 0, h2 - viewHeight), tyB = clamp(by - yOff, h2, 2 * h2 - viewHeight);
    viewX_[2] = viewX_[3] = tx;
    viewY_[2] = tyA;
    viewY_[3] = tyB;
    if (w < a_->getLayerX(0) && w < b_->getLayerX(0)) completed_ = true;
    loader_->pairA->at(0) = viewX_[2];
    loader_->pairB->at(0) = viewY_[2];
    loader_->pairA->at(1) = viewX_[3];
    loader_->pairB->at(1) = viewY_[3];
  }

  VMPtr<ui::LevelLoader> loader_;
  PlayViews views_;
  VMPtr<tq::CellLayer> map_;
  VMPtr<InGameObject> a_, b_;
  VMPtr<Barriers> barriers_;
  VMPtr<Barriers> pickups_;
  std::vector<bool> missed_;
  int viewX_[4] = {0, 0, 0, 0};
  int viewY_[4] = {0, 0, 0, 0};
  bool first_ = true;
  bool completed_ = false;
};

}  // namespace

VMPtr<ui::LevelLoader> LevelPlay::load(int level) {
  VMPtr<ui::LevelLoader> loader = main::Main::levelLoader;
  loader->levelNumber = -1;
  loader->load(level);
  return loader;
}

int PlayRun::firstTrouble() const {
  if (trouble[0] == 0 || trouble[1] == 0) return std::max(trouble[0], trouble[1]);
  return std::min(trouble[0], trouble[1]);
}

LevelPlay::LevelPlay() {
  tq::Resources::closePack();
  canvas_ = main::CommonCanvas::_VM_new();
  canvas_->_VM_init(VMPtr<javax::microedition::midlet::MIDlet>());
  controller_ = main::Main::_VM_new();
  controller_->init(canvas_);
  VMPtr<StepScene> scene = StepScene::_VM_new();
  scene->_VM_init();
  scene->frameTime = kFrameMs;
  scene::SceneManager::_VM_clinitCheck();
  scene::SceneManager::currentScene = scene;
}

LevelPlay::~LevelPlay() {
  scene::SceneManager::currentScene = nullptr;
  // The canvas's thread ends once the canvas is told to stop.
  tq::TqCanvas::runState = 4;
  VMPtr<java::lang::Thread> thread = tq::TqCanvas::canvasThread;
  tq::TqCanvas::instance = nullptr;
  tq::TqCanvas::canvasThread = nullptr;
  while (thread && thread->isAlive()) java::lang::Thread::sleep(5);
}

PlayRun LevelPlay::play(int level, int tier, const std::vector<Tap>& taps, bool stopAtTrouble, int maxFrames,
                       int solo) {
  try {
    return playRound(level, tier, taps, stopAtTrouble, maxFrames, solo);
  } catch (java::lang::Throwable* t) {
    throw std::runtime_error("level " + std::to_string(level) + " threw " + describe(t));
  }
}

PlayRun LevelPlay::watch(int level, const std::vector<Tap>& taps, const FrameWatch& watch, bool stopAtTrouble) {
  watch_ = &watch;
  try {
    const PlayRun run = play(level, 0, taps, stopAtTrouble);
    watch_ = nullptr;
    return run;
  } catch (...) {
    watch_ = nullptr;
    throw;
  }
}

PlayRun LevelPlay::playRound(int level, int tier, const std::vector<Tap>& taps, bool stopAtTrouble, int maxFrames,
                             int solo) {
  Round round(level, tier);
  PlayRun run;
  int lives[2] = {round.object(0)->lives, round.object(1)->lives};
  for (int f = 1; f <= maxFrames; ++f) {
    run.frames = f;
    const bool goesOn = round.frame(taps, f, solo);
    if (std::getenv("JME_PLAY_TRACE")) {
      for (int r = 0; r < 2; ++r) {
        VMPtr<InGameObject> o = round.object(r);
        std::printf("%d %c x%d y%d s%d a%d l%d\n", f, "AB"[r], o -> getLayerX(0), o -> getLayerY(0), o -> getState(),
                    o -> getLayerValue(0), o -> lives);
      }
      for (int i = 0; i < round.barriers()->length; ++i) {
        VMPtr<InGameBarrier> b = round.barriers()->get(i);
        std::printf("%d barrier %d k%d x%d y%d a%d\n", f, i, b->getKind(), b->getLayerX(0), b->getLayerY(0),
                    b->getLayerValue(0));
      }
    }
    for (int r = 0; r < 2; ++r) {
      VMPtr<InGameObject> o = round.object(r);
      const char* what = o->isDead()                 ? "knocked out"
                         : o->lives < lives[r]       ? "hit"
                         : pushedBack(o->getState()) ? "pushed back"
                                                     : nullptr;
      lives[r] = o->lives;
      std::string missed;
      if (!what) {
        const int x = round.missedItem(r);
        if (x >= 0) missed = "missed the item at x " + std::to_string(x);
      }
      if ((what || !missed.empty()) && run.trouble[r] == 0) {
        run.trouble[r] = f;
        run.what[r] = what ? what : missed;
        run.troubleX[r] = o->getLayerX(0);
      }
    }
    if (!goesOn || (stopAtTrouble && run.firstTrouble() != 0)) break;
    if (watch_) {
      uint64_t lanes[2];
      round.digest(lanes);
      if (!(*watch_)(f, lanes)) break;
    }
  }
  run.completed = round.completed();
  run.gathered = InGameObject::gathered;
  run.items = round.items();
  run.livesLeft[0] = round.object(0)->lives;
  run.livesLeft[1] = round.object(1)->lives;
  return run;
}

namespace {

constexpr int kPastTrouble = 64;  // pixels
constexpr int kPastFrames = 10;
constexpr int kWatchFrames = 40;

bool frameTaken(const std::vector<Tap>& taps, int frame) {
  return std::any_of(taps.begin(), taps.end(), [frame](const Tap& t) { return t.frame == frame; });
}

// The index of the tap of `found` nearest its middle whose frame holds no
// tap of `taps`; -1 when every one does.
int freeNearMiddle(const std::vector<Tap>& found, const std::vector<Tap>& taps) {
  const int middle = static_cast<int>(found.size() / 2);
  int pick = -1;
  for (int k = 0; k < static_cast<int>(found.size()); ++k) {
    if (frameTaken(taps, found[static_cast<size_t>(k)].frame)) continue;
    if (pick < 0 || std::abs(k - middle) < std::abs(pick - middle)) pick = k;
  }
  return pick;
}

void addTap(std::vector<Tap>& taps, Tap tap) {
  taps.push_back(tap);
  std::stable_sort(taps.begin(), taps.end(), [](const Tap& x, const Tap& y) { return x.frame < y.frame; });
}

}  // namespace

// The taps of one region that clear runner r's trouble of `run` (in frame
// f): its next trouble comes four cells further on and ten frames later
// (past the hazard: a deadly zone is at most three cells wide, so a landing
// in it is nearer, and the next hazard starts four cells after it), or not
// at all in the frames watched; the round is played for that runner alone
// (the other's knock-out does not end it), from kFirstTapFrame on. The
// longest run of such frames.
std::vector<Tap> LevelPlay::clearingTaps(int level, const std::vector<Tap>& taps, const PlayRun& run, int r,
                                         TapRegion region) {
  const int f = run.trouble[r];
  std::vector<int> clearing;
  for (int j = std::max(kFirstTapFrame, f - 40); j < f; ++j) {
    std::vector<Tap> tried = taps;
    addTap(tried, {j, region});
    const PlayRun next = play(level, 0, tried, false, f + kWatchFrames, r);
    const int later = next.trouble[r];
    if (later == 0 || (later > f + kPastFrames && next.troubleX[r] > run.troubleX[r] + kPastTrouble)) {
      clearing.push_back(j);
    }
  }
  size_t first = 0, length = 0;
  for (size_t i = 0; i < clearing.size();) {
    size_t k = i;
    while (k + 1 < clearing.size() && clearing[k + 1] == clearing[k] + 1) ++k;
    if (k - i + 1 > length) first = i, length = k - i + 1;
    i = k + 1;
  }
  std::vector<Tap> out;
  for (size_t i = first; i < first + length; ++i) out.push_back({clearing[i], region});
  return out;
}

int unplayableTap(const std::vector<Tap>& taps) {
  for (size_t i = 0; i < taps.size(); ++i) {
    const int earliest = i == 0 ? kFirstTapFrame : taps[i - 1].frame + 1;
    if (taps[i].frame < earliest) return static_cast<int>(i);
  }
  return -1;
}

std::vector<Tap> LevelPlay::plan(int level, bool& ok) {
  std::vector<Tap> taps;
  ok = false;
  for (int attempt = 0; attempt < 400; ++attempt) {
    const PlayRun run = play(level, 0, taps, false);
    if (run.firstTrouble() == 0) {
      ok = run.completed;
      return taps;
    }
    if (std::getenv("JME_PLAN_TRACE")) {
      for (int r = 0; r < 2; ++r)
        std::printf("plan %d: %c %s in frame %d at x %d\n", level, "AB"[r], run.what[r].c_str(), run.trouble[r],
                    run.troubleX[r]);
    }
    // The earlier trouble first; when nothing clears it, the other one.
    std::vector<int> order = {run.trouble[0] == run.firstTrouble() ? 0 : 1};
    if (run.trouble[1 - order[0]] != 0) order.push_back(1 - order[0]);
    std::vector<Tap> best;
    for (int r : order) {
      // Jumps, and for a missed item drops too.
      std::vector<TapRegion> regions = {r == 0 ? TapRegion::AJump : TapRegion::BJump};
      if (run.what[r].rfind("missed", 0) == 0) regions.push_back(r == 0 ? TapRegion::ADrop : TapRegion::BDrop);
      for (TapRegion region : regions) {
        std::vector<Tap> found = clearingTaps(level, taps, run, r, region);
        if (found.size() > best.size()) best = found;
      }
      if (!best.empty()) break;
    }
    if (best.empty()) {
      const int r = order[0];
      failure_ = "runner " + std::string(1, "AB"[r]) + " " + run.what[r] + " in frame " +
                 std::to_string(run.trouble[r]) + " after";
      for (const Tap& t : taps) failure_ += " " + std::to_string(t.frame) + gamecontent::regionName(t.region);
      return {};
    }
    // The free frame nearest the middle of those that clear it (one tap a
    // frame).
    const int pick = freeNearMiddle(best, taps);
    if (pick < 0) {
      failure_ = "every frame that clears runner " + std::string(1, "AB"[order[0]]) + "'s trouble holds a tap";
      return {};
    }
    addTap(taps, best[static_cast<size_t>(pick)]);
  }
  return {};
}

}  // namespace content::check
