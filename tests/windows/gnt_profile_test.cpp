// The notebook's profile page: the daughter's data (weight in red outside the healthy range, eyesight
// with one decimal, school year), her interests two to a line, the personality, tendency and condition
// lines, and the detail button that switches to the parent's data and back.
#include <gtest/gtest.h>

#include <cstring>

#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/shumi.h"
#include "notebook_fixture.h"
#include "platform/big5.h"
#include "windows/gnt_win.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_text.h"

namespace {

class GntProfileTest : public NotebookTest {
 protected:
  GntWin* Open() {
    WinOpenParam p = Block(WinKind::GntWin);
    GntWin* w = OpenKind<GntWin>(p, &handle);
    Ticks(2);
    return w;
  }
  void Reopen() {
    cWinMan->Delete(handle);
    Tick();
    win = Open();
  }
  int32_t Data() { return win->Parts()->Find<WMparts_StaticText>(GntWin::kDataId)->Texture(); }
  int32_t Lines() { return win->Parts()->Find<WMparts_StaticText>(GntWin::kLinesId)->Texture(); }
  bool LineAt(int row, const char* text) { return TextureShows(Lines(), 0, 22 * row, text, 12 * 16, 2); }
  static bool RowEmpty(int32_t tex, int row) { return TextureInk(tex, 0, 22 * row, 356, 16) == 0; }
  // The colour of the ink in (x, y, w, 16) of a texture: 0 when there is none.
  static uint32_t InkColour(int32_t tex, int x, int y, int w) {
    const plat::Texture* t = TPXgetTexture(tex);
    for (int j = y; t && j < y + 16; ++j)
      for (int i = x; i < x + w; ++i)
        if (t->Pixel(i, j) >> 24) return t->Pixel(i, j) & 0x00FFFFFFu;
    return 0;
  }
  void SetPersonality(std::initializer_list<std::pair<int, int>> values) {
    for (int c = mp::kLove; c <= mp::kPride; ++c) cMusume->SetParam(c, 0);
    for (auto [code, v] : values) cMusume->SetParam(code, v);
  }
  // A weight giving the BMI for her height of 150 cm.
  static void SetBmi(int bmi) {
    cMusume->SetParam(mp::kHeight, 15000);
    for (int w = 1000; w < 20000; w += 10) {
      cMusume->SetParam(mp::kWeight, w);
      if (DaughterParamValue(mp::kBmi) == bmi) return;
    }
    FAIL() << "no weight gives BMI " << bmi;
  }

