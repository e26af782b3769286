// The registration panels driven by scripted mouse input frame by frame: the name entry's grid, tabs,
// backspace, OK and limits, the refused names, the sex, blood and job panels, the birthday pickers
// with month lengths and zodiac, the review sheet, and a whole family entered and shown on the sheet.
// "in02" and "icon" are written so that every texel encodes its own position.
#include <cstring>
#include <optional>
#include <string>

#include "core/tpx_load.h"
#include "model/calendar.h"
#include "platform/texture.h"
#include "win_fixture.h"
#include "windows/inp_sel_birthday.h"
#include "windows/inp_sel_check.h"
#include "windows/inp_sel_choice.h"
#include "windows/inp_sel_strings.h"

namespace {

// One place on the name grid: tab 1 to 3, row 0 to 5, column 0 to 17. The default tab 0 is no real
// page, so it marks a character that was not found.
struct Cell {
  int tab = 0, row = 0, column = 0;
};

class InpSelTest : public WinTest {
 protected:
  // Both images are written once for the suite, before any SetUp loads "in02". Because each texel
  // encodes its own position, a test can tell from one screen pixel which source texel was drawn
  // there.
  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    folder->Write("icon.bm", TpxWriteBm(TexelImage(512, 256)));
    folder->Write("in02.bm", TpxWriteBm(TexelImage(1024, 1024)));
  }
  // The ASSERT is fatal, so a failed load keeps the test body from running with a handle that
  // holds no panel picture.
  void SetUp() override {
    WinTest::SetUp();
    ASSERT_EQ(TPXload(&panel, "in02"), 0);
  }
  // App outlives a single test. The flag is put back here so that one left at 1 cannot make the
  // first step of the next test look like a display reset.
  void TearDown() override {
    App.ScreenChanged = 0;
    WinTest::TearDown();
  }

  // One frame of input: the mouse at (x, y), the left button down or up.
  void Input(int x, int y, bool left = false, bool right = false) {
    // This advances only the input; the panel sees the frame when its Main is called afterwards.
    // Two calls with no Main between them hide the first state from the panel.
    input->Step({x, y, (left ? kPadMouseLeft : 0) | (right ? kPadMouseRight : 0), 0, {}});
  }
  // A press and a release at (x, y) over two frames, the panel stepped in each; the results.
  template <class F>
  std::pair<int, int> Click(int x, int y, F&& main) {
    // The panels act on the release and report kInpSelDecided one step later, so neither result
    // here is the decision. Callers run Main once more to get it. The mouse stays at (x, y) with
    // the button up.
    Input(x, y, true);
    const int a = main();
    Input(x, y);
    const int b = main();
    return {a, b};
  }
  // The grid cell that holds a character (UTF-8), found on the pages.
  static Cell CellOf(const char* utf8) {
    // Builds the code with the high byte first, so the bytes A4 40 give 0xA440, the form CodeAt
    // returns. The casts to uint8_t matter: where char is signed, a byte such as 0xA4 would be
    // negative and spoil the shifted value. The character must take two bytes in Big5.
    const std::string big5 = B5(utf8);
    const int code = static_cast<uint8_t>(big5[0]) << 8 | static_cast<uint8_t>(big5[1]);
    for (int t = 1; t <= 3; ++t)
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 18; ++c)
          if (InpSelStrings::CodeAt(t, r, c) == code) return {t, r, c};
    // The failure is not fatal and the returned tab is 0. Enter would go on to click at x 122,
    // left of the first tab, and then on cell (0, 0), so later name checks in that test fail as
    // well.
    ADD_FAILURE() << utf8 << " is on no page";
    return {};
  }
  // Enters a name on the grid: tabs chosen as needed, each character clicked.
  void Enter(InpSelStrings& s, std::initializer_list<const char*> chars) {
    // The panel must already have had its first step, which takes no input. Tabs are 64 pixels
    // wide from x 176 and cells 24 pixels square from (216, 192), each clicked at its centre:
    // column 3, row 2 is clicked at (300, 252). The tab is clicked only when it differs from the
    // current one.
    for (const char* ch : chars) {
      const Cell c = CellOf(ch);
      if (c.tab != s.Tab()) Click(176 + 64 * (c.tab - 1) + 10, 100, [&] { return s.Main(); });
      Click(216 + 24 * c.column + 12, 192 + 24 * c.row + 12, [&] { return s.Main(); });
    }
  }
  // Clicks OK and reads the name; the panel answers 0 in the OK's frame and decided after.
  std::string Confirm(InpSelStrings& s) {
    // Needs a name that is not empty, since OK on an empty one decides nothing and the third step
    // would answer 0. The 32-byte buffer holds the longest name, 24 bytes, with its terminator.
    auto [press, release] = Click(640, 100, [&] { return s.Main(); });
    EXPECT_EQ(press, 0);
    EXPECT_EQ(release, 0);
    EXPECT_EQ(s.Main(), kInpSelDecided);
    char buffer[32];
    s.GetText(buffer);
    return buffer;
  }
  // Pixels of a texture with ink (alpha above 0) in (x, y, w, h).
  static int Ink(int32_t texture, int x, int y, int w, int h) {
    // A handle without a texture gives -1, which fails both the "has ink" checks (above 0) and the
    // "is empty" checks (equal to 0). The rectangle is cut at the right and bottom edges of the
    // texture.
    const plat::Texture* t = TPXgetTexture(texture);
    if (!t) return -1;
    int n = 0;
    for (int j = y; j < y + h && j < t->Height(); ++j)
      for (int i = x; i < x + w && i < t->Width(); ++i) n += t->Pixel(i, j) >> 24 ? 1 : 0;
    return n;
  }
  static uint64_t Checksum(int32_t texture) {
    // Each step multiplies the running sum before adding a pixel, so the order of pixels counts
    // and a moved glyph changes the result, not only a changed one. The unsigned sum simply wraps.
    // It is 0 without a texture.
    const plat::Texture* t = TPXgetTexture(texture);
    uint64_t sum = 0;
    if (t)
      for (int i = 0; i < t->Width() * t->Height(); ++i) sum = sum * 1000003u + t->Pixels()[i];
    return sum;
  }
  static std::array<int, 6> PieceOf(const WinSprite& s, int i) {
    // The order is x, y, src_x, src_y, width, height. Tests that look at one element use [2] for
    // the source column, which tells a pressed form from a plain one, and [4] for the width, where
    // 0 means the piece is not drawn.
    const SprPart& p = s.Piece(i);
    return {p.x, p.y, p.src_x, p.src_y, p.width, p.height};
  }
  // Steps a birthday panel with the mouse over day d / month m.
  static void DayAt(int d, int* x, int* y) {
    // Only computes a point 10 pixels inside the cell, clear of its edges; the caller passes it to
    // Input or Click.
    InpSelBirthday::DayCell(d, x, y);
    *x += 10;
    *y += 10;
  }
  static void MonthAt(int m, int* x, int* y) {
    InpSelBirthday::MonthCell(m, x, y);
    *x += 10;
    *y += 10;
  }
  void PickMonth(InpSelBirthday& b, int m) {
    // The null pointers are allowed here: the choice is read back through Month() and Day(), and
    // the answers matter only once OK is clicked.
    int x, y;
    MonthAt(m, &x, &y);
    Click(x, y, [&] { return b.Main(nullptr, nullptr); });
  }
  void PickDay(InpSelBirthday& b, int d) {
    // Clicking a day that the chosen month does not have leaves the earlier day in place, so
    // callers check Day() instead of assuming that the click counted.
    int x, y;
    DayAt(d, &x, &y);
    Click(x, y, [&] { return b.Main(nullptr, nullptr); });
  }

  // Handle of the "in02" picture, loaded anew for each test and handed to every panel's Create.
  int32_t panel = 0;
};

