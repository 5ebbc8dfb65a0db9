// The SDL2 backend: smoke tests under SDL's dummy video driver, and under a
// virtual X display (Xvfb) a screenshot of the real window compared pixel
// for pixel with the frame that was presented.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CeFramePresenter.h"
#include "CeSdlBackend.h"
#include "OwnProcess.h"
#include "ScopedEnv.h"
#include "StandInTestSupport.h"
#include "VirtualDisplay.h"

#ifdef JME_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

using namespace ce;

namespace {

std::vector<uint16_t> pattern(int32_t width, int32_t height) {
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Red across, green down, blue in stripes: every channel varies.
      pixels[y * width + x] = static_cast<uint16_t>(((x * 31 / width) << 11) | ((y * 63 / height) << 5) | (x / 8 % 32));
    }
  }
  return pixels;
}

// Where the window shows the screen's point (x, y): the middle of the
// window pixels that the screen pixel covers, through the picture's place.
SDL_Point windowPoint(CeSdlBackend& sdl, int32_t x, int32_t y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl.window(), &w, &h);
  const int32_t sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const CeSdlBackend::Placement p = CeSdlBackend::place(w, h, sw, sh);
  return {p.x + static_cast<int>((x + 0.5) * p.width / sw), p.y + static_cast<int>((y + 0.5) * p.height / sh)};
}

// What the renderer drew, read back in the frame's own format (empty when
// the renderer cannot be read back).
std::vector<uint16_t> readBack(CeSdlBackend& sdl, int* w, int* h) {
  SDL_GetWindowSize(sdl.window(), w, h);
  std::vector<uint16_t> shown(static_cast<size_t>(*w) * *h);
  SDL_Renderer* renderer = SDL_GetRenderer(sdl.window());
  if (!renderer || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, shown.data(), *w * 2) != 0) {
    return {};
  }
  return shown;
}

// How many screen pixels (of the 240 x 320 screen) differ from `pixels`
// where the window shows them.
int mismatches(CeSdlBackend& sdl, const std::vector<uint16_t>& shown, int w, const std::vector<uint16_t>& pixels) {
  int wrong = 0;
  for (int32_t y = 0; y < 320; ++y) {
    for (int32_t x = 0; x < 240; ++x) {
      const SDL_Point at = windowPoint(sdl, x, y);
      if (shown[at.y * w + at.x] != pixels[y * 240 + x]) ++wrong;
    }
  }
  return wrong;
}

CeSdlBackend& startSdl() {
  std::string error;
  EXPECT_TRUE(CeBackend::choose(false)) << error;
  EXPECT_STREQ(CeBackend::current().name(), "sdl2");
  return static_cast<CeSdlBackend&>(CeBackend::current());
}

// SDL's video starts once per process, on the driver and the display of
// that moment, and the backend opens its window once: each test of the SDL2
// backend runs in a child process of its own.
class SdlDummy : public testing::Test {
 protected:
  // Runs `body` in a child process with the backend started there.
  template <typename F>
  void startedInOwnProcess(F body) {
    inOwnProcess([&] {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      unsetenv("JME_BACKEND");
      resetStandIn();
      sdl = &startSdl();
      main = RecordingWindows::create(u"Dummy", u"The \x00e9 game");
      drain();
      RecordingWindows::clear();
      body();
    });
  }

  // Pushes an SDL event and reads what it became.
  std::vector<Recorded> through(SDL_Event event) {
    SDL_PushEvent(&event);
    drain();
    return RecordingWindows::take();
  }

  CeSdlBackend* sdl = nullptr;
  HWND main = nullptr;
};

TEST_F(SdlDummy, TheWindowIsNamedAndScaledAndShowsTheFrame) {
  startedInOwnProcess([&] {
    ASSERT_NE(sdl->window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl->window()), "The \xc3\xa9 game");
    // The dummy desktop is 1024 x 768: the largest scale that leaves room
    // for the window's frame is 2.1, not the whole factor 2.
    EXPECT_DOUBLE_EQ(sdl->scale(), 2.1);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl->window()) & SDL_WINDOW_RESIZABLE);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl->window(), &w, &h);
    EXPECT_EQ(w, 504);
    EXPECT_EQ(h, 672);
    MoveWindow(main, 0, 0, 240, 320, FALSE);
    const auto pixels = pattern(240, 320);
    ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
    const auto shown = readBack(*sdl, &w, &h);
    if (shown.empty()) GTEST_SKIP() << "the renderer cannot be read back: " << SDL_GetError();
    EXPECT_EQ(mismatches(*sdl, shown, w, pixels), 0);
  });
}

