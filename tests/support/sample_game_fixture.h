// The sample game built from sample/ by cvtool sample (as ./run lays out its game folder), once for
// a suite, and mounted as the game folder for each test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/graphics_fixture.h"
#include "support/game_folder_mount.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

class SampleGameTest : public GraphicsTest {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    build_ = new ToolRun(CvtoolSample(folder_->path()));
  }
  static void TearDownTestSuite() {
    delete build_;
    build_ = nullptr;
    delete folder_;
    folder_ = nullptr;
  }
  // A suite's own SetUp returns when this one failed (HasFatalFailure).
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(build_->code, 0) << build_->out;
    MountTestGameFolder(folder_->slash());
  }
  void TearDown() override {
    UnmountTestGameFolder();
    GraphicsTest::TearDown();
  }

  static inline TempDir* folder_ = nullptr;
  static inline ToolRun* build_ = nullptr;
};