// ---- the name entry

TEST_F(InpSelTest, NameEnteredOnTheGridAndConfirmed) {
  InpSelStrings s;
  ASSERT_EQ(s.Create(panel, InpSelStrings::kFamilyName), 0);
  EXPECT_EQ(s.Tab(), 1);
  EXPECT_EQ(s.MaxLength(), 14);
  // The first step takes no input, not even a release over a character.
  Input(228, 204, true);
  Input(228, 204);
  EXPECT_EQ(s.Main(), 0);
  EXPECT_EQ(s.Length(), 0);

  Enter(s, {"林", "大"});
  EXPECT_EQ(s.Length(), 4);
  EXPECT_EQ(std::string(s.Name()), B5("林大"));
  // Two characters of 24 by 24 pixels, starting at (12, 16) in the name texture.
  EXPECT_GT(Ink(s.NameTexture(), 12, 16, 48, 24), 0);
  EXPECT_EQ(Confirm(s), B5("林大"));
  // Decided: every later step answers the same and takes no input.
  Click(228, 204, [&] { return s.Main(); });
  EXPECT_EQ(s.Main(), kInpSelDecided);
  EXPECT_EQ(s.Length(), 4);
}

TEST_F(InpSelTest, PagesHoldTheirCharacters) {
  EXPECT_EQ(InpSelStrings::CodeAt(1, 0, 0), 0xA440);   // 一
  EXPECT_EQ(InpSelStrings::CodeAt(3, 0, 0), 0xA140);   // the full-width space
  EXPECT_EQ(InpSelStrings::CodeAt(3, 5, 10), 0xA1C0);  // ㊣
  // One index out of range on each axis in turn: tab, row, column. Each gives 0 instead of reading
  // outside the pages.
  EXPECT_EQ(InpSelStrings::CodeAt(0, 0, 0), 0);
  EXPECT_EQ(InpSelStrings::CodeAt(1, 6, 0), 0);
  EXPECT_EQ(InpSelStrings::CodeAt(1, 0, 18), 0);
  // No cell within the three pages is empty. A cell that looks blank still holds a character, the
  // full-width space 0xA140, which is why clicking one lengthens the name.
  for (int t = 1; t <= 3; ++t)
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 18; ++c) EXPECT_GT(InpSelStrings::CodeAt(t, r, c), 0x8140) << t << " " << r << " " << c;
}

