// The menu's level choice (tier, group, the stage board that starts a
// level) and its award pages (one award, the gallery). Each page's
// background steps, menu box and handler stand together. The stage board
// and the gallery run steps of their own (6 onwards) between steps 3 and
// 2, and read hits on their background's boxes themselves.
#include "GameIds.h"
#include "GameRules.h"
#include "main_Game.h"
#include "scene_SceneManager.h"
#include "scene_menu_MenuScene.h"

namespace scene::menu {

using main::Game;
using ui::Pointer;
using namespace gameids;
using namespace gamerules;

namespace {

// Frames of the menu art set.
constexpr int32_t kLevelBoard = 11, kStageButton = 12, kGallery = 13, kLockedAward = 14, kFirstAward = 15;
// Pictures of the menu art sprite set: stage numbers 0..4, the lock, the star.
constexpr int32_t kLockPicture = 5, kStarPicture = 6;
// The highlight's animations (decoration set): on a box, on the back box,
// hidden.
constexpr int32_t kOnBox = 2, kOnBack = 3, kHidden = 5;
// The first of the steps that the stage board and the gallery run between
// steps 3 and 2.
constexpr int32_t kFirstInnerStep = 6;
// The award page's text frame.
constexpr int32_t kAwardFrame = 15;

}  // namespace

// --- Tier (page 3) and group (page 4) ---------------------------------------------

void MenuScene::levelListStep(int32_t step) {
  switch (step) {
    case 6:
      panelLayer();
      break;
    case 5:
      frameLayer(kMenuArtSprites, kMenuArtAnims, tier + 1, kCentreX, kCentreY);
      break;
    case 4:
      frameLayer(kGroupArtSprites, kGroupArtAnims, 5, kCentreX, kCentreY);
      break;
    case 3:
      if (group == -1) {
        frameLayer(kMenuArtSprites, kMenuArtAnims, 0, kCentreX, kCentreY);
      } else {
        frameLayer(kGroupArtSprites, kGroupArtAnims, group, kCentreX, kCentreY);
      }
      break;
    default:
      frameLayer(kMenuArtSprites, kMenuArtAnims, tier + 6, kCentreX, kCentreY);
      break;
  }
}

void MenuScene::tierBox() {
  listBox(1, {kTextFirstTier, kTextFirstTier + 1, kTextFirstTier + 2, kTextFirstTier + 3, kTextFirstTier + 4, kTextBack},
          true, 0, 1);
  VMPtr<ui::Addon>(menu)->setSelectedRow(tier);
}

void MenuScene::groupBox() {
  listBox(1,
          {kTextFirstGroup, kTextFirstGroup + 1, kTextFirstGroup + 2, kTextFirstGroup + 3, kTextFirstGroup + 4,
           kTextBack},
          true, gamerules::unlockIndex(0, 0), gamerules::unlockIndex(1, 0) - gamerules::unlockIndex(0, 0));
  VMPtr<ui::Addon>(menu)->setSelectedRow(group);
}

// A release chooses; while the finger is down the background previews the
// row under it (not the back row, not a locked one).
void MenuScene::levelList(int32_t) {
  VMPtr<ui::Addon> box = menu;
  if (released()) {
    const int32_t id = box->getTouchedId();
    if (id == kTextBack) {
      goTo(page == kTierPage ? kMainMenuPage : kTierPage);
    } else if (page == kTierPage && id >= kTextFirstTier && id < kTextFirstTier + kTiers) {
      tier = box->getTouchedIndex();
      if (group == -1) group = 0;
      goTo(kGroupPage);
    } else if (page == kGroupPage && id >= kTextFirstGroup && id < kTextFirstGroup + kGroups) {
      setPage(kStagePage);
      group = box->getTouchedIndex();
      restart();
    }
    return;
  }
  if (!down()) return;
  SceneManager::_VM_clinitCheck();
  const int32_t k = VMPtr<Pointer>(SceneManager::pointer)->pressedBox(0);
  if (k == -1 || k == 5 || box->getSelectedId() == 0) return;
  VMPtr<ui::Screen> s = screen;
  if (page == kTierPage && s->getLayerValue(1) != k + 1) {
    s->setLayerValue(1, k + 1);
    s->setLayerValue(4, k + 6);
  } else if (page == kGroupPage && s->getLayerValue(3) != k) {
    s->setLayerValue(3, k);
  }
}

// --- Stage board (page 5) -----------------------------------------------------------

// Steps 5, 4, 3 (the level board is layer 2), then one step per stage
// (6..10), then the highlight (step 2).
void MenuScene::stageBoardStep(int32_t step) {
  if (step >= kFirstInnerStep) {
    stageStep(step - kFirstInnerStep);
    loadCounter = step == kFirstInnerStep + kStages - 1 ? 2 : step + 1;
    return;
  }
  switch (step) {
    case 5:
      panelLayer();
      break;
    case 4:
      frameLayer(kMenuArtSprites, kMenuArtAnims, tier + 1, kCentreX, kCentreY);
      break;
    case 3:
      frameLayer(kMenuArtSprites, kMenuArtAnims, kLevelBoard, kCentreX, kCentreY);
      loadCounter = kFirstInnerStep;
      break;
    default: {
      VMPtr<Ints> r = layerRect(2, stage);
      VMPtr<ui::Screen>(screen)->addPlayerLayer(kDecorSprites, kDecorAnims, kHidden, r->at(0), r->at(1));
      break;
    }
  }
}

// The stage button; over it the lock, or the number and a star per grade
// point at the button's boxes 0, 1, 2.
void MenuScene::stageStep(int32_t i) {
  VMPtr<ui::Screen> s = screen;
  VMPtr<Ints> r = layerRect(2, i);
  const int32_t x = r->at(0), y = r->at(1);
  frameLayer(kMenuArtSprites, kMenuArtAnims, kStageButton, x, y);
  const int32_t button = s->getLayerCount() - 1;
  const int32_t n = s->getLayerCount();
  s->addImageLayer(kMenuArtSprites);
  Game::_VM_clinitCheck();
  if (VMPtr<VMArray<int8_t>>(Game::unlockFlags)->at(gamerules::unlockIndex(group, i)) == 0) {
    s->setLayerValue(n, kLockPicture);
    s->setLayerPosition(n, x, y);
    return;
  }
  s->setLayerValue(n, i);
  s->setLayerPosition(n, x, y);
  const int32_t grade = VMPtr<VMArray<int32_t>>(Game::bestGrades)->at(gamerules::bestIndex(tier, group, i));
  for (int32_t j = 0; j < grade; ++j) {
    VMPtr<Ints> star = layerRect(button, j);
    s->addImageLayer(kMenuArtSprites);
    s->setLayerValue(n + 1 + j, kStarPicture);
    s->setLayerPosition(n + 1 + j, star->at(0), star->at(1));
  }
}

void MenuScene::stageBox() { backItemBox(kStages); }

void MenuScene::stageBoard(int32_t) {
  if (!down() && !released()) return;
  const int32_t i = boardHit(kStages + 1, kStages, true);
  if (i == kStages) {
    goTo(kGroupPage);
  } else if (i >= 0) {
    selection = i;
    Game::_VM_clinitCheck();
    Game::tier = tier;
    Game::group = group;
    Game::stage = selection;
    VMPtr<SceneManager>(sceneManager)->changeScene(kPlayScene);
  }
}

// The first of boxes 0 .. count - 1 of the background's layer 2 under
// pointer 0 (locked stages skipped), the highlight moved onto it while the
// finger is down; with no box hit the highlight hides. -1 when nothing was
// hit or the finger is still down.
int32_t MenuScene::boardHit(int32_t count, int32_t backBox, bool skipLocked) {
  VMPtr<ui::Screen> s = screen;
  SceneManager::_VM_clinitCheck();
  VMPtr<Pointer> touch = SceneManager::pointer;
  const int32_t px = touch->getX(0), py = touch->getY(0);
  const bool isDown = down();
  Game::_VM_clinitCheck();
  for (int32_t i = 0; i < count; ++i) {
    if (skipLocked && i != backBox &&
        VMPtr<VMArray<int8_t>>(Game::unlockFlags)->at(gamerules::unlockIndex(group, i)) == 0) {
      continue;
    }
    VMPtr<tq::graphics::CollisionBox> hit = s->getCollisionBox(2, i);
    if (!hit->contains(px, py)) continue;
    if (!isDown) return i;
    const int32_t h = s->getLayerCount() - 1;
    s->setLayerValue(h, i == backBox ? kOnBack : kOnBox);
    s->setLayerPosition(h, hit->x, hit->y);
    return -1;
  }
  s->setLayerValue(s->getLayerCount() - 1, kHidden);
  return -1;
}

// --- One award (page 21) --------------------------------------------------------------

// The second text page backdrop and a picture, then the award's picture
// at the backdrop's box 3.
void MenuScene::awardStep(int32_t step) {
  if (step == 2) {
    awardPicture(layerRect(0, 3), selection);
  } else {
    textPageSteps(step - 1, 1);
  }
}

void MenuScene::awardBox() { boardBox({}, kAwardFrame, textOf(kTextFirstAward + selection), {kTextBack}, true); }

void MenuScene::award(int32_t id) {
  scrollText(false);
  if (id == kTextBack) goTo(kGalleryPage);
}

// --- Award gallery (page 22) -------------------------------------------------------

// Steps 5, 4, 3 (the gallery is layer 2), one step per award box (6..17),
// then the highlight (step 2).
void MenuScene::galleryStep(int32_t step) {
  if (step >= kFirstInnerStep) {
    awardPicture(layerRect(2, step - kFirstInnerStep), step - kFirstInnerStep);
    loadCounter = step == kFirstInnerStep + kFlaggedAwards - 1 ? 2 : step + 1;
    return;
  }
  switch (step) {
    case 5:
    case 4:
      frameLayer(kMenuArtSprites, kMenuArtAnims, 0, kCentreX, kCentreY);
      break;
    case 3:
      frameLayer(kMenuArtSprites, kMenuArtAnims, kGallery, kCentreX, kCentreY);
      lightRect(2, kFlaggedAwards);
      loadCounter = kFirstInnerStep;
      break;
    default: {
      VMPtr<Ints> r = layerRect(2, selection);
      VMPtr<ui::Screen>(screen)->addPlayerLayer(kDecorSprites, kDecorAnims, kHidden, r->at(0), r->at(1));
      break;
    }
  }
}

// Award box i's picture at r when its award is earned, else the locked
// picture (also for a box outside the gallery).
void MenuScene::awardPicture(VMPtr<Ints> r, int32_t box) {
  Game::_VM_clinitCheck();
  const bool earned = box >= 0 && box < kFlaggedAwards &&
                      VMPtr<VMArray<int8_t>>(Game::progressFlags)->at(awardFlagIndex(kAwardOrder[box])) != 0;
  frameLayer(kMenuArtSprites, kMenuArtAnims, earned ? kFirstAward + box : kLockedAward, r->at(0), r->at(1));
}

void MenuScene::galleryBox() { backItemBox(kFlaggedAwards); }

void MenuScene::gallery(int32_t) {
  if (!down() && !released()) return;
  const int32_t i = boardHit(kFlaggedAwards + 1, kFlaggedAwards, false);
  if (i < 0) return;
  selection = i;
  goTo(i == kFlaggedAwards ? kMainMenuPage : kAwardPage);
}

}  // namespace scene::menu
