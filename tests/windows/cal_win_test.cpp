// The calendar window over frames: the date pictures at their rows, the rolls of a new month or day
// (with and without animation), the hour ticks and pointer, the blinking hour span, the term flash,
// the curfew icon with its tooltip, hiding and showing, and the redraw after a loaded calendar.
// "win_cal" is written so that every texel encodes its own position; frame pixels then name the
// source texel that was drawn there.
#include "windows/cal_win.h"

#include <optional>

#include "core/byte_stream.h"
#include "model/calendar.h"
#include "model/oya.h"
#include "script/script_harness.h"
#include "support/test_clock.h"
#include "support/tips_mount.h"
#include "win_fixture.h"

namespace {

// One picture of the calendar: x, y is where it stands, sx, sy the sheet texel its top left corner
// is taken from, and w, h the size left after cutting. The defaulted comparison lets a check cover
// all six numbers at once.
struct Rect {
  int x, y, sx, sy, w, h;
  bool operator==(const Rect&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints the six numbers when a comparison
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "{" << r.x << ", " << r.y << ", " << r.sx << ", " << r.sy << ", " << r.w << ", " << r.h << "}";
}

class CalWinTest : public WinTest {
 protected:
  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    folder->Write("win_cal.bm", TpxWriteBm(TexelImage(512, 512)));
  }

  // The clock comes before the base set-up and goes after the base tear-down, so both run under
  // test time. Policy 1 in slot 2 is a value that shows no curfew icon, which gives the tests a
  // plain starting picture.
  void SetUp() override {
    clock.emplace(1000);
    WinTest::SetUp();
    mount.emplace();
    cCalendar = &calendar;
    cOya = &oya;
    oya.SetPolicy(2, 1);
  }
  void TearDown() override {
    // The window manager goes first, while the tooltips, the calendar and the policy object are
    // still in place, because closing windows may still reach them through the globals.
    delete cWinMan;
    cWinMan = nullptr;
    mount.reset();
    cCalendar = nullptr;
    cOya = nullptr;
    WinTest::TearDown();
    clock.reset();
  }

  // Opens the calendar window at (0, 0) and steps it past its opening.
  CalWin* OpenCal() {
    WinOpenParam p = WinOpenBlock(WinKindNumber(WinKind::CalWin), 0, 0, 0, 0);
    int32_t h = 0;
    EXPECT_EQ(cWinMan->Open(&h, &p), 0);
    BaseWin* w = nullptr;
    cWinMan->GetWindow(h, &w);
    handle = h;
    // A failed open or a window of another class ends as a null pointer here. The checks above do
    // not stop the test, so callers assert on the result before using it.
    auto* cal = dynamic_cast<CalWin*>(w);
    if (cal) Tick();
    return cal;
  }
  // One frame 16 ms after the last, the mouse resting away from the window.
  void Tick(int ms = 16) {
    // The clock moves before the step, so the window sees the new time within this very frame. A
    // larger ms stands for one long frame, not for several short ones.
    clock->Advance(static_cast<uint32_t>(ms));
    Step(400, 500);
  }
  static Rect PieceOf(const CalWin& w, int i) {
    const SprPart& p = w.MainSprite().Piece(i);
    return {p.x, p.y, p.src_x, p.src_y, p.width, p.height};
  }
  // A piece is hidden by giving it no size. One cut away entirely at the edge of its band counts
  // as not drawn too, even if its other numbers are still set.
  static bool Drawn(const CalWin& w, int i) {
    const SprPart& p = w.MainSprite().Piece(i);
    return p.width > 0 && p.height > 0;
  }
  // The frame's pixel at (x, y) came from the sheet's texel (sx, sy).
  void ExpectTexel(int x, int y, int sx, int sy) {
    EXPECT_EQ(At(x, y), PartsTexel(sx, sy)) << "at (" << x << ", " << y << ") expected (" << sx << ", " << sy << ")";
  }
  // The assertion sits in a void helper, so a refused date ends only this helper and marks the
  // test failed; the test itself runs on.
  void SetDate(int y, int m, int d) { ASSERT_EQ(calendar.SetDate(y, m, d), 0); }
  int SpecialFlags(int y, int m, int d) {
    // Zero beforehand, so a day for which the call writes nothing counts as ordinary.
    int flags = 0;
    calendar.GetSpecialDay(y, m, d, &flags);
    return flags;
  }

