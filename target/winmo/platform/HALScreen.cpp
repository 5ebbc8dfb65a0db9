#include "HALScreen.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CeFramePresenter.h"
#include "HALGlobalLock.h"
#include "HALShell.h"
#include "HALWindow.h"
#include "RasterSurface.h"

namespace {

// Every live screen, for the message loop's present-pending step. Changed
// under the global lock and the list lock; the present-pending step holds
// only the list lock, so a screen is not freed while it presents.
std::vector<HALScreen*>& screens() {
  static std::vector<HALScreen*> list;
  return list;
}

std::mutex& listLock() {
  static std::mutex lock;
  return lock;
}

std::atomic<int64_t> presents{0};

// Hands a whole frame to the main window; the window copies the pixels
// before this returns.
void present(const uint16_t* pixels, int32_t width, int32_t height, int32_t stride) {
  presents.fetch_add(1);
  CeFramePresenter::present(HAL_getMainWindow(), pixels, width, height, stride);
}

// Copies the surface's rows into `to`, packed (stride = width). The hand-
// over buffers were last read by the main thread, on another core, as it
// presented an earlier frame: plain stores first fetch each cache line
// back from that core, which made this copy cost about 8 memcpys of a
// frame on the canvas thread (bench_play_frame). Streaming stores write
// whole lines without fetching them; the fence makes them visible before
// the screen lock is let go. Rows whose bytes are not a whole number of
// 16-byte blocks, or a buffer not so aligned, take memcpy.
void copyRows(const RasterSurface& s, uint16_t* to) {
  const size_t rowBytes = static_cast<size_t>(s.width) * sizeof(uint16_t);
#if defined(__SSE2__)
  if (rowBytes % 16 == 0 && reinterpret_cast<uintptr_t>(to) % 16 == 0) {
    const size_t blocks = rowBytes / 16;
    for (int32_t row = 0; row < s.height; ++row) {
      auto* out = reinterpret_cast<__m128i*>(to + static_cast<size_t>(row) * s.width);
      const auto* in = reinterpret_cast<const __m128i*>(s.pixels + static_cast<size_t>(row) * s.stride);
      for (size_t i = 0; i < blocks; ++i) _mm_stream_si128(out + i, _mm_loadu_si128(in + i));
    }
    _mm_sfence();
    return;
  }
#endif
  for (int32_t row = 0; row < s.height; ++row) {
    std::memcpy(to + static_cast<size_t>(row) * s.width, s.pixels + static_cast<size_t>(row) * s.stride, rowBytes);
  }
}

// Copies the surface into `frame` (rows packed, stride = width). Under the
// screen lock. False, with the frame emptied, when its buffer cannot grow
// to the surface's size.
bool copySurface(const RasterSurface& s, HALScreen::Frame& frame) {
  try {
    frame.pixels.resize(static_cast<size_t>(s.width) * s.height);
  } catch (const std::bad_alloc&) {
    frame = HALScreen::Frame{};
    return false;
  }
  frame.width = s.width;
  frame.height = s.height;
  copyRows(s, frame.pixels.data());
  return true;
}

// A 1 x 1 surface for contexts whose screen is gone: they keep drawing, but
// into nothing anyone sees and inside an empty clip.
RasterSurface* nowhere() {
  static RasterSurface* surface = RasterSurface::createOpaque(1, 1);
  return surface;
}

// Reads the size from the source; on a change makes or reallocates the
// surface and tells every context. A size the surface cannot take keeps
// the old buffer. False when there is no surface at all.
bool resize(HALScreen& screen) {
  int32_t width = 0;
  int32_t height = 0;
  screen.sizeSource->screenSize(&width, &height);
  width = std::clamp(width, 1, int32_t{RasterSurface::kMaxSide});
  height = std::clamp(height, 1, int32_t{RasterSurface::kMaxSide});
  if (screen.surface != nullptr && width == screen.width && height == screen.height) return true;
  if (screen.surface == nullptr) {
    screen.surface = RasterSurface::createOpaque(width, height);
    if (screen.surface == nullptr) return false;
  } else if (!screen.surface->resize(width, height)) {
    return true;
  }
  screen.width = width;
  screen.height = height;
  for (int32_t i = 0; i < screen.contexts.count(); ++i) {
    static_cast<HALScreenContext*>(screen.contexts.get(i))->targetResized();
  }
  return true;
}

}  // namespace

HALScreenContext::HALScreenContext(HALScreen* screen)
    : RasterContext(nullptr, screen->surface), screen_(screen) {}

HALScreenContext::~HALScreenContext() {
  if (screen_ != nullptr) screen_->contexts.remove(this);
}

void HALScreenContext::targetResized() {
  RasterContext::targetResized();
  if (hook_ != nullptr && screen_ != nullptr) hook_(owner_, screen_->width, screen_->height);
}

