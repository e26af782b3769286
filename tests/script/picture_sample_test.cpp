// The sample game's picture scene run headless from start to end through the real managers: every
// frame's dump shows the standing picture, the event pictures of each slot and the script sprites at
// their places, the album has unlocked what the scene showed, and nothing reported a problem.
#include <gtest/gtest.h>

#include <memory>

#include "core/fontset.h"
#include "core/gallery_man.h"
#include "core/mime_ctrl.h"
#include "core/tex_man.h"
#include "model/bdy.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "script/meve.h"
#include "script/meve_sys.h"
#include "support/input_script.h"
#include "support/sample_game_fixture.h"
#include "support/test_clock.h"

namespace {

class PictureSampleTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    input_ = std::make_unique<InputScript>();
    clock_ = std::make_unique<TestClock>(1000);
    fonts_ = std::make_unique<FontSet>();
    cFontSet = fonts_.get();
    cMimeCtrl = new MimeCtrl;
    cTexMan = new TexMan;
    cGalleryMan = new GalleryMan;
    cCalendar = new Calendar;
    cMusume = new Musume;
    cMusume->SetDress(80);
    cBdy = &bdy_;
    MEVEinit();
  }
  void TearDown() override {
    MEVEterm();
    cBdy = nullptr;
    for (int s = 0; s < Bdy::kSlots; ++s) bdy_.Delete(Bdy::kHandleBase | s);
    delete cMusume;
    cMusume = nullptr;
    delete cCalendar;
    cCalendar = nullptr;
    delete cGalleryMan;
    cGalleryMan = nullptr;
    delete cTexMan;
    cTexMan = nullptr;
    delete cMimeCtrl;
    cMimeCtrl = nullptr;
    cFontSet = nullptr;
    fonts_.reset();
    clock_.reset();
    input_.reset();
    SampleGameTest::TearDown();
  }
  // One frame in the game's order: input, clock, picture layers, animations, standing picture, scripts,
  // then the drawing.
  void Step() {
    clock_->Advance(17);
    input_->Step({});
    cTexMan->Main();
    cMimeCtrl->Main();
    bdy_.Step();
    cMeveSys->Exec();
    Frame();
  }

  Bdy bdy_;
  std::unique_ptr<InputScript> input_;
  std::unique_ptr<TestClock> clock_;
  std::unique_ptr<FontSet> fonts_;
};

TEST_F(PictureSampleTest, TheSceneShowsEveryKindOfPictureOnItsLayer) {
  ASSERT_EQ(cMeveSys->Load(0, "sample\\pictures"), 0) << "the sample script was not built";
  ASSERT_EQ(cMeveSys->Run(0), 0);
  // The pictures' own colours (sample/ev, sample/end, sample/tex, sample/item) where each one lies.
  struct Seen {
    const char* what;
    int x, y;
    uint32_t colour;
    int frames = 0;
  } seen[] = {
      {"small event picture", 300, 300, 0xFFA08040},   {"medium event picture", 600, 350, 0xFFC06080},
      {"second medium picture", 600, 350, 0xFF60A080}, {"large event picture", 780, 580, 0xFF6080C0},
      {"ending picture", 780, 580, 0xFF8060A0},        {"sprite, left half", 120, 150, 0xFFE0B040},
      {"sprite, right half", 220, 150, 0xFF40B0E0},    {"item picture", 440, 380, 0xFFF0E0D0},
  };
  int frames = 0, body_frames = 0, text_frames = 0;
  while (cMeveSys->IsRunning() && frames < 3000) {
    Step();
    ++frames;
    for (Seen& s : seen)
      if (At(s.x, s.y) == s.colour) ++s.frames;
    if (bdy_.IsShown(Bdy::kHandleBase)) ++body_frames;
    // The text sprite: a dark blue box at the top left, seen through its alpha of 200.
    const uint32_t box = At(150, 30);
    if ((box & 0xFFFF00) == 0 && (box & 0xFF) > 0x20 && (box & 0xFF) < 0x40) ++text_frames;
  }
  EXPECT_FALSE(cMeveSys->IsRunning());
  for (const Seen& s : seen) EXPECT_GT(s.frames, 0) << s.what;
  EXPECT_GT(body_frames, 60);
  EXPECT_GT(text_frames, 20);
  for (int id : {1001, 1002, 2001, 2002, 3001}) EXPECT_EQ(cGalleryMan->IsOpen(id), 1) << id;
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].CaptionUtf8() << ": " << boxes.boxes[0].TextUtf8();
  // At the end the scene has taken everything away again.
  EXPECT_EQ(At(300, 300), 0xFF000000u);
  EXPECT_EQ(bdy_.Get(Bdy::kHandleBase), nullptr);
}

}  // namespace
