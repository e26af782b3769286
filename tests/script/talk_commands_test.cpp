// Assembled scripts that talk through the real windows: the message window and the balloon opened,
// printed into, cleared and waited on (click, time-outs, drags), the faces opened, replaced, named,
// folded and talking, refusals in the box log, and a context stopped while it waits.
#include <gtest/gtest.h>

#include <string>

#include "core/env.h"
#include "core/message.h"
#include "platform/big5.h"
#include "script/mev_asm.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/meve_sys.h"
#include "support/msgbox_recorder.h"
#include "window_script_fixture.h"
#include "windows/balloon_win.h"
#include "windows/face_win.h"
#include "windows/kind_fixture.h"
#include "windows/msg_win.h"

namespace {

using TalkCommandsTest = WindowScriptTest;

// Each string of MsgPrintLn takes a row, the empty one included, so MsgPrint goes on in row 3.
// There its three strings join into "ab".
TEST_F(TalkCommandsTest, MsgPrintLnAddsALinePerStringAndDrawsIt) {
  Start("MsgPrintLn \"one\", \"\", \"three\"\nMsgPrint \"a\", \"\", \"b\"\nWait 300\nEND\n");
  Frame();
  MsgWin* w = Msg();
  ASSERT_NE(w, nullptr) << "opened in the same frame";
  EXPECT_STREQ(w->Text().Row(0), "one");
  EXPECT_STREQ(w->Text().Row(1), "") << "an empty string adds only the line break";
  EXPECT_STREQ(w->Text().Row(2), "three");
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_STREQ(w->Text().Row(3), "ab") << "MsgPrint adds no line break";
  // On screen: ink of the text surface over the frame in the first row, none in the second.
  auto ink = [&](int row) {
    int n = 0;
    // Counts the pixels that differ from the bare window frame. The window's corner is at (200,
    // 456) and its picture starts at row 32 of the parts sheet, so screen (208, 472) is compared
    // with texel (8, 48). Rows are 16 + 6 = 22 pixels apart.
    for (int y = 472 + 22 * row; y < 488 + 22 * row; ++y)  // 16-pixel glyphs, 6 between rows
      for (int x = 208; x < 260; ++x) n += At(x, y) != PartsTexel(x - 200, y - 456 + 32);
    return n;
  };
  EXPECT_GT(ink(0), 0);
  EXPECT_EQ(ink(1), 0);
  EXPECT_GT(ink(2), 0);
}

// BlnOpen holds the script until the message window has closed and the balloon is up, so a is the
// sign that the exchange is over. The frame counter runs on through the loops, and their limits of
// 50, 200 and 300 count from the start.
TEST_F(TalkCommandsTest, BalloonReplacesTheMessageWindowAndWaitsForItsAnimation) {
  Start("MsgOpen\nMsgPrintLn \"x\"\nBlnOpen\nLET a = 1\nBlnPrint \"hi\", \"there\"\nLET b = 1\nWait 300\nEND\n");
  int frames = 0;
  while (!Msg() && frames < 50) Frame(), ++frames;
  ASSERT_NE(Msg(), nullptr);
  while (Var("a") == 0 && frames < 200) {
    Frame(), ++frames;
    // Asked again after the frame, so the check covers only frames in which the script is still
    // waiting for the balloon.
    if (Var("a") == 0) {
      EXPECT_FALSE(Balloon() && Msg()) << "never both at once";
    }
  }
  EXPECT_EQ(Msg(), nullptr) << "the message window is gone";
  ASSERT_NE(Balloon(), nullptr);
  while (Var("b") == 0 && frames < 300) Frame(), ++frames;
  EXPECT_STREQ(Balloon()->Text().Row(0), "hi");
  EXPECT_STREQ(Balloon()->Text().Row(1), "there");
}

// Printing to a balloon that is not open takes more than one frame, unlike MsgPrintLn, which opens
// its window and fills it in the first.
TEST_F(TalkCommandsTest, BlnPrintOpensTheBalloonInItsLayoutFirst) {
  Start("Bln2Print \"x\"\nLET a = 1\nWait 300\nEND\n");
  Frame();
  ASSERT_NE(Balloon(), nullptr);
  EXPECT_EQ(Var("a"), 0) << "the lines go in a later frame";
  RunOut(40);
  EXPECT_EQ(Var("a"), 100);
  EXPECT_STREQ(Balloon()->Text().Row(0), "x");
}

TEST_F(TalkCommandsTest, ClickWaitsShowTheIconAndEndOnAClick) {
  Start("BlnOpen\nBlnWaitClick\nLET a = 1\nBlnClear\nBlnClose\nLET b = 1\nEND\n");
  // Gives the balloon time to open, since the icon appears only once the wait itself has begun.
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_NE(Balloon(), nullptr);
  EXPECT_TRUE(WaitIconShown(Balloon()));
  EXPECT_EQ(Var("a"), 0);
  clock->Advance(60000);  // no time-out
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Var("a"), 0);
  // A press, a release, and one more frame for the script to go on to the next command.
  Frame(400, 500, kPadMouseLeft);
  Frame(400, 500, 0);
  Frame();
  EXPECT_EQ(Var("a"), 100);
  EXPECT_FALSE(WaitIconShown(Balloon()));
  RunOut();
  EXPECT_EQ(Var("b"), 100);
  EXPECT_EQ(Balloon(), nullptr) << "BlnClose waits for the closing animation";
}

