// The weekday fixed-event commands run from assembled scripts over the real periodic-event window:
// the window opened on the weekday sheet, the result motions and stamps waited for, the caption strip
// and the room background, checked on the drawn frame, and the reports without an open window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/mime_format.h"
#include "core/tex_man.h"
#include "core/tpx.h"
#include "model/room_scene.h"
#include "window_script_fixture.h"
#include "windows/event_picture_fixture.h"
#include "windows/teiki_event_win.h"
#include "windows/win_fixture.h"

namespace {

// The extra bit marks a texel as the weekday sheet's, on top of the pattern used for the parts
// sheet.
uint32_t SheetTexel(int x, int y) { return PartsTexel(x, y) | 0x00400000u; }
// Lacks the bit that SheetTexel sets, so a background pixel can't be taken for one of the sheet's.
constexpr uint32_t kBackground = 0xFF800007u;

// Adds the weekday pictures and motions to the shared test folder and steps frames while a script
// runs. Results are passed back through numbered cells: a script writes one with POKE and the test
// reads it with Peek, in hundredths.
class WeekdayEventCommands : public WindowScriptTest {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base class's own, so it has to call it. That comes first, because
    // the writes below need the folder.
    WindowScriptTest::SetUpTestSuite();
    folder->Write("heijitu.bm", TpxWriteBm(TexelImage(800, 856, SheetTexel)));
    folder->Write("ht/bg/c00bg.bm", TpxWriteBm(SolidImage(320, 232, kBackground)));
    WriteEventPictureMotions(*folder);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  TeikiEventWin* Window() { return Find<TeikiEventWin>(WinKind::TeikiEventWin); }
  // Frames until the script ends or `until` holds; the frames taken.
  template <class Until>
  int FramesUntil(Until until, int max = 300) {
    // The condition is tested before each frame, so one that already holds gives 0. A script that
    // ends early stops the loop too, and max keeps a stuck one from hanging the test.
    int n = 0;
    while (cMeveSys->IsRunning() && !until() && n < max) Frame(), ++n;
    return n;
  }
};

// The window does not depend on the script that opened it: that script is stopped, and a second
// one closes the window.
TEST_F(WeekdayEventCommands, OpenShowsTheFramedEventAndCloseTakesItAway) {
  Start("HtOpen \"c00\"\nPOKE 1, 1\nWait 1000");
  Frame();
  TeikiEventWin* w = Window();
  ASSERT_NE(w, nullptr);
  // The box text is streamed only when the check fails, so the index is not touched while the list
  // is empty.
  EXPECT_EQ(boxes.boxes.size(), 0u) << boxes.boxes[0].TextUtf8();
  EXPECT_EQ(w->MotionName(), "ht\\mm\\c000.mm");
  // The window exists after the first frame; this one is for its picture to be on the screen.
  Frame();
  EXPECT_EQ(At(TeikiEventWin::kX + 5, TeikiEventWin::kY + 5), SheetTexel(5, 608 + 5)) << "the frame is the sheet's";
  // A point well inside the border, where the room's background shows through the frame.
  EXPECT_EQ(At(TeikiEventWin::kX + 100, TeikiEventWin::kY + 100), kBackground);
  StopMain();
  Start("HtClose\nPOKE 2, 1");
  RunOut();
  Frames(2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_NE(At(TeikiEventWin::kX + 5, TeikiEventWin::kY + 5), SheetTexel(5, 608 + 5));
}

// Each result plays the picture's bank to its end, then the stamp's, before the script goes on.
TEST_F(WeekdayEventCommands, ResultsWaitForPictureAndStamp) {
  // HtPlay shares the picture of HtGreat but puts no stamp on it.
  const struct {
    const char* command;
    int picture_result, stamp_result;
    bool stamp;
  } cases[] = {
      {"HtGreat", TeikiEventWin::kGreat, TeikiEventWin::kGreat, true},
      {"HtOk", TeikiEventWin::kOk, TeikiEventWin::kOk, true},
      {"HtNg", TeikiEventWin::kNg, TeikiEventWin::kNg, true},
      {"HtPlay", TeikiEventWin::kGreat, TeikiEventWin::kNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Start(std::string("HtOpen \"c00\"\n") + c.command + "\nPOKE 3, 1\nHtClose");
    Frame();
    TeikiEventWin* w = Window();
    ASSERT_NE(w, nullptr);
    // Being done is not enough alone: the result must also have been set, so that a picture with
    // no result yet is not taken for a finished one.
    const int picture = FramesUntil([&] { return w->IsPictureDone() == 1 && w->PictureResult() != 0; });
    EXPECT_EQ(w->PictureResult(), c.picture_result);
    EXPECT_GT(picture, 15) << "the picture's two cells take their time";
    int32_t cell = 0;
    cMeveSys->Peek(3, &cell);
    EXPECT_EQ(cell, 0) << "the script waits while the picture plays";
    RunOut();
    // Read again after the script has ended. A POKE of 1 reads as 100, which shows that the script
    // went on past the command.
    cMeveSys->Peek(3, &cell);
    EXPECT_EQ(cell, 100);
    // The cells keep their values from one script to the next, so the check for 0 needs this
    // reset.
    cMeveSys->Poke(3, 0);
    Frames(2);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
  }
  // The stamp's own result is seen through a window kept open.
  Start("HtOpen \"c00\"\nHtOk\nPOKE 4, 1\nWait 1000");
  // Two frames to get the window open. The script then stays in its long Wait and never closes it,
  // so the pointer remains good.
  RunOut(2);
  TeikiEventWin* w = Window();
  ASSERT_NE(w, nullptr);
  FramesUntil([] {
    int32_t v = 0;
    cMeveSys->Peek(4, &v);
    return v == 100;
  });
  EXPECT_EQ(w->StampResult(), TeikiEventWin::kOk);
  EXPECT_EQ(w->IsStampDone(), 1);
  StopMain();
}

// The captions stand in two columns of four, 176 pixels apart with 48 between rows. Number 8 is
// the last of the second column: x = 80 + 176 = 256, y = 640 + 3 * 48 = 784. Numbers outside 1 to
// 8, here 0 and 9, show the first caption.
TEST_F(WeekdayEventCommands, CaptionStripShowsItsSource) {
  const struct {
    int n;
    int src_x, src_y;
  } cases[] = {{1, 80, 640}, {2, 80, 688}, {4, 80, 784}, {5, 256, 640}, {8, 256, 784}, {9, 80, 640}, {0, 80, 640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    Start("HtLabelOn " + std::to_string(c.n));
    // The script is over before the pixels are read, so the strip stays up without it until
    // HtLabelOff.
    RunOut();
    Frame();
    EXPECT_EQ(At(316 + 3, 40 + 4), SheetTexel(c.src_x + 3, c.src_y + 4));
    // A second point near the opposite corner, so that a strip cut short or shifted is noticed as
    // well.
    EXPECT_EQ(At(316 + 167, 40 + 39), SheetTexel(c.src_x + 167, c.src_y + 39));
  }
  Start("HtLabelOff");
  RunOut();
  Frame();
  EXPECT_NE(At(316 + 3, 40 + 4), SheetTexel(80 + 3, 640 + 4));
  EXPECT_TRUE(boxes.boxes.empty());
}

// Without a window there is no motion to wait for, so each command reports and the script reaches
// POKE within a frame. The box caption names the command, the script and its bank.
TEST_F(WeekdayEventCommands, ResultsWithoutAnOpenWindowReport) {
  for (const char* command : {"HtGreat", "HtOk", "HtNg"}) {
    SCOPED_TRACE(command);
    boxes.boxes.clear();
    Start(std::string(command) + "\nPOKE 5, 7");
    EXPECT_LE(RunOut(), 1);
    int32_t cell = 0;
    cMeveSys->Peek(5, &cell);
    EXPECT_EQ(cell, 700);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].TextUtf8(), "HtOpen並沒有被呼叫，因此" + std::string(command) + "無法執行");
    EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), std::string(command) + "指令  發生劇本='MEV\\t\\talk'(bank0)");
  }
  boxes.boxes.clear();
  // HtPlay and HtClose accept a missing window without a report.
  Start("HtPlay\nHtClose\nPOKE 5, 8");
  RunOut();
  EXPECT_TRUE(boxes.boxes.empty());
}