TEST(SdlPlacement, TheScreenFitsTheDesktopAndTheWindow) {
  // The largest scale that fits (room of 64 x 96 for frame and panels).
  const struct {
    int32_t desktopWidth, desktopHeight, width, height;
    double scale;
  } fits[] = {{1280, 720, 240, 320, 1.95},   {800, 700, 240, 320, 1.8875}, {1024, 768, 240, 320, 2.1},
              {3840, 2160, 240, 320, 6.45},  {1280, 720, 320, 240, 2.6},   {1984, 2016, 240, 320, 6.0},
              {100, 100, 240, 320, 0.25}};
  for (const auto& c : fits) {
    EXPECT_DOUBLE_EQ(CeSdlBackend::fitScale(c.desktopWidth, c.desktopHeight, c.width, c.height), c.scale)
        << c.desktopWidth << "x" << c.desktopHeight << " " << c.width << "x" << c.height;
  }
  // The picture in a window: aspect kept, centred, bars on the rest.
  using P = CeSdlBackend::Placement;
  const struct {
    int32_t areaWidth, areaHeight;
    P expected;
  } places[] = {{480, 640, {0, 0, 480, 640}},   {1000, 640, {260, 0, 480, 640}}, {480, 1000, {0, 180, 480, 640}},
                {241, 320, {0, 0, 240, 320}},   {3, 4, {0, 0, 3, 4}},            {0, 640, {0, 0, 0, 0}}};
  for (const auto& c : places) {
    const P p = CeSdlBackend::place(c.areaWidth, c.areaHeight, 240, 320);
    EXPECT_EQ((std::vector<int32_t>{p.x, p.y, p.width, p.height}),
              (std::vector<int32_t>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << c.areaWidth << "x" << c.areaHeight;
  }
  // Window points back to the screen's, through a picture of 480 x 640 at
  // (260, 0): outside it the point is held to the edge.
  const P p{260, 0, 480, 640};
  const struct {
    int32_t x, y;
    bool inside;
    int32_t screenX, screenY;
  } points[] = {{260, 0, true, 0, 0},      {739, 639, true, 239, 319}, {500, 320, true, 120, 160},
                {259, 10, false, 0, 5},    {740, 10, false, 239, 5},   {900, 700, false, 239, 319},
                {-5, -5, false, 0, 0}};
  for (const auto& c : points) {
    int32_t sx = -1, sy = -1;
    EXPECT_EQ(CeSdlBackend::toScreen(p, 240, 320, c.x, c.y, &sx, &sy), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(sx, c.screenX) << c.x << "," << c.y;
    EXPECT_EQ(sy, c.screenY) << c.x << "," << c.y;
  }
  int32_t sx = -1, sy = -1;
  EXPECT_FALSE(CeSdlBackend::toScreen(P{}, 240, 320, 5, 5, &sx, &sy));
  EXPECT_EQ(sx, 0);
}

// A still page: the same frame again is not presented; a changed one is,
// and so is the same one when the window lost its picture or changed size.
TEST_F(SdlDummy, OnlyAChangedFrameOrAWindowThatNeedsItIsPresented) {
  startedInOwnProcess([&] {
    MoveWindow(main, 0, 0, 240, 320, FALSE);
    auto pixels = pattern(240, 320);
    const uint64_t before = sdl->presentedFrames();
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
      drain();
    }
    EXPECT_EQ(sdl->presentedFrames(), before + 1);
    pixels[240 * 320 - 1] ^= 1;  // one pixel changed
    ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
    EXPECT_EQ(sdl->presentedFrames(), before + 2);
    int w = 0, h = 0;
    auto shown = readBack(*sdl, &w, &h);
    if (!shown.empty()) {
      EXPECT_EQ(mismatches(*sdl, shown, w, pixels), 0);
    }

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = SDL_GetWindowID(sdl->window());
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    drain();
    EXPECT_EQ(sdl->presentedFrames(), before + 3);
    drain();
    EXPECT_EQ(sdl->presentedFrames(), before + 3);

    // A wider window: the picture keeps its aspect between black bars.
    SDL_SetWindowSize(sdl->window(), 1000, 640);
    drain();
    EXPECT_EQ(sdl->presentedFrames(), before + 4);
    shown = readBack(*sdl, &w, &h);
    ASSERT_EQ(w, 1000);
    if (!shown.empty()) {
      EXPECT_EQ(mismatches(*sdl, shown, w, pixels), 0);
      EXPECT_EQ(shown[320 * w + 100], 0);  // the left bar
      EXPECT_EQ(shown[320 * w + 900], 0);  // the right bar
    }
    ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
    EXPECT_EQ(sdl->presentedFrames(), before + 4);
  });
}

TEST_F(SdlDummy, KeysBecomeThePhonesVirtualKeys) {
  startedInOwnProcess([&] {
    const struct {
      SDL_Keycode key;
      UINT virtualKey;
      uint16_t mod = KMOD_NONE;
    } cases[] = {{SDLK_8, VK_ASTERISK, KMOD_LSHIFT}, {SDLK_3, VK_POUND, KMOD_RSHIFT}, {SDLK_3, '3'},
                 {SDLK_UP, VK_UP},       {SDLK_DOWN, VK_DOWN},       {SDLK_LEFT, VK_LEFT},
                 {SDLK_RIGHT, VK_RIGHT}, {SDLK_RETURN, VK_RETURN},   {SDLK_F1, VK_F1},
                 {SDLK_F2, VK_F2},       {SDLK_7, '7'},              {SDLK_KP_7, VK_NUMPAD0 + 7},
                 {SDLK_ASTERISK, VK_ASTERISK}, {SDLK_KP_MULTIPLY, VK_ASTERISK}, {SDLK_HASH, VK_POUND},
                 {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_BACK}, {SDLK_q, 'Q'}};
    for (const auto& c : cases) {
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = c.key;
      event.key.keysym.mod = c.mod;
      event.key.keysym.scancode = SDL_SCANCODE_A;
      event.key.repeat = 1;
      const auto taken = through(event);
      ASSERT_EQ(taken.size(), 1u) << c.key;
      EXPECT_EQ(taken[0].message, WM_KEYDOWN);
      EXPECT_EQ(taken[0].wParam, c.virtualKey) << c.key;
      EXPECT_EQ(static_cast<uint32_t>(taken[0].lParam), 0x40000001u | (SDL_SCANCODE_A << 16));
    }
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_F13;  // not a key of the phone
    EXPECT_TRUE(through(up).empty());
    up.key.keysym.sym = SDLK_UP;
    const auto taken = through(up);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_KEYUP);
  });
}

TEST_F(SdlDummy, TheMouseIsTheStylusScaledBack) {
  startedInOwnProcess([&] {
    // At the scale the window opened with, and in a resized window whose
    // picture sits between bars.
    for (const bool resized : {false, true}) {
      if (resized) {
        SDL_SetWindowSize(sdl->window(), 900, 500);
        drain();
        RecordingWindows::clear();
      }
      SDL_Event down{};
      down.type = SDL_MOUSEBUTTONDOWN;
      down.button.button = SDL_BUTTON_LEFT;
      const SDL_Point press = windowPoint(*sdl, 100, 126);
      down.button.x = press.x;
      down.button.y = press.y;
      auto taken = through(down);
      ASSERT_EQ(taken.size(), 1u) << resized;
      EXPECT_EQ(taken[0].message, WM_LBUTTONDOWN);
      EXPECT_EQ(taken[0].lParam, (100 << 16) | 100);  // the window lies below the 26-pixel task bar
      SDL_Event move{};
      move.type = SDL_MOUSEMOTION;
      const SDL_Point drag = windowPoint(*sdl, 5, 36);
      move.motion.x = drag.x;
      move.motion.y = drag.y;
      EXPECT_TRUE(through(move).empty());  // no button: not the stylus
      move.motion.state = SDL_BUTTON_LMASK;
      taken = through(move);
      ASSERT_EQ(taken.size(), 1u);
      EXPECT_EQ(taken[0].lParam, (10 << 16) | 5);
      SDL_Event right{};
      right.type = SDL_MOUSEBUTTONDOWN;
      right.button.button = SDL_BUTTON_RIGHT;
      EXPECT_TRUE(through(right).empty());
      SDL_Event up{};
      up.type = SDL_MOUSEBUTTONUP;
      up.button.button = SDL_BUTTON_LEFT;
      up.button.x = press.x;
      up.button.y = press.y;
      taken = through(up);
      ASSERT_EQ(taken.size(), 1u);
      EXPECT_EQ(taken[0].message, WM_LBUTTONUP);
    }
    // In the resized window (900 x 500) the picture is 375 x 500 at x 262: a
    // press on a bar is not the stylus, nor is its drag and release; a drag
    // from the picture onto a bar is held to the picture's edge.
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 100;
    event.button.y = 250;
    EXPECT_TRUE(through(event).empty());
    event.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(through(event).empty());
    const SDL_Point press = windowPoint(*sdl, 120, 226);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.x = press.x;
    event.button.y = press.y;
    ASSERT_EQ(through(event).size(), 1u);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = 890;
    move.motion.y = press.y;
    auto taken = through(move);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].lParam, (200 << 16) | 239);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.x = 890;
    taken = through(event);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].lParam, (200 << 16) | 239);
  });
}