  // Optional, so that SetUp and TearDown choose the moment these two are built and destroyed; as
  // plain members they would live as long as the fixture object.
  std::optional<TestClock> clock;
  std::optional<TipsMount> mount;
  Calendar calendar;
  Oya oya;
  int32_t handle = 0;
};

TEST_F(CalWinTest, OpensShowingTheDateAtOnce) {
  SetDate(2001, 4, 10);  // a Tuesday
  ASSERT_EQ(SpecialFlags(2001, 4, 10), 0);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_TRUE(w->MainSprite().Shown());
  EXPECT_FALSE(w->TermSprite().Shown());
  EXPECT_EQ(w->MainSprite().Layer(), kWinFirstDepth);
  int x = -1, y = -1, width = -1, height = -1;
  cWinMan->GetRect(handle, &x, &y, &width, &height);
  EXPECT_EQ((std::array<int, 4>{x, y, width, height}), (std::array<int, 4>{0, 0, 0, 0}));  // no hit size

  EXPECT_EQ(PieceOf(*w, CalWin::kBackground), (Rect{0, 0, 0, 0, 158, 110}));
  EXPECT_EQ(PieceOf(*w, CalWin::kStrip), (Rect{0, 110, 0, 110, 130, 32}));
  EXPECT_EQ(PieceOf(*w, CalWin::kMonthNew), (Rect{72, 56, 464, 64, 24, 32}));    // April
  EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), (Rect{32, 24, 272, 192, 48, 40}));     // the 10th
  EXPECT_EQ(PieceOf(*w, CalWin::kWeekdayNew), (Rect{72, 8, 208, 104, 80, 40}));  // Tuesday, cut at the band
  // The old pieces hold the outgoing pictures of a roll. Opening must not roll, so all three are
  // empty from the first frame.
  for (int i : {CalWin::kMonthOld, CalWin::kDayOld, CalWin::kWeekdayOld}) EXPECT_FALSE(Drawn(*w, i)) << i;
  for (int t = 0; t < 7; ++t) EXPECT_FALSE(Drawn(*w, CalWin::kFirstGrowth + t)) << "term 1 shows no growth";
  for (int k = 0; k < 13; ++k) EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + k));

  Frame();
  ExpectTexel(2, 2, 2, 2);                   // background
  ExpectTexel(5, 120, 5, 120);               // lower strip
  // The month stands at (72, 56), so screen point (90, 60) is 18 right and 4 down in its picture.
  // The day picture ends at x 80 and cannot cover it.
  ExpectTexel(90, 60, 464 + 18, 64 + 4);     // April, beside the day picture
  ExpectTexel(100, 20, 208 + 28, 104 + 12);  // Tuesday
}

TEST_F(CalWinTest, DaysComeFromTheOrdinaryOrTheSpecialSet) {
  struct Case {
    int y, m, d;
    Rect ordinary, special;
  };
  const Case cases[] = {
      {2001, 5, 1, {40, 24, 0, 192, 24, 40}, {40, 24, 232, 296, 24, 32}},
      {2001, 6, 10, {32, 24, 272, 192, 48, 40}, {32, 24, 0, 344, 48, 32}},
      {2001, 5, 31, {32, 24, 192, 296, 40, 32}, {24, 32, 0, 440, 40, 40}},
      {2001, 10, 10, {32, 24, 272, 192, 48, 40}, {32, 24, 0, 344, 48, 32}},
  };
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    SetDate(c.y, c.m, c.d);
    // Refresh puts the date up without a roll, so the day piece can be read at once, with no frame
    // in between.
    w->Refresh();
    // The calendar's own flags pick the expected set, so the table does not fix which dates are
    // special. The check after the loop pins one date that must be, so the special set is surely
    // tested.
    EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), SpecialFlags(c.y, c.m, c.d) ? c.special : c.ordinary);
  }
  // The 10th of June 2001 is a Sunday: the special set.
  SetDate(2001, 6, 10);
  w->Refresh();
  EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), (Rect{32, 24, 0, 344, 48, 32}));
}

