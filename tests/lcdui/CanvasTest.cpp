// Canvas and GameCanvas: dispatch under the event dispatch lock, the key
// filter of a game canvas, game actions and key names, the screen buffer's
// Graphics and flushes, and a Graphics that outlives its canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HALCallbacks.h"
#include "HALEvents.h"
#include "HALScreen.h"
#include "HALShell.h"
#include "HALShellHooks.h"
#include "FreshDisplayFixture.h"
#include "JavaTestSupport.h"
#include "RasterContext.h"
#include "RasterSurface.h"
#include "VMCollector.h"
#include "VMTestEnv.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_IllegalMonitorStateException.h"
#include "javax_microedition_lcdui_Display.h"
#include "javax_microedition_lcdui_game_GameCanvas.h"

namespace canvastest {

using namespace javax::microedition::lcdui;

// Handlers append to this shared log in call order, and SetUp clears it before each test, so each
// expected list is the exact sequence of handler calls made in that test.
std::vector<std::string> log;

// Logs every handler call, and whether it ran under the event dispatch lock.
class Logging : public game::GameCanvas {
  VM_CLASS(Logging, game::GameCanvas)

 public:
  // Passes the suppress flag on to GameCanvas; a canvas made with true drops key events that carry
  // a game action, as the suppress test below shows.
  VMPtr<Logging> _VM_init(bool suppress) {
    GameCanvas::_VM_init(suppress);
    return VMPtr<Logging>(this);
  }
  void keyPressed(int32_t k) override { note("press " + std::to_string(k)); }
  void keyRepeated(int32_t k) override { note("repeat " + std::to_string(k)); }
  void keyReleased(int32_t k) override { note("release " + std::to_string(k)); }
  void pointerPressed(int32_t x, int32_t y) override { note("down " + std::to_string(x) + "," + std::to_string(y)); }
  void pointerReleased(int32_t x, int32_t y) override { note("up " + std::to_string(x) + "," + std::to_string(y)); }
  void pointerDragged(int32_t x, int32_t y) override { note("drag " + std::to_string(x) + "," + std::to_string(y)); }
  void showNotify() override { note("show"); }
  // Fills the top-left 2 by 2 pixels red and stores the Graphics in kept, so the test can try
  // drawing through it after the paint has returned.
  void paint(VMPtr<Graphics> g) override {
    note("paint");
    g->setColor(0xFF0000);
    g->fillRect(0, 0, 2, 2);
    kept = g;
  }
  // Marks kept so the collector keeps a Graphics that only this field still refers to.
  void _VM_markReferences(int colour) override {
    _VM_mark(kept, colour);
    GameCanvas::_VM_markReferences(colour);
  }
  VMField<Graphics> kept;
  void hideNotify() override { note("hide"); }
  void sizeChanged(int32_t w, int32_t h) override { note("size " + std::to_string(w) + "x" + std::to_string(h)); }

 private:
  // Tests whether the event dispatch lock is held: notify throws IllegalMonitorStateException
  // unless the caller owns the monitor. An unlocked call therefore logs, for example, "press -1
  // (unlocked)", which no expected list contains.
  static void note(std::string what) {
    try {
      Display::eventLock()->notify();  // only the monitor's owner may
    } catch (java::lang::IllegalMonitorStateException*) {
      what += " (unlocked)";
    }
    log.push_back(what);
  }
};

}  // namespace canvastest

VM_REGISTER_CLASS(canvastest::Logging, "canvastest.Logging", "javax.microedition.lcdui.game.GameCanvas", 0);