TEST_F(SdlDummy, FocusMinimiseAndCloseReachTheLoop) {
  startedInOwnProcess([&] {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto taken = through(event);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_ACTIVATE);
    EXPECT_EQ(taken[0].wParam, WA_INACTIVE);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    taken = through(event);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].wParam, WA_ACTIVE);
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    taken = through(event);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].wParam, WPARAM{1} << 16);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    taken = through(event);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, WM_CLOSE);
    EXPECT_EQ(taken[1].message, WM_DESTROY);
  });
}

TEST_F(SdlDummy, APostFromAnotherThreadWakesTheLoopAndItsFramesAreShown) {
  startedInOwnProcess([&] {
    MoveWindow(main, 0, 0, 240, 320, FALSE);
    const auto pixels = pattern(240, 320);
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      CeFramePresenter::present(main, pixels.data(), 240, 320, 240);
      PostMessageW(main, WM_USER, 0, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    MSG msg{};
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_USER, WM_USER));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    other.join();
    drain();  // the loop's next pass shows the frame
    int w = 0, h = 0;
    const auto shown = readBack(*sdl, &w, &h);
    if (!shown.empty()) {
      EXPECT_EQ(mismatches(*sdl, shown, w, pixels), 0);
    }
  });
}

TEST_F(SdlDummy, ATimerEndsTheWaitInSDL) {
  startedInOwnProcess([&] {
    SetTimer(main, 4, 30, nullptr);
    const auto start = std::chrono::steady_clock::now();
    MSG msg{};
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_TIMER, WM_TIMER));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(25));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(msg.wParam, 4u);
  });
}