void HALScreenContext::setResizeHook(ResizeHook hook, void* owner) {
  hook_ = hook;
  owner_ = owner;
}

void HALScreenContext::detach() {
  screen_ = nullptr;
  target = nowhere();
  clip = RasterRect{};
}

HALStatus HAL_createScreenBuffer(HALScreenSizeSource* sizeSource, HALScreen** out) {
  if (out == nullptr) return HAL_ILLEGAL_ARGUMENT_ERR;
  *out = nullptr;
  if (sizeSource == nullptr) return HAL_ILLEGAL_ARGUMENT_ERR;
  auto* screen = new (std::nothrow) HALScreen();
  if (screen == nullptr) return HAL_OUT_OF_MEMORY_ERR;
  screen->sizeSource = sizeSource;
  if (!resize(*screen)) {
    delete screen;
    return HAL_OUT_OF_MEMORY_ERR;
  }
  {
    std::lock_guard<std::mutex> list(listLock());
    screens().push_back(screen);
  }
  sizeSource->attachScreen(screen);
  *out = screen;
  return HAL_OK;
}

void HAL_resizeScreenBuffer(HALScreen* screen) {
  if (screen != nullptr) resize(*screen);
}

HALStatus HAL_getScreenBufferSize(HALScreen* screen, int32_t* width, int32_t* height) {
  if (screen == nullptr || (width == nullptr && height == nullptr)) return HAL_ILLEGAL_ARGUMENT_ERR;
  if (width != nullptr) *width = screen->width;
  if (height != nullptr) *height = screen->height;
  return HAL_OK;
}

HALStatus HAL_flushScreenBuffer(HALScreen* screen) {
  if (screen == nullptr) return HAL_ILLEGAL_ARGUMENT_ERR;
  const RasterSurface& s = *screen->surface;
  if (HAL_isMainThread()) {
    present(s.pixels, s.width, s.height, s.stride);
    return HAL_OK;
  }
  // Hand the frame to the main thread without waiting for anything but the
  // screen lock, which the main thread holds only to take the frame: the
  // frame is copied as it is now (the caller goes on drawing the next one
  // into the surface), marked pending, and the flush that marks it pending
  // wakes the main thread's loop with a message; later ones replace the
  // copy and add nothing. The global lock stays held. A frame that finds
  // no memory for its copy is not shown (nor is an earlier one).
  bool wasPending = false;
  {
    std::lock_guard<std::mutex> guard(screen->lock);
    if (!copySurface(s, screen->flushed)) {
      screen->pending = false;
      return HAL_OK;
    }
    wasPending = screen->pending;
    screen->pending = true;
  }
  if (!wasPending) HAL_postToMainWindow(HAL_MSG_PRESENT, 0, 0);
  return HAL_OK;
}

HALStatus HAL_flushScreenBufferRegion(HALScreen* screen, int32_t, int32_t, int32_t, int32_t) {
  return HAL_flushScreenBuffer(screen);
}

void HAL_presentPendingScreen() {
  std::lock_guard<std::mutex> list(listLock());
  for (HALScreen* screen : screens()) {
    {
      std::lock_guard<std::mutex> guard(screen->lock);
      if (!screen->pending) continue;
      std::swap(screen->flushed, screen->presented);
      screen->pending = false;
    }
    const HALScreen::Frame& frame = screen->presented;
    present(frame.pixels.data(), frame.width, frame.height, frame.width);
  }
}

HALStatus HAL_deleteScreenBuffer(HALScreen* screen) {
  if (screen == nullptr) return HAL_ILLEGAL_ARGUMENT_ERR;
  {
    std::lock_guard<std::mutex> guard(listLock());
    std::vector<HALScreen*>& list = screens();
    list.erase(std::remove(list.begin(), list.end(), screen), list.end());
  }
  {
    std::lock_guard<std::mutex> guard(screen->lock);
    screen->pending = false;
  }
  while (screen->contexts.count() > 0) {
    static_cast<HALScreenContext*>(screen->contexts.get(0))->detach();
    screen->contexts.removeAt(0);
  }
  screen->sizeSource->attachScreen(nullptr);
  delete screen->surface;
  delete screen;
  return HAL_OK;
}

HALStatus HAL_createGraphicsWithScreenBuffer(RasterContext** out, HALScreen* screen) {
  if (out == nullptr) return HAL_ILLEGAL_ARGUMENT_ERR;
  *out = nullptr;
  if (screen == nullptr) return HAL_ILLEGAL_ARGUMENT_ERR;
  auto* context = new (std::nothrow) HALScreenContext(screen);
  if (context == nullptr) return HAL_OUT_OF_MEMORY_ERR;
  if (!screen->contexts.append(context)) {
    delete context;  // not in the list: its destructor's remove finds nothing
    return HAL_OUT_OF_MEMORY_ERR;
  }
  *out = context;
  return HAL_OK;
}

int64_t HAL_countScreenPresents() { return presents.load(); }
