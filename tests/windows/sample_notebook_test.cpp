// The notebook over the sample game's own pictures (built with cvtool sample): every page opens
// without a box and draws its frame, tabs, photos, day digits and icons from the sample sheets.
#include <gtest/gtest.h>

#include <memory>

#include "core/fontset.h"
#include "core/hit_area.h"
#include "core/tips.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "support/input_script.h"
#include "support/plain_win.h"
#include "support/sample_game_fixture.h"
#include "support/tips_mount.h"
#include "windows/gnt_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

class SampleNotebook : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    input_ = std::make_unique<InputScript>();
    fonts_ = std::make_unique<FontSet>();
    cFontSet = fonts_.get();
    cCalendar = &calendar_;
    calendar_.SetDate(2001, 4, 9);
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    sch_ = std::make_unique<SchMan>();
    cSchMan = sch_.get();
    cWinMan = new WinMan;
  }
  void TearDown() override {
    delete cWinMan;
    cWinMan = nullptr;
    cSchMan = nullptr;
    sch_.reset();
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    cFontSet = nullptr;
    fonts_.reset();
    input_.reset();
    SampleGameTest::TearDown();
  }
  void Tick() {
    input_->Step({0, 599, 0, 0, {}});
    cWinMan->Main();
    Frame();
  }
  bool Drawn(int x, int y) { return At(x, y) != 0xFF000000u; }

  TipsMount tips_;
  std::unique_ptr<InputScript> input_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<CharaMan> chara_;
  std::unique_ptr<SchMan> sch_;
  Calendar calendar_;
};

TEST_F(SampleNotebook, EveryPageDrawsFromTheSampleSheets) {
  Tomodachi* f = nullptr;
  cCharaMan->GetFriend(0x6601, &f);
  f->Hello();
  cSchMan->Yotei().SetEntryYotei(1, 2001, 4, 20, 11, "ev", B5("約會"), 0);
  WinOpenParam p = WinOpenBlock(WinKindNumber(WinKind::GntWin), 0, 0, 0, 0);
  int32_t h = 0;
  ASSERT_EQ(cWinMan->Open(&h, &p), 0);
  BaseWin* b = nullptr;
  cWinMan->GetWindow(h, &b);
  auto* w = dynamic_cast<GntWin*>(b);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->GetTexture(), 0);
  EXPECT_NE(w->PhotoTexture(), 0);
  EXPECT_NE(w->DaughterPhoto(), 0);
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    w->ShowPage(page);
    Tick();
    Tick();
    EXPECT_TRUE(Drawn(GntWin::kX + 20, GntWin::kY + 300));      // the binding
    EXPECT_TRUE(Drawn(GntWin::kX + 300, GntWin::kY + 480));     // the page
    EXPECT_TRUE(Drawn(GntWin::kX + 72 + 20, GntWin::kY + 10));  // the profile tab
  }
  EXPECT_GT(w->IconsPlaced(), 0);
  w->ShowPage(GntWin::kFriends);
  Tick();
  EXPECT_TRUE(Drawn(GntWin::kX + 100 + 40, GntWin::kY + 56 + 28));  // the first friend's photo
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size() << " boxes, the first: " << boxes.boxes[0].TextUtf8();
}

}  // namespace
