// cvtool mm / unmm: the text form written to ".mm" plays in the animation control with the frame
// times and cells it was written with, prints back the same, and bad input names file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/spr.h"
#include "core/tex_base_env.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "support/tool_run.h"

namespace {

// The stream is a temporary, so it is flushed and closed before the function returns, and cvtool
// can read the whole file straight away. An existing file is truncated, which lets one path be
// reused case after case.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The frames differ in ways a sprite shows: closing moves the first cell's source x from 0 to 8
// and adds a second cell. The chunk between the banks, the comments and the negative offsets are
// there for the round trip to keep or drop.
const char kAnimation[] =
    "# a blink: open 2 s, closed 0.2 s, loops\n"
    "bank\n"
    "frame 60\n"
    "cell 0 0 0 0 8 8\n"
    "frame 6   # closed\n"
    "cell 0 0 8 0 8 8\n"
    "cell 8 0 8 0 8 8\n"
    "loop\n"
    "chunk 0x20 01 FF\n"
    "bank\n"
    "frame 15\n"
    "cell 2 3 4 5 6 7\n"
    "stop\n"
    "cell -1 -2 0 0 1 1\n";

TEST(CvtoolMm, WrittenAnimationPlaysOnASpriteWithItsFrameTimes) {
  layers_test::ScreenEnv screen;
  const TempDir& dir = screen.Game();
  WriteText(dir / "blink.txt", kAnimation);
  // The / binds tighter than +, so each path is joined first and the command line is then built
  // from strings.
  ToolRun r = Cvtool("mm " + dir / "blink.txt" + " " + dir / "blink.mm");
  ASSERT_EQ(r.code, 0) << r.out;

  TestClock clock(50000);
  MimeCtrl ctrl;
  int32_t h = 0;
  ASSERT_EQ(ctrl.CreateMime(&h), 0);
  // The name is in capitals while the file on disk is in lower case, so this load also needs a
  // lookup that ignores case.
  ASSERT_EQ(ctrl.Load(h, "BLINK.MM"), 0);
  int32_t spr0 = 0, spr1 = 0;
  ctrl.GetBankSprite(h, 0, &spr0);
  ctrl.GetBankSprite(h, 1, &spr1);
  SprRec* bank0 = nullptr;
  SprRec* bank1 = nullptr;
  ASSERT_EQ(SPRgetPtr(spr0, &bank0), 0);
  ASSERT_EQ(SPRgetPtr(spr1, &bank1), 0);
  ctrl.Play(h, 0);
  ctrl.Play(h, 1);
  // Bank 0: open for 60 ticks (2000 ms), closed for 6 (200 ms), again; bank 1: 15 ticks, then stop.
  struct Step {
    // Times sit on both sides of each switch: 15 ticks at 2000/60 ms each end at 500 ms, so 499
    // still shows bank 1's first frame and 500 its stop frame. The closed frame returns at 2200 +
    // 2000 = 4200 ms.
    uint32_t ms;
    // The open frame has a single cell, so the sprite's second part must fall back to width 0 when
    // the loop returns to it.
    int bank0_src_x, bank0_cell1_width, bank1_x;
  } steps[] = {{0, 0, 0, 2},     {499, 0, 0, 2},   {500, 0, 0, -1},  {1999, 0, 0, -1},
               {2000, 8, 8, -1}, {2199, 8, 8, -1}, {2200, 0, 0, -1}, {4200, 8, 8, -1}};
  // The same control runs through all rows, so they must stay in rising time order.
  for (const Step& s : steps) {
    clock.Frame(50000 + s.ms);
    ctrl.Main();
    EXPECT_EQ(bank0->parts[0].src_x, s.bank0_src_x) << s.ms << " ms";
    EXPECT_EQ(bank0->parts[1].width, s.bank0_cell1_width) << s.ms << " ms";
    EXPECT_EQ(bank1->parts[0].x, s.bank1_x) << s.ms << " ms";
  }
  EXPECT_EQ(ctrl.IsPlaying(h, 0), 1);
  EXPECT_EQ(ctrl.IsPlaying(h, 1), 0);
  // A stopped bank keeps showing its last frame, here the one at -1, -2.
  EXPECT_EQ(bank1->parts[0].y, -2);
}

TEST(CvtoolMm, UnmmPrintsTheFileBackInTheSameForm) {
  TempDir dir;
  WriteText(dir / "a.txt", kAnimation);
  ASSERT_EQ(Cvtool("mm " + dir / "a.txt" + " " + dir / "a.mm").code, 0);
  ToolRun r = Cvtool("unmm " + dir / "a.mm");
  ASSERT_EQ(r.code, 0) << r.out;
  // Only the source's comments are lost; the extra chunk keeps its place between the two banks.
  EXPECT_EQ(r.out,
            "bank\nframe 60\ncell 0 0 0 0 8 8\nframe 6\ncell 0 0 8 0 8 8\ncell 8 0 8 0 8 8\nloop\n"
            "chunk 0x20 01 FF\nbank\nframe 15\ncell 2 3 4 5 6 7\nstop\ncell -1 -2 0 0 1 1\n");
  // The printed form writes the same bytes again.
  WriteText(dir / "b.txt", r.out);
  ASSERT_EQ(Cvtool("mm " + dir / "b.txt" + " " + dir / "b.mm").code, 0);
  std::ifstream a(dir / "a.mm", std::ios::binary), b(dir / "b.mm", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST(CvtoolMm, BadInputNamesTheFileAndLine) {
  TempDir dir;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"frame 3\n", "bad.txt:1: a frame needs a 'bank' first"},
      {"bank\ncell 1 2 3 4 5 6\n", "bad.txt:2: a cell needs a frame first"},
      {"bank\nframe 3\ncell 1 2 3 4 5\n", "bad.txt:3: 'cell' takes X Y U V W H"},
      {"bank\nframe 3\ncell 1 2 3 4 5 40000\n", "bad.txt:3: cell value '40000' is not a 16-bit number"},
      {"bank\nframe x\n", "bad.txt:2: 'frame' takes one whole number of ticks"},
      {"chunk 0xA1\n", "bad.txt:1: 'chunk' takes a tag other than 0xA1, then bytes"},
      {"bank\njump 3\n", "bad.txt:2: unknown statement 'jump'"},
  };
  for (const auto& c : cases) {
    WriteText(dir / "bad.txt", c.text);
    ToolRun r = Cvtool("mm " + dir / "bad.txt" + " " + dir / "bad.mm");
    EXPECT_EQ(r.code, 1);
    // The message follows the temporary folder's path, so it is searched for within the output.
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  EXPECT_EQ(Cvtool("mm " + dir / "none.txt" + " " + dir / "x.mm").code, 1);
  // The file exists but does not parse, which is a different failure from the missing input above.
  WriteText(dir / "junk.mm", "not an animation");
  ToolRun r = Cvtool("unmm " + dir / "junk.mm");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("junk.mm"), std::string::npos);
}

}  // namespace