TEST_F(InpSelTest, NamesStopAtTheLongestOfTheirMode) {
  // max counts bytes, not characters: 14 is seven two-byte characters and 24 is twelve.
  struct Case {
    int mode, max;
  };
  for (const Case c : {Case{1, 14}, Case{2, 14}, Case{3, 24}, Case{0, 24}}) {
    SCOPED_TRACE(c.mode);
    InpSelStrings s;
    s.Create(panel, c.mode);
    s.Main();
    // (228, 204) is the centre of cell (0, 0) on tab 1. Thirteen clicks ask for 26 bytes, more
    // than either limit, so the length must stop at 14 or 24. The strlen check below then shows
    // that the refused characters left no bytes behind.
    for (int i = 0; i < 13; ++i) Click(228, 204, [&] { return s.Main(); });
    EXPECT_EQ(s.Length(), std::min(26, c.max));
    EXPECT_EQ(s.AddChar(0xA440), s.Length() == c.max ? InpSelStrings::kFull : 0);
    char buffer[32];
    s.GetText(buffer);
    EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(s.Length()));
  }
}

TEST_F(InpSelTest, BackspaceAndOkOnAnEmptyNameChangeNothing) {
  InpSelStrings s;
  s.Create(panel, InpSelStrings::kGivenName);
  s.Main();
  Click(560, 100, [&] { return s.Main(); });  // backspace
  EXPECT_EQ(s.Length(), 0);
  // kFull is also the answer when there is nothing to delete, so it means "refused" and not only
  // "too long".
  EXPECT_EQ(s.DeleteChar(), InpSelStrings::kFull);
  Click(640, 100, [&] { return s.Main(); });  // OK
  // The extra step is needed because a decision would show only one step after the OK. An answer
  // of 0 here, with the state still 1, proves that none is pending.
  EXPECT_EQ(s.Main(), 0);
  EXPECT_EQ(s.State(), 1);

  Enter(s, {"美", "雪"});
  // Backspace takes off a whole two-byte character: the length goes from 4 to 2 and then to 0.
  // Removing one byte would leave half a character in the name.
  Click(560, 100, [&] { return s.Main(); });
  EXPECT_EQ(std::string(s.Name()), B5("美"));
  Click(560, 100, [&] { return s.Main(); });
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(Ink(s.NameTexture(), 0, 0, 312, 56), 0) << "the name texture is cleared";
}

TEST_F(InpSelTest, TabsSwitchPagesAndKeepTheName) {
  InpSelStrings s;
  s.Create(panel, InpSelStrings::kJobName);
  s.Main();
  Enter(s, {"王"});
  const uint64_t page1 = Checksum(s.GridTexture());
  // The current tab and the strip's empty end change nothing.
  Click(190, 100, [&] { return s.Main(); });
  // Three tabs of 64 pixels from x 176 end at 368, so x 400 is on the strip but on no tab, while x
  // 250 falls in the second and x 320 in the third.
  Click(400, 100, [&] { return s.Main(); });
  EXPECT_EQ(s.Tab(), 1);
  EXPECT_EQ(Checksum(s.GridTexture()), page1);
  // Tab 2: its page drawn, the indicator moved, the name kept.
  Click(250, 100, [&] { return s.Main(); });
  EXPECT_EQ(s.Tab(), 2);
  EXPECT_EQ(PieceOf(s.TabSprite(), 1), (std::array<int, 6>{64, 0, 128, 800, 64, 32}));
  EXPECT_NE(Checksum(s.GridTexture()), page1);
  EXPECT_EQ(std::string(s.Name()), B5("王"));
  // Tab 3: a blank cell adds a full-width space.
  Click(320, 100, [&] { return s.Main(); });
  EXPECT_EQ(s.Tab(), 3);
  Click(216 + 5, 192 + 5, [&] { return s.Main(); });
  EXPECT_EQ(std::string(s.Name()), std::string(B5("王")) + "\xA1\x40");
  // The hover piece over the tab under the mouse.
  Input(250, 100);
  s.Main();
  // Tab 3 is current while the hover piece stands at 64, the second tab: hovering follows the
  // mouse and does not depend on the page shown.
  EXPECT_EQ(PieceOf(s.TabSprite(), 2), (std::array<int, 6>{64, 0, 0, 800, 64, 32}));
  Input(400, 100);
  s.Main();
  EXPECT_EQ(PieceOf(s.TabSprite(), 2)[4], 0);
}

