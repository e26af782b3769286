// Assembled scripts that offer choices through the real choice window: a click or the right button
// answered by scripted input landing in the result variable, the auto choice after its time, the
// polled hover style, more choices than the window holds, and the menu-number and hint refusals.
#include <gtest/gtest.h>

#include <string>

#include "platform/big5.h"
#include "window_script_fixture.h"
#include "windows/discard_win.h"
#include "windows/sel_win.h"

namespace {

// Finds the choice window afresh for each question and turns a row number into a screen point, so
// the tests can answer a menu through the same pointer input a player gives. The usual order is
// Start, OpenAndSettle, RowAt, then a frame with the button down and one with it up.
class SelCommandsTest : public WindowScriptTest {
 protected:
  // Null while no choice window is open, so it also serves as the test for open or closed.
  SelWin* Sel() { return Find<SelWin>(WinKind::SelWin); }
  // The screen position of choice row `row` (from 0) of the open choice window.
  std::pair<int, int> RowAt(int row) {
    // The window must be open, since its rectangle is read here. The rows begin 16 pixels below
    // its top edge, and half a row more puts the point in the middle of the row rather than on a
    // border.
    int x, y, w, h;
    Sel()->GetRect(&x, &y, &w, &h);
    return {x + 16 + w / 2, y + 16 + SelWin::kRowH * row + SelWin::kRowH / 2};
  }
  void OpenAndSettle() {
    // Waits up to 20 frames for the window to appear, then runs 20 more so that a click meets a
    // window that has finished opening.
    int guard = 0;
    while (!Sel() && guard++ < 20) Frame();
    ASSERT_NE(Sel(), nullptr);
    for (int i = 0; i < 20; ++i) Frame();
  }
};

// Choices count from 1 in script order, the hidden '~' one included, and script values are read
// back in hundredths. The first visible row is "A", the second choice, so a click gives 2 * 100 =
// 200; the right button gives the '~' choice, 100.
TEST_F(SelCommandsTest, AClickOrTheRightButtonLandsInTheVariable) {
  struct Case {
    bool right;
    int want;
  } cases[] = {{false, 200}, {true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    Start("SelOpen 1, r, \"~\", \"A\", \"B\"\nLET a = 1\nSelClose 1\nEND\n");
    OpenAndSettle();
    EXPECT_EQ(Sel()->Count(), 2) << "the '~' choice is not shown";
    // Both cases point at row 0. The right button would give 200 if it took the choice under the
    // pointer, so its 100 shows that the position does not matter.
    auto [x, y] = RowAt(0);
    if (c.right) {
      Frame(x, y, kPadMouseRight);
    } else {
      Frame(x, y, kPadMouseLeft);
    }
    Frame(x, y, 0);
    RunOut(30);
    EXPECT_EQ(Var("r"), c.want);
    EXPECT_EQ(Var("a"), 100);
    // The variables outlive the script, so without the reset the second case could pass on the
    // values of the first.
    cMeveSys->GetVI("r")->value = 0;
    cMeveSys->GetVI("a")->value = 0;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Sel(), nullptr) << "SelClose closed it";
  }
}

// An automatic answer is told from a click by 100 added to the choice number: "*B" is the second
// choice, so the variable reads (2 + 100) * 100 = 10200.
TEST_F(SelCommandsTest, TheAutoChoiceFiresAfterItsTime) {
  Start("SelSetTimer 2, 3\nSelSetXY 2, 100, 80\nSelOpen 2, r, \"A\", \"*B\"\nSelClose 2\nEND\n");
  OpenAndSettle();
  int x, y, w, h;
  Sel()->GetRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 80);
  // The clock is read only after the settling frames, when part of the three seconds has already
  // gone. The lower bound is therefore 2500 ms and not 3000.
  const uint32_t start = clock->Now();
  int guard = 0;
  while (Var("r") == 0 && guard++ < 400) Frame();
  EXPECT_EQ(Var("r"), (2 + 100) * 100);
  EXPECT_GE(clock->Now() - start, 2500u);
}

// Both opening commands get 20 strings. Setting a and b proves that each steps over the strings it
// cannot show; stopping at the last one shown would leave the rest to be run as instructions.
TEST_F(SelCommandsTest, MoreChoicesThanTheWindowHoldsAreSteppedOver) {
  std::string list;
  for (int i = 1; i <= 20; ++i) list += ", \"c" + std::to_string(i) + "\"";
  Start("SelSetXY 1, 100, 20\nSelSetXY 3, 400, 20\n.raw SelOpen 1, r" + list + "\nLET a = 1\n.raw SelStart 3" + list +
        "\nLET b = 1\nWait 300\nEND\n");
  OpenAndSettle();
  EXPECT_EQ(Sel()->Count(), SelWin::kMaxChoices);
  // Measured while SelOpen still holds the script, so menu 1 is the only one open. Row 15 is the
  // sixteenth choice and gives 1600.
  auto [x, y] = RowAt(15);
  Frame(x, y, kPadMouseLeft);
  Frame(x, y, 0);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Var("r"), 1600);
  EXPECT_EQ(Var("a"), 100) << "the script goes on behind the whole list";
  EXPECT_EQ(Var("b"), 100);
  EXPECT_TRUE(boxes.boxes.empty());
}

