// Checks of calls that may fault.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace qels::test {

// Runs `holds` where a fault ends a child process and fails the test, rather than ending the suite.
// Windows has no fork: there it runs in the test itself.
template <class Check>
void expectInChild(Check holds) {
#ifdef _WIN32
  EXPECT_TRUE(holds());
#else
  EXPECT_EXIT(std::_Exit(holds() ? 0 : 1), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace qels::test
