// PAD: key bits and auto-repeat, fast-forward in both modes, the inactive window, the mouse's clamped
// position, buttons with repeat, wheel bits and the drag states, device failures.
#include "core/pad.h"

#include <gtest/gtest.h>

#include "core/env.h"
#include "core/grp_state.h"
#include "core/message.h"
#include "platform/device_trace.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "support/msgbox_recorder.h"

namespace {

using plat::InputDevice;

// The cursor position comes from the window, which follows the mouse-move messages taken from the queue.
void Move(int x, int y) {
  // Widening through the signed intptr_t keeps the sign, so a position such as -3 survives the
  // trip through the unsigned parameter.
  plat::PostMessage(plat::kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(x)), y);
  plat::Message m;
  // Taking a message from the queue is what applies it to the input state. The loop empties the
  // whole queue, including messages posted earlier by the test.
  while (plat::PeekMessage(&m)) {
  }
}

// Each test sets device state through In() or the message queue, runs PADmain once per simulated
// frame, then reads the records. The input state, settings and active flag are global, so they are
// reset before and after. The window is marked active because PADmain reads no keys otherwise.
class PadTest : public testing::Test {
 protected:
  void SetUp() override {
    plat::Input().Reset();
    EnvSetDefaults();
    GRPstate().active = 1;
    // A failure here ends the set-up and skips the test body, which would have no devices to read.
    ASSERT_EQ(PADinit(), 0);
  }
  void TearDown() override {
    PADrelease();
    plat::Input().Reset();
    GRPstate().active = 0;
    EnvSetDefaults();
  }
  plat::InputState& In() { return plat::Input(); }
  // Fetches the record on each call, so an expectation after PADmain reads that frame's values.
  const PadKeys& Keys() { return *PADgetKeys(); }
  const PadMouse& Mouse() { return *PADgetMouse(); }
};

TEST_F(PadTest, EachKeyHasItsBitAndCounter) {
  const struct {
    uint8_t scan;
    uint16_t bit;
    int counter;
  } keys[] = {{plat::kKeyLCtrl, 0x0001, 0},   {plat::kKeyRCtrl, 0x0002, 1}, {plat::kKeyF1, 0x0004, 2},
              {plat::kKeyF2, 0x0008, 3},      {plat::kKeyTab, 0x0010, 4},   {plat::kKeySpace, 0x0020, 5},
              {plat::kKeyEsc, 0x0040, 6},     {plat::kKeyF12, 0x0080, 7},   {plat::kKeyPageUp, 0x0100, 8},
              {plat::kKeyReturn, 0x0800, 11}, {plat::kKeyUp, 0x1000, 12},   {plat::kKeyRight, 0x2000, 13},
              {plat::kKeyDown, 0x4000, 14},   {plat::kKeyLeft, 0x8000, 15}};
  EnvSettings[kEnvFastMode] = 2;  // neither fast-forward mode, so Ctrl shows only its own bit
  for (const auto& k : keys) {
    // Each key gets one frame down and one frame up. Without the release, the next key's held
    // value would contain two bits.
    In().KeyDown(k.scan);
    EXPECT_EQ(PADmain(), 0);
    EXPECT_EQ(Keys().held, k.bit) << std::hex << int(k.scan);
    EXPECT_EQ(Keys().triggered, k.bit);
    EXPECT_EQ(Keys().counters[k.counter], 1);
    In().KeyUp(k.scan);
    PADmain();
    EXPECT_EQ(Keys().held, 0);
    EXPECT_EQ(Keys().counters[k.counter], 0);
  }
  // Keys the game does not read leave the records alone (End and Home reach the window procedure).
  In().KeyDown(plat::kKeyEnd);
  In().KeyDown(plat::kKeyHome);
  PADmain();
  EXPECT_EQ(Keys().held, 0);
}

