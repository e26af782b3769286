// The sample game built once for a test suite (cvtool sample, as ./run lays out its game folder) and a
// hard-linked copy of it as each test's own game folder, so that what one test writes (settings, saves,
// a replaced script) never reaches another.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tool_run.h"

class SampleCopy {
 public:
  // Builds the sample; with_program also links the game program into it.
  static void Build(bool with_program) {
    base_ = new TempDir;
    build_ = new ToolRun(CvtoolSample(base_->path()));
    if (!with_program) return;
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(CV5_BUILD_DIR) + "/CV5", *base_ / "CV5", ec);
    if (ec) std::filesystem::copy_file(std::string(CV5_BUILD_DIR) + "/CV5", *base_ / "CV5", ec);
  }
  static void Free() {
    delete build_;
    build_ = nullptr;
    delete base_;
    base_ = nullptr;
  }
  // The built sample linked into dir; a failure when the build or the copy failed.
  static ::testing::AssertionResult CopyInto(const TempDir& dir) {
    if (!build_ || build_->code != 0) return ::testing::AssertionFailure() << (build_ ? build_->out : "not built");
    const ToolRun copy = RunCommand("cp -al '" + base_->path() + "/.' '" + dir.path() + "'");
    if (copy.code != 0) return ::testing::AssertionFailure() << copy.out;
    return ::testing::AssertionSuccess();
  }
  // A file of a copy; one shared with the built sample (a hard link) is replaced, not written through.
  static void Replace(const TempDir& dir, const std::string& rel, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::remove(dir / rel, ec);
    dir.Write(rel, bytes);
  }

 private:
  static inline TempDir* base_ = nullptr;
  static inline ToolRun* build_ = nullptr;
};
