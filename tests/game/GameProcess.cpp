#include "GameProcess.h"

#include "HALEvents.h"
#include "HALWindow.h"
#include "VMTestEnv.h"
#include "VMThread.h"
#include "java_lang_Thread.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "tq_TqCanvas.h"
#include "tq_input_PointerInputEventManager.h"
#include "tq_input_PointerInputKeyManager.h"
#include "ui_Pointer.h"

namespace gametest {

namespace {

// Nothing of an earlier test's controller is called: its canvas is gone.
// The statics that the class initialiser leaves alone start at 0.
void freshMain() {
  using main::Main;
  Main::_VM_clinitCheck();
  Main::canvas = nullptr;
  Main::sceneManager = nullptr;
  Main::game = nullptr;
  Main::resManager = nullptr;
  Main::font = nullptr;
  Main::levelLoader = nullptr;
  Main::rng = nullptr;
  Main::fontGlyphIds = nullptr;
  Main::translation = nullptr;
  Main::translationId = 0;
  Main::currentGlyphId = 0;
  Main::soundSet = 0;
  Main::repaintAll = 0;
  Main::firstRun = 0;
  Main::showLoadingPicture = 0;
  Main::soundOn = 0;
  Main::musicOn = 0;
  Main::offsetX = 0;
  Main::offsetY = 0;
  Main::_VM_clinit();
}

void freshScenes() {
  scene::SceneManager::_VM_clinitCheck();
  scene::SceneManager::instance = nullptr;
  scene::SceneManager::currentScene = nullptr;
  scene::SceneManager::pointer = nullptr;
  ui::Pointer::_VM_clinitCheck();
  ui::Pointer::regionHolder = nullptr;
}

void freshProgress() {
  using main::Game;
  Game::_VM_clinitCheck();
  Game::unlockFlags = nullptr;
  Game::progressFlags = nullptr;
  Game::bestGrades = nullptr;
  Game::unlockBytes = nullptr;
  Game::progressBytes = nullptr;
  Game::bestBytes = nullptr;
  Game::_VM_clinit();
}

// No key region, key state or queued event of an earlier test's boxes.
void freshTouchInput() {
  using tq::input::PointerInputEventManager;
  tq::input::PointerInputKeyManager::reset();
  PointerInputEventManager::setEnabled(0);
  PointerInputEventManager::clear();
  PointerInputEventManager::setIgnoreInput(0);
  PointerInputEventManager::setPaused(0);
}

// No canvas thread of an earlier test runs on: its frames would update
// this test's controller and switch the engine's resource pack under this
// test's reads. A canvas that quits clears the canvas-thread static before
// its thread has seen the exit, so a test cannot always join it; and the
// run state is one static for every canvas, so a thread that missed the
// exit would run again once the next canvas starts. Every Java thread but
// this one is given up to 5 s to end.
void endEarlierCanvasThreads() {
  tq::TqCanvas::_VM_clinitCheck();
  tq::TqCanvas::runState = 4;  // exiting
  for (int i = 0; i < 2500 && VMThread::countAlive() > 1; ++i) java::lang::Thread::sleep(2);
}

}  // namespace

bool GameProcess::begin() {
  VMTestEnv::start();
  HAL_createEventRegistry();
  endEarlierCanvasThreads();
  freshMain();
  freshScenes();
  freshProgress();
  freshTouchInput();
  return true;
}

void GameProcess::closeMainWindow() {
  ce::HWND window = HAL_getMainWindow();
  if (!window) return;
  // The window's procedure hands its messages to the current window
  // object while there is one: that canvas may be gone by now.
  HAL_setWindowObject(nullptr);
  ce::DestroyWindow(window);
  HAL_closeRegistryNotifications();
  HAL_closeInstanceLock();
}

}  // namespace gametest
