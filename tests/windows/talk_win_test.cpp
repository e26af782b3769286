// The message window and the speech balloon under scripted input over frames: where they stand and
// what they draw while growing, waiting and shrinking, the text printed into them, the blinking wait
// icon, and the "go on" decision (click, Space, fast-forward, not over the custom status window).
#include <gtest/gtest.h>

#include <string>

#include "kind_fixture.h"
#include "platform/big5.h"
#include "windows/balloon_win.h"
#include "windows/msg_win.h"

namespace {

class TalkWinTest : public KindTest {
 protected:
  MsgWin* OpenMsg(int mode = 0) {
    WinOpenParam p = Block(WinKind::MsgWin);
    p.mode = mode;
    MsgWin* w = OpenKind<MsgWin>(p, &handle);
    EXPECT_EQ(p.x, 200);  // the fixed rectangle is written back into the block
    EXPECT_EQ(p.y, 456);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 120);
    return w;
  }
  // The ink of the text surface: pixels of (x, y, w, h) that are not the frame picture's.
  int Ink(int x, int y, int w, int h) {
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) n += At(xx, yy) != PartsTexel(xx - 200, yy - 456 + 32);
    return n;
  }
  int32_t handle = 0;
};

TEST_F(TalkWinTest, MessageWindowGrowsFromItsMiddleIn200Ms) {
  MsgWin* w = OpenMsg();
  ASSERT_NE(w, nullptr);
  int x, y, ww, hh;
  w->GetRect(&x, &y, &ww, &hh);
  EXPECT_EQ((std::array{x, y, ww, hh}), (std::array{200, 456, 400, 120}));
  Tick();  // the opening starts: nothing drawn yet
  EXPECT_EQ(w->GetState(), kWinOpening2);
  EXPECT_EQ(At(400, 516), kBlack);
  TickMs(80);  // scale 0.4 about the centre (400, 516): 160 x 48 from (320, 492)
  EXPECT_EQ(w->GetState(), kWinOpening2);
  EXPECT_EQ(At(330, 500), PartsTexel(26, 32 + 21));
  EXPECT_EQ(At(318, 500), kBlack);
  EXPECT_EQ(At(330, 490), kBlack);
  TickMs(120);  // 200 ms: full size, active, the text surface shown
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(At(205, 461), PartsTexel(5, 37));
  EXPECT_EQ(At(599, 575), PartsTexel(399, 32 + 119));
  EXPECT_EQ(At(600, 575), kBlack);
  EXPECT_EQ(Rec(w->Text().Sprite())->visible, 1);
  EXPECT_EQ(Rec(w->Text().Sprite())->x, 208);
  EXPECT_EQ(Rec(w->Text().Sprite())->y, 472);
}

TEST_F(TalkWinTest, MessageWindowShrinksOnCloseAndIsDeleted) {
  MsgWin* w = OpenMsg();
  TickMs(16);
  TickMs(200);
  ASSERT_EQ(w->GetState(), kWinActive);
  w->SetText("abc");
  EXPECT_EQ(cWinMan->Close(handle), 0);
  Tick();  // close asked: the text goes, the shrinking starts
  EXPECT_EQ(w->GetState(), kWinClosing2);
  EXPECT_STREQ(w->Text().Row(0), "");
  TickMs(120);  // scale 0.4
  EXPECT_EQ(At(330, 500), PartsTexel(26, 32 + 21));
  EXPECT_EQ(At(318, 500), kBlack);
  TickMs(79);
  EXPECT_TRUE(IsOpen(handle));
  TickMs(1);  // 200 ms: hidden and deleted
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(At(400, 516), kBlack);
}

TEST_F(TalkWinTest, OpenModeOneShowsAndRemovesAtOnce) {
  MsgWin* w = OpenMsg(1);
  Tick();
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(At(205, 461), PartsTexel(5, 37));
  EXPECT_EQ(Rec(w->Text().Sprite())->visible, 1);
  cWinMan->Close(handle);
  Tick();
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(At(205, 461), kBlack);
}

TEST_F(TalkWinTest, PrintedTextAppendsAndShowsAsItComes) {
  MsgWin* w = OpenMsg(1);
  Tick();
  EXPECT_EQ(Ink(208, 472, 368, 16), 0);
  // One character a frame, as the script prints at its speed: the ink grows with each.
  const std::string text = B5("今天天氣很好");
  int before = 0;
  for (size_t i = 0; i < text.size(); i += 2) {
    w->SetText(text.substr(i, 2).c_str());
    Tick();
    const int ink = Ink(208, 472, 16 * static_cast<int>(i / 2 + 1), 16);
    EXPECT_GT(ink, before) << i;
    EXPECT_EQ(Ink(208 + 16 * static_cast<int>(i / 2 + 1), 472, 16, 16), 0) << "nothing beyond the text";
    before = ink;
  }
  EXPECT_EQ(std::string(w->Text().Row(0)), text);
  w->SetText("\n2");
  EXPECT_STREQ(w->Text().Row(1), "2");
  w->Clear();
  Tick();
  EXPECT_EQ(Ink(208, 472, 368, 100), 0);
}

TEST_F(TalkWinTest, TextIsDrawnAgainAfterADisplayReset) {
  MsgWin* w = OpenMsg(1);
  w->SetText("Hello");
  Tick();
  const int ink = Ink(208, 472, 40, 16);
  ASSERT_GT(ink, 0);
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(w->Text().Texture(), 0, 0, 256, 64, &clear);  // what a lost device leaves
  Tick();
  EXPECT_EQ(Ink(208, 472, 40, 16), 0);
  App.ScreenChanged = 1;
  Tick();
  App.ScreenChanged = 0;
  EXPECT_EQ(Ink(208, 472, 40, 16), ink);
  EXPECT_STREQ(w->Text().Row(0), "Hello");
}

