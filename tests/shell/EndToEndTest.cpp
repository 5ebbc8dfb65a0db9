// The real program binary with a test MIDlet (jme_test_app), run headless
// as a child process: its lifecycle as the MIDlet sees it and its exit
// codes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>

#include "AppProcess.h"

namespace {

const std::string kTestApp = std::string(JME_BINARY_DIR) + "/jme_test_app";

std::string testProperties() {
  return "MIDlet-Name: e2e-" + std::to_string(getpid()) + "\nMIDlet-1: Test, /icon.png, shelltest.TestMIDlet\n";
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
  second.start();
  EXPECT_EQ(second.readLine(), "<eof>");
  EXPECT_EQ(second.wait(), 1);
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

}  // namespace