// Milliseconds a click wait takes without a click, under the settings: -1 when still waiting after
// 14 seconds.
struct TimeoutCase {
  // The whole script line after the window is opened, with an operand where the command takes one.
  const char* command;
  int speed, event_auto, schedule_auto;
  int want_ms;
};

// The plain waits take two seconds at either speed tried. The Ev and Sch waits time out only with
// their own automatic switch on, and the speed sets how long: 12, 4 or 2 seconds for events, 4, 1
// or 0.5 for schedules. MsgWaitClick has no time-out even with both switches on.
TEST_F(TalkCommandsTest, TimeoutsFollowTheSettings) {
  const TimeoutCase cases[] = {
      {"BlnWait", 1, 0, 0, 2000},        {"BlnWaitEv", 3, 1, 0, 2000},  {"BlnWaitEv", 2, 1, 0, 4000},
      {"BlnWaitEv", 1, 1, 0, 12000},     {"BlnWaitEv", 3, 0, 1, -1},    {"BlnWaitSch", 3, 0, 1, 500},
      {"BlnWaitSch", 2, 0, 1, 1000},     {"BlnWaitSch", 1, 0, 1, 4000}, {"BlnWaitSch", 2, 1, 0, -1},
      {"MsgWait", 2, 0, 0, 2000},        {"MsgWaitEv", 3, 1, 0, 2000},  {"MsgWaitSch", 3, 0, 1, 500},
      {"MsgWaitTime 700", 2, 0, 0, 700}, {"MsgWaitClick", 3, 1, 1, -1},
  };
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.command);
    EnvSettings[kEnvWaitTime] = static_cast<int16_t>(c.speed);
    EnvSettings[kEnvEventAuto] = static_cast<int16_t>(c.event_auto);
    EnvSettings[kEnvScheduleAuto] = static_cast<int16_t>(c.schedule_auto);
    // The window opened is of the kind the command waits on, because a wait on a window that is
    // not open ends at once.
    const bool msg = std::string(c.command).starts_with("Msg");
    Start(std::string(msg ? "MsgOpen\n" : "BlnOpen\n") + "LET s = 1\n" + c.command + "\nLET a = 1\nWait 600\nEND\n");
    // The script sets s once its window is open, so the opening animation is not counted in the
    // time measured.
    int guard = 0;
    while (Var("s") == 0 && guard++ < 100) Frame();
    ASSERT_EQ(Var("s"), 100);
    Frame();  // the wait starts
    const uint32_t start = clock->Now();
    int taken = -1;
    // Runs past the longest time-out of 12 seconds, so a wait still going at the end counts as
    // having none.
    while (clock->Now() - start < 14000) {
      clock->Advance(84);  // frames of a tenth of a second keep the long time-outs quick
      Frame();
      if (Var("a") == 100) {
        taken = static_cast<int>(clock->Now() - start);
        break;
      }
    }
    if (c.want_ms < 0) {
      EXPECT_EQ(taken, -1);
    } else {
      EXPECT_GE(taken, c.want_ms);
      // The clock moves about 100 ms per frame here, so the 200 ms of slack are about two frames.
      EXPECT_LE(taken, c.want_ms + 200);
    }
    // The script is stopped before the variables are cleared, or it could still set them. Both
    // window kinds are then closed and given 20 frames to go, so the next case starts without
    // them.
    StopMain();
    cMeveSys->GetVI("a")->value = 0;
    cMeveSys->GetVI("s")->value = 0;
    cWinMan->CloseSelectTypeWindow(WinKindNumber(WinKind::BalloonWin));
    cWinMan->CloseSelectTypeWindow(WinKindNumber(WinKind::MsgWin));
    for (int i = 0; i < 20; ++i) Frame();
  }
}

