// Test entry point. Boxes raised by tests that install no recorder take their default button.
#include <gtest/gtest.h>

#include "platform/msgbox.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  plat::SetMsgBoxHandler([](std::string_view, std::string_view, plat::MsgButtons b) { return plat::DefaultAnswer(b); });
  return RUN_ALL_TESTS();
}