TEST_F(CalWinTest, HourTicksPointerAndItsTooltipButton) {
  // Ticks lit are the hour less 8, never below none: 10 gives 2 and 21 gives all 13. The pointer
  // already appears at 8, an hour with no tick lit.
  struct Case {
    int hour;
    int ticks;     // lit ticks (hours 9 up to the hour)
    Rect pointer;  // size 0: none
  };
  const Case cases[] = {
      {7, 0, {}},
      {8, 0, {136, 14, 360, 24, 32, 24}},
      {10, 2, {136, 47, 216, 0, 32, 24}},
      {17, 9, {68, 120, 288, 24, 24, 32}},
      {21, 13, {-4, 112, 424, 24, 24, 32}},
  };
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  auto* button = w->Parts()->Find<WMparts_ImageButton>(CalWin::kPointerButton);
  ASSERT_NE(button, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    calendar.SetHour(c.hour);
    Tick();  // sees the new hour
    Tick();  // redraws the hour display
    EXPECT_EQ(w->GetState(), kWinActive);
    int lit = 0;
    for (int k = 0; k < 13; ++k) lit += Drawn(*w, CalWin::kFirstTick + k) ? 1 : 0;
    EXPECT_EQ(lit, c.ticks);
    if (c.ticks) {
      // The count alone would allow gaps at the end; this makes sure the tick of the current hour
      // is among the lit ones.
      EXPECT_TRUE(Drawn(*w, CalWin::kFirstTick + c.ticks - 1));
    }
    if (c.pointer.w == 0) {
      EXPECT_FALSE(Drawn(*w, CalWin::kPointer));
      // Without a pointer the button is parked away from the window instead of being removed, so
      // the same button serves again at the next hour that has one.
      EXPECT_EQ(button->X(), CalWin::kAway);
      continue;
    }
    EXPECT_EQ(PieceOf(*w, CalWin::kPointer), c.pointer);
    EXPECT_EQ((std::array<int, 4>{button->X(), button->Y(), button->Width(), button->Height()}),
              (std::array<int, 4>{c.pointer.x, c.pointer.y, c.pointer.w, c.pointer.h}));
    const SprPart* image = button->Sprite().Rec()->parts;
    // The button's picture starts at (400, 432) for every hour and takes only its size from the
    // pointer. The position was compared above, so both sides carry 0, 0 here.
    EXPECT_EQ((Rect{0, 0, image->src_x, image->src_y, image->width, image->height}),
              (Rect{0, 0, 400, 432, c.pointer.w, c.pointer.h}));
  }
  // The tooltip: group 18, its area over the pointer.
  const TipsGroup* g = mount->tips.Group(button->TipGroup());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->owner, 18);
  ASSERT_EQ(g->count, 1);
  EXPECT_STREQ(g->items[0].text, B5("現在時間"));
  // The loop ended at 21 o'clock, so the area must match that pointer, including the 4 pixels
  // beyond the screen's left edge.
  const HitShape& area = mount->hits.Get(button->HitArea())->Shape(0);
  EXPECT_EQ((std::array<int, 4>{area.a, area.b, area.c, area.d}), (std::array<int, 4>{-4, 112, 24, 32}));
  // Resting on the pointer shows the tip, drawn above the calendar window.
  for (int i = 0; i < Tips::kRestFrames; ++i) {
    Tick();
    mount->tips.Main();
  }
  EXPECT_EQ(mount->tips.Shown(), 0) << "the mouse rests away from the pointer";
  for (int i = 0; i < Tips::kRestFrames; ++i) {
    // Tick would put the mouse back at (400, 500), so clock and step are driven by hand. Point (4,
    // 130) lies inside the pointer, which covers x -4 to 20 and y 112 to 144.
    clock->Advance(16);
    Step(4, 130);
    mount->tips.Main();
  }
  EXPECT_EQ(mount->tips.Shown(), 1);
  SprRec* tip = nullptr;
  ASSERT_EQ(SPRgetPtr(mount->tips.Sprite(), &tip), 0);
  // A smaller layer number is nearer to the viewer.
  EXPECT_LT(tip->layer, w->MainSprite().Layer());

  // The ticks draw from their rows: the 21 o'clock tick.
  Frame();
  ExpectTexel(10, 106, 426, 2);
}