TEST_F(InpSelTest, CursorOverTheCellUnderTheMouse) {
  InpSelStrings s;
  s.Create(panel, InpSelStrings::kFamilyName);
  s.Main();
  const int c = 3, r = 2;
  Input(216 + 24 * c + 7, 192 + 24 * r + 7);
  s.Main();
  // For column 3, row 2 the piece is at (112, 120) inside the sprite and at (288, 240) on the
  // screen. The cells begin 40 right and 72 down from the sprite's corner, so the sprite itself
  // stands at (176, 120).
  EXPECT_EQ(PieceOf(s.GridSprite(), 1), (std::array<int, 6>{40 + 24 * c, 72 + 24 * r, 232, 192, 24, 24}));
  Frame();
  EXPECT_EQ(At(216 + 24 * c, 192 + 24 * r), PartsTexel(232, 192));
  Input(216 + 24 * c + 7, 192 + 24 * r + 7, true);
  s.Main();
  EXPECT_EQ(PieceOf(s.GridSprite(), 1)[2], 264) << "pressed";
  Frame();
  EXPECT_EQ(At(216 + 24 * c, 192 + 24 * r), PartsTexel(264, 192));
  // Outside the grid (right of the last column, below the last row) there is no cursor.
  for (auto [x, y] : {std::pair{216 + 24 * 18, 200}, std::pair{300, 192 + 24 * 6}, std::pair{215, 200}}) {
    Input(x, y);
    s.Main();
    EXPECT_EQ(PieceOf(s.GridSprite(), 1)[4], 0) << x << "," << y;
  }
  // The grid and the name frame of mode 1 from their sources.
  EXPECT_EQ(PieceOf(s.GridSprite(), 0), (std::array<int, 6>{0, 0, 296, 288, 512, 256}));
  EXPECT_EQ(PieceOf(s.NameSprite(), 0), (std::array<int, 6>{0, 0, 296, 544, 312, 56}));
  EXPECT_EQ(s.NameSprite().X(), 216);
  EXPECT_EQ(s.GridSprite().Layer(), 128);
  Frame();
  EXPECT_EQ(At(217, 25), PartsTexel(297, 545));
  EXPECT_EQ(At(545, 89), PartsTexel(65, 769)) << "the backspace label over its button";
}

TEST_F(InpSelTest, DisplayResetRedrawsAndIgnoresThatFramesInput) {
  InpSelStrings s;
  s.Create(panel, InpSelStrings::kFamilyName);
  s.Main();
  Enter(s, {"林"});
  const uint64_t grid = Checksum(s.GridTexture());
  const TpxColor clear{0, 0, 0, 0};
  // Wipes both textures to stand for contents lost in a display reset, so that anything found in
  // them later must have been redrawn.
  TPXfillRect(s.GridTexture(), 0, 0, 512, 256, &clear);
  TPXfillRect(s.NameTexture(), 0, 0, 512, 64, &clear);
  // The press is seen by an ordinary step and only the release falls into the reset frame. A
  // release that counted would add a second character and make the length 4.
  Input(228, 204, true);
  s.Main();
  Input(228, 204);
  App.ScreenChanged = 1;
  EXPECT_EQ(s.Main(), 0);
  App.ScreenChanged = 0;
  EXPECT_EQ(s.Length(), 2) << "the release in that frame was ignored";
  EXPECT_EQ(Checksum(s.GridTexture()), grid);
  EXPECT_GT(Ink(s.NameTexture(), 0, 0, 312, 56), 0);
}

TEST_F(InpSelTest, ReservedNamesAreThoseThatBeginWithARefusedWord) {
  struct Case {
    const char* name;
    int reserved;
  };
  // The match is at the start only. A longer name beginning with a refused word is refused, the
  // same word after another character is not, and a name holding just the first character of a
  // word is accepted, as are empty and null names.
  const Case cases[] = {{"小鳥", 1},   {"小鳥王", 1}, {"王小鳥", 0}, {"小", 0},   {"老二", 1},
                        {"陰戶子", 1}, {"小穴", 1},   {"大小穴", 0}, {"睪丸", 1}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(InpSelIsReservedName(B5(c.name)), c.reserved) << c.name;
  EXPECT_EQ(InpSelIsReservedName(nullptr), 0);
}

// ---- sex, blood and job

TEST_F(InpSelTest, SexPanelDecidesOnAReleaseOverAButton) {
  InpSelSex sex;
  sex.Create(panel);
  int answer = -1;
  Click(100, 100, [&] { return sex.Main(&answer); });  // outside every button
  EXPECT_EQ(sex.Main(&answer), 0);
  // The highlight stays over the last button pointed at.
  Input(296 + 68 + 5, 216 + 45);
  sex.Main(&answer);
  Input(100, 100);
  sex.Main(&answer);
  EXPECT_EQ(PieceOf(sex.Sprite(), 3), (std::array<int, 6>{68, 40, 448, 0, 32, 32}));
  Frame();
  EXPECT_EQ(At(296 + 69, 216 + 41), PartsTexel(449, 1));
  // Checked by offsets: screen x 416 is 120 into the panel and 12 into the button that starts at
  // 108, which gives source column 352 + 12.
  EXPECT_EQ(At(296 + 120, 216 + 41), PartsTexel(352 + 12, 161)) << "the second button";
  EXPECT_EQ(At(296 + 2, 216 + 2), PartsTexel(2, 2)) << "the panel";
  // Pressed outside, released over the second button: 1 from the next step on.
  Input(100, 100, true);
  sex.Main(&answer);
  // Only the place of the release counts; the press may have been anywhere. The releasing step
  // still answers 0, and the answer then stays fixed, as the later click on the first button
  // shows.
  Input(296 + 108 + 5, 216 + 45);
  EXPECT_EQ(sex.Main(&answer), 0);
  EXPECT_EQ(sex.Main(&answer), kInpSelDecided);
  EXPECT_EQ(answer, 1);
  Click(296 + 68 + 5, 216 + 45, [&] { return sex.Main(&answer); });
  EXPECT_EQ(sex.Main(&answer), kInpSelDecided);
  EXPECT_EQ(answer, 1);
}

TEST_F(InpSelTest, BloodPanelGivesTheTypeUnderTheMouse) {
  // Buttons are 32 wide and 40 apart, so offset 34 falls into the 8-pixel gap. Unlike the sex
  // panel, this one drops its highlight there. A new panel per pass starts each type undecided.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    InpSelBlood blood;
    blood.Create(panel);
    EXPECT_EQ(PieceOf(blood.Sprite(), 1 + i), (std::array<int, 6>{28 + 40 * i, 40, 384 + 32 * i, 128, 32, 32}));
    int answer = -1;
    Input(296 + 28 + 40 * i + 3, 216 + 50);
    blood.Main(&answer);
    EXPECT_EQ(PieceOf(blood.Sprite(), 5), (std::array<int, 6>{28 + 40 * i, 40, 448, 0, 32, 32}));
    Input(296 + 28 + 40 * i + 34, 216 + 50);  // between two buttons: no highlight
    blood.Main(&answer);
    EXPECT_EQ(PieceOf(blood.Sprite(), 5)[4], 0);
    Click(296 + 28 + 40 * i + 3, 216 + 50, [&] { return blood.Main(&answer); });
    EXPECT_EQ(blood.Main(&answer), kInpSelDecided);
    EXPECT_EQ(answer, i);
  }
}

