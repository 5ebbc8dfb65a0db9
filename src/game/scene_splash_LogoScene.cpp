/*
 * Shows a logo centred on a white screen, then moves to the next scene. One load step builds a
 * one-layer screen and centres the logo from the layer's measured size. Each update, once
 * `elapsed` falls within [kShownMs, kWindowEndMs), loads the English translation, selects font 1
 * and asks for kNextScene.
 */
#include "scene_splash_LogoScene.h"

#include "GameIds.h"
#include "GameRules.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "ui_Screen.h"

VM_REGISTER_CLASS(scene::splash::LogoScene, "scene.splash.LogoScene", "ui.Scene", VM_INSTANTIABLE);

namespace scene::splash {

using main::Main;

VMPtr<LogoScene> LogoScene::_VM_init() {
  Base::_VM_init();
  return VMPtr<LogoScene>(this);
}

void LogoScene::loadStep() {
  VMPtr<ui::Screen> logo = ui::Screen::_VM_new();
  logo->_VM_init();
  screen = logo;
  logo->setBackgroundColour(0xFFFFFF);
  logo->setBackgroundEnabled(1);
  logo->initLayers(1);
  logo->addPlayerLayer(gameids::kLogoSprites, gameids::kLogoAnims, 0, 0, 0);
  const int32_t w = logo->getLayerWidth(0);
  const int32_t h = logo->getLayerHeight(0);
  // Integer halving: an odd leftover pixel goes to the right or bottom edge.
  logo->setLayerPosition(0, (gamerules::kGameWidth - w) / 2, (gamerules::kGameHeight - h) / 2);
  addObject(logo);
}

// The change replaces this scene, so it runs once.
void LogoScene::update() {
  Scene::update();
  // Before kShownMs the logo stays; once kWindowEndMs is reached, no change is asked for at all.
  if (elapsed < kShownMs || elapsed >= kWindowEndMs) return;
  Main::_VM_clinitCheck();
  VMPtr<Main> controller = Main::instance;
  controller->loadTranslation(gameids::kTranslationEnglish);
  controller->selectFont(1);
  VMPtr<SceneManager>(sceneManager)->changeScene(kNextScene);
}

}  // namespace scene::splash