TEST_F(CalWinTest, NewMonthRollsMonthDayAndWeekdayTogether) {
  SetDate(2001, 4, 30);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  const Rect april{72, 56, 464, 64, 24, 32}, may{80, 56, 472, 104, 16, 32};
  calendar.NextDay();
  // This frame only notices the new date and starts the roll; the counters first move in the next
  // one, so it is not part of the count below.
  Tick();
  EXPECT_EQ(w->GetState(), CalWin::kRolling);
  // Month counter 40, 38, ... 8, 6, 5, ... 0: 23 frames; day 56 ... 0 in 17, weekday 40 ... 0 in 13.
  int frames = 0;
  // The limit of 100 keeps a roll that never ends from hanging the test; the count after the loop
  // would then fail.
  while (w->GetState() == CalWin::kRolling && frames < 100) {
    Tick();
    ++frames;
    if (frames == 10) {  // month counter 20: May 20 pixels below its row, April 20 pixels up
      // The month band runs from y 48 to 88. May stands at 56 + 20 = 76, which leaves 12 of its 32
      // rows. April would start at 56 - 20 = 36, so its top 12 rows are cut and the lower 20 are
      // drawn from source row 64 + 12 = 76.
      EXPECT_EQ(PieceOf(*w, CalWin::kMonthNew), (Rect{may.x, 76, may.sx, may.sy, may.w, 12}));
      EXPECT_EQ(PieceOf(*w, CalWin::kMonthOld), (Rect{april.x, 48, april.sx, 64 + 32 - 20, april.w, 20}));
      // With the day counter at 16 the old day has moved up 40, from 24 to -16. A picture of up to
      // 32 rows then ends at or above the band's top at 16.
      EXPECT_FALSE(Drawn(*w, CalWin::kDayOld)) << "the 30th has left its band";
      EXPECT_TRUE(Drawn(*w, CalWin::kWeekdayOld));
      Frame();
      ExpectTexel(90, 80, 472 + 10, 104 + 4);
      ExpectTexel(90, 50, 464 + 18, 76 + 2);
    }
    if (frames == 13) {
      EXPECT_FALSE(Drawn(*w, CalWin::kWeekdayOld)) << "the weekday has rolled in";
    }
    if (frames == 17) {
      EXPECT_FALSE(Drawn(*w, CalWin::kDayOld)) << "the day has rolled in";
    }
  }
  EXPECT_EQ(frames, 23);
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(PieceOf(*w, CalWin::kMonthNew), may);
  EXPECT_FALSE(Drawn(*w, CalWin::kMonthOld));
  EXPECT_EQ(PieceOf(*w, CalWin::kWeekdayNew), (Rect{72, 8, 208, 104, 80, 40}));  // Tuesday the 1st
  Frame();
  ExpectTexel(90, 60, 472 + 10, 104 + 4);
}

TEST_F(CalWinTest, NewDayRollsDayAndWeekdayOnly) {
  SetDate(2001, 4, 10);
  // The rectangles below are from the ordinary set, so a special day among these would make them
  // wrong.
  for (int d : {10, 11, 12}) ASSERT_EQ(SpecialFlags(2001, 4, d), 0) << d;
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  // The 10th goes out and the 11th comes in. The month stays April, so its counter plays no part
  // and the day's 17 frames set the length.
  calendar.NextDay();
  Tick();
  int frames = 0;
  while (w->GetState() == CalWin::kRolling && frames < 100) {
    Tick();
    ++frames;
    EXPECT_FALSE(Drawn(*w, CalWin::kMonthOld));
    EXPECT_EQ(PieceOf(*w, CalWin::kMonthNew), (Rect{72, 56, 464, 64, 24, 32}));
    if (frames == 1) {  // day counter 52: the 3rd far down and cut at the band's bottom, the 2nd going up
      // The day band runs from y 16 to 72. The new picture would start at 24 + 52 = 76, below the
      // band, so its height is 0, while the old one has moved up by 56 - 52 = 4.
      EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), (Rect{32, 76, 320, 192, 48, 0}));
      EXPECT_EQ(PieceOf(*w, CalWin::kDayOld), (Rect{32, 20, 272, 192, 48, 40}));
    }
    if (frames == 10) {  // day counter 16
      EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), (Rect{32, 40, 320, 192, 48, 32}));
      // Moved up 56 - 16 = 40, the old picture would cover -16 to 24. Only its last 8 rows are
      // inside the band, hence source row 192 + 32.
      EXPECT_EQ(PieceOf(*w, CalWin::kDayOld), (Rect{32, 16, 272, 192 + 40 - 8, 48, 8}));
    }
  }
  EXPECT_EQ(frames, 17);
  EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), (Rect{32, 24, 320, 192, 48, 40}));
}