// No motion exists for this event, so HtOpen fails and leaves no window. HtGreat then reports its
// absence, and the script still runs to its POKE.
TEST_F(WeekdayEventCommands, AnEventThatCannotOpenIsReported) {
  Start("HtOpen \"w13\"\nHtGreat\nPOKE 6, 1");
  RunOut();
  EXPECT_EQ(Window(), nullptr);
  std::vector<std::string> texts;
  for (const RecordedBox& b : boxes.boxes) texts.push_back(b.TextUtf8());
  // The pool and the window name what they could not read, then the commands report.
  ASSERT_GE(texts.size(), 3u);
  const size_t n = texts.size();
  EXPECT_EQ(texts[n - 3], "'ht\\mm\\w130.mm'的讀取失敗了");
  EXPECT_EQ(texts[n - 2], "平日定期事件'w13'的開啟失敗了");
  EXPECT_EQ(texts[n - 1], "HtOpen並沒有被呼叫，因此HtGreat無法執行");
  int32_t cell = 0;
  cMeveSys->Peek(6, &cell);
  EXPECT_EQ(cell, 100);
}

TEST_F(WeekdayEventCommands, BackgroundInTakesTheWeekdaySheet) {
  folder->Write("white.bm", TpxWriteBm(SolidImage(256, 256, 0xFFFFFFFFu)));
  // The texture manager is created before the scene and destroyed after it. Each global is cleared
  // before its object goes.
  auto tex = std::make_unique<TexMan>();
  cTexMan = tex.get();
  auto scene = std::make_unique<RoomScene>();
  cRoomScene = scene.get();
  Start("HtBgIn\nHtBgOut");
  RunOut();
  int index = -1;
  // Looks up the record behind the scene's background texture. Its size of 800 by 856 is that of
  // the weekday sheet written in SetUpTestSuite.
  ASSERT_EQ(TPXcheckHandle(scene->GetBgTexture(), &index), 0);
  const TpxRec* rec = TPXgetRec(index);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->width, 800);
  EXPECT_EQ(rec->height, 856);
  EXPECT_TRUE(boxes.boxes.empty());
  cRoomScene = nullptr;
  scene.reset();
  cTexMan = nullptr;
  tex.reset();
}

// The sample game's weekday script runs through to its end over the real window.
TEST_F(WeekdayEventCommands, SampleWeekdayScriptRunsToItsEnd) {
  // Read from the source tree, so the test needs the sample folder at the path compiled in.
  std::ifstream in(std::string(CV5_SOURCE_DIR) + "/sample/MEV/sample/weekday.mev");
  ASSERT_TRUE(in.good());
  const std::string src((std::istreambuf_iterator<char>(in)), {});
  Start(src);
  Frame();
  // The sample must open the event window in its first frame and have closed it by the end.
  EXPECT_NE(Window(), nullptr);
  EXPECT_LT(RunOut(), 300);
  EXPECT_FALSE(cMeveSys->IsRunning());
  Frames(2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
