// The frame loop: the state machine and the playing state.

#include "main_Game.h"
#include "scene_SceneManager.h"
#include "scene_maingame_InGame.h"
#include "ui_Pointer.h"

namespace scene::maingame {

namespace {

// States in which a main object moves forward.
bool movesForward(int32_t state) {
  // Each of these nine states moves a main object forward one step per frame; any other state
  // leaves it where it is.
  switch (state) {
    case InGameObject::kOnPlatform:
    case InGameObject::kOnPlatformHurt:
    case InGameObject::kFalling:
    case InGameObject::kPushedJumping:
    case InGameObject::kPushedInAir:
    case InGameObject::kJumping:
    case InGameObject::kJumpingHurt:
    case InGameObject::kFallingHurt:
    case InGameObject::kLeftBehind:
      return true;
    default:
      return false;
  }
}

// Death alone does not end the level: the object's layer 0 must also show the knocked-out frame.
bool levelLost(const VMPtr<InGameObject>& o) {
  return o->isDead() && o->getLayerValue(0) == InGameObject::kKnockedOut;
}

}  // namespace

// Scene::update runs on every frame, even while suspended. In the playing state the objects tick
// after input and movement, and the gathered count is shown after they tick.
void InGame::update() {
  Scene::update();
  if (suspended) return;
  switch (state) {
    case kLoading:
      loadLevelStep();
      break;
    case kPlaying:
      updatePlaying();
      tickObjects();
      InGameObject::_VM_clinitCheck();
      showCount(InGameObject::gathered);
      break;
    case kMenu:
      updatePauseMenu();
      break;
    case kLevelFailed:
      updateLevelEnd();
      break;
    case kResults:
      updateResults();
      break;
    default:
      break;
  }
}

void InGame::updatePlaying() {
  VMPtr<InGameObject> a = objectA;
  VMPtr<InGameObject> b = objectB;
  bool pauseAsked = false;
  if (pointerDown()) {
    SceneManager::_VM_clinitCheck();
    VMPtr<ui::Pointer> touch = SceneManager::pointer;
    // The shared rect field is reused as a zero-size rectangle at the first pointer, so hitTest
    // checks a single point. It must already hold four elements.
    VMPtr<Ints> r = rect;
    r->at(0) = touch->getX(0);
    r->at(1) = touch->getY(0);
    r->at(2) = 0;
    r->at(3) = 0;
    VMPtr<ui::Screen> hud = screen;
    // The HUD's touch regions in order; the first hit wins.
    for (int32_t region = 0; region < hudlayout::kRegionCount; ++region) {
      if (!hud->hitTest(hudlayout::kRegions[region][0], hudlayout::kRegions[region][1], r)) continue;
      switch (region) {
        case hudlayout::kPause:
          pauseAsked = true;
          break;
        case hudlayout::kJumpA:
          a->jump();
          break;
        case hudlayout::kDropA:
          a->drop();
          break;
        case hudlayout::kJumpB:
          b->jump();
          break;
        // Any matched region other than the four named ones drops B.
        default:
          b->drop();
          break;
      }
      break;
    }
  }
  if (pauseAsked) pause();
  if (levelLost(a) || levelLost(b)) {
    state = kLevelFailed;
    subStep = 0;
  } else {
    // The step is frameTime * kStepPixels / kStepMs, truncated. It is computed in 64 bits so the
    // product cannot overflow before the divisions.
    const int32_t step = static_cast<int32_t>(int64_t{frameTime} * kStepPixels * 1000 / kStepMs / 1000);
    for (const VMPtr<InGameObject>& o : {a, b}) {
      // Only the x position of layer 0 advances; y is written back unchanged.
      if (movesForward(o->getState())) o->setLayerPosition(0, o->getLayerX(0) + step, o->getLayerY(0));
    }
  }
  // The camera follows on every playing frame, including the one that just set the level-failed
  // state.
  updateCamera();
}

// The main objects tick first, then every barrier and pickup; null lists and null entries are
// skipped.
void InGame::tickObjects() {
  for (VMField<InGameObject>* field : {&objectA, &objectB}) {
    VMPtr<InGameObject> o = *field;
    if (o) o->tick();
  }
  for (VMField<Barriers>* field : {&barriers, &pickups}) {
    for (int32_t i = 0; *field && i < VMPtr<Barriers>(*field)->length; ++i) {
      VMPtr<InGameBarrier> o = VMPtr<Barriers>(*field)->get(i);
      if (o) o->tick();
    }
  }
  main::Game::_VM_clinitCheck();
  InGameObject::_VM_clinitCheck();
  // The number of life icons shrinks with the tier. For example, at tier 2 with five icons, 3 are
  // shown; if an object has 2 lives, icons 0 and 1 are full and icon 2 is empty.
  const int32_t icons = hudlayout::kLifeIcons - main::Game::tier;
  VMPtr<InGameObject> a = InGameObject::mainObjectA;
  VMPtr<InGameObject> b = InGameObject::mainObjectB;
  VMPtr<ui::Screen> hud = screen;
  for (int32_t i = 0; i < icons; ++i) {
    const int32_t frameA = hudlayout::lifeIconFrame(0, i < a->lives);
    // The frame is written only when it differs from the one already shown.
    if (hud->getLayerValue(hudlayout::iconLayer(0, i)) != frameA) hud->setLayerValue(hudlayout::iconLayer(0, i), frameA);
    const int32_t frameB = hudlayout::lifeIconFrame(1, i < b->lives);
    if (hud->getLayerValue(hudlayout::iconLayer(1, i)) != frameB) hud->setLayerValue(hudlayout::iconLayer(1, i), frameB);
  }
}

}  // namespace scene::maingame