TEST_F(InpSelTest, JobListWaitsUntilEnabled) {
  InpSelJob job;
  job.Create(panel);
  int out = -1;
  // Rows are 32 high from y 120, so y 194 lies in the third. Answers count from 1, which makes
  // this row 3 and leaves 0 for "no row".
  const int third = 104 + 16 + 64 + 10;
  Click(328 + 40, third, [&] { return job.Main(&out); });
  Click(328 + 40, third, [&] { return job.Main(&out); });
  EXPECT_EQ(out, 0);
  EXPECT_EQ(job.State(), 1);
  job.enabled = 1;
  Input(328 + 40, 104 + 16 + 32 + 5);
  EXPECT_EQ(job.Main(&out), 0);
  // The row is written while the mouse merely hovers, so out alone is no decision; the caller has
  // to wait for kInpSelDecided.
  EXPECT_EQ(out, 2) << "the row under the mouse";
  EXPECT_EQ(PieceOf(job.Sprite(), 1), (std::array<int, 6>{16, 48, 0, 224, 112, 32}));
  Input(328 + 40, third, true);
  job.Main(&out);
  EXPECT_EQ(PieceOf(job.Sprite(), 1)[2], 112) << "pressed";
  Input(328 + 40, third);
  EXPECT_EQ(job.Main(&out), 0);
  EXPECT_EQ(job.Main(&out), kInpSelDecided);
  EXPECT_EQ(out, 3);
}

// ---- birthday

TEST_F(InpSelTest, BirthdayDaysFollowTheMonthsLength) {
  InpSelBirthday b;
  b.Create(panel);
  b.Main(nullptr, nullptr);
  // With no month chosen yet the 31st is accepted. Choosing February afterwards must then bring it
  // down to 28, since there is no year from which to allow a 29th.
  PickDay(b, 31);
  EXPECT_EQ(b.Day(), 31);
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kOk)[4], 0) << "no OK before a month";
  PickMonth(b, 2);
  EXPECT_EQ(b.Month(), 2);
  EXPECT_EQ(b.Day(), 28) << "clamped to February";
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kLastDayRow), (std::array<int, 6>{264, 144, 496, 256, 264, 32}));
  // The last row starts at day 21, so the 28th is 7 cells along it, and its picture is 32 * 7 to
  // the right of the first.
  EXPECT_EQ(PieceOf(b.Preview(), InpSelBirthday::kChosenDay), (std::array<int, 6>{88, 40, 504 + 32 * 7, 248, 32, 32}));
  EXPECT_EQ(PieceOf(b.Preview(), InpSelBirthday::kChosenMonth), (std::array<int, 6>{40, 40, 536, 184, 32, 32}));
  PickDay(b, 30);
  EXPECT_EQ(b.Day(), 28) << "February has no 30th";
  // Each month's last row: 8 + 32 (length - 20).
  const int widths[13] = {0, 360, 264, 360, 328, 360, 328, 360, 360, 328, 360, 328, 360};
  for (int m = 1; m <= 12; ++m) {
    PickMonth(b, m);
    EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kLastDayRow)[4], widths[m]) << m;
  }
  // The highlight over the day under the mouse, in the pressed form while the button is down.
  int x, y;
  DayAt(12, &x, &y);
  Input(x, y, true);
  b.Main(nullptr, nullptr);
  int cx, cy;
  InpSelBirthday::DayCell(12, &cx, &cy);
  // The highlight is 24 pixels square and inset by 4 within the day's cell.
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kDayHighlight), (std::array<int, 6>{cx + 4, cy + 4, 448, 256, 24, 24}));
  Input(x, y);
  b.Main(nullptr, nullptr);
  EXPECT_EQ(b.Day(), 12);
}

