// The canvas thread: run states, the pause and resume hand-over, the paint
// pass and the view.
#include <cstdint>

#include "VMJava.h"
#include "VMSynchronized.h"
#include "VMThread.h"
#include "java_lang_Throwable.h"
#include "tq_Resources.h"
#include "tq_TqCanvas.h"
#include "tq_input_PointerInputEventManager.h"
#include "tq_input_PointerInputKeyManager.h"
#include "tq_platform_brume_TqBrume.h"
#include "tq_util_Swallow.h"

namespace tq {

using input::PointerInputEventManager;
using input::PointerInputKeyManager;

namespace {

// runState values: run sets kRunning only after input and screen size are set up, and requestState
// drops pause and resume requests until then; kExiting, set by quit, ends every wait and loop in
// this file.
constexpr int8_t kRunning = 3;
constexpr int8_t kExiting = 4;
// pendingRequest holds kNone when no pause or resume is waiting; handlePause keeps looping until
// it is back to kNone.
constexpr int32_t kNone = -1;
// A resume completes no sooner than this after it was asked for.
constexpr int64_t kResumeDelay = 750;

}  // namespace

// Any Throwable from setup or from a pass goes to failRun; a quit before showNotify set started
// returns before any input manager is initialised.
void TqCanvas::run() {
  _VM_clinitCheck();
  try {
    // A canvas that quits before it was ever shown ends here too.
    while (!started && runState != kExiting) sleep(50);
    if (runState == kExiting) return;
    PointerInputKeyManager::init();
    PointerInputEventManager::init();
    // Cleared before the update, so a sizeChanged arriving during setup makes the first pass
    // update again.
    sizeChangedFlag = 0;
    updateScreenSize();
    runState = kRunning;
    onAppEvent(kAppStarted);
    // False means a pass saw the quit in the middle of a frame; run then returns without stopInput
    // and without clearing instance, which only happen when the loop sees kExiting at the top of a
    // pass.
    if (!runPasses()) return;
    stopInput();
    instance = nullptr;
  } catch (java::lang::Throwable* t) {
    failRun(VMPtr<java::lang::Throwable>(t));
  }
}

bool TqCanvas::runPasses() {
  while (runState != kExiting) {
    if (!runOnePass()) return false;
  }
  return true;
}

// Order within a pass: apply a size change, settle any pause or resume, then for a shown canvas
// wait for the frame, run jobs, tick, run media and paint; false only when a quit is seen after
// tick or after media.
bool TqCanvas::runOnePass() {
  if (sizeChangedFlag) {
    // Cleared first, so that a change during the update is not lost.
    sizeChangedFlag = 0;
    updateScreenSize();
    onAppEvent(kAppSizeChanged);
  }
  handlePause();
  if (!isShown()) {
    sleep(100);
    // A hidden canvas costs one 100 ms sleep per pass and sets resetTiming every time, so it is
    // still set on the first shown pass.
    resetTiming = 1;
  } else {
    waitFrame();
    runJobs();
    tick();
    if (runState == kExiting) return false;
    VMPtr<MediaManager> media = mediaManager;
    // isShown is asked again because tick may run while the canvas is being hidden.
    if (media && isShown()) {
      _VM_cast<java::lang::Runnable>(media)->run();
      if (runState == kExiting) return false;
    }
    if (isShown()) {
      // The pending flag is handed to this frame and cleared before painting, so a request made
      // during renderFrame lands on the next frame; a null Graphics sets it again.
      repaintThisFrame = repaintPending;
      repaintPending = 0;
      renderFrame(getGraphics());
      flushGraphics();
    }
  }
  // Every pass yields, shown or hidden.
  VMThread::yield();
  return true;
}

// Puts the input managers back to unpaused, enabled-off, not-ignoring, with no regions and no
// queued events.
void TqCanvas::stopInput() {
  PointerInputKeyManager::removeRegions(0);
  PointerInputEventManager::setEnabled(0);
  PointerInputEventManager::clear();
  PointerInputEventManager::setIgnoreInput(0);
  PointerInputEventManager::setPaused(0);
}

// The trace is printed first; then the quit event is tried under swallow, and released is true
// only when onAppEvent returned without throwing.
void TqCanvas::failRun(VMPtr<java::lang::Throwable> thrown) {
  thrown->printStackTrace();
  const bool released =
      util::swallow<java::lang::Throwable>("the first failure ends the thread below; this one is only shown",
                                           util::Report::kStackTrace, [&] { onAppEvent(kAppQuit); });
  // Quit runs directly when onAppEvent threw, or when it returned without reaching kExiting; the
  // thread always ends in exitWithFailure.
  if (!released || runState != kExiting) {
    if (runState != kExiting) quit();
    VMPtr<MIDlet> owner = midlet;
    if (owner) owner->notifyDestroyed();
  }
  platform::brume::TqBrume::exitWithFailure();
}

// The resume is requested before started is set; before run reaches kRunning, requestState drops
// it, so the first show only wakes run.
void TqCanvas::showNotify() {
  requestState(kAppResumed);
  _VM_clinitCheck();
  started = 1;
}

void TqCanvas::hideNotify() { requestState(kAppPaused); }

// Codes other than pause and resume go straight to onAppEvent. A pause or resume counts only while
// running: media is stopped, a pause marks input paused, and the request and its time are stored
// under canvasThread's monitor, or without a lock once quit has cleared it. A later request
// overwrites an earlier one and restarts the resume delay.
void TqCanvas::requestState(int32_t state) {
  _VM_clinitCheck();
  if (runState == kExiting) return;
  if (state != kAppPaused && state != kAppResumed) {
    onAppEvent(state);
    return;
  }
  if (runState != kRunning) return;
  VMPtr<MediaManager> media = mediaManager;
  if (media) media->stop(-1);
  if (state == kAppPaused) PointerInputEventManager::setPaused(1);
  VMPtr<java::lang::Thread> monitor = canvasThread;
  if (monitor) {
    VMSynchronized lock(monitor);
    pendingRequest = state;
    requestTime = getTimeMillis();
  } else {
    pendingRequest = state;
    requestTime = getTimeMillis();
  }
}

// A repeated quit is ignored once runState is kExiting. Started, paused and resumed force a
// repaint, a timing reset and a key reset; other codes, such as kAppSizeChanged and kAppShown, do
// nothing here.
void TqCanvas::onAppEvent(int32_t code) {
  _VM_clinitCheck();
  if (code == kAppQuit) {
    if (runState == kExiting) return;
    quit();
    VMPtr<MIDlet> owner = midlet;
    if (owner) owner->notifyDestroyed();
  } else if (code == kAppStarted || code == kAppPaused || code == kAppResumed) {
    repaintPending = 1;
    resetTiming = 1;
    resetKeys();
  }
}

void TqCanvas::quit() {
  _VM_clinitCheck();
  runState = kExiting;
  // Clearing canvasThread also makes handlePause return and completeResume refuse a resume.
  canvasThread = nullptr;
  Resources::closePack();
  VMPtr<MediaManager> media = mediaManager;
  if (media) media->close();
}

// A pause request is consumed at once. A resume stays pending until the canvas is shown and
// kResumeDelay has passed since requestTime: asked at 1000 and first checked at 1200, it sleeps at
// 1200, 1450 and 1700 (700 < 750) and completes at 1950.
void TqCanvas::handlePause() {
  _VM_clinitCheck();
  // The loop also ends on a quit, so that a resume waiting for a canvas
  // that is never shown again cannot keep the thread from exiting.
  while (pendingRequest != kNone && runState != kExiting) {
    // pauseState sends the paused event only once per pause; completeResume sets it back to
    // kAppResumed.
    if (pauseState != kAppPaused) {
      PointerInputEventManager::setIgnoreInput(1);
      PointerInputEventManager::releaseAll();
      PointerInputEventManager::setPaused(0);
      onAppEvent(kAppPaused);
      pauseState = kAppPaused;
    }
    VMPtr<java::lang::Thread> monitor = canvasThread;
    // No monitor means quit has run.
    if (!monitor) return;
    {
      VMSynchronized lock(monitor);
      // A resume is left in place for the inner loop; a pause becomes kNone, so the inner loop
      // does not run and the outer loop ends.
      if (pendingRequest == kAppPaused) pendingRequest = kNone;
    }
    while (resumePending()) {
      if (getTimeMillis() - requestTime < kResumeDelay) {
        sleep(250);
      } else {
        completeResume();
      }
    }
  }
}

// Waits while a resume is pending and the canvas is hidden; true when a
// resume is pending and the canvas is shown.
bool TqCanvas::resumePending() {
  while (pendingRequest == kAppResumed && !isShown() && runState != kExiting) sleep(50);
  // Rechecked after the wait, since the loop above can also end on a quit or on a request that
  // changed.
  return pendingRequest == kAppResumed && isShown() && runState != kExiting;
}

// The resume is claimed under the lock; if a pause replaced it after resumePending, resumed stays
// false and handlePause's outer loop deals with the pause instead.
void TqCanvas::completeResume() {
  bool resumed = false;
  VMPtr<java::lang::Thread> monitor = canvasThread;
  if (monitor) {
    VMSynchronized lock(monitor);
    if (pendingRequest == kAppResumed) {
      pendingRequest = kNone;
      resumed = true;
    }
  }
  if (!resumed) return;
  onAppEvent(kAppResumed);
  PointerInputEventManager::setPaused(0);
  PointerInputEventManager::setIgnoreInput(0);
  pauseState = kAppResumed;
  // The paused and resumed events come before input is enabled again; kAppShown is sent last.
  onAppEvent(kAppShown);
}

void TqCanvas::renderFrame(VMPtr<Graphics> g) {
  // With no Graphics the frame is skipped but the repaint is kept for the next pass.
  if (!g) {
    repaintPending = 1;
    return;
  }
  _VM_clinitCheck();
  if (screenWidth != viewWidth || screenHeight != viewHeight) {
    // Translation happens whenever the view differs from the screen, but the bands are only
    // refilled on frames flagged for repaint.
    if (repaintThisFrame) fillBands(g);
    g->translate(viewX, viewY);
  }
  resetClip(g);
  paintFrame(g);
}

// Black bands above and below, left and right of a view smaller than the
// screen.
void TqCanvas::fillBands(VMPtr<Graphics> g) {
  g->setColor(static_cast<int32_t>(0xFF000000u));
  // The band height is half the spare height, rounded up. For screen 321 and view 300: (21 + 1) >>
  // 1 = 11, while viewY = 21 / 2 = 10, so the top band covers rows 0 to 9 and the bottom band rows
  // 310 to 320.
  const int32_t bandHeight = static_cast<int32_t>(static_cast<uint32_t>(screenHeight - viewHeight + 1) >> 1);
  if (bandHeight > 0) {
    if (viewY > 0) g->fillRect(0, 0, screenWidth, viewY);
    g->fillRect(0, screenHeight - bandHeight, screenWidth, bandHeight);
  }
  const int32_t bandWidth = static_cast<int32_t>(static_cast<uint32_t>(screenWidth - viewWidth + 1) >> 1);
  if (bandWidth > 0) {
    if (viewX > 0) g->fillRect(0, viewY, viewX, viewHeight);
    g->fillRect(screenWidth - bandWidth, viewY, bandWidth, viewHeight);
  }
}

// Re-reads the canvas size and applies the last requested view size to it; always returns 1.
uint8_t TqCanvas::updateScreenSize() {
  _VM_clinitCheck();
  screenWidth = getWidth();
  screenHeight = getHeight();
  setViewSize(requestedViewWidth, requestedViewHeight);
  return 1;
}

// The arguments are stored before the defaults are applied, so a value of 0 or less keeps meaning
// "full screen" after a later size change. For a 240x320 screen, setViewSize(176, 208) gives viewX
// 32 and viewY 56.
void TqCanvas::setViewSize(int32_t w, int32_t h) {
  _VM_clinitCheck();
  repaintPending = 1;
  requestedViewWidth = w;
  requestedViewHeight = h;
  if (w <= 0) w = screenWidth;
  if (h <= 0) h = screenHeight;
  viewX = (screenWidth - w) / 2;
  viewY = (screenHeight - h) / 2;
  viewWidth = w;
  viewHeight = h;
  updateInputArea();
}

void TqCanvas::updateInputArea() {
  PointerInputKeyManager::canvasChanged();
  PointerInputEventManager::canvasChanged();
}

// The arguments are not used: the run thread re-reads getWidth and getHeight at the start of its
// next pass.
void TqCanvas::sizeChanged(int32_t w, int32_t h) {
  requestRepaint();
  sizeChangedFlag = 1;
}

void TqCanvas::requestRepaint() { repaintPending = 1; }

int32_t TqCanvas::getScreenWidth() {
  _VM_clinitCheck();
  return screenWidth;
}

int32_t TqCanvas::getScreenHeight() {
  _VM_clinitCheck();
  return screenHeight;
}

// The clip is set in view coordinates, so it must come after the translate in renderFrame.
void TqCanvas::resetClip(VMPtr<Graphics> g) { g->setClip(0, 0, viewWidth, viewHeight); }

}  // namespace tq