// The operand has to be taken as a signed number: read as unsigned, -5000 would be a wait of about
// 49 days.
TEST_F(TalkCommandsTest, NegativeMsgWaitTimeEndsAtOnceAndGoesOnBehindItsOperand) {
  Start("MsgOpen\nLET s = 1\nMsgWaitTime -5000\nLET a = 1\nEND\n");
  int guard = 0;
  while (Var("s") == 0 && guard++ < 100) Frame();
  const uint32_t start = clock->Now();
  RunOut(20);
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(Var("a"), 100);
  EXPECT_LE(clock->Now() - start, 64u);
  EXPECT_TRUE(boxes.boxes.empty()) << "the operand was stepped over, no unknown instruction";
}

// The short Wait after s leaves time to press the button before BlnWait begins. The drag then
// lasts longer than the two-second time-out, so a wait that had started under it would have ended.
TEST_F(TalkCommandsTest, AWaitDoesNotStartDuringADrag) {
  Start("BlnOpen\nLET s = 1\nWait 1, 0\nBlnWait\nLET a = 1\nWait 100\nEND\n");
  int guard = 0;
  while (Var("s") == 0 && guard++ < 100) Frame();
  Frame(100, 100, kPadMouseLeft);                                         // a drag goes on outside the balloon
  // The pointer moves as well, between x = 100 and 149, with the button held throughout.
  for (int i = 0; i < 200; ++i) Frame(100 + i % 50, 100, kPadMouseLeft);  // over 3 seconds
  EXPECT_EQ(Var("a"), 0);
  EXPECT_FALSE(WaitIconShown(Balloon()));
  Frame(100, 100, 0);
  Frame();
  Frame();
  EXPECT_TRUE(WaitIconShown(Balloon()));
  // Just over the full two seconds, now counted from the release.
  clock->Advance(2100);
  Frame();
  Frame();
  EXPECT_EQ(Var("a"), 100);
}

// The icon belongs to the window and not to the script, so a context that leaves its wait early
// has to take it down. No frame runs before the check, which means it is hidden within the stop or
// restart itself.
TEST_F(TalkCommandsTest, AContextStoppedOrRestartedWhileWaitingHidesTheWaitIcon) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    Start("MsgOpen\nMsgWaitClick\nEND\n");
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(WaitIconShown(Msg()));
    if (restart) {
      // Running context 0 again while it waits starts its script from the beginning.
      ASSERT_EQ(cMeveSys->Run(0), 0);
    } else {
      StopMain();
    }
    EXPECT_FALSE(WaitIconShown(Msg()));
    // After a restart the script is live again and would go back to using the window, so it is
    // stopped before the window is closed.
    StopMain();
    cWinMan->CloseSelectTypeWindow(WinKindNumber(WinKind::MsgWin));
    for (int i = 0; i < 20; ++i) Frame();
  }
}

// With no face on the left, FaceLOpen is finished in its first frame. With one there, it waits for
// the old face to close, so there are never two at once.
TEST_F(TalkCommandsTest, FaceOpensNamedAtItsPlaceAndIsReplacedOverTwoFrames) {
  Start(
      "FaceLOpen \"a013\", \"Ann\"\nLET a = 1\nFaceLOpen \"a013\"\nLET b = 1\nFaceLSetName \"Bea\"\nWait 30\n"
      "FaceLHide\nWait 30\nFaceLShow\nWait 30\nFaceLClose\nLET c = 1\nEND\n");
  Frame();
  ASSERT_EQ(Faces().size(), 1u);
  EXPECT_EQ(Faces()[0]->Name(), "Ann");
  EXPECT_EQ(Var("a"), 100);
  // The second open closes the first and opens the new face once the closing is over.
  int guard = 0;
  while (Var("b") == 0 && guard++ < 60) {
    Frame();
    EXPECT_LE(Faces().size(), 1u);
  }
  ASSERT_EQ(Faces().size(), 1u);
  // Taken only after the exchange, since the first face has been closed by then. The name is set
  // afterwards, so it is checked a few frames later.
  FaceWin* f = Faces()[0];
  EXPECT_EQ(f->Code(), "a013");
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(f->Name(), "Bea");
  EXPECT_EQ(At(24 + 5, 396 + 5), FaceTexel(5, 5)) << "the face at (24, 396)";
  guard = 0;
  while (cWinMan->IsFolded(f->GetHandle()) != 1 && guard++ < 300) Frame();
  EXPECT_EQ(cWinMan->IsFolded(f->GetHandle()), 1);
  guard = 0;
  while (cWinMan->IsFolded(f->GetHandle()) == 1 && guard++ < 300) Frame();
  EXPECT_EQ(cWinMan->IsFolded(f->GetHandle()), 0);
  RunOut(600);
  EXPECT_EQ(Var("c"), 100);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(Faces().empty());
}