TEST_F(InpSelTest, BirthdayOkDecidesOnlyWithMonthAndDay) {
  InpSelBirthday b;
  b.Create(panel);
  int month = -1, day = -1;
  b.Main(&month, &day);
  // OK is not drawn yet, and a click on its later place must not decide: the state stays 1.
  Click(530, 300, [&] { return b.Main(&month, &day); });  // where OK will be
  EXPECT_EQ(b.State(), 1);
  PickMonth(b, 11);
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kOk)[4], 0);
  PickDay(b, 3);
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kOk), (std::array<int, 6>{520, 296, 128, 768, 64, 32}));
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kOkLabel), (std::array<int, 6>{520, 296, 192, 768, 64, 32}));
  int sign = 0;
  Calendar::GetZodiac(11, 3, &sign);
  // Signs count from 1 and the icons are 32 wide, so sign 3, for example, would be taken from x
  // 64.
  EXPECT_EQ(PieceOf(b.Preview(), InpSelBirthday::kZodiac), (std::array<int, 6>{152, 40, 32 * (sign - 1), 128, 32, 32}));
  Input(530, 300);
  b.Main(&month, &day);
  EXPECT_EQ(PieceOf(b.Picker(), InpSelBirthday::kOkHover), (std::array<int, 6>{520, 296, 0, 800, 64, 32}));
  Frame();
  EXPECT_EQ(At(300, 260), PartsTexel(4, 156)) << "the preview";
  EXPECT_EQ(At(296 + 152 + 1, 216 + 41), PartsTexel(32 * (sign - 1) + 1, 129)) << "the zodiac icon";
  auto [press, release] = Click(530, 300, [&] { return b.Main(&month, &day); });
  EXPECT_EQ(release, 0);
  EXPECT_EQ(b.Main(&month, &day), kInpSelDecided);
  EXPECT_EQ(month, 11);
  EXPECT_EQ(day, 3);
}

// ---- review sheet

InpSelCheckData SampleData() { return {B5("林"), B5("美雪"), 12, 5, 1, B5("志明"), 11, 3, 3, 0, 4, B5("ＡＢＣ商會")}; }

TEST_F(InpSelTest, SheetWritesTheData) {
  InpSelCheck c;
  c.Create(panel);
  c.SetData(SampleData());
  EXPECT_EQ(c.DaughterLine(0), B5("　姓　：林"));
  EXPECT_EQ(c.DaughterLine(1), B5("　名　：美雪"));
  // Numbers are written in full-width digits without padding: 12 becomes two of them and 5 just
  // one.
  EXPECT_EQ(c.DaughterLine(2), B5(" 生日 ：１２月５日"));
  EXPECT_EQ(c.DaughterLine(3), B5(" 血型 ：Ａ型"));
  EXPECT_EQ(c.ParentLine(1), B5("　名　：志明"));
  EXPECT_EQ(c.ParentLine(2), B5(" 生日 ：１１月３日"));
  EXPECT_EQ(c.ParentLine(3), B5(" 血型 ：ＡＢ型"));
  EXPECT_EQ(c.ParentLine(4), B5(" 性別 ：男性"));
  EXPECT_EQ(c.ParentLine(5), B5(" 職業 ：公司職員"));
  EXPECT_EQ(c.ParentLine(6), B5("　　ＡＢＣ商會"));
  for (int i = 0; i < 4; ++i) EXPECT_GT(Ink(c.DaughterTexture(), 34, 50 + 22 * i, 200, 16), 0) << i;
  for (int i = 0; i < 7; ++i) EXPECT_GT(Ink(c.ParentTexture(), 34, 50 + 22 * i, 200, 16), 0) << i;
  InpSelCheckData d = SampleData();
  // Changes one field on each sheet and sets the data again, which shows that a second SetData
  // rebuilds the lines. Blood 0 is type O, 1 is A and 3 is AB; sex 0 is male and 1 female.
  d.parent_sex = 1;
  d.daughter_blood = 0;
  c.SetData(d);
  EXPECT_EQ(c.ParentLine(4), B5(" 性別 ：女性"));
  EXPECT_EQ(c.DaughterLine(3), B5(" 血型 ：Ｏ型"));
  EXPECT_EQ(InpSelFullWidthNumber(9), B5("９"));
  EXPECT_EQ(InpSelFullWidthNumber(10), B5("１０"));
  // The sheets from their sources; the parent's text stands 10 pixels left of its sheet.
  EXPECT_EQ(PieceOf(c.Sprite(), InpSelCheck::kDaughterSheet), (std::array<int, 6>{96, 80, 264, 720, 296, 224}));
  EXPECT_EQ(PieceOf(c.Sprite(), InpSelCheck::kParentSheet), (std::array<int, 6>{408, 80, 576, 720, 296, 224}));
  EXPECT_EQ(PieceOf(c.Sprite(), InpSelCheck::kParentText)[0], 398);
  Frame();
  EXPECT_EQ(At(97, 81), PartsTexel(265, 721));
  EXPECT_EQ(At(700, 300), PartsTexel(576 + 292, 720 + 220));
}