TEST_F(CalWinTest, WithoutAnimationTheNewDateStandsAtOnce) {
  SetDate(2001, 4, 30);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  w->SetAnimate(0);
  calendar.NextDay();
  Tick();
  // The change still passes through the rolling state; without animation that state just ends in
  // the next frame, whatever the distance.
  EXPECT_EQ(w->GetState(), CalWin::kRolling);
  Tick();
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(PieceOf(*w, CalWin::kMonthNew), (Rect{80, 56, 472, 104, 16, 32}));
  for (int i : {CalWin::kMonthOld, CalWin::kDayOld, CalWin::kWeekdayOld}) EXPECT_FALSE(Drawn(*w, i)) << i;
}

// A script's skip to a date shows each new day at once; the rolls come back when the skip ends and
// when the script is stopped half-way through it.
TEST_F(CalWinTest, ScriptSkipShowsDaysAtOnceAndGivesTheRollsBack) {
  SetDate(2001, 4, 10);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(0, "t\\skip", "CalSkipTo 4, 13"));
  // The first frame notices the day, the second tells the two modes apart: an animated roll is
  // still under way, one without animation is already over.
  auto rolls_after_next_day = [&] {
    calendar.NextDay();
    Tick();
    Tick();
    return w->GetState() == CalWin::kRolling;
  };
  for (bool stop : {true, false}) {
    SetDate(2001, 4, 10);
    // In the second pass this covers the 16 frames left of the previous roll, one to notice the
    // date set here and 17 to roll to it, 34 in all.
    for (int n = 0; n < 40; ++n) Tick();  // any roll of the date set here has ended
    ASSERT_EQ(cMeveSys->Run(0), 0);
    h.Frame();  // the first day on
    Tick();
    Tick();
    EXPECT_EQ(w->GetState(), kWinActive) << "the new day stands at once";
    if (stop) {
      // Stopping the script before it reaches the 13th leaves the skip unfinished, so the rolls
      // must come back without its normal ending.
      cMeveSys->Context(0)->Stop();
    } else {
      for (int n = 0; n < 200 && cMeveSys->IsRunning(); ++n) h.Frame();
      EXPECT_FALSE(cMeveSys->IsRunning());
    }
    EXPECT_TRUE(rolls_after_next_day()) << (stop ? "stopped" : "ended");
  }
}

TEST_F(CalWinTest, DateChangedDuringARollIsTakenAfterIt) {
  SetDate(2001, 4, 10);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  calendar.NextDay();
  Tick();
  Tick();
  calendar.NextDay();  // the 12th while the 11th rolls in
  // Starts at 1 because the second Tick above was already the first frame of the roll.
  int frames = 1;
  while (w->GetState() == CalWin::kRolling) {
    Tick();
    ++frames;
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 17);
  EXPECT_EQ(PieceOf(*w, CalWin::kDayNew), (Rect{32, 24, 320, 192, 48, 40})) << "still the 11th";
  Tick();
  EXPECT_EQ(w->GetState(), CalWin::kRolling);
  Tick();
  // Only the source column is compared, since the picture is still moving. The 10th, 11th and 12th
  // lie 48 texels apart, at 272, 320 and 368.
  EXPECT_EQ(PieceOf(*w, CalWin::kDayNew).sx, 368) << "the 12th rolls in";
}

