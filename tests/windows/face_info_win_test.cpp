// The face window and the two information labels under scripted frames: where they stand, the face
// code's expression rule, the face and mouth animations, the name plate and the label texts (centred,
// held to the left edge when too wide, a shorter text leaving nothing of a longer one), the icon,
// hiding by fold and closing.
#include <gtest/gtest.h>

#include <string>

#include "kind_fixture.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "windows/face_win.h"
#include "windows/info_win.h"
#include "windows/wm_text.h"

namespace {

class FaceInfoTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    cCalendar = &calendar;
    cMusume = &musume;
  }
  void TearDown() override {
    KindTest::TearDown();
    cMusume = nullptr;
    cCalendar = nullptr;
  }
  FaceWin* OpenFace(int variant, const char* code, const char* name = nullptr, int x = 0, int y = 0) {
    WinOpenParam p = Block(WinKind::FaceWin, x, y);
    p.variant = variant;
    p.picture = code;
    p.text = name;
    return OpenKind<FaceWin>(p, &handle);
  }
  // Columns of (x, y, w, h) where something other than `bg` is drawn: the first and one past the last.
  std::pair<int, int> InkColumns(int x, int y, int w, int h, uint32_t (*bg)(int, int), int bx, int by) {
    int first = -1, last = -1;
    for (int xx = x; xx < x + w; ++xx)
      for (int yy = y; yy < y + h; ++yy)
        if (At(xx, yy) != bg(bx + xx - x, by + yy - y)) {
          if (first < 0) first = xx;
          last = xx + 1;
        }
    return {first, last};
  }
  Calendar calendar;
  Musume musume;
  int32_t handle = 0;
};

// A date of the calendar whose term is `term`.
void SetTerm(Calendar& c, int term) {
  for (int year = 2001; year <= 2009; ++year) {
    if (Calendar::GetTermOf(year, 6, 1) == term) {
      c.SetDate(year, 6, 1);
      return;
    }
  }
  FAIL() << "no date of term " << term;
}

TEST_F(FaceInfoTest, FaceCodeExpressionRule) {
  // The daughter's parameter 0x500 (her school stage) follows the term: 0 up to term 2, 1 up to 5, then 2.
  struct Case {
    const char* code;
    int term;
    const char* want;
  };
  for (Case c : {Case{"a01*", 1, "a010"}, Case{"a01*", 4, "a011"}, Case{"a01*", 7, "a012"}, Case{"b05*", 1, "b050"},
                 Case{"b05*", 4, "b051"}, Case{"a02*", 7, "a021"}, Case{"f08*", 1, "f080"}, Case{"f08*", 3, "f080"},
                 Case{"f08*", 4, "f081"}, Case{"a013", 7, "a013"}, Case{"b7", 7, "b7"}}) {
    SCOPED_TRACE(c.code);
    SCOPED_TRACE(c.term);
    SetTerm(calendar, c.term);
    EXPECT_EQ(FaceWin::ResolveCode(c.code), c.want);
  }
  EXPECT_EQ(FaceWin::ResolveCode(nullptr), "");
}

TEST_F(FaceInfoTest, FaceStandsByVariant) {
  struct Case {
    int variant, x, y, want_x, want_y;
  };
  for (Case c : {Case{0, 300, 100, 24, 396}, Case{1, 0, 0, 600, 396}, Case{2, 300, 100, 300, 100}}) {
    SCOPED_TRACE(c.variant);
    FaceWin* w = OpenFace(c.variant, "a013", nullptr, c.x, c.y);
    ASSERT_NE(w, nullptr);
    int x, y, ww, hh;
    w->GetRect(&x, &y, &ww, &hh);
    EXPECT_EQ((std::array{x, y, ww, hh}), (std::array{c.want_x, c.want_y, 144, 192}));
    EXPECT_EQ(w->IsDraggable(), 0);
    Tick();
    EXPECT_EQ(At(c.want_x + 5, c.want_y + 5), FaceTexel(5, 5));
    EXPECT_EQ(At(c.want_x + 16 + 2, c.want_y + 164 + 2), PartsTexel(2, 2));  // the name plate
    cWinMan->Delete(handle);
  }
}

