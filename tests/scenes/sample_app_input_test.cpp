// The in-process game fixture's input: the buttons a frame names reach the game's input layer as
// they would from the window (a press edge in the frame a button goes down, the release in the frame
// it goes up), and the written-down input names the same changes.
#include <gtest/gtest.h>

#include <string>

#include "core/pad.h"
#include "support/button_edges.h"
#include "support/sample_app.h"

namespace {

TEST(ButtonEdges, NameEveryButtonThatChangedInButtonOrder) {
  struct Case {
    int before, now;
    std::string want;  // "button+" down, "button-" up
  };
  const Case cases[] = {{0, 0, ""},     {0, 1, "0+"},     {1, 0, "0-"},     {1, 1, ""},     {0, 2, "1+"},
                        {2, 4, "1-2+"}, {0, 7, "0+1+2+"}, {7, 0, "0-1-2-"}, {5, 3, "1+2-"}, {0x100, 0x101, "0+"}};
  for (const Case& c : cases) {
    std::string got;
    for (const ButtonEdge& e : ButtonEdges(c.before, c.now)) got += std::to_string(e.button) + (e.down ? "+" : "-");
    EXPECT_EQ(got, c.want) << c.before << " -> " << c.now;
  }
}

class SampleAppInput : public SampleAppTest {};

TEST_F(SampleAppInput, EachButtonsPressAndReleaseReachTheInputLayerAndTheWrittenInput) {
  Start();
  Frames(3);
  std::string written;
  record = &written;
  const long first = AppLoopTicks() + 1;
  struct Step {
    int buttons;
    int16_t held, pressed;
  };
  const Step steps[] = {{kPadMouseLeft, kPadMouseLeft, kPadMouseLeft},
                        {kPadMouseLeft, kPadMouseLeft, 0},
                        {kPadMouseLeft | kPadMouseRight, kPadMouseLeft | kPadMouseRight, kPadMouseRight},
                        {kPadMouseRight, kPadMouseRight, 0},
                        {0, 0, 0},
                        {kPadMouseMiddle, kPadMouseMiddle, kPadMouseMiddle},
                        {0, 0, 0}};
  for (const Step& s : steps) {
    Frame(100, 200, s.buttons);
    const PadMouse* m = PADgetMouse();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->held & 7, s.held) << "buttons " << s.buttons;
    EXPECT_EQ(m->pressed & 7, s.pressed) << "buttons " << s.buttons;
  }
  auto at = [first](long offset) { return std::to_string(first + offset); };
  EXPECT_EQ(written, at(0) + " move 100 200\n" + at(0) + " down left\n" + at(2) + " down right\n" + at(3) +
                         " up left\n" + at(4) + " up right\n" + at(5) + " down middle\n" + at(6) + " up middle\n");
}

}  // namespace
