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

// The sample game built from the project's sample/ into the folder (as ./run lays out its game folder).
inline ToolRun CvtoolSample(const std::string& folder) {
  return Cvtool("sample '" + std::string(CV5_SOURCE_DIR) + "/sample' '" + folder + "'");
}

// cvtool's standard error alone (its standard output is dropped).
inline ToolRun CvtoolStderr(const std::string& args) {
  return RunCommand("{ " + std::string(CV5_BUILD_DIR) + "/cvtool " + args + " 2>&1 1>&3; } 3>/dev/null");
}

// How cvtool refuses wrong arguments: exit code 2, on standard error "cvtool COMMAND: reason" and the
// command's usage line, nothing else.
inline ::testing::AssertionResult IsUsageError(const std::string& command, const std::string& args) {
  const ToolRun all = Cvtool(command + " " + args), err = CvtoolStderr(command + " " + args);
  const std::string head = "cvtool " + command + ": ", usage = "usage: cvtool " + command + " ";
  const size_t eol = err.out.find('\n');
  if (all.code == 2 && all.out == err.out && err.out.rfind(head, 0) == 0 && eol != std::string::npos &&
      err.out.compare(eol + 1, usage.size(), usage) == 0 && std::count(err.out.begin(), err.out.end(), '\n') == 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit code " << all.code << ", output: " << all.out;
}

// How the tools refuse: exit code 1 and one line of text.
inline ::testing::AssertionResult FailsWithOneLine(const ToolRun& r) {
  if (r.code == 1 && std::count(r.out.begin(), r.out.end(), '\n') == 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit code " << r.code << ", output: " << r.out;
}