TEST_F(SdlDummy, ATurnedDisplayTurnsTheWindow) {
  startedInOwnProcess([&] {
    ASSERT_EQ(changeOrientation(DMDO_90), DISP_CHANGE_SUCCESSFUL);
    drain();
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl->window(), &w, &h);
    // The turned screen fits the dummy desktop (1024 x 768) at 2.8.
    EXPECT_DOUBLE_EQ(sdl->scale(), 2.8);
    EXPECT_EQ(w, 896);
    EXPECT_EQ(h, 672);
  });
}

// SDL's video is never started in this process (the tests that start it
// run in children of their own), so the choice asks SDL here.
TEST(SdlBackend, WithoutADisplayTheChoiceFailsClearly) {
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr), backend("JME_BACKEND", nullptr), x("DISPLAY", nullptr),
      wayland("WAYLAND_DISPLAY", nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CeBackend::choose(false));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--headless"), std::string::npos);
  EXPECT_TRUE(CeBackend::choose(true));
  EXPECT_STREQ(CeBackend::current().name(), "headless");
  CeBackend::use(nullptr);
}

#ifdef JME_HAVE_X11

// The SDL2 backend's window on a virtual X display of its own, read back by
// screenshots (XGetImage) through a second connection.
class SdlXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  }

  // Runs `body` in a child process with an Xvfb of its own and the backend
  // started there on it; both end before the child does.
  template <typename F>
  void startedInOwnProcess(F body) {
    inOwnProcess([&] {
      display = std::make_unique<VirtualDisplay>();
      start();
      if (x) body();  // the connection is start's last step
      if (x) XCloseDisplay(x);
      display.reset();
    });
  }

  void start() {
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display->name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("JME_BACKEND");
    resetStandIn();
    sdl = &startSdl();
    main = RecordingWindows::create(u"Screenshot");
    MoveWindow(main, 0, 0, 240, 320, FALSE);
    drain();
    ASSERT_NE(sdl->window(), nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdl->window(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    window = info.info.x11.window;
    x = XOpenDisplay(display->name().c_str());
    ASSERT_NE(x, nullptr);
  }

  // Screen pixels that the window does not show as `pixels` (-1: no
  // screenshot).
  int screenshotMismatches(const std::vector<uint16_t>& pixels) {
    XSync(x, False);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl->window(), &w, &h);
    XImage* image = XGetImage(x, window, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) return -1;
    int wrong = 0;
    for (int32_t py = 0; py < 320; ++py) {
      for (int32_t px = 0; px < 240; ++px) {
        const SDL_Point at = windowPoint(*sdl, px, py);
        const unsigned long rgb = XGetPixel(image, at.x, at.y);
        const auto r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        const auto shown = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        if (shown != pixels[py * 240 + px]) ++wrong;
      }
    }
    XDestroyImage(image);
    return wrong;
  }
  // Runs the loop's passes until `done` holds or a few seconds passed.
  template <typename F>
  bool passUntil(F done) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      drain();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }

  std::unique_ptr<VirtualDisplay> display;
  CeSdlBackend* sdl = nullptr;
  HWND main = nullptr;
  ::Window window = 0;
  Display* x = nullptr;
};