TEST_F(TalkCommandsTest, RightFaceStandsAtTheRight) {
  Start("FaceROpen \"a013\"\nWait 300\nEND\n");
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(Faces().size(), 1u);
  // The same texel as for the left face, at the same height but with the face's corner at x = 600.
  EXPECT_EQ(At(600 + 5, 396 + 5), FaceTexel(5, 5));
}

// The first two commands find no face on their side. The third talk has a face but no voice file,
// so it gets as far as the voice and reports that instead.
TEST_F(TalkCommandsTest, TalkWithoutAFaceOrWithAMissingVoiceReportsAndGoesOn) {
  const int popup = PopupSwitch;
  PopupSwitch = 0;  // the script error box shows whatever the popup switch says
  Start("FaceLTalk \"\"\nFaceRTalk \"x\"\nFaceLOpen \"a013\"\nFaceLTalk \"nosuch\"\nLET a = 1\nEND\n");
  RunOut(40);
  // Put back before the assertions, since a failed one leaves the test at once and would skip it.
  PopupSwitch = popup;
  EXPECT_EQ(Var("a"), 100);
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_NE(boxes.boxes[0].TextUtf8().find("沒有左邊的臉，嘴巴還要說話"), std::string::npos);
  EXPECT_NE(boxes.boxes[0].CaptionUtf8().find("FaceLTalk"), std::string::npos);
  EXPECT_NE(boxes.boxes[1].TextUtf8().find("沒有右邊的臉，嘴巴還要說話"), std::string::npos);
  EXPECT_NE(boxes.boxes[1].CaptionUtf8().find("FaceRTalk"), std::string::npos);
  EXPECT_EQ(boxes.boxes[2].TextUtf8(), "聲音檔案'nosuch'的讀取失敗了");
}

// With the popup switch at 0 the loader keeps quiet about the missing picture, so the one box must
// come from the script command.
TEST_F(TalkCommandsTest, AFaceThatCannotBeReadIsReportedWhateverThePopupSwitchSays) {
  const int popup = PopupSwitch;
  PopupSwitch = 0;
  Start("FaceROpen \"z999\"\nLET a = 1\nEND\n");
  RunOut(10);
  PopupSwitch = popup;
  EXPECT_EQ(Var("a"), 100);
  ASSERT_EQ(boxes.boxes.size(), 1u) << "only the script's box, not the loader's";
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "臉部檔案'z999'的讀取失敗了");
  EXPECT_NE(boxes.boxes[0].CaptionUtf8().find("FaceROpen"), std::string::npos);
}

// An empty voice name still moves the mouth for the time given and reports nothing. The script
// then waits as it would after a real voice.
TEST_F(TalkCommandsTest, TalkWithAnEmptyVoiceMovesTheMouthThenWaitsForASkip) {
  Start("FaceLOpen \"a013\"\nWait 10\nLET s = 1\nFaceLTalk \"\", 0, 3\nLET a = 1\nEND\n");
  int guard = 0;
  while (Var("s") == 0 && guard++ < 60) Frame();
  Frame();  // state 1: the start time is now
  // Fetched with at, which throws if no face is open instead of reading past the list.
  FaceWin* f = Faces().at(0);
  Frame();  // the mouth starts
  EXPECT_EQ(mime->IsPlaying(f->MimeHandle(), 1), 1);
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(mime->IsPlaying(f->MimeHandle(), 1), 0) << "stopped after the five frames";
  // Automatic event progress off: only a skip ends the wait after the voice.
  clock->Advance(10000);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Var("a"), 0);
  // The space key counts as the skip, with no mouse button pressed.
  Frame(400, 300, 0, {plat::kKeySpace});
  RunOut(10);
  EXPECT_EQ(Var("a"), 100);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size();
}

// All 13 commands must finish within one frame and without a box. The waits matter most: with no
// window to click on, a wait that did start could hold the script for good.
TEST_F(TalkCommandsTest, CommandsOnWindowsThatAreNotOpenEndAtOnce) {
  Start(
      "FaceLSetName \"x\"\nFaceLClose\nFaceLShow\nFaceLHide\nFaceRClose\nBlnClose\nMsgClose\nBlnClear\n"
      "MsgClear\nBlnWait\nMsgWait\nMsgWaitClick\nBlnWaitClick\nLET a = 1\nEND\n");
  Frame();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(Var("a"), 100);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
