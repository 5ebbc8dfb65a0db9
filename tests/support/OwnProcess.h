#pragma once

// Runs a test's body in a child process of its own, for what a process does
// only once (a value read on first use and kept, a clock tied to the wall
// clock on its first reading): when the whole program runs, an earlier test
// has done it already. The child runs the program again from its start, so
// it holds nothing of the tests before; its failures are written to its
// standard error, which the parent shows when the child fails.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs `body` in this process and writes its failures to standard error;
// 0 when there were none, else 1.
template <class F>
int runReportingFailures(F&& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                 result.message());
  }
  return failures == 0 ? 0 : 1;
}

// Runs `body` in a child process (the program run again for this one
// test, googletest's death-test machinery); the test fails when the body
// does. The death-test style is put back afterwards.
template <class F>
void inOwnProcess(F&& body) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(runReportingFailures(body)), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}
