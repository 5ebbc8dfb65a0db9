// The real program binary with a test MIDlet (jme_test_app), run as a child
// process (headless, or in its window on a virtual X display): its
// lifecycle as the MIDlet sees it, its exit codes and its lines on standard
// error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>

#include "AppProcess.h"
#include "ScopedEnv.h"
#include "ShellTestSupport.h"
#include "VirtualDisplay.h"

#ifdef JME_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

const std::string kTestApp = std::string(JME_BINARY_DIR) + "/jme_test_app";

std::string testName() { return "e2e-" + std::to_string(getpid()); }

std::string testProperties() {
  return "MIDlet-Name: " + testName() + "\nMIDlet-1: Test, /icon.png, shelltest.TestMIDlet\n";
}

// Seconds of CPU time the process `pid` has used so far, all its threads
// together (user and system time from /proc), or -1 when unreadable.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');  // the command name may hold blanks
  if (end == std::string::npos) return -1;
  std::istringstream fields(text.substr(end + 2));
  std::string skip;
  for (int field = 3; field < 14; ++field) fields >> skip;  // state .. cmajflt
  long long user = 0;
  long long system = 0;
  if (!(fields >> user >> system)) return -1;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// An application that has nothing to do waits for its next message instead
// of going round its loop: over 2 s idle it uses far less than 2 s of CPU
// (a busy loop uses all of it; other load on the machine only lowers the
// figure). Headless and in the SDL2 window under the dummy driver.
TEST(EndToEnd, AnIdleApplicationLeavesTheProcessorAlone) {
  for (const bool sdl : {false, true}) {
    AppProcess app(kTestApp, testProperties());
    app.start(nullptr, sdl);
    ASSERT_EQ(app.readLine(), "startApp") << sdl;
    const double before = cpuSeconds(app.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double used = cpuSeconds(app.pid()) - before;
    ASSERT_GE(before, 0) << sdl;
    EXPECT_LT(used, 0.5) << (sdl ? "SDL2" : "headless");
    app.send("close");
    EXPECT_EQ(app.readLine(), "destroyApp true");
    EXPECT_EQ(app.wait(), 0);
  }
}

// The whole lifecycle, headless and in the SDL2 window under the dummy
// driver: each command and the MIDlet call it brings, then the end of
// output and exit code 0.
TEST(EndToEnd, StartPauseResumeCloseExitsWithZero) {
  const std::pair<const char*, const char*> steps[] = {
      {"pause", "pauseApp"},     {"resume", "startApp"},   {"power-off", "pauseApp"},
      {"power-on", "startApp"},  {"close", "destroyApp true"},
  };
  for (const bool sdl : {false, true}) {
    SCOPED_TRACE(sdl ? "SDL2 window" : "headless");
    AppProcess app(kTestApp, testProperties());
    app.start(nullptr, sdl);
    EXPECT_EQ(app.readLine(), "startApp");
    for (const auto& [command, answer] : steps) {
      app.send(command);
      EXPECT_EQ(app.readLine(), answer) << command;
    }
    EXPECT_EQ(app.readLine(), "<eof>");
    EXPECT_EQ(app.wait(), 0);
  }
}

TEST(EndToEnd, SignalClosesTheApplication) {
  AppProcess app(kTestApp, testProperties());
  app.start();
  EXPECT_EQ(app.readLine(), "startApp");
  kill(app.pid(), SIGTERM);
  EXPECT_EQ(app.readLine(), "destroyApp true");
  EXPECT_EQ(app.wait(), 0);
}

TEST(EndToEnd, NotifyDestroyedEndsWithoutDestroyApp) {
  AppProcess app(kTestApp, testProperties());
  app.start();
  EXPECT_EQ(app.readLine(), "startApp");
  app.send("notify-destroyed");
  EXPECT_EQ(app.readLine(), "<eof>");
  EXPECT_EQ(app.wait(), 0);
}

TEST(EndToEnd, SecondInstanceEndsWithOne) {
  AppProcess first(kTestApp, testProperties());
  AppProcess second(kTestApp, testProperties());
  first.start();
  EXPECT_EQ(first.readLine(), "startApp");
  first.send("pause");
  EXPECT_EQ(first.readLine(), "pauseApp");
  ChildErrorOutput errors;
  second.start();
  errors.stop();
  EXPECT_EQ(second.readLine(), "<eof>");
  EXPECT_EQ(second.wait(), 1);
  // One line says why it ended.
  EXPECT_EQ(errors.text(), "jme: " + testName() + " is already running; its window was raised.\n");
  // The second brought the first to the front: it is active again.
  EXPECT_EQ(first.readLine(), "startApp");
  first.send("close");
  EXPECT_EQ(first.readLine(), "destroyApp true");
  EXPECT_EQ(first.wait(), 0);
}

// Without a MIDlet to start (no MIDlet-1 property, or one naming a class
// that does not exist) the program starts nothing and ends with 1; the
// same properties naming the test MIDlet start it.
TEST(EndToEnd, MissingMIDletEndsWithOne) {
  const std::string name = "MIDlet-Name: e2e-" + std::to_string(getpid()) + "\n";
  const struct {
    const char* what;
    std::string properties;
  } cases[] = {
      {"no MIDlet-1", name},
      {"a class that does not exist", name + "MIDlet-1: Test, /icon.png, shelltest.NoSuchMIDlet\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppProcess app(kTestApp, c.properties);
    app.start();
    EXPECT_EQ(app.readLine(), "<eof>");
    EXPECT_EQ(app.wait(), 1);
  }
}

#ifdef JME_HAVE_X11

// A request on a window that is gone between listing and reading fails
// here instead of ending this process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The program's window: a mapped child of the root of the display.
::Window programWindow(Display* x) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable) found = children[i];
      }
      if (children) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// The program in its window on a virtual X display loses that display:
// another program destroys its window, or the X server ends. It ends
// through its exit sequence (the MIDlet is destroyed) with exit code 1 and
// says so in one line.
class LostDisplay : public testing::TestWithParam<bool> {};

TEST_P(LostDisplay, EndsThroughTheExitSequenceWithOne) {
  const bool serverEnds = GetParam();
  auto display = std::make_unique<VirtualDisplay>();
  if (display->name().empty()) GTEST_SKIP() << "no Xvfb";
  const ScopedEnv onDisplay("DISPLAY", display->name().c_str());
  AppProcess app(kTestApp, testProperties());
  ChildErrorOutput errors;
  app.startInWindow();
  errors.stop();
  ASSERT_EQ(app.readLine(), "startApp");
  if (serverEnds) {
    display.reset();
  } else {
    Display* x = XOpenDisplay(display->name().c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler(ignoreXError);
    const ::Window window = programWindow(x);
    ASSERT_NE(window, 0u);
    XDestroyWindow(x, window);
    XCloseDisplay(x);
  }
  // Losing the window may pause the MIDlet first.
  std::string line = app.readLine();
  while (line == "pauseApp" || line == "startApp") line = app.readLine();
  EXPECT_EQ(line, "destroyApp true");
  EXPECT_EQ(app.wait(), 1);
  EXPECT_EQ(errors.text(),
            "jme: the display was lost (its X server ended or its window was destroyed); the game ends.\n");
}

INSTANTIATE_TEST_SUITE_P(Display, LostDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ServerEnds" : "WindowDestroyed");
                         });

#endif

}  // namespace