TEST_F(PadTest, HeldKeyRepeatsAtFrames1_34_38) {
  In().KeyDown(plat::kKeyDown);
  std::vector<int> fired;
  for (int frame = 1; frame <= 40; ++frame) {
    PADmain();
    EXPECT_EQ(Keys().held, kPadDown);
    if (Keys().triggered & kPadDown) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 34, 38}));
  // The counter reads 32 and not 40, so a repeat sets it back. Counting one per frame, it stood at
  // 30 on frame 38.
  EXPECT_EQ(Keys().counters[14], 32);
}

TEST_F(PadTest, FastForwardWhileCtrlIsHeld) {
  EnvSettings[kEnvFastMode] = 0;
  PADmain();
  EXPECT_EQ(Keys().held & kPadFast, 0);
  In().KeyDown(plat::kKeyLCtrl);
  In().KeyDown(plat::kKeyRCtrl);
  for (int i = 0; i < 3; ++i) {
    PADmain();
    EXPECT_EQ(Keys().held & kPadFast, kPadFast);
    EXPECT_EQ(Keys().triggered & kPadFast, kPadFast);  // every frame, not only the first
  }
  // One Ctrl is still down, and either of them is enough to keep fast-forward on.
  In().KeyUp(plat::kKeyLCtrl);
  PADmain();
  EXPECT_EQ(Keys().held & kPadFast, kPadFast);
  In().KeyUp(plat::kKeyRCtrl);
  PADmain();
  EXPECT_EQ(Keys().held & kPadFast, 0);
  // Holding Ctrl in this mode leaves the stored toggle state alone.
  EXPECT_EQ(EnvSettings[kEnvFastState], 0);
}

TEST_F(PadTest, FastForwardTogglesOnEachPress) {
  EnvSettings[kEnvFastMode] = 1;
  // The key goes up after PADmain, so the release is first seen by the next PADmain.
  auto press = [&](uint8_t scan) {
    In().KeyDown(scan);
    PADmain();
    In().KeyUp(scan);
  };
  press(plat::kKeyRCtrl);
  EXPECT_EQ(EnvSettings[kEnvFastState], 1);
  EXPECT_EQ(Keys().triggered & kPadFast, kPadFast);
  for (int i = 0; i < 5; ++i) {
    PADmain();
    EXPECT_EQ(Keys().held & kPadFast, kPadFast) << i;  // stays on with no key down
  }
  // Both Ctrl keys flip the same state, and switching off takes effect in the frame of the press.
  press(plat::kKeyLCtrl);
  EXPECT_EQ(EnvSettings[kEnvFastState], 0);
  EXPECT_EQ(Keys().held & kPadFast, 0);
  // This frame also sees the left Ctrl up, so the hold below starts as a new press at frame 1.
  PADmain();
  EXPECT_EQ(Keys().held & kPadFast, 0);

  // A held Ctrl toggles again when its auto-repeat fires.
  In().KeyDown(plat::kKeyLCtrl);
  std::vector<int> states;
  for (int frame = 1; frame <= 34; ++frame) {
    PADmain();
    if (frame == 1 || frame == 33 || frame == 34) states.push_back(EnvSettings[kEnvFastState]);
  }
  // The press switches the state to 1, it is still 1 at frame 33, and the repeat at frame 34 flips
  // it to 0.
  EXPECT_EQ(states, (std::vector<int>{1, 1, 0}));
}

TEST_F(PadTest, InactiveWindowReadsNoKeysButTheMouse) {
  In().KeyDown(plat::kKeySpace);
  // Two frames bring the counter to 2, a value that can be told apart from both a cleared counter
  // and a fresh press.
  PADmain();
  PADmain();
  EXPECT_EQ(Keys().counters[5], 2);
  GRPstate().active = 0;
  Move(123, 45);
  In().MouseButton(1, true);
  EXPECT_EQ(PADmain(), 0);
  EXPECT_EQ(Keys().held, 0);
  EXPECT_EQ(Keys().triggered, 0);
  EXPECT_EQ(Keys().counters[5], 2);  // the counters keep their values
  EXPECT_EQ(Mouse().x, 123);
  EXPECT_EQ(Mouse().y, 45);
  EXPECT_EQ(Mouse().held, 2);
  GRPstate().active = 1;
  PADmain();
  // The count goes from the kept 2 to 3. Had it been cleared, the key would restart at 1 and
  // trigger again.
  EXPECT_EQ(Keys().counters[5], 3);
  EXPECT_EQ(Keys().triggered, 0);  // counting on, not a new press
}

