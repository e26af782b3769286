// Test entry point. A box raised by a test that installed no recorder fails that test (and takes its
// default button).
// Tests run headless on SDL's dummy drivers whatever the caller's environment says (CTest's list of
// environment settings reaches discovered tests only in part).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/big5.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("CV5_HEADLESS", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  // A box no test expected (none installed a recorder) fails the test that raised it.
  plat::SetMsgBoxHandler([](std::string_view caption, std::string_view text, plat::MsgButtons b) {
    ADD_FAILURE() << "unexpected message box: " << plat::Big5ToUtf8(caption) << ": " << plat::Big5ToUtf8(text);
    return plat::DefaultAnswer(b);
  });
  return RUN_ALL_TESTS();
}
