// The screen buffer: its size from the size source, reallocation with the
// Graphics over it, and the hand-over of a flush from a thread that is not
// the main thread (in this test no thread is).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HALGlobalLock.h"
#include "JavaTestSupport.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_IllegalStateException.h"
#include "java_lang_Runnable.h"
#include "java_lang_Thread.h"
#include "HALScreen.h"
#include "HALShellHooks.h"
#include "RasterSurface.h"
#include "VMCollector.h"
#include "VMContext.h"
#include "VMTestEnv.h"
#include "VMThread.h"
#include "javax_microedition_lcdui_Graphics.h"

namespace screen_test {

// A Java thread that, holding the global lock two levels deep, waits until
// another thread waits for that lock and then flushes the screen; it notes
// whether the waiting thread got in during the flush.
class Flusher : public virtual java::lang::Object, public virtual java::lang::Runnable {
  VM_CLASS(Flusher, java::lang::Object)

 public:
  static inline HALScreen* screen = nullptr;
  void run() override {
    HAL_enterGlobalLock();
    holding.store(true);
    while (HAL_countGlobalLockWaiters() == 0) std::this_thread::yield();
    HAL_flushScreenBuffer(screen);
    otherGotInDuringTheFlush.store(otherIn.load() ? 1 : 0);
    levelsAfter = HAL_holdsGlobalLock() ? 1 : 0;
    HAL_leaveGlobalLock();
    levelsAfter += HAL_holdsGlobalLock() ? 1 : 0;
  }
  static inline std::atomic<bool> holding{false};
  static inline std::atomic<bool> otherIn{false};
  static inline std::atomic<int> otherGotInDuringTheFlush{-1};
  static inline std::atomic<int> levelsAfter{-1};
};

// True while a thread record besides the main thread's is left.
bool threadRecordsLeft() {
  HALListNode* first = _VM_vm->threads.getFirst();
  return first != nullptr && _VM_vm->threads.getNext(first) != nullptr;
}

}  // namespace screen_test

VM_REGISTER_CLASS(screen_test::Flusher, "screen_test.Flusher", "java.lang.Object", 0);
VM_IMPLEMENTS(screen_test::Flusher, "java.lang.Runnable");

namespace {

using javax::microedition::lcdui::Graphics;
using screen_test::Flusher;

class FakeWindow : public HALScreenSizeSource {
 public:
  void screenSize(int32_t* w, int32_t* h) override {
    if (w) *w = width;
    if (h) *h = height;
  }
  void attachScreen(HALScreen* s) override { screen = s; }

