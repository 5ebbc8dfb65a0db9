// The results tally (state 4): a row of markers per main object (filled
// for the lives it kept), the gathered items counted up as "k/15", a
// 3-second pause, the level recorded through the controller, each new
// award shown until a tap (the list's last code first), then the results
// menu (next level, play again) in the menu state.
//
// Steps 0..26 are timed: a step does its work in its first frame (timer
// 0) and ends after 500 ms (rows) or 200 ms (count). A tap while the step
// is below 28 asks for a skip, which the next frame honours by running
// every remaining timed step at once up to the 3-second wait.

#include "java_lang_StringBuffer.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_maingame_InGame.h"
#include "ui_ListMenu.h"

namespace scene::maingame {

using gamerules::kGameWidth;
using gamerules::kGameHeight;
using main::Game;
using main::Main;

namespace {

enum TallyStep : int32_t {
  kTallyStart = 0,
  kRowAEnd = 5,
  kRowBStart = 6,
  kRowBEnd = 10,
  kCountStart = 11,
  kLastTimedStep = 26,
  kFinalWait = 27,
  kRecord = 28,
  kAward = 29,
  kAwardShown = 30,
  kResultsMenu = 31,
  kOpenResultsMenu = 32,
  kLeaveTally = 33,
};

constexpr int32_t kRowMs = 500;
constexpr int32_t kCountMs = 200;
constexpr int32_t kFinalWaitMs = 3000;

// The tally's layers, frames and boxes are the HUD's (HudLayout.h).
constexpr int32_t kResultsTitle = 41;
// The awards' pictures.
constexpr int32_t kAwardGobs = 0x1006;
constexpr int32_t kAwardFrames = 0x1001;
constexpr int32_t kGroupImages = 0x1007;
constexpr int32_t kTierDone[gamerules::kTiers] = {23, 20, 19, 16, 15};
constexpr int32_t kAllTiersDone = 24;
// Codes 9 and 10 show frames 18 and 17, where the gallery shows them.
constexpr int32_t kTierPerfect[gamerules::kTiers] = {25, 22, 21, 18, 17};
constexpr int32_t kAllTiersPerfect = 26;
constexpr int32_t kAwardTexts = 61;
constexpr int32_t kAwardTextOffsets[gamerules::kFlaggedAwards] = {8, 5, 4, 1, 0, 9, 10, 7, 6, 3, 2, 11};
constexpr int32_t kUnlockText = 60;
constexpr int32_t kNewLandText = 54;
// The line that asks for a tap, where the award panel has room.
constexpr int32_t kTapText = 17;
// The results list: its title's texts and the board frame behind it.
constexpr int32_t kLevelText = 18;
constexpr int32_t kClearedText = 19;
constexpr int32_t kResultsFrame = 9;

VMPtr<java::lang::String> utf8(const char* s) { return java::lang::String::_VM_fromUTF8(s); }

}  // namespace

// A skip runs the timed steps one after another within the frame, each
// as its own frame would, until one ends otherwise (the count's end), a
// new tap comes or the final wait begins, whose first frame is this one.
void InGame::updateResults() {
  for (;;) {
    if (subStep < kRecord && tapPending()) {
      skipRequested = 1;
      return;
    }
    if (subStep > kLastTimedStep) break;
    if (!runTimedStep()) return;
  }
  updateTallyEnd();
}

void InGame::updateTallyEnd() {
  VMPtr<Ints> awards = unlockList;
  switch (subStep) {
    case kFinalWait:
      tallyTimer += frameTime;
      if (tallyTimer > kFinalWaitMs) {
        tallyTimer = 0;
        ++subStep;
        stopSounds();
      }
      return;
    case kRecord: {
      Main::_VM_clinitCheck();
      awards = VMPtr<Main>(Main::instance)->levelFinished();
      unlockList = awards;
      if (awards->at(0) <= 0) {
        subStep = kResultsMenu;
        return;
      }
      VMPtr<ui::Screen> hud = screen;
      hud->setLayerCount(hudlayout::kAwardLayers);
      hud->setLayerValue(hudlayout::kResultsPanelLayer, hudlayout::kAwardPanelFrame);
      VMPtr<ui::Addon> counter = counterBox();
      counter->setItemText(0, utf8(""));
      counter->setItemText(1, utf8(""));
      subStep = kAward;
      return;
    }
    case kAward:
      if (awards->at(0) < 1) {
        // The tap line goes with the last award: the counter shows again
        // over a level played again.
        counterBox()->setItemText(1, utf8(""));
        subStep = kResultsMenu;
        return;
      }
      showAward();
      subStep = kAwardShown;
      return;
    case kAwardShown:
      if (!tapPending()) return;
      --awards->at(0);
      subStep = kAward;
      return;
    case kResultsMenu:
      buildResultsMenu();
      subStep = kOpenResultsMenu;
      return;
    case kOpenResultsMenu: {
      VMPtr<ui::Addon> list = currentMenu();
      list->setVisible(1);
      // The panel is listed since loading; listed twice it would be added
      // again at every replay.
      VMPtr<ui::Screen> panel = overlay;
      if (indexOfObject(panel) < 0) addObject(panel);
      showObject(list);
      subStep = kLeaveTally;
      return;
    }
    case kLeaveTally:
      counterBox()->setVisible(0);
      state = kMenu;
      subStep = 0;
      return;
    default:
      return;
  }
}

bool InGame::runTimedStep() {
  if (tallyTimer == 0) {
    if (subStep == kTallyStart) {
      showTallyStart();
    } else if (subStep < kCountStart) {
      showMarker(subStep);
    } else {
      showCountStep(subStep);
    }
  }
  // The count may have ended: a skip stops at the final wait, the time
  // still counts.
  tallyTimer += frameTime;
  const bool skip = skipRequested && subStep <= kLastTimedStep;
  if (!skip && tallyTimer <= (subStep < kCountStart ? kRowMs : kCountMs)) return false;
  tallyTimer = 0;
  subStep = nextTallyStep(subStep);
  return skip;
}

// Row A has 5 - tier markers (steps 1..), row B as many (steps 6..).
int32_t InGame::nextTallyStep(int32_t step) {
  Game::_VM_clinitCheck();
  const int32_t markers = hudlayout::kLifeIcons - Game::tier;
  if (step > kTallyStart && step <= kRowAEnd && step >= markers) return kRowBStart;
  if (step >= kRowBStart && step <= kRowBEnd && step - kRowAEnd >= markers) return kCountStart;
  return step + 1;
}

void InGame::showTallyStart() {
  using namespace hudlayout;
  Game::_VM_clinitCheck();
  const int32_t tier = Game::tier;
  showMenu(false);
  VMPtr<ui::Screen> hud = screen;
  hud->setLayerValue(kControlLayers[1], kHiddenFrame);
  setPart(hud, kResultsPanelLayer, kResultsPanel);
  for (int32_t runner = 0; runner < gameids::kRunners; ++runner) {
    for (int32_t i = 0; i < kLifeIcons; ++i) hud->setLayerValue(iconLayer(runner, i), kNoLifeFrame);
  }
  for (int32_t runner = 0; runner < gameids::kRunners; ++runner) {
    VMPtr<Ints> r = layerRect(hud, kResultsPanelLayer, kResultsHolderBoxes[runner]);
    hud->setLayerValue(kHolderLayers[runner], markerRowFrame(tier));
    hud->setLayerPosition(kHolderLayers[runner], r->at(0), r->at(1));
  }
  hud->setLayerValue(kPauseLayer, kHiddenFrame);
  VMPtr<Ints> r = layerRect(hud, kResultsPanelLayer, kResultsCountBox);
  hud->setLayerValue(kCounterLayer, kResultsCountFrame);
  hud->setLayerPosition(kCounterLayer, r->at(0), r->at(1));
  VMPtr<ui::Addon> counter = counterBox();
  r = layerRect(hud, kCounterLayer, kCounterTextBox);
  counter->setItem(0, countText(0), r->at(0), r->at(1), r->at(2), r->at(3));
  counter->setItemFont(0, 0);
  skipRequested = 0;
  r = layerRect(hud, kResultsPanelLayer, kResultsTitleBox);
  counter->addItem(textOf(kResultsTitle), r->at(0), r->at(1), r->at(2), r->at(3));
}

// Step 1..5: marker i of A's row; 6..10: marker j of B's, each in the
// icon layer of its place. A marker past the object's lives is the lost
// one. The marker takes its kind first and then its place: a new image
// layer starts at (0, 0).
void InGame::showMarker(int32_t step) {
  using namespace hudlayout;
  InGameObject::_VM_clinitCheck();
  const int32_t runner = step <= kRowAEnd ? 0 : 1;
  const int32_t i = runner == 0 ? step : step - kRowAEnd;
  const int32_t layer = iconLayer(runner, i - 1);
  VMPtr<InGameObject> o = runner == 0 ? InGameObject::mainObjectA : InGameObject::mainObjectB;
  VMPtr<ui::Screen> hud = screen;
  if (i > o->lives) {
    hud->setImageLayer(layer, kPanelSprites);
    hud->setLayerValue(layer, kLostMarkerImage);
  } else {
    hud->setLayerValue(layer, lifeIconFrame(runner, true));
  }
  VMPtr<Ints> r = layerRect(hud, kHolderLayers[runner], i - 1);
  hud->setLayerPosition(layer, r->at(0), r->at(1));
}

// Step 11 + k shows "k/15" while k has been gathered; past the count the
// tally moves to the final wait.
void InGame::showCountStep(int32_t step) {
  InGameObject::_VM_clinitCheck();
  const int32_t k = step - kCountStart;
  if (InGameObject::gathered < k) {
    subStep = kFinalWait;
    tallyTimer = 0;
    return;
  }
  VMPtr<Ints> r = layerRect(screen, hudlayout::kCounterLayer, hudlayout::kCounterTextBox);
  counterBox()->setItem(0, countText(k), r->at(0), r->at(1), r->at(2), r->at(3));
}

// Award n of the list (element 0 counts them down): its picture in the
// HUD's award picture layer, centred in the award panel's picture box, its
// text in the text box below it, and, where the panel has a tap box, the
// line that asks for a tap.
// A new land (codes 12..16) and its first level (17..21) have pictures
// and texts of their own. Codes outside 0..21 show nothing.
void InGame::showAward() {
  using hudlayout::kAwardPictureLayer;
  using hudlayout::kResultsPanelLayer;
  Game::_VM_clinitCheck();
  const int32_t tier = Game::tier;
  VMPtr<Ints> awards = unlockList;
  const int32_t e = awards->at(awards->at(0));
  if (e < 0 || e > gamerules::kLastAward) return;
  VMPtr<ui::Screen> hud = screen;
  VMPtr<ui::Addon> counter = counterBox();
  int32_t text = kAwardTexts + (e < gamerules::kAwardGroupOpened ? kAwardTextOffsets[e] : 0);
  if (e >= gamerules::kAwardGroupFirstLevel) {
    hud->setImageLayer(kAwardPictureLayer, kGroupImages);
    hud->setLayerValue(kAwardPictureLayer, (e - gamerules::kAwardGroupFirstLevel) * 2);
    text = kUnlockText;
  } else if (e >= gamerules::kAwardGroupOpened) {
    hud->setImageLayer(kAwardPictureLayer, kAwardGobs);
    hud->setLayerValue(kAwardPictureLayer, (e - 5) * 2);
    text = kNewLandText;
  } else {
    int32_t frame = kAllTiersPerfect;
    if (e < gamerules::kAwardAllTiersDone) {
      frame = kTierDone[tier];
    } else if (e == gamerules::kAwardAllTiersDone) {
      frame = kAllTiersDone;
    } else if (e < gamerules::kAwardAllTiersPerfect) {
      frame = kTierPerfect[tier];
    }
    hud->setFrameLayer(kAwardPictureLayer, kAwardGobs, kAwardFrames, frame, 0, 0);
  }
  VMPtr<Ints> r = layerRect(hud, kResultsPanelLayer, hudlayout::kAwardPictureBox);
  hud->setLayerPosition(kAwardPictureLayer, r->at(0) + (r->at(2) - hud->getLayerWidth(kAwardPictureLayer)) / 2,
                        r->at(1) + (r->at(3) - hud->getLayerHeight(kAwardPictureLayer)) / 2);
  r = layerRect(hud, kResultsPanelLayer, hudlayout::kAwardTextBox);
  counter->setText(textOf(text), r->at(0), r->at(1), r->at(2), r->at(3));
  r = layerRect(hud, kResultsPanelLayer, hudlayout::kAwardTapBox);
  if (r->at(2) > 0 && r->at(3) > 0) counter->setItem(1, textOf(kTapText), r->at(0), r->at(1), r->at(2), r->at(3));
}

// The results list (40 next level, 3 play again) in the lower half of the
// overlay's panel, titled "<level text>   group - stage   <cleared text>"
// on the board frame behind it. Only award code 0 keeps the picture; with
// any other the results panel's layer alone stays painted.
// The list it replaces is taken out of the scene's list.
void InGame::buildResultsMenu() {
  Game::_VM_clinitCheck();
  VMPtr<Ints> awards = unlockList;
  VMPtr<ui::Screen> hud = screen;
  hud->setLayerCount(awards->at(1) == 0 ? hudlayout::kAwardLayers : hudlayout::kResultsPanelLayer + 1);
  awards->at(0) = 0;
  VMPtr<Ints> lower = panelLowerHalf();
  // The pause list leaves the scene's list (disposed there), so that a
  // replay does not keep it; the results list then comes last.
  VMPtr<ui::Addon> old = currentMenu();
  const int32_t listed = indexOfObject(old);
  if (listed >= 0) {
    removeObject(listed);
    sortObjects();
  } else if (old) {
    old->dispose();
  }
  VMPtr<ui::Addon> list = newListMenu();
  list->setItemCapacity(1);
  VMPtr<java::lang::StringBuffer> title = java::lang::StringBuffer::_VM_new();
  title->_VM_init(textOf(kLevelText));
  title->append(utf8("   "));
  title->append(String::valueOf(Game::group + 1));
  title->append(utf8(" - "));
  title->append(String::valueOf(Game::stage + 1));
  title->append(utf8("   "));
  title->append(textOf(kClearedText));
  list->addItem(title->toString(), 0, 0);
  list->setCentredFrame(kResultsFrame);
  list->setIdCount(2);
  list->setBounds(lower->at(0), lower->at(1), lower->at(2), lower->at(3));
  list->setIds(idArray({kRowNextLevel, kRowPlayAgain}));
  list->layout();
  list->setVisible(0);
  list->setActive(1);
  list->setDepth(kMenuDepth);
}

}  // namespace scene::maingame
