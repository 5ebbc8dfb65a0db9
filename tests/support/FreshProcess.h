#pragma once

// Runs a test's body in a child process that starts the test program anew,
// for what exists only once per process and cannot be put back: a started
// VM, the heap's size, the platform heap's chunks. googletest's
// "threadsafe" death-test style runs the program again for this test alone,
// so the child begins with nothing of what earlier tests in the parent made.
//
// A death test's child prints nothing of its own: the body's failures are
// caught and written to standard error, which the parent shows with its own
// failure; the child then ends with code 1.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

// The child's part: runs `body` and ends the process, with code 0 when the
// body had no failure.
template <class Body>
[[noreturn]] void runBodyAndExit(Body& body) {
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    std::cerr << result << '\n';
    ++failures;
  }
  std::exit(failures == 0 ? 0 : 1);
}

template <class Body>
void runInFreshProcess(Body&& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runBodyAndExit(body), ::testing::ExitedWithCode(0), "");
}