TEST_F(SdlXvfb, AScreenshotOfTheWindowIsThePresentedFrame) {
  startedInOwnProcess([&] {
    const auto pixels = pattern(240, 320);
    // The X server shows the window once it is mapped and drawn: present and
    // look until the picture is there (or give up after a few seconds).
    int mismatches = -1;
    for (int attempt = 0; attempt < 50 && mismatches != 0; ++attempt) {
      ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      mismatches = screenshotMismatches(pixels);
    }
    EXPECT_EQ(mismatches, 0);
  });
}

// On X11 the loop waits on the X connection and a counter of its own: a
// post from another thread and a timer both end that wait.
TEST_F(SdlXvfb, APostFromAnotherThreadAndATimerEndTheWait) {
  startedInOwnProcess([&] {
    drain();
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      PostMessageW(main, WM_USER, 0, 0);
    });
    auto start = std::chrono::steady_clock::now();
    MSG msg{};
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_USER, WM_USER));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    other.join();
    SetTimer(main, 4, 30, nullptr);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  });
}

// A still page is presented once; a window that was covered and uncovered,
// or resized by another program, is drawn again (the resized one with the
// picture scaled to fit).
TEST_F(SdlXvfb, AStillPageIsPresentedOnceAndACoveredOrResizedWindowAgain) {
  startedInOwnProcess([&] {
    const auto pixels = pattern(240, 320);
    ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
    ASSERT_TRUE(passUntil([&] { return screenshotMismatches(pixels) == 0; }));
    // The window's first exposures are over: nothing more to draw.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    drain();
    const uint64_t still = sdl->presentedFrames();
    for (int i = 0; i < 25; ++i) {
      ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    EXPECT_EQ(sdl->presentedFrames(), still);

    // Another program's window over it, then gone: the window has lost its
    // picture (Xvfb keeps no copy of covered parts) and draws it again.
    const ::Window cover =
        XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1024, 768, 0, 0, 0xFF00FF);
    XMapRaised(x, cover);
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    drain();
    XDestroyWindow(x, cover);
    XSync(x, False);
    EXPECT_TRUE(passUntil([&] { return sdl->presentedFrames() > still; }));
    EXPECT_TRUE(passUntil([&] { return screenshotMismatches(pixels) == 0; }));

    // Resized from outside: drawn again, aspect kept between black bars.
    const uint64_t uncovered = sdl->presentedFrames();
    XResizeWindow(x, window, 700, 500);
    XSync(x, False);
    EXPECT_TRUE(passUntil([&] {
      int w = 0, h = 0;
      SDL_GetWindowSize(sdl->window(), &w, &h);
      return w == 700 && sdl->presentedFrames() > uncovered;
    }));
    EXPECT_TRUE(passUntil([&] { return screenshotMismatches(pixels) == 0; }));
    XImage* image = XGetImage(x, window, 0, 0, 700, 500, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 20, 250) & 0xFFFFFF, 0u);   // the left bar
    EXPECT_EQ(XGetPixel(image, 680, 250) & 0xFFFFFF, 0u);  // the right bar
    XDestroyImage(image);
  });
}

#endif

}  // namespace