TEST_F(TalkWinTest, WaitIconShowsAndBlinksEveryTenFrames) {
  MsgWin* w = OpenMsg(1);
  Tick();
  EXPECT_EQ(At(548, 558), PartsTexel(348, 32 + 102));  // no icon: the frame
  w->SetWait(1);
  Tick();
  // (548, 558) lies 4 pixels into the icon at its home x 344 (source (160, 0)), 6 pixels into the
  // blink image at x 342 (source (192, 0)).
  int swaps = 0, last = -1;
  bool blink = At(548, 558) == PartsTexel(198, 4);
  for (int frame = 0; frame < 35; ++frame) {
    const bool home = At(548, 558) == PartsTexel(164, 4);
    const bool moved = At(548, 558) == PartsTexel(198, 4);
    ASSERT_TRUE(home || moved) << frame;
    if (moved != blink) {
      if (last >= 0) {
        EXPECT_EQ(frame - last, 10);
      }
      last = frame;
      ++swaps;
      blink = moved;
    }
    Tick();
  }
  EXPECT_GE(swaps, 3);
  w->SetWait(0);
  Tick();
  EXPECT_EQ(At(548, 558), PartsTexel(348, 32 + 102));
}

TEST_F(TalkWinTest, ClickSpaceAndFastForwardDecide) {
  MsgWin* w = OpenMsg(1);
  Tick();
  EXPECT_EQ(Result(handle), WinResult{});
  ClickTick(400, 500);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(Result(handle), WinResult{});
  KeyTick(plat::kKeySpace);
  EXPECT_EQ(Result(handle)[0], kWinResDecided);
  Tick();
  // The fast-forward key decides every frame it is held.
  for (int i = 0; i < 3; ++i) {
    KeyTick(plat::kKeyLCtrl);
    EXPECT_EQ(Result(handle)[0], kWinResDecided) << i;
  }
  Tick();
  // Waiting forgets a decision made before the wait began.
  ClickTick(400, 500);
  EXPECT_EQ(w->PeekResult()[0], kWinResDecided);
  w->SetWait(1);
  EXPECT_EQ(Result(handle), WinResult{});
}

TEST_F(TalkWinTest, ClickOverTheCustomStatusWindowDoesNotDecide) {
  OpenMsg(1);
  Tick();
  OpenPlainWin(WinKindNumber(WinKind::CstWin), 350, 480, 100, 60);  // in front, over the message
  ClickTick(400, 500);
  EXPECT_EQ(Result(handle), WinResult{});
  ClickTick(250, 500);  // beside it
  EXPECT_EQ(Result(handle)[0], kWinResDecided);
  Tick(400, 500);
  KeyTick(plat::kKeySpace, 400, 500);
  EXPECT_EQ(Result(handle)[0], kWinResDecided);
}

TEST_F(TalkWinTest, FastForwardEndsTheAnimationsAtOnce) {
  MsgWin* w = OpenMsg();
  Tick();
  KeyTick(plat::kKeyLCtrl);
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(At(205, 461), PartsTexel(5, 37));
  cWinMan->Close(handle);
  KeyTick(plat::kKeyLCtrl);
  EXPECT_TRUE(IsOpen(handle));
  KeyTick(plat::kKeyLCtrl);
  EXPECT_FALSE(IsOpen(handle));
}

TEST_F(TalkWinTest, DepthMovesFrameThenText) {
  MsgWin* w = OpenMsg(1);
  Tick();
  EXPECT_EQ(cWinMan->SetDepth(handle, 9), 0);
  EXPECT_EQ(w->Frame()->Layer(), 9);
  EXPECT_EQ(Rec(w->Text().Sprite())->layer, 9);
  // Move leaves it where it is (no parts to move).
  cWinMan->Move(handle, 10, 10);
  EXPECT_EQ(w->Frame()->X(), 200);
}

TEST_F(TalkWinTest, BalloonVariantsTakeTheirFrameRowIconAndTextPlace) {
  struct Case {
    int variant, row, icon_x, text_x;
  };
  for (Case c : {Case{0, 0, 360, 224}, Case{1, 120, 344, 200}, Case{2, 0, 360, 224}}) {
    SCOPED_TRACE(c.variant);
    WinOpenParam p = Block(WinKind::BalloonWin);
    p.variant = c.variant;
    p.mode = 1;  // the balloon has no instant mode
    auto* w = OpenKind<BalloonWin>(p, &handle);
    ASSERT_NE(w, nullptr);
    Tick();
    EXPECT_EQ(w->GetState(), kWinOpening2);
    TickMs(200);
    EXPECT_EQ(w->GetState(), kWinActive);
    EXPECT_EQ(At(192 + 5, 456 + 5), FkdsTexel(5, c.row + 5));
    EXPECT_EQ(At(192 + 415, 456 + 119), FkdsTexel(415, c.row + 119));
    w->SetWait(1);
    Tick();
    EXPECT_EQ(At(192 + c.icon_x + 4, 456 + 98 + 4), PartsTexel(164, 4));
    EXPECT_EQ(Rec(w->Text().Sprite())->x, c.text_x);
    EXPECT_EQ(Rec(w->Text().Sprite())->y, 472);
    ClickTick(400, 500);
    EXPECT_EQ(Result(handle)[0], kWinResDecided);
    cWinMan->Close(handle);
    Tick();
    TickMs(199);
    EXPECT_TRUE(IsOpen(handle));
    TickMs(1);
    EXPECT_FALSE(IsOpen(handle));
  }
}

}  // namespace
