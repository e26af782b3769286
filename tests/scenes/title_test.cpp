// The title scene in-process under a test clock and scripted input: the menu's entries by progress and
// debug mode and where it stands, the cancel that restarts the idle time, the idle return to the
// opening movie, and the fade to the chosen scene.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/tsks.h"
#include "platform/big5.h"
#include "scenes/tsks_c_title.h"
#include "windows/kind_fixture.h"
#include "windows/sel_win.h"

namespace {

class TitleTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("title.bm", TpxWriteBm(TexelImage(800, 600, PartsTexel)));
  }
  void SetUp() override {
    KindTest::SetUp();
    saved_progress = EnvSettings.progress;
    saved_debug = App.DebugMode;
    cTsks = &tsks;
    ASSERT_EQ(tsks.Create(0x02), 0);
  }
  void TearDown() override {
    cTsks = nullptr;
    EnvSettings.progress = saved_progress;
    App.DebugMode = saved_debug;
    KindTest::TearDown();
  }
  // One frame: the windows and the scheduler.
  void Frame(int x = 0, int y = 599, int buttons = 0) {
    Tick(x, y, buttons);
    tsks.Main();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until the title has finished (at most n): the scheduler then holds its successor.
  void UntilGone(int n) {
    for (int i = 0; i < n && Title(); ++i) Frame();
  }
  void Click(int x, int y, int button = kPadMouseLeft) {
    Frame(x, y, button);
    Frame(x, y, 0);
  }
  Tsks_c_title* Title() {
    Tsks_task* t = nullptr;
    tsks.Search(0x02, &t);
    return dynamic_cast<Tsks_c_title*>(t);
  }
  SelWin* Menu() {
    BaseWin* w = nullptr;
    return cWinMan->SearchKind(WinKindNumber(WinKind::SelWin), &w) == 0 ? dynamic_cast<SelWin*>(w) : nullptr;
  }
  // Past the 32-frame fade-in, idling.
  void FadeIn() {
    Frames(34);
    ASSERT_EQ(Title()->GetState(), 17);
  }
  void OpenMenu() {
    Click(400, 300);
    Frames(12);  // the window opens over a few frames
    ASSERT_NE(Menu(), nullptr);
  }

  Tsks tsks;
  int32_t saved_progress = 0, saved_debug = 0;
};

TEST_F(TitleTest, TheMenuHoldsWhatTheProgressAndDebugModeAllowAndRisesWithItsEntries) {
  struct Case {
    int32_t progress, debug;
    std::vector<int> ids;
    int y;
  };
  const Case cases[] = {{0, 0, {10}, 428},
                        {kProgressNewGame, 0, {10, 11}, 416},
                        {kProgressEnding, 0, {10, 12}, 416},
                        {kProgressNewGame | kProgressEnding, 1, {10, 11, 12, 14}, 392}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EnvSettings.progress = c.progress;
    App.DebugMode = c.debug;
    EXPECT_EQ(Tsks_c_title::MenuEntries(), static_cast<int>(c.ids.size()));
    if (Title() == nullptr) {
      ASSERT_EQ(tsks.Create(0x02), 0);
    }
    FadeIn();
    OpenMenu();
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(cWinMan->GetRect(Menu()->GetHandle(), &x, &y, &w, &h), 0);
    EXPECT_EQ(x, 312);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(w, 144);
    EXPECT_EQ(Menu()->Count(), static_cast<int>(c.ids.size()));
    EXPECT_EQ(Menu()->Maximum(), static_cast<int>(c.ids.size()));
    // A right click is the cancel: the menu goes and the title idles again.
    Click(400, 300, kPadMouseRight);
    Frames(12);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(Title()->GetState(), 17);
  }
}

TEST_F(TitleTest, IdlingPast39SecondsReturnsToTheMovieAndACancelStartsTheCountAgain) {
  FadeIn();
  clock->Advance(30000);
  Frame();
  OpenMenu();
  Click(400, 300, kPadMouseRight);
  Frames(12);
  // 30 s before the menu no longer count: 38 s after the cancel the title still idles.
  clock->Advance(38000);
  Frame();
  EXPECT_EQ(Title()->GetState(), 17);
  clock->Advance(1100);
  Frame();
  EXPECT_EQ(Title()->GetState(), 32);
  UntilGone(40);  // the fade to black
  EXPECT_EQ(Title(), nullptr);
  EXPECT_EQ(tsks.GetNext(), 0x18);
}

TEST_F(TitleTest, AChoiceFadesOutAndChainsToItsScene) {
  struct Case {
    int choice_row;
    int next;
  };
  // With every entry: new game, continue, gallery, script test.
  const Case cases[] = {{0, 0x1C}, {1, 0x24}, {2, 0x20}, {3, 0x11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    EnvSettings.progress = kProgressNewGame | kProgressEnding;
    App.DebugMode = 1;
    if (Title() == nullptr) {
      ASSERT_EQ(tsks.Create(0x02), 0);
    }
    FadeIn();
    OpenMenu();
    Click(312 + 16 + 5, 392 + 16 + SelWin::kRowH * c.choice_row + 5);
    UntilGone(60);
    EXPECT_EQ(Title(), nullptr);
    EXPECT_EQ(tsks.GetNext(), c.next);
    tsks.SetNext(0);
  }
}

}  // namespace
