#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "HALArray.h"
#include "HALShellHooks.h"
#include "HALStatus.h"
#include "RasterContext.h"

class RasterSurface;

// The screen buffer of a game canvas: an opaque RGB565 surface of the
// display's size, and its presentation in the main window.
//
// Only the main thread presents. A flush on the main thread presents at
// once. A flush from another thread keeps the global lock: under the screen
// lock it copies the surface into `flushed` and marks the screen pending,
// and it posts HAL_MSG_PRESENT to wake the main thread's loop when the
// screen was not pending yet. The loop, after its pass under the global
// lock, takes the latest flushed frame under the screen lock (a swap with
// `presented`) and presents that copy outside both locks (several flushes
// before then give one present of the latest). A presented frame is always
// one whole flushed frame, whatever the flushing thread draws meanwhile.
//
// Ownership: HAL_createScreenBuffer makes the screen, HAL_deleteScreenBuffer
// frees it with its surface. The drawing contexts made over it
// (HAL_createGraphicsWithScreenBuffer) are owned by their Graphics; the
// screen keeps a list of them, to tell them when the surface is
// reallocated, and each leaves the list when it is destroyed.
//
// Lock order: the global lock, then the list of screens' lock, then the
// screen lock; the screen lock is held only for the flushed copy and the
// pending flag, and no lock is taken while it is held.
struct HALScreen {
  int32_t width = 0;
  int32_t height = 0;
  std::mutex lock;
  HALScreenSizeSource* sizeSource = nullptr;
  RasterSurface* surface = nullptr;
  HALArray contexts;    // HALScreenContext*, in the order they were made
  bool pending = false;  // guarded by `lock`
  // A whole frame, rows packed.
  struct Frame {
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
  };
  Frame flushed;    // the latest flushed frame; guarded by `lock`
  Frame presented;  // the frame the main thread presents; main thread only
};

// A drawing context over a screen buffer. When the buffer is reallocated
// its clip becomes the whole new buffer and its owner hears of it.
class HALScreenContext : public RasterContext {
 public:
  // Called after every reallocation, with the new size.
  using ResizeHook = void (*)(void* owner, int32_t width, int32_t height);

  explicit HALScreenContext(HALScreen* screen);
  ~HALScreenContext() override;

  void targetResized() override;
  void setResizeHook(ResizeHook hook, void* owner);
  HALScreen* screen() const { return screen_; }
  // The screen is going away: the context draws nothing from now on.
  void detach();

 private:
  HALScreen* screen_;
  ResizeHook hook_ = nullptr;
  void* owner_ = nullptr;
};

// Makes the screen buffer for `sizeSource`, registers it there and sizes it.
// HAL_ILLEGAL_ARGUMENT_ERR for a null argument, HAL_OUT_OF_MEMORY_ERR when
// the buffer cannot be had.
HALStatus HAL_createScreenBuffer(HALScreenSizeSource* sizeSource, HALScreen** out);
// The buffer's size; either out-argument may be null, not both.
HALStatus HAL_getScreenBufferSize(HALScreen* screen, int32_t* width, int32_t* height);
// Presents the whole buffer (see above).
HALStatus HAL_flushScreenBuffer(HALScreen* screen);
// Presents the whole buffer, like HAL_flushScreenBuffer; the rectangle is
// not used.
HALStatus HAL_flushScreenBufferRegion(HALScreen* screen, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
// Frees the screen and its surface; its contexts draw nothing afterwards.
HALStatus HAL_deleteScreenBuffer(HALScreen* screen);
// A drawing context over the screen's buffer (see HALScreenContext).
HALStatus HAL_createGraphicsWithScreenBuffer(RasterContext** out, HALScreen* screen);

// Probe for tests: the presents made so far, of every screen.
int64_t HAL_countScreenPresents();