TEST_F(InpSelTest, SheetRedrawnWithShorterTextsLeavesNothingOfTheOld) {
  InpSelCheck c;
  c.Create(panel);
  InpSelCheckData d = SampleData();
  d.family_name = B5("歐陽明");
  c.SetData(d);
  // Line 0 is "　姓　：" (64 pixels from x 34) and the name: its third character at x 130.
  EXPECT_GT(Ink(c.DaughterTexture(), 130, 50, 16, 16), 0);
  d.family_name = B5("歐陽");
  c.SetData(d);
  EXPECT_EQ(Ink(c.DaughterTexture(), 130, 50, 16, 16), 0);
  // The family name stands on both sheets, so the parent's line must lose the third character too.
  // The last check makes sure that the two remaining characters are still drawn.
  EXPECT_EQ(Ink(c.ParentTexture(), 130, 50, 16, 16), 0);
  EXPECT_GT(Ink(c.DaughterTexture(), 98, 50, 32, 16), 0);
}

TEST_F(InpSelTest, SheetPicksALineOrIsDoneOnARightClick) {
  InpSelCheck c;
  c.Create(panel);
  c.SetData(SampleData());
  int answer = -1;
  EXPECT_EQ(c.Main(&answer), 0);  // arms
  // Parent's sheet, row 5 (job category): 9; the highlight 16 pixels left of the row.
  const int row_y = 80 + 50 + 22 * 5 + 5;
  Input(408 + 34 + 20, row_y);
  c.Main(&answer);
  // The text row starts at x 442 and y 240. The highlight is 16 to the left and 2 above, at (426,
  // 238), and the pressed form is taken 24 lower in the source.
  EXPECT_EQ(PieceOf(c.Sprite(), InpSelCheck::kHighlight), (std::array<int, 6>{426, 128 + 22 * 5, 0, 656, 248, 22}));
  Input(408 + 34 + 20, row_y, true);
  c.Main(&answer);
  EXPECT_EQ(PieceOf(c.Sprite(), InpSelCheck::kHighlight)[3], 680);
  Input(408 + 34 + 20, row_y);
  EXPECT_EQ(c.Main(&answer), 0);
  EXPECT_EQ(c.Main(&answer), kInpSelDecided);
  EXPECT_EQ(answer, 9);

  // Asked again: the daughter's rows give 1-4.
  struct Case {
    int x, row, answer;
  };
  // Daughter row r answers r + 1. Parent row 0 is the shared family name and also answers 1; the
  // parent rows after it answer 4 + r, so row 1 gives 5 and row 6 gives 10.
  for (const Case k :
       {Case{96, 0, 1}, Case{96, 2, 3}, Case{96, 3, 4}, Case{408, 0, 1}, Case{408, 1, 5}, Case{408, 6, 10}}) {
    // Clear takes back the decision, and the step after it takes no input. Without that step the
    // press of the Click below would fall into it.
    c.Clear();
    c.Main(&answer);
    Click(k.x + 34 + 100, 80 + 50 + 22 * k.row + 11, [&] { return c.Main(&answer); });
    EXPECT_EQ(c.Main(&answer), kInpSelDecided);
    EXPECT_EQ(answer, k.answer) << k.x << " row " << k.row;
  }
  // Below the daughter's four rows: nothing.
  c.Clear();
  c.Main(&answer);
  Click(96 + 34 + 100, 80 + 50 + 22 * 4 + 11, [&] { return c.Main(&answer); });
  EXPECT_EQ(c.Main(&answer), 0);
  // A right click anywhere: done.
  Input(10, 10, false, true);
  EXPECT_EQ(c.Main(&answer), 0);
  Input(10, 10);
  EXPECT_EQ(c.Main(&answer), kInpSelDecided);
  EXPECT_EQ(answer, InpSelCheck::kDone);
}

TEST_F(InpSelTest, SheetRedrawnAfterADisplayReset) {
  InpSelCheck c;
  c.Create(panel);
  c.SetData(SampleData());
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(c.DaughterTexture(), 0, 0, 512, 256, &clear);
  App.ScreenChanged = 1;
  int answer = 0;
  // The reset step gets no new data: the sheet is redrawn from what SetData gave it earlier.
  EXPECT_EQ(c.Main(&answer), 0);
  App.ScreenChanged = 0;
  EXPECT_GT(Ink(c.DaughterTexture(), 34, 50, 200, 16), 0);
}

// ---- a whole family, as the registration asks for it

