// CTest's view of the suite: every registered test has a time limit of its own, so a hang fails the
// test that hung instead of stalling the run.
#include <gtest/gtest.h>

#include <string>

#include "support/tool_run.h"

namespace {

TEST(CtestLimits, EveryTestHasATimeLimit) {
  ToolRun r = RunCommand("cd " + std::string(CV5_BUILD_DIR) + " && ctest --show-only=json-v1");
  ASSERT_EQ(r.code, 0) << r.out;
  size_t tests = 0, limited = 0;
  for (size_t at = 0; (at = r.out.find("\"command\"", at)) != std::string::npos; ++at) ++tests;
  // Each limit is listed once per test as {"name": "TIMEOUT", "value": N}.
  for (size_t at = 0; (at = r.out.find("\"name\" : \"TIMEOUT\"", at)) != std::string::npos; ++at) ++limited;
  EXPECT_GT(tests, 100u);
  EXPECT_EQ(limited, tests);
}

}  // namespace