// A coordinate outside the area is not moved to the edge but replaced by -5000 below 0, or by 5000
// from 800 across and 600 down. The axes are handled separately, so (-3, 700) becomes (-5000,
// 5000).
TEST_F(PadTest, MousePositionIsClampedToTheClientArea) {
  EXPECT_EQ(Mouse().x, 400);  // before the first frame
  EXPECT_EQ(Mouse().y, 300);
  const struct {
    int x, y, want_x, want_y;
  } cases[] = {{-3, 700, -5000, 5000}, {0, 0, 0, 0},           {799, 599, 799, 599},
               {800, 600, 5000, 5000}, {-1, -1, -5000, -5000}, {400, 300, 400, 300}};
  for (const auto& c : cases) {
    Move(c.x, c.y);
    // Move only changes the cursor; the mouse record takes the position over in PADmain.
    PADmain();
    EXPECT_EQ(Mouse().x, c.want_x) << c.x;
    EXPECT_EQ(Mouse().y, c.want_y) << c.y;
  }
}

// pressed marks only the first frame of a hold, while repeat also fires at frames 34 and 38, the
// same timing as the keys.
TEST_F(PadTest, ButtonsPressedAndRepeated) {
  In().MouseButton(0, true);
  std::vector<int> fired;
  for (int frame = 1; frame <= 40; ++frame) {
    PADmain();
    EXPECT_EQ(Mouse().held, 1);
    EXPECT_EQ(Mouse().pressed, frame == 1 ? 1 : 0) << frame;
    EXPECT_EQ(Mouse().previous_held, frame == 1 ? 0 : 1) << frame;
    if (Mouse().repeat & 1) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 34, 38}));
  // Button 2 is bit 4, so held becomes 1 | 4 = 5. The left button is in its frame 41, between
  // repeats, so pressed and repeat show the new button alone.
  In().MouseButton(2, true);
  PADmain();
  EXPECT_EQ(Mouse().held, 5);
  EXPECT_EQ(Mouse().pressed, 4);
  EXPECT_EQ(Mouse().repeat, 4);
  EXPECT_EQ(Mouse().counters[2], 1);
  // Letting one button go resets its own counter and leaves the other button held.
  In().MouseButton(0, false);
  PADmain();
  EXPECT_EQ(Mouse().held, 4);
  EXPECT_EQ(Mouse().counters[0], 0);
}

TEST_F(PadTest, WheelBitsLastOneFrame) {
  In().Wheel(-1);
  PADmain();
  EXPECT_EQ(Mouse().held, kPadWheelToward);
  EXPECT_EQ(Mouse().pressed, kPadWheelToward);
  In().Wheel(-1);
  PADmain();
  EXPECT_EQ(Mouse().held, kPadWheelToward);
  EXPECT_EQ(Mouse().pressed, 0);  // the previous frame already had it
  // No motion arrived, so the bit drops out by itself; the wheel has no release event.
  PADmain();
  EXPECT_EQ(Mouse().held, 0);
  // The sum is 2 - 1 = 1, which is positive, so only the away bit is set.
  In().Wheel(2);
  In().Wheel(-1);  // motion is summed since the last read
  PADmain();
  EXPECT_EQ(Mouse().held, kPadWheelAway);
  EXPECT_EQ(Mouse().pressed, kPadWheelAway);
}