TEST_F(FaceInfoTest, FaceAnimatesAndTalks) {
  FaceWin* w = OpenFace(0, "a013");
  ASSERT_NE(w, nullptr);
  Tick();
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(At(24 + 5, 396 + 5), FaceTexel(5, 5));
  TickMs(500);  // the second picture of bank 0
  EXPECT_EQ(At(24 + 5, 396 + 5), FaceTexel(256 + 5, 5));
  TickMs(500);
  EXPECT_EQ(At(24 + 5, 396 + 5), FaceTexel(5, 5));
  // The mouth at (56, 100) of the face, 32 x 16, two pictures of 0.1 s.
  EXPECT_EQ(At(24 + 56 + 2, 396 + 100 + 2), FaceTexel(56 + 2, 100 + 2));
  w->StartTalk();
  Tick();
  EXPECT_EQ(At(24 + 56 + 2, 396 + 100 + 2), FaceTexel(2, 192 + 2));
  TickMs(100);
  EXPECT_EQ(At(24 + 56 + 2, 396 + 100 + 2), FaceTexel(32 + 2, 192 + 2));
  EXPECT_EQ(mime->IsPlaying(w->MimeHandle(), 1), 1);
  w->StopTalk();
  EXPECT_EQ(mime->IsPlaying(w->MimeHandle(), 1), 0);
}

TEST_F(FaceInfoTest, FaceWithoutItsPictureStaysOpen) {
  FaceWin* w = OpenFace(0, "z99*");
  ASSERT_NE(w, nullptr);
  Tick();
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(At(24 + 5, 396 + 5), kBlack);
  EXPECT_EQ(At(24 + 16 + 2, 396 + 164 + 2), PartsTexel(2, 2));
}

TEST_F(FaceInfoTest, FaceNamePlate) {
  musume.SetGivenName(B5("小華"));
  struct Case {
    const char* code;
    const char* text;  // UTF-8 source, null for none
    std::string want;
  };
  for (Case c : {Case{"a013", "AB", "AB"}, Case{"a013", nullptr, B5("小華")}, Case{"a023", nullptr, B5("吉普")},
                 Case{"b013", nullptr, ""}, Case{"a013", "", ""}}) {
    SCOPED_TRACE(c.code);
    const std::string text = c.text ? B5(c.text) : "";
    FaceWin* w = OpenFace(0, c.code, c.text ? text.c_str() : nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Name(), c.want);
    Tick();
    // The name centred in 128 pixels at (32, 172): (16 - length) * 8 / 2.
    const auto ink = InkColumns(24 + 32, 396 + 172, 128, 16, PartsTexel, 16, 8);
    if (c.want.empty()) {
      EXPECT_EQ(ink.first, -1);
    } else {
      const int left = 24 + 32 + (16 - static_cast<int>(c.want.size())) * 4;
      EXPECT_GE(ink.first, left);
      EXPECT_LE(ink.second, left + 8 * static_cast<int>(c.want.size()));
    }
    cWinMan->Delete(handle);
  }
}

TEST_F(FaceInfoTest, WideNameStartsAtThePlatesLeftAndAShortOneLeavesNoTrace) {
  FaceWin* w = OpenFace(0, "a013", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Name().size(), 30u);
  Tick();
  auto ink = InkColumns(24 + 32, 396 + 172, 128, 16, PartsTexel, 16, 8);
  EXPECT_GE(ink.first, 24 + 32);
  EXPECT_LT(ink.first, 24 + 32 + 8);
  EXPECT_EQ(InkColumns(24 + 32 + 128, 396 + 172, 16, 16, PartsTexel, 16 + 128, 8).first, -1);  // cut at 128
  w->SetName("AB");
  Tick();
  ink = InkColumns(24 + 32, 396 + 172, 128, 16, PartsTexel, 16, 8);
  EXPECT_GE(ink.first, 24 + 32 + 56);
  EXPECT_LE(ink.second, 24 + 32 + 72);
  w->SetName(nullptr);  // forgets the name, leaves the plate
  EXPECT_EQ(w->Name(), "");
  Tick();
  EXPECT_GE(InkColumns(24 + 32, 396 + 172, 128, 16, PartsTexel, 16, 8).first, 24 + 32 + 56);
}

TEST_F(FaceInfoTest, FaceFoldHidesItAndCloseRemovesItAtOnce) {
  FaceWin* w = OpenFace(0, "a013", "AB");
  ASSERT_NE(w, nullptr);
  Tick();
  EXPECT_EQ(cWinMan->ToggleFold(handle), 0);
  EXPECT_EQ(cWinMan->IsFolded(handle), 1);
  Tick();
  EXPECT_EQ(At(24 + 5, 396 + 5), kBlack);
  EXPECT_EQ(At(24 + 16 + 2, 396 + 164 + 2), kBlack);
  cWinMan->ToggleFold(handle);
  Tick();
  EXPECT_EQ(At(24 + 16 + 2, 396 + 164 + 2), PartsTexel(2, 2));
  EXPECT_NE(At(24 + 5, 396 + 5), kBlack);
  // Moving takes the face and its plate along.
  cWinMan->Move(handle, 300, 100);
  Tick();
  EXPECT_EQ(At(300 + 16 + 2, 100 + 164 + 2), PartsTexel(2, 2));
  EXPECT_NE(At(300 + 5, 100 + 5), kBlack);
  cWinMan->Close(handle);
  Tick();
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(At(300 + 5, 100 + 5), kBlack);
}

