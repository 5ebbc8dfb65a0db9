#include "CeSdlBackend.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "CeDisplay.h"
#include "CeText.h"
#include "CeTypes.h"
#include "CeWindowManager.h"

// SDL's window-system header brings Xlib's when SDL runs on X11; it comes
// last, as Xlib defines short macro names (None, Bool, Status).
#include <SDL_syswm.h>
#if defined(JME_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define CE_WATCH_X11 1
#endif

using namespace ce;

namespace {

UINT virtualKey(const SDL_Keysym& key) {
  const SDL_Keycode code = key.sym;
  // '*' and '#' are shifted digits on most keyboards.
  if ((key.mod & KMOD_SHIFT) && code == SDLK_8) return VK_ASTERISK;
  if ((key.mod & KMOD_SHIFT) && code == SDLK_3) return VK_POUND;
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<UINT>('A' + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<UINT>('0' + (code - SDLK_0));
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + 1 + (code - SDLK_KP_1));
  switch (code) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_F1: return VK_F1;
    case SDLK_F2: return VK_F2;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_KP_MULTIPLY: case SDLK_ASTERISK: return VK_ASTERISK;
    case SDLK_HASH: return VK_POUND;
    default: return 0;
  }
}

CeSdlBackend* started = nullptr;

// Room the desktop keeps round a window: its frame and the desktop's panels.
constexpr int32_t kFrameWidth = 64, kFrameHeight = 96;
constexpr double kSmallestScale = 0.25;

// The window's close, as the phone's main window gets it.
void closeMainWindow() {
  if (HWND main = CeWindowManager::mainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
}

int32_t scaled(int32_t size, double scale) {
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(size * scale)));
}

#ifdef CE_WATCH_X11
// The X connection and window under the SDL window, watched for their loss.
Display* watchedDisplay = nullptr;
::Window watchedWindow = 0;
XErrorHandler previousErrorHandler = nullptr;

// Xlib's own handler of a broken connection prints a few lines and its exit
// handler ends the process at once (with every thread still running): the
// backend says it in one line instead and the program ends normally. Xlib
// answers no further request on that connection.
int quietConnectionError(Display*) { return 0; }
void connectionLost(Display*, void*) {
  if (!started) return;
  started->loseDisplay();
  started->leaveGuardedCall();
}
// A request on a window that another program destroyed fails with
// BadWindow or BadDrawable; any other error goes where it went before.
int requestError(Display* display, XErrorEvent* error) {
  const bool windowGone =
      (error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid == watchedWindow;
  if (started && (windowGone || started->displayLost())) {
    started->loseDisplay();
    return 0;
  }
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}
#endif

}  // namespace

double CeSdlBackend::fitScale(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return 1;
  const double across = static_cast<double>(desktopWidth - kFrameWidth) / width;
  const double down = static_cast<double>(desktopHeight - kFrameHeight) / height;
  return std::max(kSmallestScale, std::min(across, down));
}

CeSdlBackend::Placement CeSdlBackend::place(int32_t areaWidth, int32_t areaHeight, int32_t width, int32_t height) {
  if (areaWidth < 1 || areaHeight < 1 || width < 1 || height < 1) return {};
  // As wide as the area, unless that makes it too tall (64-bit products).
  int64_t w = areaWidth;
  int64_t h = int64_t{areaWidth} * height / width;
  if (h > areaHeight) {
    h = areaHeight;
    w = int64_t{areaHeight} * width / height;
  }
  return {static_cast<int32_t>((areaWidth - w) / 2), static_cast<int32_t>((areaHeight - h) / 2),
          static_cast<int32_t>(std::max<int64_t>(w, 1)), static_cast<int32_t>(std::max<int64_t>(h, 1))};
}

bool CeSdlBackend::toScreen(const Placement& placement, int32_t width, int32_t height, int32_t x, int32_t y,
                            int32_t* screenX, int32_t* screenY) {
  if (placement.width < 1 || placement.height < 1 || width < 1 || height < 1) {
    *screenX = *screenY = 0;
    return false;
  }
  const int64_t right = int64_t{placement.x} + placement.width - 1;
  const int64_t bottom = int64_t{placement.y} + placement.height - 1;
  const bool inside = x >= placement.x && x <= right && y >= placement.y && y <= bottom;
  const int64_t cx = std::clamp<int64_t>(x, placement.x, right) - placement.x;
  const int64_t cy = std::clamp<int64_t>(y, placement.y, bottom) - placement.y;
  // The screen pixel under the middle of the window pixel.
  *screenX = static_cast<int32_t>((2 * cx + 1) * width / (2 * int64_t{placement.width}));
  *screenY = static_cast<int32_t>((2 * cy + 1) * height / (2 * int64_t{placement.height}));
  return inside;
}

CeSdlBackend* CeSdlBackend::start(std::string* error) {
  if (started) return started;
  // The stand-in turns SIGINT and SIGTERM into WM_CLOSE itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__SANITIZE_ADDRESS__)
  // SDL's video drivers keep a few allocations of the libraries below them
  // (D-Bus) for the process's life; they are not this program's leaks.
  __lsan_disable();
#endif
  const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  if (failed != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!std::getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (error) *error = "SDL found only its windowless driver";
    return nullptr;
  }
  auto* backend = new CeSdlBackend();
  backend->owner_ = std::this_thread::get_id();
  backend->wakeEvent_ = SDL_RegisterEvents(1);
  backend->wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  started = backend;
  return backend;
}