// SelStart does not wait, so the script asks in a loop: v is the choice, and d stays 0 until one
// is clicked. The hovered number is copied to last because v is overwritten by each poll.
TEST_F(SelCommandsTest, SelStartIsPolledForTheHoveredAndTheClickedChoice) {
  Start(
      "SelStart 1, \"A\", \"B\"\n*poll\nSelGetResult 1, v, d\nIF d = 0 THEN {\nIF v > 0 THEN LET last = v\nWait "
      "1\nGOTO *poll\n}\n"
      "SelClose 1\nEND\n");
  OpenAndSettle();
  auto [x, y] = RowAt(1);
  // The pointer rests for several frames because the script pauses between polls, and a single
  // frame could fall between two of them.
  for (int i = 0; i < 12; ++i) Frame(x, y);
  EXPECT_EQ(Var("last"), 200) << "the hovered choice";
  Frame(x, y, kPadMouseLeft);
  Frame(x, y, 0);
  RunOut(30);
  EXPECT_EQ(Var("v"), 200);
  EXPECT_EQ(Var("d"), 100);
}

// Menu numbers run from 1 to 4 and hint numbers from 1 to 16. A refused command must still step
// over its operands, so each script has to reach LET a = 1 within five frames. SelGetResult and
// SelSetCount ignore a bad menu number without a report.
TEST_F(SelCommandsTest, BadOperandsAreRefused) {
  struct Case {
    const char* line;
    const char* caption;  // empty: no box
    const char* text;
  } cases[] = {
      {"SelClose 5", "SelClose", "選項編號請指定從1到4之間的數值\n"},
      {"SelSetXY 0, 1, 1", "SelSetXY", "(被指定的編號=0)"},
      {"SelSetTimer -1, 3", "SelSetTimer", "(被指定的編號=-1)"},
      {"SelSetHint 1, 17, 3", "SelSetHint", "(被指定的編號=17)"},
      {"SelSetHint 1, 0, 3", "SelSetHint", "(被指定的編號=0)"},
      {"SelGetResult 9, v, d", "", ""},
      {"SelSetCount 7, 3", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case counts its own boxes, so those of the case before are dropped first.
    boxes.boxes.clear();
    Start(std::string(c.line) + "\nLET a = 1\nEND\n");
    RunOut(5);
    EXPECT_EQ(Var("a"), 100);
    if (c.caption[0] == '\0') {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      // An assertion and not an expectation, because the lines below index the first box.
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_NE(boxes.boxes[0].CaptionUtf8().find(c.caption), std::string::npos);
      EXPECT_NE(boxes.boxes[0].TextUtf8().find(c.text), std::string::npos) << boxes.boxes[0].TextUtf8();
    }
    cMeveSys->GetVI("a")->value = 0;
  }
}

// Unlike the refusals above, SelOpen reports menu number 0 and still offers its choices, so the
// script gets an answer: the only choice gives 100.
TEST_F(SelCommandsTest, ABadMenuNumberOpensMenuOneAfterTheReport) {
  Start("SelOpen 0, r, \"A\"\nEND\n");
  OpenAndSettle();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].TextUtf8().find("(被指定的編號=0)"), std::string::npos);
  auto [x, y] = RowAt(0);
  Frame(x, y, kPadMouseLeft);
  Frame(x, y, 0);
  RunOut(10);
  EXPECT_EQ(Var("r"), 100);
  EXPECT_EQ(boxes.boxes.size(), 1u) << "reported once, not on every frame of the wait";
}

}  // namespace

namespace {

// A menu with a count: the picker opens beside the choices with the maximum clamped to 1-99, and
// WmGetDiscard reads its count and closes it; without a picker it gives 0 and reports nothing.
TEST_F(SelCommandsTest, TheCountPickerOpensWithItsMaximumAndWmGetDiscardTakesItsCount) {
  struct Case {
    int asked, max;
  } cases[] = {{7, 7}, {0, 1}, {150, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // The count is set before the menu opens, since the picker comes up together with the choices.
    Start("SelSetCount 1, " + std::to_string(c.asked) +
          "\nSelOpen 1, r, \"A\", \"B\"\nWmGetDiscard n\nSelClose 1\nWmGetDiscard z\nEND\n");
    OpenAndSettle();
    auto* picker = Find<DiscardWin>(WinKind::DiscardWin);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetMax(), c.max);
    // The picker is used only before RunOut, because WmGetDiscard closes it and the pointer is
    // dead afterwards. Set to its maximum, a request for 150 is read back as 99 * 100 = 9900.
    picker->SetValue(c.max);
    auto [x, y] = RowAt(1);
    Frame(x, y, kPadMouseLeft);
    Frame(x, y, 0);
    RunOut(30);
    EXPECT_EQ(Var("r"), 200);
    EXPECT_EQ(Var("n"), c.max * 100);
    EXPECT_EQ(Var("z"), 0) << "the second ask finds no picker";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Find<DiscardWin>(WinKind::DiscardWin), nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

}  // namespace
