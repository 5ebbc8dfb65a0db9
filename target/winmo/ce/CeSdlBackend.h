#pragma once

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CeBackend.h"
#include "CeTypes.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_WindowEvent;

// The backend with a real window: SDL2. The window opens at the largest
// scale of the phone's screen that fits the desktop and is titled with the
// application's name; it can be resized, and the picture is then scaled to
// fit with the phone's aspect kept (black bars on the sides that are left).
// A frame is shown only when it differs from the one on screen, or when the
// window needs its picture again (shown, exposed, resized, restored): a
// still page costs no texture upload and no present. Its input becomes the
// phone's messages:
// - keys as the phone's virtual keys: arrows, Enter (action), F1 and F2 (the
//   soft keys), digits and the keypad's digits, letters, '*' and '#' (also
//   as shifted 8 and 3: the phone's star and pound keys), Escape and
//   Backspace (Back), the blank; with the repeat bit for held keys and the
//   key's scan code;
// - the left mouse button as the stylus, coordinates mapped back through
//   the picture's placement and made relative to the main window (a press
//   on the bars is not the stylus; a drag or release there is held to the
//   picture's edge);
// - focus, minimising and restoring as activation; closing as WM_CLOSE.
// A lost display (the X server ended, or another program destroyed the
// window) prints one line on standard error and closes the main window
// (WM_CLOSE), so that the program ends through its exit sequence;
// displayLost() then says so, and the window is not drawn any more.
// Only the thread that started it (the message loop's) calls SDL for the
// window; frames presented from other threads are shown at that thread's
// next pass, which a post from any thread wakes.
class CeSdlBackend : public CeBackend {
 public:
  // Starts SDL's video; null (and the reason in *error) when no display can
  // be opened. SDL's own drivers without a screen ("dummy", "offscreen")
  // count only when SDL_VIDEODRIVER names them. Started once per process.
  static CeSdlBackend* start(std::string* error);

  const char* name() const override { return "sdl2"; }
  void openScreen(const std::u16string& title, int32_t width, int32_t height) override;
  void resizeScreen(int32_t width, int32_t height) override;
  void present(const CeFrame& frame) override;
  void raise() override;
  void pump() override;
  bool waitsForInput() const override { return true; }
  void waitForInput(int32_t milliseconds) override;
  void wake() override;
  bool displayLost() const override { return lost_.load(); }

  // The scale the window opened at (or was last turned at).
  double scale() const { return scale_; }
  SDL_Window* window() const { return window_; }
  // How many times a picture was presented in the window (a changed frame,
  // or the same one drawn again because the window needed it).
  uint64_t presentedFrames() const { return presented_.load(); }
  // The display is gone: says so once on standard error, stops drawing and
  // closes the main window (on the thread that owns the window).
  void loseDisplay();
  // From Xlib's handler of a broken connection: back to the guarded call
  // (below) that found the loss, if one is running on this thread.
  void leaveGuardedCall();

  // The largest scale at which a screen of `width` x `height` fits a
  // desktop of `desktopWidth` x `desktopHeight`, leaving room for the
  // window's frame and the desktop's panels; never below a quarter.
  static double fitScale(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height);
  // Where a screen of `width` x `height` goes in an area of `areaWidth` x
  // `areaHeight`: as large as fits with its aspect kept, centred.
  struct Placement {
    int32_t x = 0, y = 0, width = 0, height = 0;
  };
  static Placement place(int32_t areaWidth, int32_t areaHeight, int32_t width, int32_t height);
  // The screen's point under (x, y) of an area where the screen is placed
  // at `placement`; false when the point lies outside the picture, in which
  // case *screenX and *screenY are held to the picture's edge.
  static bool toScreen(const Placement& placement, int32_t width, int32_t height, int32_t x, int32_t y,
                       int32_t* screenX, int32_t* screenY);

 private:
  CeSdlBackend() = default;
  bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }
  // On the owner thread: applies what other threads asked for.
  void applyPending();
  void openWindow(const std::u16string& title, int32_t width, int32_t height);
  void draw(const CeFrame& frame);
  // Shows the texture in the window, placed to fit.
  void render();
  void translate(const SDL_Event& event);
  void translateWindowEvent(const SDL_WindowEvent& event);
  // The stylus message for a mouse button or motion at (x, y) of the window;
  // false when it is none.
  bool stylus(int32_t x, int32_t y, bool press, ce::LPARAM* point);
  // Watches the X connection under the window for its loss (when SDL runs
  // on X11).
  void watchDisplay();
  // Waits for the X connection's input or a wake(), at most `milliseconds`
  // (negative: no limit).
  void waitOnConnection(int32_t milliseconds);
  // Runs `call` (calls into SDL or Xlib that may reach the X server) on the
  // owner thread; false when the display is lost, before or during the
  // call. Xlib reports a broken connection from inside whatever call found
  // it, and the code round that call (SDL's, Xlib's own, the GL driver's)
  // cannot go on over a dead connection: it reads null pointers or fails
  // Xlib's assertions. So the loss handler leaves such a call by a long
  // jump back here. `call` must keep no object with a destructor.
  template <typename Call>
  bool guarded(Call&& call);

  std::thread::id owner_;
  uint32_t wakeEvent_ = 0;
  std::atomic<bool> wakePending_{false};
  // On X11 the loop waits in poll() on the X connection and this event
  // counter, which wake() counts up; elsewhere in SDL for its events.
  int wakeFd_ = -1;
  std::atomic<bool> waitsOnConnection_{false};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0;
  int32_t textureHeight_ = 0;
  double scale_ = 1;
  // The frame in the texture, to tell a changed frame from the same one.
  std::vector<uint16_t> shown_;
  // The window lost its picture: draw it again at the next pass.
  bool redraw_ = false;
  // The stylus is down (a press on the picture was sent).
  bool stylusDown_ = false;
  std::atomic<uint64_t> presented_{0};
  std::atomic<bool> lost_{false};
  // Where the guarded call running on the owner thread returns to when
  // the display is lost inside it; null outside guarded calls.
  std::jmp_buf* lossJump_ = nullptr;

  std::mutex mutex_;  // guards what follows
  bool openPending_ = false;
  std::u16string title_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool resizePending_ = false;
  bool raisePending_ = false;
  bool framePending_ = false;
  CeFrame pendingFrame_;
};