template <typename Call>
bool CeSdlBackend::guarded(Call&& call) {
  if (lost_.load() || !onOwnerThread()) return false;
  std::jmp_buf* const outer = lossJump_;
  std::jmp_buf here;
  if (setjmp(here) != 0) {
    lossJump_ = outer;
    return false;
  }
  lossJump_ = &here;
  call();
  lossJump_ = outer;
  return !lost_.load();
}

void CeSdlBackend::leaveGuardedCall() {
  if (lossJump_ && onOwnerThread()) std::longjmp(*lossJump_, 1);
}

void CeSdlBackend::openScreen(const std::u16string& title, int32_t width, int32_t height) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    openPending_ = true;
    title_ = title;
    width_ = width;
    height_ = height;
  }
  if (onOwnerThread()) {
    applyPending();
  } else {
    wake();
  }
}

void CeSdlBackend::resizeScreen(int32_t width, int32_t height) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    width_ = width;
    height_ = height;
    resizePending_ = true;
  }
  if (onOwnerThread()) {
    applyPending();
  } else {
    wake();
  }
}

void CeSdlBackend::present(const CeFrame& frame) {
  if (onOwnerThread()) {
    applyPending();
    draw(frame);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingFrame_.width = frame.width;
    pendingFrame_.height = frame.height;
    pendingFrame_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    framePending_ = true;
  }
  wake();
}

void CeSdlBackend::raise() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    raisePending_ = true;
  }
  wake();
}

void CeSdlBackend::applyPending() {
  bool open = false, resize = false, raise = false, frame = false;
  std::u16string title;
  int32_t width = 0, height = 0;
  CeFrame pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(open, openPending_);
    std::swap(resize, resizePending_);
    std::swap(raise, raisePending_);
    std::swap(frame, framePending_);
    title = title_;
    width = width_;
    height = height_;
    if (frame) std::swap(pending, pendingFrame_);
  }
  // Without a display SDL is not asked for anything any more.
  if (lost_.load()) return;
  if (open && !window_ && width > 0 && height > 0) {
    openWindow(title, width, height);
  } else if (resize && window_ && width > 0 && height > 0) {
    // A turned screen: the window fits it anew.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) scale_ = fitScale(desktop.w, desktop.h, width, height);
    if (!guarded([&] { SDL_SetWindowSize(window_, scaled(width, scale_), scaled(height, scale_)); })) return;
    redraw_ = true;
  }
  if (raise && window_ && !guarded([&] {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
      })) {
    return;
  }
  if (frame) draw(pending);
}

void CeSdlBackend::openWindow(const std::u16string& title, int32_t width, int32_t height) {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) scale_ = fitScale(desktop.w, desktop.h, width, height);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  window_ = SDL_CreateWindow(CeText::toUTF8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             scaled(width, scale_), scaled(height, scale_), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) return;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  watchDisplay();
  if (renderer_) {
    guarded([&] {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
    });
  }
}

void CeSdlBackend::draw(const CeFrame& frame) {
  if (!renderer_ || lost_.load() || frame.width < 1 || frame.height < 1) return;
  const bool sameSize = texture_ && textureWidth_ == frame.width && textureHeight_ == frame.height;
  if (sameSize && shown_ == frame.pixels) {
    // The picture on screen already: drawn again only when the window lost it.
    if (redraw_) render();
    return;
  }
  if (!sameSize) {
    shown_.clear();
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
    const bool made = guarded([&] {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                   frame.height);
    });
    if (!made || !texture_) return;
  }
  const uint16_t* pixels = frame.pixels.data();
  if (!guarded([&] { SDL_UpdateTexture(texture_, nullptr, pixels, frame.width * static_cast<int>(sizeof(uint16_t))); })) {
    return;
  }
  shown_.assign(frame.pixels.begin(), frame.pixels.end());
  render();
}

void CeSdlBackend::render() {
  redraw_ = false;
  if (!renderer_ || !texture_ || lost_.load()) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  const Placement p = place(w, h, textureWidth_, textureHeight_);
  const SDL_Rect target{p.x, p.y, p.width, p.height};
  const bool shown = guarded([&] {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  });
  if (shown) presented_.fetch_add(1);
}

void CeSdlBackend::pump() {
  if (!onOwnerThread()) return;
  wakePending_.store(false);
  applyPending();
  SDL_Event event;
  if (lost_.load()) {
    // SDL's own queue only: its video driver has no display to read.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(event);
    return;
  }
  int got = 0;
  while (guarded([&] { got = SDL_PollEvent(&event); }) && got) translate(event);
  if (redraw_) render();
}

