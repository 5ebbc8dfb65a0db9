#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

// The audio output is chosen once per process: the first wave-out device
// starts it with its kind and rate, and it then runs until the process
// ends (CeAudioOutput). The tests of this program that play share the
// hand-pumped output at 8 kHz; a test that needs another rate or one of
// the real-time outputs, or that checks how the first start chooses, runs
// its body in a child process of its own (googletest's death-test
// machinery: the binary run again for this one test), so whatever ran
// before in this process does not matter and nothing the body starts or
// sets stays behind.

// Runs `body` and writes its failures on standard error, where the parent
// shows them (a death-test child prints no results of its own); true when
// it had none.
inline bool runAndReportFailures(const std::function<void()>& body) {
  ::testing::TestPartResultArray results;
  {
    const ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  bool passed = true;
  for (int i = 0; i < results.size(); ++i) {
    if (!results.GetTestPartResult(i).failed()) continue;
    passed = false;
    std::cerr << results.GetTestPartResult(i) << '\n';
  }
  return passed;
}

// Runs `body` in a child process; the test fails when the body does.
inline void runInItsOwnProcess(const std::function<void()>& body) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(runAndReportFailures(body) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}