TEST_F(InpSelTest, WholeFamilyEnteredAndShownOnTheSheet) {
  // Runs one name entry from start to end. The Main before Enter uses up the step that takes no
  // input, so the first click is not lost.
  auto name = [&](int mode, std::initializer_list<const char*> chars) {
    InpSelStrings s;
    s.Create(panel, mode);
    s.Main();
    Enter(s, chars);
    return Confirm(s);
  };
  // Several days may be given, clicked in order. A day that the month lacks is passed over, so
  // February with {30, 14} ends on the 14th.
  auto birthday = [&](int m, std::initializer_list<int> days) {
    InpSelBirthday b;
    b.Create(panel);
    b.Main(nullptr, nullptr);
    PickMonth(b, m);
    for (int d : days) PickDay(b, d);
    int month = 0, day = 0;
    Click(530, 300, [&] { return b.Main(&month, &day); });
    EXPECT_EQ(b.Main(&month, &day), kInpSelDecided);
    return std::pair{month, day};
  };
  auto blood = [&](int i) {
    InpSelBlood p;
    p.Create(panel);
    int answer = -1;
    // No separate first step is needed here: the press frame is the panel's first step, and the
    // release that chooses comes in the second.
    Click(296 + 28 + 40 * i + 10, 216 + 50, [&] { return p.Main(&answer); });
    EXPECT_EQ(p.Main(&answer), kInpSelDecided);
    return answer;
  };

  InpSelSex sex;
  sex.Create(panel);
  int parent_sex = -1;
  Click(296 + 108 + 10, 216 + 50, [&] { return sex.Main(&parent_sex); });
  EXPECT_EQ(sex.Main(&parent_sex), kInpSelDecided);

  const std::string family = name(InpSelStrings::kFamilyName, {"林"});
  EXPECT_EQ(InpSelIsReservedName(family.c_str()), 0);
  const std::string parent = name(InpSelStrings::kGivenName, {"志", "明"});
  const auto [pm, pd] = birthday(11, {3});
  const int parent_blood = blood(3);
  {
    // A refused word (its second character is on no page: typed through AddChar) is asked again.
    InpSelStrings s;
    s.Create(panel, InpSelStrings::kGivenName);
    s.Main();
    Enter(s, {"小"});
    const std::string bird = B5("鳥");
    // AddChar bypasses the mouse and the grid, so it needs no step and takes any Big5 code, high
    // byte first.
    s.AddChar(static_cast<uint8_t>(bird[0]) << 8 | static_cast<uint8_t>(bird[1]));
    Enter(s, {"子"});
    EXPECT_EQ(InpSelIsReservedName(Confirm(s).c_str()), 1);
  }
  const std::string daughter = name(InpSelStrings::kGivenName, {"美", "雪"});
  EXPECT_EQ(InpSelIsReservedName(daughter.c_str()), 0);
  const auto [dm, dd] = birthday(2, {30, 14});
  const int daughter_blood = blood(1);
  InpSelJob job;
  job.Create(panel);
  // Must be set before the click, because a list that is not enabled ignores the mouse and would
  // not decide.
  job.enabled = 1;
  int category = 0;
  job.Main(&category);
  Click(328 + 40, 104 + 16 + 32 * 3 + 10, [&] { return job.Main(&category); });
  EXPECT_EQ(job.Main(&category), kInpSelDecided);
  const std::string job_name = name(InpSelStrings::kJobName, {"Ａ", "Ｂ", "Ｃ", "商", "會"});

  EXPECT_EQ(parent_sex, 1);
  EXPECT_EQ(family, B5("林"));
  EXPECT_EQ(parent, B5("志明"));
  EXPECT_EQ((std::array<int, 3>{pm, pd, parent_blood}), (std::array<int, 3>{11, 3, 3}));
  EXPECT_EQ(daughter, B5("美雪"));
  EXPECT_EQ((std::array<int, 3>{dm, dd, daughter_blood}), (std::array<int, 3>{2, 14, 1}));
  EXPECT_EQ(category, 4);
  EXPECT_EQ(job_name, B5("ＡＢＣ商會"));

  InpSelCheck sheet;
  sheet.Create(panel);
  // Fields go in sheet order: the family name, the daughter's data, then the parent's. The strings
  // behind the c_str() pointers live to the end of the test, past the last use of the sheet.
  sheet.SetData({family.c_str(), daughter.c_str(), dm, dd, daughter_blood, parent.c_str(), pm, pd, parent_blood,
                 parent_sex, category, job_name.c_str()});
  EXPECT_EQ(sheet.DaughterLine(0), B5("　姓　：林"));
  EXPECT_EQ(sheet.DaughterLine(1), B5("　名　：美雪"));
  EXPECT_EQ(sheet.DaughterLine(2), B5(" 生日 ：２月１４日"));
  EXPECT_EQ(sheet.DaughterLine(3), B5(" 血型 ：Ａ型"));
  EXPECT_EQ(sheet.ParentLine(0), B5("　姓　：林"));
  EXPECT_EQ(sheet.ParentLine(1), B5("　名　：志明"));
  EXPECT_EQ(sheet.ParentLine(2), B5(" 生日 ：１１月３日"));
  EXPECT_EQ(sheet.ParentLine(3), B5(" 血型 ：ＡＢ型"));
  EXPECT_EQ(sheet.ParentLine(4), B5(" 性別 ：女性"));
  EXPECT_EQ(sheet.ParentLine(5), B5(" 職業 ：公司職員"));
  EXPECT_EQ(sheet.ParentLine(6), B5("　　ＡＢＣ商會"));
  Frame();
  for (int i = 0; i < 7; ++i) EXPECT_GT(Ink(sheet.ParentTexture(), 34, 50 + 22 * i, 240, 16), 0) << i;
}

}  // namespace