namespace {

using namespace javax::microedition::lcdui;
using canvastest::log;
using canvastest::Logging;
using java_test::text;
using java_test::thrownMessage;
using Log = std::vector<std::string>;

class CanvasTest : public FreshDisplayFixture {
 protected:
  void SetUp() override {
    FreshDisplayFixture::SetUp();
    log.clear();
  }
  // Builds and initialises a Logging canvas without showing it.
  static VMPtr<Logging> canvas(bool suppress) {
    VMPtr<Logging> c = Logging::_VM_new();
    c->_VM_init(suppress);
    return c;
  }
};

// Every expected entry lacks the "(unlocked)" suffix, so each handler ran under the lock.
// setCurrent produces the leading "show" and the pause produces the closing "hide".
TEST_F(CanvasTest, EveryHandlerRunsUnderTheEventDispatchLock) {
  VMPtr<Logging> c = canvas(false);
  display->setCurrent(c);
  raise(HAL_EVENT_KEY_PRESSED, {-1});
  raise(HAL_EVENT_KEY_REPEATED, {-1});
  raise(HAL_EVENT_KEY_RELEASED, {-1});
  raise(HAL_EVENT_POINTER_PRESSED, {5, 6});
  raise(HAL_EVENT_POINTER_DRAGGED, {7, 8});
  raise(HAL_EVENT_POINTER_RELEASED, {9, 10});
  // The payload of a size change names the canvas by its event identifier, followed by the width
  // and height.
  raise(HAL_EVENT_SIZE_CHANGE, {c->eventIdentifier(), 320, 240});
  raise(HAL_EVENT_PAUSE, {});
  EXPECT_EQ(log, (Log{"show", "press -1", "repeat -1", "release -1", "down 5,6", "drag 7,8", "up 9,10",
                      "size 320x240", "hide"}));
}

TEST_F(CanvasTest, APaintEventDrawsThroughAGraphicsReleasedAfterThePaint) {
  VMPtr<Logging> c = canvas(false);
  RasterSurface* surface = RasterSurface::createOpaque(4, 4);
  ASSERT_NE(surface, nullptr);
  // Zeroes the whole buffer, padding included, so any pixel the paint did not touch reads 0.
  std::fill(surface->pixels, surface->pixels + surface->stride * surface->height, uint16_t{0});
  RasterContext* context = RasterContext::create(surface);  // handed over with the event
  // The payload is the context pointer, the canvas identifier, and the width and height.
  raise(HAL_EVENT_PAINT, {reinterpret_cast<intptr_t>(context), c->eventIdentifier(), 4, 4});
  EXPECT_EQ(log, (Log{"paint"}));
  // In 16-bit RGB565, red 0xFF0000 keeps its top five red bits, 11111, which shifted left by 11
  // gives 0xF800. Pixels (0,0) and (1,1) lie inside the 2 by 2 fill; (2,0) lies outside it.
  EXPECT_EQ(surface->pixels[0], 0xF800);
  EXPECT_EQ(surface->pixels[surface->stride + 1], 0xF800);
  EXPECT_EQ(surface->pixels[2], 0x0000);
  // The Graphics the handler kept no longer reaches the surface.
  VMPtr<Graphics> kept = c->kept;
  kept->setColor(0x00FF00);
  kept->fillRect(0, 0, 4, 4);
  // The fill covers all 4 by 4 pixels, yet (3,0) stays 0: once the paint ends, the kept Graphics
  // no longer writes to the surface.
  EXPECT_EQ(surface->pixels[3], 0x0000);
  raise(HAL_EVENT_PAINT, {0, c->eventIdentifier(), 4, 4});  // no context: nothing to paint into
  // The paint with a null context did not call paint, so the log still holds a single entry.
  EXPECT_EQ(log.size(), 1u);
  delete surface;
}

TEST_F(CanvasTest, AGameCanvasThatSuppressesKeysPassesOnlyKeysWithoutAGameAction) {
  VMPtr<Logging> c = canvas(true);
  display->setCurrent(c);
  // Drops the "show" entry that setCurrent produced, leaving only key and pointer entries.
  log.clear();
  // -1 to -5 are the UP, DOWN, LEFT, RIGHT and FIRE codes checked in the next test and are
  // withheld; 49, 35 and -6 pass through.
  for (int32_t key : {-1, -2, -3, -4, -5, 49, 35, -6}) raise(HAL_EVENT_KEY_PRESSED, {key});
  // The filter also applies to releases: releasing -5 is withheld while releasing 50 passes.
  raise(HAL_EVENT_KEY_RELEASED, {-5});
  raise(HAL_EVENT_KEY_RELEASED, {50});
  raise(HAL_EVENT_POINTER_PRESSED, {1, 1});  // never filtered
  EXPECT_EQ(log, (Log{"press 49", "press 35", "press -6", "release 50", "down 1,1"}));
}

// Checks that each game action maps to its key code and back again.
TEST_F(CanvasTest, GameActionsKeyCodesAndKeyNames) {
  VMPtr<Logging> c = canvas(false);
  const struct {
    int32_t action;
    int32_t code;
  } rows[] = {{Canvas::UP, -1}, {Canvas::LEFT, -3}, {Canvas::RIGHT, -4}, {Canvas::DOWN, -2}, {Canvas::FIRE, -5}};
  for (const auto& row : rows) {
    EXPECT_EQ(c->getKeyCode(row.action), row.code) << row.action;
    EXPECT_EQ(c->getGameAction(row.code), row.action) << row.code;
  }
  // Values that are not game actions make getKeyCode throw IllegalArgumentException.
  for (int32_t bad : {0, 3, 9, 100}) {
    thrownMessage<java::lang::IllegalArgumentException>([&] { c->getKeyCode(bad); });
  }
  // A key with no game action maps to 0 instead of throwing.
  EXPECT_EQ(c->getGameAction(65), 0);
  EXPECT_EQ(c->getGameAction(49), 0);
  const struct {
    int32_t code;
    const char16_t* name;
  } names[] = {{-1, u"Up"}, {-5, u"Action"}, {-6, u"Softkey 1"}, {35, u"#"}, {42, u"*"}, {-99, u""}};
  for (const auto& row : names) EXPECT_EQ(text(c->getKeyName(row.code)), row.name) << row.code;
}

TEST_F(CanvasTest, CapabilitiesAndFullScreenMode) {
  VMPtr<Logging> c = canvas(false);
  EXPECT_FALSE(c->hasPointerEvents());
  EXPECT_FALSE(c->hasPointerMotionEvents());
  EXPECT_TRUE(c->hasRepeatEvents());
  EXPECT_TRUE(c->isDoubleBuffered());
  EXPECT_FALSE(c->nativeHandle->isFullScreen());
  // Both the fullScreenMode field and the native record follow the argument, 1 or 0.
  c->setFullScreenMode(1);
  EXPECT_TRUE(c->fullScreenMode);
  EXPECT_TRUE(c->nativeHandle->isFullScreen());
  c->setFullScreenMode(0);
  EXPECT_FALSE(c->nativeHandle->isFullScreen());
}

// getGraphics hands back the same object on every call, and each call resets its translation to
// 0,0, its colour to 0 and its clip to the full size of the screen buffer.
TEST_F(CanvasTest, TheScreenBufferGraphicsIsOneObjectResetOnEveryCall) {
  VMPtr<Logging> c = canvas(false);
  VMPtr<Graphics> g = c->getGraphics();
  g->translate(5, 7);
  g->setColor(0x123456);
  g->setClip(1, 1, 2, 2);
  VMPtr<Graphics> again = c->getGraphics();
  EXPECT_EQ(again.get(), g.get());
  EXPECT_EQ(g->getTranslateX(), 0);
  EXPECT_EQ(g->getTranslateY(), 0);
  EXPECT_EQ(g->getColor(), 0);
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_EQ(HAL_getScreenBufferSize(c->screenBuffer, &width, &height), HAL_OK);
  EXPECT_EQ(g->getClipWidth(), width);
  EXPECT_EQ(g->getClipHeight(), height);
}

TEST_F(CanvasTest, FlushesFromAThreadOtherThanTheMainThreadPresentOnceAtItsNextPass) {
  VMPtr<Logging> c = canvas(false);
  ASSERT_FALSE(HAL_isMainThread());  // no shell: this test's thread is not the main thread
  const int64_t before = HAL_countScreenPresents();
  // Neither the full flush nor the region flush presents while the caller is not the main thread.
  c->flushGraphics();
  c->flushGraphics(0, 0, 10, 10);
  EXPECT_EQ(HAL_countScreenPresents(), before);
  HAL_presentPendingScreen();
  HAL_presentPendingScreen();
  // Both flushes merge into a single present, and the second pending pass finds nothing left to
  // present.
  EXPECT_EQ(HAL_countScreenPresents() - before, 1);
  // No key event was raised, so no key state bit is set.
  EXPECT_EQ(c->getKeyStates(), 0);
}

// Once the canvas and its screen buffer are gone, the Graphics draws into
// a stand-in surface inside an empty clip: no pixel of it changes.
TEST_F(CanvasTest, AGraphicsThatOutlivesItsCanvasDrawsNothing) {
  VMPtr<Graphics> g;
  const RasterSurface* buffer = nullptr;
  {
    VMPtr<Logging> c = canvas(false);
    g = c->getGraphics();
    // Only the address is recorded, for the comparison after collection.
    buffer = g->context->target;
  }
  // c went out of scope in the block above, so the collector frees the canvas while g keeps the
  // Graphics alive.
  _VM_collect();  // the canvas and its screen buffer go; the Graphics stays
  RasterSurface* target = g->context->target;
  ASSERT_NE(target, buffer);  // the freed buffer is not read below
  EXPECT_TRUE(g->context->clip.isEmpty());
  // Takes a snapshot of every pixel, padding included, to compare after drawing.
  const std::vector<uint16_t> before(target->pixels, target->pixels + size_t(target->stride) * target->height);
  g->setColor(0xFFFFFF);
  g->fillRect(0, 0, 240, 320);
  g->drawLine(0, 0, 100, 100);
  // Covers text as well as shapes: none of the three calls may change a pixel.
  g->drawString(java_test::jstr(u"gone"), 0, 0, Graphics::TOP | Graphics::LEFT);
  EXPECT_EQ(std::vector<uint16_t>(target->pixels, target->pixels + size_t(target->stride) * target->height), before);
}

}  // namespace