void CeSdlBackend::waitForInput(int32_t milliseconds) {
  if (!onOwnerThread()) {
    SDL_Delay(static_cast<uint32_t>(milliseconds < 0 ? 10 : std::min(milliseconds, 10)));
    return;
  }
  if (waitsOnConnection_.load()) {
    waitOnConnection(milliseconds);
  } else if (milliseconds < 0) {
    guarded([] { SDL_WaitEvent(nullptr); });
  } else {
    guarded([&] { SDL_WaitEventTimeout(nullptr, milliseconds); });
  }
}

void CeSdlBackend::waitOnConnection(int32_t milliseconds) {
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, POLLIN, 0}};
#ifdef CE_WATCH_X11
  if (!lost_.load()) {
    // What SDL or Xlib already hold needs no wait; XPending also sends the
    // requests Xlib still buffers.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    int pending = 0;
    if (!guarded([&] { pending = XPending(watchedDisplay); }) || pending > 0) return;
    fds[1].fd = ConnectionNumber(watchedDisplay);
  }
#endif
  poll(fds, 2, milliseconds);
  uint64_t count = 0;
  if (fds[0].revents & POLLIN) (void)!read(wakeFd_, &count, sizeof count);
}

void CeSdlBackend::wake() {
  if (wakePending_.exchange(true)) return;
  if (waitsOnConnection_.load()) {
    const uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    return;
  }
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void CeSdlBackend::translate(const SDL_Event& e) {
  const auto post = [](UINT message, WPARAM wParam, LPARAM lParam) {
    CeWindowManager::postInput(message, wParam, lParam);
  };
  LPARAM point = 0;
  switch (e.type) {
    case SDL_QUIT:
      closeMainWindow();
      break;
    case SDL_WINDOWEVENT:
      translateWindowEvent(e.window);
      break;
    case SDL_SYSWMEVENT:
#ifdef CE_WATCH_X11
      if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = e.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) loseDisplay();
      }
#endif
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const UINT vk = virtualKey(e.key.keysym);
      if (vk == 0) break;
      const bool down = e.type == SDL_KEYDOWN;
      LPARAM lParam = 1 | (static_cast<LPARAM>(e.key.keysym.scancode & 0xFF) << 16);
      if (!down || e.key.repeat) lParam |= LPARAM{1} << 30;
      if (!down) lParam |= static_cast<LPARAM>(uint32_t{1} << 31);
      post(down ? WM_KEYDOWN : WM_KEYUP, vk, lParam);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && stylus(e.button.x, e.button.y, true, &point)) {
        post(WM_LBUTTONDOWN, MK_LBUTTON, point);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && stylus(e.button.x, e.button.y, false, &point)) {
        stylusDown_ = false;
        post(WM_LBUTTONUP, 0, point);
      }
      break;
    case SDL_MOUSEMOTION:
      // A mouse moved without its button is not a stylus on the screen.
      if ((e.motion.state & SDL_BUTTON_LMASK) && stylus(e.motion.x, e.motion.y, false, &point)) {
        post(WM_MOUSEMOVE, MK_LBUTTON, point);
      }
      break;
    default:
      break;
  }
}

void CeSdlBackend::translateWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeMainWindow();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      CeWindowManager::backendActivated(true, false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      CeWindowManager::backendActivated(true, false);
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      CeWindowManager::backendActivated(false, false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      CeWindowManager::backendActivated(false, true);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // The window lost its picture or changed size: the latest frame is
      // drawn again, placed to fit, at the end of this pass.
      redraw_ = true;
      break;
    default:
      break;
  }
}

bool CeSdlBackend::stylus(int32_t x, int32_t y, bool press, LPARAM* point) {
  // A drag or release counts only after a press on the picture.
  if (!window_ || (!press && !stylusDown_)) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const int32_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int32_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int32_t sx = 0, sy = 0;
  const bool inside = toScreen(place(w, h, screenWidth, screenHeight), screenWidth, screenHeight, x, y, &sx, &sy);
  if (press) {
    if (!inside) return false;
    stylusDown_ = true;
  }
  // The main window's client coordinates.
  RECT rect{};
  CeWindowManager::screenRect(CeWindowManager::mainWindow(), &rect);
  const auto px = static_cast<uint16_t>(static_cast<int16_t>(sx - rect.left));
  const auto py = static_cast<uint16_t>(static_cast<int16_t>(sy - rect.top));
  *point = static_cast<LPARAM>((uint32_t{py} << 16) | px);
  return true;
}

void CeSdlBackend::watchDisplay() {
#ifdef CE_WATCH_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (wakeFd_ < 0) return;
  watchedDisplay = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  // The loop waits on the connection and an event counter of its own, not
  // in SDL: SDL's wake-up from other threads goes through a second
  // connection of its own, whose loss would end the process at once.
  waitsOnConnection_.store(true);
  XSetIOErrorHandler(quietConnectionError);
  XSetIOErrorExitHandler(info.info.x11.display, connectionLost, nullptr);
  previousErrorHandler = XSetErrorHandler(requestError);
  // The window's own X events, to see it destroyed.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void CeSdlBackend::loseDisplay() {
  if (lost_.exchange(true)) return;
  std::fputs("jme: the display was lost (its X server ended or its window was destroyed); the game ends.\n", stderr);
  closeMainWindow();
}