// The state is 1 in the frame of the press, 2 while the button stays down, 3 in the frame of the
// release and 0 otherwise.
TEST_F(PadTest, DragStates) {
  Move(10, 20);
  PADmain();
  EXPECT_EQ(Mouse().drag_state, 0);
  // Pressed and released in consecutive frames.
  In().MouseButton(0, true);
  PADmain();
  EXPECT_EQ(Mouse().drag_state, 1);
  EXPECT_EQ(Mouse().dragging, 1);
  EXPECT_EQ(Mouse().released, 0);
  In().MouseButton(0, false);
  // The cursor moves in the same frame as the release. The drag point stays at (10, 20), so the
  // release frame does not take the new position.
  Move(50, 60);
  PADmain();
  EXPECT_EQ(Mouse().drag_state, 3);
  EXPECT_EQ(Mouse().released, 1);
  EXPECT_EQ(Mouse().dragging, 0);
  EXPECT_EQ((std::vector<int>{Mouse().drag_start_x, Mouse().drag_start_y, Mouse().drag_x, Mouse().drag_y}),
            (std::vector<int>{10, 20, 10, 20}));
  PADmain();
  EXPECT_EQ(Mouse().drag_state, 0);
  EXPECT_EQ(Mouse().released, 0);

  // Held while moving: the current point follows, the start stays.
  In().MouseButton(0, true);
  // The new drag starts at (50, 60), where the previous move left the cursor.
  PADmain();
  Move(70, 80);
  PADmain();
  EXPECT_EQ(Mouse().drag_state, 2);
  EXPECT_EQ((std::vector<int>{Mouse().drag_start_x, Mouse().drag_start_y, Mouse().drag_x, Mouse().drag_y}),
            (std::vector<int>{50, 60, 70, 80}));
  // The right button does not drag.
  In().MouseButton(0, false);
  // Uses up the release frame with its state 3, so the right button is tested from rest.
  PADmain();
  In().MouseButton(1, true);
  PADmain();
  EXPECT_EQ(Mouse().drag_state, 0);
}

TEST_F(PadTest, KeyboardReadFailureClearsTheFrameAndRecovers) {
  plat::ClearTraceLog();
  In().KeyDown(plat::kKeyUp);
  PADmain();
  // Only the next keyboard read fails; the key itself stays down throughout.
  In().FailNextRead(InputDevice::Keyboard, plat::kInputLost);
  EXPECT_EQ(PADmain(), 1);
  EXPECT_EQ(Keys().held, 0);
  // Must hold before back() is called, which is undefined on an empty vector.
  ASSERT_FALSE(plat::TraceLog().empty());
  EXPECT_EQ(plat::TraceLog().back(), "PADmain()->keyboard error 8007001Eh, (0,0)-(800,600)\n");
  EXPECT_EQ(PADmain(), 0);  // acquired again
  // The key was never let go, so it shows again as soon as a read succeeds.
  EXPECT_EQ(Keys().held, kPadUp);
}

TEST_F(PadTest, LostMouseKeepsTheButtonsAndIsAcquiredAgain) {
  In().MouseButton(0, true);
  PADmain();
  // The release falls in the frame whose read fails. The old button value is kept, so the drag
  // goes on in state 2 for that frame.
  In().FailNextRead(InputDevice::Mouse, plat::kInputLost);
  In().MouseButton(0, false);
  Move(5, 6);
  PADmain();
  EXPECT_EQ(Mouse().held, 1);  // last values
  EXPECT_EQ(Mouse().x, 5);     // the position comes from the cursor, not the device
  EXPECT_EQ(Mouse().drag_state, 2);
  PADmain();
  EXPECT_EQ(Mouse().held, 0);
  // The release is reported one frame late instead of being lost.
  EXPECT_EQ(Mouse().drag_state, 3);
}

