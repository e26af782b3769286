// A test on the game's window and GUI host (dummy driver): the 800 x 600 window open, the host made,
// one plain frame presented under whatever the test shows; all of it closed again after.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui_host.h"
#include "platform/messages.h"
#include "platform/window.h"

struct GuiWindowFixture : ::testing::Test {
  static constexpr uint32_t kFrameColour = 0xFF204080u;
  void SetUp() override {
    plat::ClearMessages();
    std::string error;
    ASSERT_TRUE(plat::OpenWindow({"Corvanta Five", 800, 600, false}, &error)) << error;
    ASSERT_TRUE(plat::gui::Init());
    frame.assign(800 * 600, kFrameColour);
    plat::PresentFrame(frame.data(), 800, 600, 800);
  }
  void TearDown() override {
    plat::SetWindowProc({});
    plat::gui::SetModalFrameHook({});
    plat::gui::Shutdown();
    plat::CloseWindow();
    plat::ClearMessages();
  }
  std::vector<uint32_t> frame;  // the presented frame
};