TEST_F(CalWinTest, HourSpanHighlightsAndBlinks) {
  // The span starts at segment hour - 8 and is cut at the last of 13: hour 19 with 4 hours starts
  // at 11 and keeps 2. Hour 21 would start at 13, so nothing is left. Hour 6 starts at 0 and keeps
  // its full 3.
  struct Case {
    int hour, n;
    int start, count;
  };
  const Case cases[] = {{19, 4, 11, 2}, {21, 4, 0, 0}, {6, 3, 0, 3}, {10, 2, 2, 2}, {8, 13, 0, 13}, {20, 1, 12, 1}};
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hour " << c.hour << " span " << c.n);
    calendar.SetHour(c.hour);
    w->SetHourSpan(c.n);
    EXPECT_EQ(w->HighlightCount(), c.count);
    if (c.count) {
      // With no segment highlighted the start has no meaning, so it is left unchecked.
      EXPECT_EQ(w->HighlightStart(), c.start);
    }
  }

  // Hour 10, two hours: segments 2 and 3, lit in the odd half-seconds of the stopwatch.
  calendar.SetHour(10);
  w->SetHourSpan(2);
  // Half-seconds count from 0: 600 ms falls in number 1 and is lit, 1100 in number 2 and is dark,
  // 1600 in number 3 and is lit again.
  clock->Frame(1000 + 600);
  Step(400, 500);
  EXPECT_EQ(PieceOf(*w, CalWin::kFirstSegment + 2), (Rect{128, 56, 200, 80, 24, 24}));
  EXPECT_EQ(PieceOf(*w, CalWin::kFirstSegment + 3), (Rect{120, 64, 224, 80, 24, 24}));
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + 1));
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + 4));
  Frame();
  // Neighbouring segments overlap. At x 125 only segment 3 is hit, since segment 2 starts at 128,
  // and the point is 5 right and 6 down in it.
  ExpectTexel(125, 70, 224 + 5, 80 + 6);
  clock->Frame(1000 + 1100);
  Step(400, 500);
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + 2));
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + 3));
  clock->Frame(1000 + 1600);
  Step(400, 500);
  EXPECT_TRUE(Drawn(*w, CalWin::kFirstSegment + 3));
  // A span of 0 clears the highlight.
  w->SetHourSpan(0);
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + 3));
  // 2600 ms falls in half-second 5, an odd one, so a highlight still set would be lit now. In a
  // dark half-second the check would prove nothing.
  clock->Frame(1000 + 2600);
  Step(400, 500);
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstSegment + 3));
}

TEST_F(CalWinTest, NewTermFlashesAndAddsAGrowthPicture) {
  // The last day of term 1.
  int y = 2001, m = 4, d = 8;
  // Walks day by day to the first day of term 2, then one back, so the test needs no fixed date
  // for the change. The limit of 800 days ends the search if no new term comes.
  for (int i = 0; i < 800 && Calendar::GetTermOf(y, m, d) == 1; ++i) calendar.AddDays(&y, &m, &d, 1);
  ASSERT_EQ(Calendar::GetTermOf(y, m, d), 2);
  calendar.AddDays(&y, &m, &d, -1);
  SetDate(y, m, d);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstGrowth));

  calendar.NextDay();
  Tick();  // sees the new term: growth picture now, flash requested
  // The flash goes from 1, requested, to 2, running, and back to 0. The growth picture does not
  // wait for it.
  EXPECT_EQ(w->TermFlash(), 1);
  EXPECT_EQ(PieceOf(*w, CalWin::kFirstGrowth), (Rect{40, 64, 448, 0, 24, 24}));
  EXPECT_FALSE(Drawn(*w, CalWin::kFirstGrowth + 1));
  Tick();  // starts the flash
  EXPECT_EQ(w->TermFlash(), 2);
  EXPECT_TRUE(w->TermSprite().Shown());
  const SprPart& p = w->TermSprite().Piece(0);
  EXPECT_EQ((Rect{p.x, p.y, p.src_x, p.src_y, p.width, p.height}), (Rect{20, 40, 156, 0, 60, 56}));
  // The flash lasts 800 ms and is at full strength in the middle. The steps here bring it to 400,
  // 600 and 850 ms, which is full, fading and over.
  Tick(400);  // half-way: full
  EXPECT_EQ(w->TermSprite().Rec()->alpha, 255);
  Tick(200);
  EXPECT_GT(w->TermSprite().Rec()->alpha, 0);
  EXPECT_LT(w->TermSprite().Rec()->alpha, 255);
  Tick(250);  // past 800 ms
  EXPECT_EQ(w->TermFlash(), 0);
  EXPECT_FALSE(w->TermSprite().Shown());
}

TEST_F(CalWinTest, CurfewIconAndTooltipFollowThePolicy) {
  struct Case {
    int policy;
    Rect icon;  // size 0: hidden
  };
  const Case cases[] = {{0, {}}, {1, {}}, {2, {32, 136, 368, 0, 16, 16}}, {3, {72, 136, 384, 0, 16, 16}}};
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  auto* button = w->Parts()->Find<WMparts_ImageButton>(CalWin::kCurfewButton);
  ASSERT_NE(button, nullptr);
  // The policy set at the start shows no icon, yet the button already has its tooltip group;
  // hiding only moves it away.
  const TipsGroup* g = mount->tips.Group(button->TipGroup());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->owner, 19);
  EXPECT_STREQ(g->items[0].text, B5("門限"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    oya.SetPolicy(2, c.policy);
    // Redraws the icon at once, so no frame is stepped before the checks.
    w->RefreshPolicyIcon();
    if (c.icon.w == 0) {
      EXPECT_FALSE(Drawn(*w, CalWin::kCurfew));
      EXPECT_EQ(button->X(), CalWin::kAway);
      const HitShape& area = mount->hits.Get(button->HitArea())->Shape(0);
      EXPECT_GE(area.a, 800) << "the tooltip's area is off the screen";
      continue;
    }
    EXPECT_EQ(PieceOf(*w, CalWin::kCurfew), c.icon);
    EXPECT_EQ((std::array<int, 4>{button->X(), button->Y(), button->Width(), button->Height()}),
              (std::array<int, 4>{c.icon.x, c.icon.y, 16, 16}));
    Frame();
    ExpectTexel(c.icon.x + 3, c.icon.y + 3, c.icon.sx + 3, c.icon.sy + 3);
  }
}

