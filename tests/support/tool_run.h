// Running the project's command-line tools from tests: a shell command's exit code with its standard
// output and standard error together, and cvtool from the build folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

struct ToolRun {
  int code;         // the exit code, -1 when it did not exit normally
  std::string out;  // standard output and standard error together
};

inline ToolRun RunCommand(const std::string& cmd) {
  ToolRun r{-1, {}};
  std::FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline ToolRun Cvtool(const std::string& args) { return RunCommand(std::string(CV5_BUILD_DIR) + "/cvtool " + args); }

// How the tools refuse: exit code 1 and one line of text.
inline ::testing::AssertionResult FailsWithOneLine(const ToolRun& r) {
  if (r.code == 1 && std::count(r.out.begin(), r.out.end(), '\n') == 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit code " << r.code << ", output: " << r.out;
}