  int32_t width = 24;
  int32_t height = 16;
  HALScreen* screen = nullptr;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { VMTestEnv::start(); }
};

TEST_F(ScreenTest, TheBufferTakesTheSourcesSizeAndRegistersWithIt) {
  FakeWindow window;
  HALScreen* screen = nullptr;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
  EXPECT_EQ(window.screen, screen);
  int32_t w = 0, h = 0;
  EXPECT_EQ(HAL_getScreenBufferSize(screen, &w, nullptr), HAL_OK);
  EXPECT_EQ(HAL_getScreenBufferSize(screen, nullptr, &h), HAL_OK);
  EXPECT_EQ(w * 100 + h, 2416);
  EXPECT_EQ(screen->surface->alphaType, RasterSurface::kOpaque);
  EXPECT_EQ(screen->surface->stride, 24);
  EXPECT_EQ(HAL_getScreenBufferSize(screen, nullptr, nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_getScreenBufferSize(nullptr, &w, &h), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_createScreenBuffer(nullptr, &screen), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_flushScreenBuffer(nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
  EXPECT_EQ(HAL_deleteScreenBuffer(nullptr), HAL_ILLEGAL_ARGUMENT_ERR);
  ASSERT_EQ(HAL_deleteScreenBuffer(window.screen), HAL_OK);
  EXPECT_EQ(window.screen, nullptr);
}

TEST_F(ScreenTest, FlushesFromOtherThreadsBecomeOnePresentOfTheLatestContents) {
  FakeWindow window;
  HALScreen* screen = nullptr;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
  const int64_t before = HAL_countScreenPresents();
  HAL_presentPendingScreen();
  EXPECT_EQ(HAL_countScreenPresents(), before);

  // The flushing thread holds the global lock two levels deep; it has them
  // all back afterwards.
  HAL_enterGlobalLock();
  EXPECT_EQ(HAL_flushScreenBuffer(screen), HAL_OK);
  EXPECT_EQ(HAL_flushScreenBufferRegion(screen, 10, 10, 5, 5), HAL_OK);
  HAL_leaveGlobalLock();
  EXPECT_TRUE(HAL_holdsGlobalLock());
  std::thread other([&] { EXPECT_EQ(HAL_flushScreenBuffer(screen), HAL_OK); });
  const int levels = HAL_suspendGlobalLock();
  other.join();
  HAL_resumeGlobalLock(levels);
  EXPECT_TRUE(screen->pending);
  EXPECT_EQ(HAL_countScreenPresents(), before);  // nobody waited for the present

  HAL_presentPendingScreen();
  EXPECT_EQ(HAL_countScreenPresents(), before + 1);
  EXPECT_FALSE(screen->pending);
  HAL_presentPendingScreen();
  EXPECT_EQ(HAL_countScreenPresents(), before + 1);
  HAL_deleteScreenBuffer(screen);
}

TEST_F(ScreenTest, AJavaThreadsFlushKeepsTheGlobalLockSoItNeverWaitsForIt) {
  FakeWindow window;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &Flusher::screen), HAL_OK);
  HALScreen* screen = Flusher::screen;
  VMPtr<Flusher> flusher = Flusher::_VM_new();
  flusher->Object::_VM_init();
  VMPtr<java::lang::Thread> thread = java::lang::Thread::_VM_new();
  thread->_VM_init(VMPtr<java::lang::Runnable>(flusher));
  thread->start();
  // This thread lets the flusher have the global lock and then waits for
  // it (as a main thread coming to present would): it gets in only after
  // the flusher has let go of both its levels, not during the flush.
  const int levels = HAL_suspendGlobalLock();
  while (!Flusher::holding.load()) std::this_thread::yield();
  HAL_resumeGlobalLock(levels);
  Flusher::otherIn.store(true);
  while (thread->isAlive()) HAL_yieldGlobalLock();
  EXPECT_EQ(Flusher::otherGotInDuringTheFlush.load(), 0);
  EXPECT_TRUE(screen->pending);
  EXPECT_EQ(Flusher::levelsAfter.load(), 2);  // both levels held through the flush
  HAL_deleteScreenBuffer(screen);
  // The thread's record (and its system thread) goes with its object.
  thread = nullptr;
  while (screen_test::threadRecordsLeft()) {
    _VM_collect();
    HAL_yieldGlobalLock();
  }
}

TEST_F(ScreenTest, APresentShowsTheLatestFlushedFrameWholeWhateverIsDrawnAfterIt) {
  FakeWindow window;
  HALScreen* screen = nullptr;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
  VMPtr<Graphics> g = Graphics::create(screen);
  const auto frameOf = [](const HALScreen::Frame& f) {
    return std::vector<uint16_t>(f.pixels.begin(), f.pixels.end());
  };
  g->setColor(0x00FF00);
  g->fillRect(0, 0, 24, 16);
  HAL_flushScreenBuffer(screen);
  g->setColor(0xFF0000);
  g->fillRect(0, 0, 24, 16);
  HAL_flushScreenBuffer(screen);  // the latest flush is the one shown
  g->setColor(0x0000FF);
  g->fillRect(0, 0, 12, 16);  // the next frame, half drawn
  HAL_presentPendingScreen();
  EXPECT_EQ(screen->presented.width * 100 + screen->presented.height, 2416);
  EXPECT_EQ(frameOf(screen->presented), std::vector<uint16_t>(24 * 16, 0xF800));
  // A resized buffer's next flush is presented at its new size.
  window.width = 8;
  window.height = 4;
  HAL_resizeScreenBuffer(screen);
  g->setColor(0x0000FF);
  g->fillRect(0, 0, 8, 4);
  HAL_flushScreenBuffer(screen);
  HAL_presentPendingScreen();
  EXPECT_EQ(frameOf(screen->presented), std::vector<uint16_t>(8 * 4, 0x001F));
  g->releaseContext();
  HAL_deleteScreenBuffer(screen);
}

// The hand-over copy packs the surface's rows: with streaming stores when
// a row is a whole number of 16-byte blocks (24, 240 and 8 pixels), with
// memcpy otherwise (13 and 1). Every pixel differs from its neighbours.
TEST_F(ScreenTest, APresentedFrameIsTheSurfacePixelForPixelAtEverySize) {
  const int32_t sizes[][2] = {{24, 16}, {240, 320}, {8, 4}, {13, 5}, {1, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size[0] * 1000 + size[1]);
    FakeWindow window;
    window.width = size[0];
    window.height = size[1];
    HALScreen* screen = nullptr;
    ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
    RasterSurface& surface = *screen->surface;
    const auto pixel = [](int32_t x, int32_t y) { return static_cast<uint16_t>(x * 131 + y * 7919 + 1); };
    for (int32_t y = 0; y < surface.height; ++y) {
      for (int32_t x = 0; x < surface.width; ++x) surface.pixels[y * surface.stride + x] = pixel(x, y);
    }
    std::thread canvas([&] { EXPECT_EQ(HAL_flushScreenBuffer(screen), HAL_OK); });
    const int levels = HAL_suspendGlobalLock();
    canvas.join();
    HAL_resumeGlobalLock(levels);
    HAL_presentPendingScreen();
    const HALScreen::Frame& shown = screen->presented;
    ASSERT_EQ(shown.width * 1000 + shown.height, size[0] * 1000 + size[1]);
    std::vector<uint16_t> expected;
    for (int32_t y = 0; y < size[1]; ++y) {
      for (int32_t x = 0; x < size[0]; ++x) expected.push_back(pixel(x, y));
    }
    EXPECT_EQ(std::vector<uint16_t>(shown.pixels.begin(), shown.pixels.end()), expected);
    HAL_deleteScreenBuffer(screen);
  }
}

TEST_F(ScreenTest, AScreenGraphicsHasNoImageToCopyInOrToMakeTransparent) {
  FakeWindow window;
  HALScreen* screen = nullptr;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
  VMPtr<Graphics> g = Graphics::create(screen);
  java_test::thrownMessage<java::lang::IllegalStateException>([&] { g->copyArea(0, 0, 1, 1, 2, 2, 0); });
  java_test::thrownMessage<java::lang::IllegalArgumentException>([&] { g->setDrawMode(1, 0); });
  g->releaseContext();
  HAL_deleteScreenBuffer(screen);
}

TEST_F(ScreenTest, AResizeReallocatesTheBufferAndResetsEveryGraphicsOnce) {
  FakeWindow window;
  HALScreen* screen = nullptr;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
  VMPtr<Graphics> first = Graphics::create(screen);
  VMPtr<Graphics> second = Graphics::create(screen);
  EXPECT_EQ(screen->contexts.count(), 2);
  EXPECT_EQ(first->getClipWidth() * 100 + first->getClipHeight(), 2416);
  first->translate(5, 5);
  first->setClip(0, 0, 2, 2);
  second->setClip(1, 1, 1, 1);

  window.width = 40;
  HAL_resizeScreenBuffer(screen);  // a size that did not change does nothing
  window.height = 30;
  HAL_resizeScreenBuffer(screen);
  EXPECT_EQ(screen->surface->width * 100 + screen->surface->height, 4030);
  for (const VMPtr<Graphics>& g : {first, second}) {
    EXPECT_EQ(g->getTranslateX(), 0);
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipWidth() * 100 + g->getClipHeight(), 4030);
    EXPECT_EQ(g->context->clip.width * 100 + g->context->clip.height, 4030);
    EXPECT_EQ(g->context->target, screen->surface);
  }
  HAL_resizeScreenBuffer(screen);
  EXPECT_EQ(first->getClipWidth(), 40);

  // Drawing goes into the buffer, and the buffer draws into images.
  first->setColor(0xFF0000);
  first->fillRect(0, 0, 40, 30);
  EXPECT_EQ(*screen->surface->pixelAddress(39, 29), 0xF800);
  // A Graphics that goes away leaves the list.
  second->releaseContext();
  EXPECT_EQ(screen->contexts.count(), 1);
  second->fillRect(0, 0, 1, 1);
  // After the screen is gone its Graphics draws nothing and harms nothing.
  HAL_deleteScreenBuffer(screen);
  first->fillRect(0, 0, 40, 30);
  first->drawString(java::lang::String::_VM_fromUTF8("gone"), 0, 0, 0);
}

TEST_F(ScreenTest, TheBufferIsAtLeastOnePixel) {
  FakeWindow window;
  window.width = 0;
  window.height = -5;
  HALScreen* screen = nullptr;
  ASSERT_EQ(HAL_createScreenBuffer(&window, &screen), HAL_OK);
  EXPECT_EQ(screen->width * 100 + screen->height, 101);
  HAL_deleteScreenBuffer(screen);
}

}  // namespace