TEST_F(FaceInfoTest, InfoLabelsStandAtTheBackWithTheirFrame) {
  WinOpenParam p1 = Block(WinKind::Info1Win, 10, 10);
  int32_t h1 = 0, h2 = 0, h3 = 0;
  auto* one = OpenKind<Info1Win>(p1, &h1);
  WinOpenParam p2 = Block(WinKind::Info2Win, 0, 400);
  auto* two = OpenKind<Info2Win>(p2, &h2);
  WinOpenParam p3 = Block(WinKind::Info2Win, 100, 300);
  auto* three = OpenKind<Info2Win>(p3, &h3);
  ASSERT_TRUE(one && two && three);
  int x, y, w, h;
  one->GetRect(&x, &y, &w, &h);
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{576, 328, 168, 40}));
  two->GetRect(&x, &y, &w, &h);
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{32, 192, 168, 40}));
  three->GetRect(&x, &y, &w, &h);
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{100, 300, 168, 40}));
  EXPECT_EQ(one->IsBackmost(), 1);
  EXPECT_EQ(one->IsDraggable(), 0);
  Tick(580, 330);
  EXPECT_EQ(cWinMan->Hovered(), 0);  // never under the mouse
  EXPECT_EQ(At(576 + 5, 328 + 5), PartsTexel(5, 165));
  EXPECT_EQ(At(32 + 167, 192 + 39), PartsTexel(167, 199));
  EXPECT_EQ(At(100 + 147, 300 + 15), PartsTexel(147, 175));
  three->SetIcon(1);  // the icon (96, 240) at (144, 12)
  Tick();
  EXPECT_EQ(At(100 + 147, 300 + 15), PartsTexel(99, 243));
  three->SetIcon(0);
  Tick();
  EXPECT_EQ(At(100 + 147, 300 + 15), PartsTexel(147, 175));
  cWinMan->Close(h1);
  Tick();
  EXPECT_FALSE(IsOpen(h1));
  EXPECT_TRUE(IsOpen(h2));
}

TEST_F(FaceInfoTest, InfoLabelTextIsCentredClampedAndClearedBeforeEachDraw) {
  struct Case {
    WinKind kind;
    int x, cells;
  };
  for (Case c : {Case{WinKind::Info1Win, 576, 23}, Case{WinKind::Info2Win, 32, 21}}) {
    SCOPED_TRACE(c.cells);
    WinOpenParam p = Block(c.kind);
    auto* w = OpenKind<InfoWin>(p, &handle);
    ASSERT_NE(w, nullptr);
    const int y = 328 * (c.kind == WinKind::Info1Win) + 192 * (c.kind == WinKind::Info2Win);
    auto ink = [&] { return InkColumns(c.x, y + 12, 168, 16, PartsTexel, 0, 172); };
    w->SetText("ABCD");
    Tick();
    EXPECT_GE(ink().first, c.x + (c.cells - 4) * 4);
    EXPECT_LE(ink().second, c.x + (c.cells - 4) * 4 + 32);
    EXPECT_NE(ink().first, -1);
    // 30 bytes: wider than the label, drawn from its left edge.
    w->SetText("123456789012345678901234567890XYZ");
    EXPECT_EQ(w->Label().size(), 30u);
    Tick();
    EXPECT_GE(ink().first, c.x);
    EXPECT_LT(ink().first, c.x + 8);
    // A shorter text afterwards leaves nothing of the longer one.
    w->SetText("AB");
    Tick();
    EXPECT_GE(ink().first, c.x + (c.cells - 2) * 4);
    EXPECT_LE(ink().second, c.x + (c.cells - 2) * 4 + 16);
    // Redrawn from the kept text after the screen was reset.
    w->TextPart()->Fill(nullptr);
    Tick();
    EXPECT_EQ(ink().first, -1);
    w->Restore();
    Tick();
    EXPECT_GE(ink().first, c.x + (c.cells - 2) * 4);
    w->SetText(nullptr);
    Tick();
    EXPECT_EQ(ink().first, -1);
    EXPECT_EQ(w->Label(), "");
    cWinMan->Delete(handle);
  }
}

}  // namespace
