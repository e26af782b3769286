// Test entry point. Boxes raised by tests that install no recorder take their default button.
// Tests run headless on SDL's dummy drivers whatever the caller's environment says (CTest's list of
// environment settings reaches discovered tests only in part).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/msgbox.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("CV5_HEADLESS", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  plat::SetMsgBoxHandler([](std::string_view, std::string_view, plat::MsgButtons b) { return plat::DefaultAnswer(b); });
  return RUN_ALL_TESTS();
}
