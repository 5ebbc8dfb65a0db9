/*
 * Connects the engine canvas to the game: frame ticks, paints and application events go to the
 * Main controller, and the level-parsing hooks go to Main's level loader. Both are read from
 * Main's statics after its class initialiser has run. Once the quit event sets exiting, tick and
 * paint return before reaching the controller.
 */
#include "main_CommonCanvas.h"

#include "GameRules.h"
#include "main_Main.h"

VM_REGISTER_CLASS(main::CommonCanvas, "main.CommonCanvas", "tq.TqCanvas", 0);

namespace main {

namespace {

VMPtr<Main> controller() {
  Main::_VM_clinitCheck();
  return Main::instance;
}

VMPtr<ui::LevelLoader> loader() {
  Main::_VM_clinitCheck();
  return Main::levelLoader;
}

}  // namespace

VMPtr<CommonCanvas> CommonCanvas::_VM_init(VMPtr<MIDlet> midlet) {
  Base::_VM_init(midlet);
  exiting = 0;
  return VMPtr<CommonCanvas>(this);
}

void CommonCanvas::tick() {
  if (exiting) return;
  latchKeys();
  VMPtr<Main> m = controller();
  if (m) m->update();
}

void CommonCanvas::paintFrame(VMPtr<Graphics> g) {
  if (exiting) return;
  VMPtr<Main> m = controller();
  if (m) m->paint(g);
}

void CommonCanvas::onAppEvent(int32_t code) {
  VMPtr<Main> m = controller();
  switch (code) {
    case kAppStarted:
      setFrameTime(gamerules::kFrameMs);
      exiting = 0;
      break;
    case kAppPaused:
      if (m) m->pause();
      break;
    case kAppResumed:
      Main::repaintAll = 1;
      if (m) m->resume();
      break;
    case kAppQuit:
      // exiting is set first so that a later tick or paint returns at once while media is released
      // and the controller shuts down.
      exiting = 1;
      if (m) m->releaseMedia();
      Main::shutdown();
      break;
    case kAppSizeChanged:
      Main::repaintAll = 1;
      break;
    case kAppShown:
      if (m) m->onShown();
      break;
    default:
      break;
  }
  // The engine's own handling runs after the game's for every code, including quit.
  TqCanvas::onAppEvent(code);
}

void CommonCanvas::levelHeader(int32_t value) { loader()->readHeader(value); }

void CommonCanvas::levelProperties(int32_t p8, int32_t columns, int32_t offset, int32_t p10a, int32_t p10b,
                                   int32_t extra, int32_t paletteSize) {
  loader()->setProperties(p8, columns, offset, p10a, p10b, extra, paletteSize);
}

void CommonCanvas::levelSize(int32_t width, int32_t height) { loader()->setSize(width, height); }

void CommonCanvas::levelEntityGroup(int32_t type, int32_t count) { loader()->beginEntityGroup(type, count); }

void CommonCanvas::levelEntity(int32_t type, int32_t x, int32_t y) { loader()->readEntity(type, x, y); }

void CommonCanvas::levelCell(int32_t x, int32_t y, int32_t value) { loader()->setCell(x, y, value); }

}  // namespace main
