#pragma once

// Runs a test's body in a child process that starts the test program anew,
// for what exists only once per process and cannot be put back: a started
// VM, the heap's size, the platform heap's chunks. googletest's
// "threadsafe" death-test style runs the program again for this test alone,
// so the child begins with nothing of what earlier tests in the parent made.
//
// The child prints its own failures and ends with code 1 when it had any.

#include <gtest/gtest.h>

#include <cstdlib>

template <class Body>
void runInFreshProcess(Body&& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}
