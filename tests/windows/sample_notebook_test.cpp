// The notebook over the sample game's own pictures (built with cvtool sample): every page opens
// without a box and draws its frame, tabs, photos, day digits and icons from the sample sheets.
#include <gtest/gtest.h>

#include <memory>

#include "core/hit_area.h"
#include "core/tips.h"
#include "model/chara_man.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "sample_win_fixture.h"
#include "support/tips_mount.h"
#include "windows/gnt_win.h"
#include "windows/win_kinds.h"

namespace {

class SampleNotebook : public SampleWinTest {
 protected:
  void SetUp() override {
    SampleWinTest::SetUp();
    if (HasFatalFailure()) return;
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    sch_ = std::make_unique<SchMan>();
    cSchMan = sch_.get();
  }
  void TearDown() override {
    CloseWindows();
    cSchMan = nullptr;
    sch_.reset();
    cCharaMan = nullptr;
    chara_.reset();
    SampleWinTest::TearDown();
  }

  TipsMount tips_;
  std::unique_ptr<CharaMan> chara_;
  std::unique_ptr<SchMan> sch_;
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
  ExpectNoBox();
}

}  // namespace