  GntWin* win = nullptr;
  int32_t handle = 0;
};

TEST_F(GntProfileTest, DataLabelShowsHerNameSchoolYearAndEyesight) {
  cMusume->SetParam(mp::kEyesight, 120);
  SetPersonality({});
  win = Open();
  const std::string name = std::string(cMusume->FamilyName()) + B5("　") + cMusume->GivenName();
  EXPECT_TRUE(TextureShows(Data(), 12, 0, name.c_str(), 200, 2));
  EXPECT_TRUE(TextureShows(Data(), 0, 88, "  1.2", 60, 2));
  EXPECT_TRUE(TextureShows(Data(), 120, 88, B5("小５"), 32, 2));
  char title[64] = {};
  cMusume->GetTitle(title, sizeof title);
  EXPECT_TRUE(TextureShows(Data(), 0, 176, title, 200, 2));

  cMusume->SetParam(mp::kEyesight, 90);
  cal.SetDate(2008, 10, 1);
  int term = 0;
  cal.GetTerm(&term);
  ASSERT_EQ(term, 8);
  Reopen();
  EXPECT_TRUE(TextureShows(Data(), 0, 88, "  0.9", 60, 2));
  EXPECT_TRUE(TextureShows(Data(), 120, 88, B5("高３"), 32, 2));
}

TEST_F(GntProfileTest, WeightIsRedOutsideTheHealthyRange) {
  for (auto [bmi, red] : {std::pair{13, true}, {14, false}, {24, false}, {25, true}}) {
    SCOPED_TRACE(bmi);
    SetBmi(bmi);
    if (win) {
      Reopen();
    } else {
      win = Open();
    }
    EXPECT_EQ(InkColour(Data(), 120, 66, 64), red ? 0xFF0000u : 0u);
    EXPECT_NE(TextureInk(Data(), 120, 66, 64, 16), 0);
    EXPECT_EQ(InkColour(Data(), 0, 66, 64), 0u);  // the height stays black
  }
}

TEST_F(GntProfileTest, InterestsShareALineWhenTheyFit) {
  char a[64] = {}, b[64] = {}, c[64] = {};
  Shumi::GetName(1, a, sizeof a);
  Shumi::GetName(2, b, sizeof b);
  Shumi::GetName(8, c, sizeof c);
  ASSERT_LE(std::strlen(a) + std::strlen(b), 48u);
  ASSERT_GT(2 * std::strlen(c), 48u);
  SetPersonality({});
  const int pair[] = {1, 2, 0, 0};
  cMusume->SetDebugState(0, 0, 0, pair);
  win = Open();
  EXPECT_TRUE(LineAt(0, (std::string(a) + B5("、") + b).c_str()));
  EXPECT_TRUE(RowEmpty(Lines(), 1));
  const int apart[] = {8, 8, 1, 0};
  cMusume->SetDebugState(0, 0, 0, apart);
  Reopen();
  EXPECT_TRUE(LineAt(0, c));
  EXPECT_TRUE(LineAt(1, (std::string(c) + B5("、") + a).c_str()));
  const int none[] = {0, 0, 0, 0};
  cMusume->SetDebugState(0, 0, 0, none);
  Reopen();
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(RowEmpty(Lines(), r)) << r;
}

TEST_F(GntProfileTest, PersonalityTendencyAndConditionLines) {
  const int none[] = {0, 0, 0, 0};
  // Morals high, carefulness low, love neutral: one line of two adjectives, then the tendency.
  SetPersonality({{mp::kMorals, 8000}, {mp::kCarefulness, -8000}});
  cMusume->SetDebugState(0, 2, 0, none);
  win = Open();
  EXPECT_TRUE(LineAt(3, (std::string(B5("清廉潔白")) + B5("且") + B5("沒神經")).c_str()));
  EXPECT_TRUE(RowEmpty(Lines(), 4));
  EXPECT_TRUE(LineAt(7, B5("在學校是優等生")));

  // Only line 2: at row 3, and the pride adjective below it.
  SetPersonality({{mp::kIndependence, 4000}, {mp::kPride, -9000}});
  cMusume->SetDebugState(0, 0, 12, none);
  Reopen();
  EXPECT_TRUE(LineAt(3, B5("依自己的想法")));
  EXPECT_TRUE(LineAt(4, B5("卑屈又畏縮")));
  EXPECT_TRUE(LineAt(7, B5("生病了")));  // no tendency: the condition takes its row

  // Nothing but neutral values: no adjective line; the tendency still at row 7.
  SetPersonality({{mp::kLove, 1999}, {mp::kLogic, -1999}});
  cMusume->SetDebugState(0, 99, 0, none);
  Reopen();
  for (int r = 3; r < 7; ++r) EXPECT_TRUE(RowEmpty(Lines(), r)) << r;
  EXPECT_TRUE(LineAt(7, B5("（不明的性格傾向）")));
}

TEST_F(GntProfileTest, TheDetailButtonSwitchesToTheParentAndBack) {
  SetPersonality({});
  const int none[] = {0, 0, 0, 0};
  cMusume->SetDebugState(0, 0, 0, none);
  win = Open();
  auto* lines = win->Parts()->Find<WMparts_StaticText>(GntWin::kLinesId);
  EXPECT_EQ(lines->Sprite().Y(), GntWin::kY + 259);
  ClickTick(GntWin::kX + 328 + 5, GntWin::kY + 496 + 5);
  ASSERT_EQ(win->Detail(), 1);
  EXPECT_EQ(Rec(win->Frame()->Handle())->part_count, 1);
  EXPECT_EQ(lines->Sprite().Y(), GntWin::kY + 61);
  EXPECT_FALSE(win->Parts()->Find<WMparts_ImageStrip>(GntWin::kPhotoId)->Sprite().Shown());
  EXPECT_TRUE(win->Parts()->Find<WMparts_ImageButton>(GntWin::kPhotoPatchId)->Sprite().Shown());
  EXPECT_FALSE(win->Parts()->Find<WMparts_StaticText>(GntWin::kDataId)->Sprite().Shown());
  EXPECT_TRUE(LineAt(0, B5("＜父母的個人資料＞")));
  const std::string name = std::string(B5("姓名：")) + cOya->FamilyName() + B5("　") + cOya->GivenName();
  EXPECT_TRUE(LineAt(1, name.c_str()));
  EXPECT_EQ(win->Parts()->Find<WMparts_ImageButton>(GntWin::kDetailId)->Sprite().Rec()->parts[0].src_y, 576);
  Frame();
  EXPECT_EQ(At(GntWin::kX + 74 + 5, GntWin::kY + 52 + 5), GntTexel(222 + 5, 28 + 5));  // the blank patch

  ClickTick(GntWin::kX + 328 + 5, GntWin::kY + 496 + 5);
  EXPECT_EQ(win->Detail(), 0);
  EXPECT_EQ(lines->Sprite().Y(), GntWin::kY + 259);
  EXPECT_EQ(Rec(win->Frame()->Handle())->part_count, 15);
  EXPECT_TRUE(win->Parts()->Find<WMparts_ImageStrip>(GntWin::kPhotoId)->Sprite().Shown());
  EXPECT_TRUE(RowEmpty(Lines(), 0));  // the parent's lines are gone
}

}  // namespace