TEST_F(CalWinTest, HiddenAwayAndBackOnTopOfTheOtherWindows) {
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(cWinMan->SetActive(handle, 0), 0);
  EXPECT_FALSE(w->MainSprite().Shown());
  int x = 0, y = 0;
  cWinMan->GetRect(handle, &x, &y, nullptr, nullptr);
  EXPECT_EQ((std::array<int, 2>{x, y}), (std::array<int, 2>{1024, 1024}));
  EXPECT_EQ(w->TermSprite().X(), 1024);
  EXPECT_EQ(w->MainSprite().X(), 1024);
  // Both values change while the window is hidden and no frame runs before it is shown, so the
  // redraw must come from showing it.
  oya.SetPolicy(2, 3);
  calendar.SetHour(17);
  EXPECT_EQ(cWinMan->SetActive(handle, 1), 0);
  EXPECT_TRUE(w->MainSprite().Shown());
  cWinMan->GetRect(handle, &x, &y, nullptr, nullptr);
  EXPECT_EQ((std::array<int, 2>{x, y}), (std::array<int, 2>{0, 0}));
  EXPECT_TRUE(Drawn(*w, CalWin::kCurfew)) << "curfew and hours redrawn when shown";
  EXPECT_EQ(PieceOf(*w, CalWin::kPointer), (Rect{68, 120, 288, 24, 24, 32}));

  w->SetDepth(9);
  EXPECT_EQ(w->MainSprite().Layer(), 9);
  EXPECT_EQ(w->Parts()->At(0)->Sprite().Layer(), 9);
  // The term flash keeps its own layer; only the main picture and the parts follow the new depth.
  EXPECT_EQ(w->TermSprite().Layer(), kWinFirstDepth);
}

TEST_F(CalWinTest, LoadedCalendarRedrawsAtOnceAndBadValuesDrawNothing) {
  SetDate(2001, 4, 10);
  CalWin* w = OpenCal();
  ASSERT_NE(w, nullptr);
  auto load = [&](std::array<int32_t, 6> v) {
    ByteWriter out;
    for (int32_t x : v) out.I32(x);
    ByteReader in(out.Bytes());
    ASSERT_EQ(calendar.Load(in), 0);
  };
  // year, term, month, day, weekday, hour
  load({2002, 2, 7, 3, 3, 12});
  // No frame has run since the load, so loading itself made the window redraw, and without
  // starting a roll.
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(PieceOf(*w, CalWin::kMonthNew), (Rect{80, 56, 216, 152, 24, 32}));
  EXPECT_TRUE(Drawn(*w, CalWin::kFirstGrowth));
  EXPECT_FALSE(Drawn(*w, CalWin::kMonthOld));
  Tick();
  EXPECT_EQ(w->GetState(), kWinActive) << "nothing left to roll";

  // The calendar takes these values without an error, so the window has to cope with them: month,
  // day, weekday and hour find no picture, while term 40 stops at the seven growth pictures there
  // are.
  load({2002, 40, 13, 45, 9, 99});
  for (int i : {CalWin::kMonthNew, CalWin::kDayNew, CalWin::kWeekdayNew, CalWin::kPointer})
    EXPECT_FALSE(Drawn(*w, i)) << i;
  for (int t = 0; t < 7; ++t) EXPECT_TRUE(Drawn(*w, CalWin::kFirstGrowth + t)) << "every growth picture up to term 8";
  // Longer than the longest roll of 23 frames. Nothing is compared afterwards; stepping and
  // drawing with such values only have to get through.
  for (int i = 0; i < 30; ++i) Tick();
  Frame();
}

}  // namespace