TEST_F(PadTest, QueuedMessagesFeedTheState) {
  auto take_all = [] {
    plat::Message m;
    while (plat::PeekMessage(&m)) {
    }
  };
  plat::PostMessage(plat::kMsgKeyDown, plat::kKeyTab);
  plat::PostMessage(plat::kMsgMouseButton, 1, 1);
  // Button 1 is bit 2, so together with this wheel step held becomes 2 | kPadWheelAway.
  plat::PostMessage(plat::kMsgMouseWheel, 0, 1);  // away from the user
  PADmain();
  EXPECT_EQ(Keys().held, 0);  // nothing is seen before the messages leave the queue
  take_all();
  PADmain();
  EXPECT_EQ(Keys().held, kPadTab);
  EXPECT_EQ(Mouse().held, 2 | kPadWheelAway);
  plat::PostMessage(plat::kMsgMouseWheel, 0, -1);
  plat::PostMessage(plat::kMsgSysKeyUp, plat::kKeyTab);  // a key let go with Alt held
  take_all();
  PADmain();
  EXPECT_EQ(Keys().held, 0);
  // The right button is still down because no message released it, while the wheel bit follows the
  // new direction.
  EXPECT_EQ(Mouse().held, 2 | kPadWheelToward);
  // Losing the focus lets go of everything still down.
  plat::PostMessage(plat::kMsgKeyDown, plat::kKeyUp);
  // Messages are applied in queue order, so the Up key goes down first and is then let go, along
  // with the right button held since the start.
  plat::PostMessage(plat::kMsgActivate, 0);
  take_all();
  PADmain();
  EXPECT_EQ(Keys().held, 0);
  EXPECT_EQ(Mouse().held, 0);
}

// This stands outside PadTest because that fixture demands a PADinit that succeeds. It therefore
// sets and restores the global state by hand.
TEST(PadInitTest, FailuresShowTheirBoxAndLeaveNoInput) {
  const struct {
    InputDevice device;
    uint32_t code;
    const char* text;
  } cases[] = {
      {InputDevice::System, plat::kInputOutOfMemory, "記憶體不足.(8007000E)"},
      {InputDevice::System, plat::kInputGenericFailure, "DirectInput系統內檢測到未知的錯誤.(80004005)"},
      {InputDevice::System, plat::kInputInvalidArgument,
       "無效的參數回傳給了函數，或是目標呈現無法呼叫函數的狀態.(80070057)"},
      {InputDevice::System, plat::kInputOldVersion, "此應用程式需要更新的DirectInput版本.(8007047E)"},
      {InputDevice::System, plat::kInputBetaVersion, "此應用程式乃是由不支援DirectInput的舊版本製作而成.(80070481)"},
      {InputDevice::System, 0x1234, "不明的錯誤.(1234)"},
      {InputDevice::Keyboard, 0x80004005, "DirectInput硬體(鍵盤)的做成失敗了.(80004005)"},
      {InputDevice::Mouse, 0x8007000E, "DirectInput硬體(滑鼠)的做成失敗了.(8007000E)"},
  };
  // With the window active, the empty key record below can only come from the absent keyboard.
  GRPstate().active = 1;
  for (const auto& c : cases) {
    // A new recorder for each case keeps the expected count at one box.
    MsgBoxRecorder boxes;
    PopupSwitch = 0;  // the boxes show whatever the switch says
    plat::Input().Reset();
    plat::Input().FailCreate(c.device, c.code);
    EXPECT_EQ(PADinit(), 0xFFFF);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "PADinit");
    EXPECT_EQ(boxes.boxes[0].TextUtf8(), c.text);
    // No device is left behind, and the frame goes on without input.
    EXPECT_FALSE(plat::Input().Exists(InputDevice::Keyboard));
    EXPECT_FALSE(plat::Input().Exists(InputDevice::Mouse));
    plat::Input().KeyDown(plat::kKeySpace);
    Move(-10, 10);
    EXPECT_EQ(PADmain(), 0);
    EXPECT_EQ(PADgetKeys()->held, 0);
    // The position comes from the cursor and needs no device, so -10 still turns into -5000.
    EXPECT_EQ(PADgetMouse()->x, -5000);
    PopupSwitch = 1;
  }
  plat::Input().Reset();
  GRPstate().active = 0;
}

}  // namespace
