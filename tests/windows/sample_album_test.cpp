// The album, its music list, the picture viewer, the veil and the weekday event picture over the
// sample game's own files (built with cvtool sample): they load without a box and draw what the
// sample unlocks, lists and animates.
#include <gtest/gtest.h>

#include <memory>

#include "core/gallery_man.h"
#include "core/tpx_load.h"
#include "platform/big5.h"
#include "sample_win_fixture.h"
#include "windows/bgm_list_win.h"
#include "windows/full_win.h"
#include "windows/gal_win.h"
#include "windows/pict_win.h"
#include "windows/teiki_event_win.h"

namespace {

class SampleAlbum : public SampleWinTest {
 protected:
  void SetUp() override {
    SampleWinTest::SetUp();
    if (HasFatalFailure()) return;
    gallery_ = std::make_unique<GalleryMan>();
    cGalleryMan = gallery_.get();
  }
  void TearDown() override {
    CloseWindows();
    cGalleryMan = nullptr;
    gallery_.reset();
    SampleWinTest::TearDown();
  }
  template <class W>
  W* Open(WinKind kind, int mode = 0, int32_t value = 0, const char* text = nullptr) {
    WinOpenParam p = WinOpenBlock(WinKindNumber(kind), 0, 0, 0, 0);
    p.mode = mode;
    p.value = value;
    p.text = text;
    return OpenAs<W>(p);
  }

  std::unique_ptr<GalleryMan> gallery_;
};

TEST_F(SampleAlbum, AlbumListAndViewerDrawTheSamplesUnlockedPictures) {
  ASSERT_EQ(gallery_->Unlock("ev\\ev002"), 0);
  auto* album = Open<GalWin>(WinKind::GalWin);
  ASSERT_NE(album, nullptr);
  Ticks(3, 24 + 208 + 80, 40 + 72 + 60);  // hovering the second thumbnail lifts its veil
  ExpectNoBox();
  EXPECT_EQ(album->GetBgmCount(), 3);
  BgmEntry e;
  ASSERT_EQ(album->GetBgmEntry(2, &e), 0);
  EXPECT_EQ(e.number, 52);
  EXPECT_STREQ(e.title, B5("星空"));
  EXPECT_TRUE(Drawn(24 + 300, 40 + 10));           // the top bar
  EXPECT_TRUE(Drawn(24 + 32 + 80, 40 + 72 + 60));  // the locked first picture
  auto* list = Open<BgmListWin>(WinKind::BgmListWin);
  ASSERT_NE(list, nullptr);
  Ticks(2);
  ExpectNoBox();
  EXPECT_STREQ(list->RowText(0), B5("相本之歌"));
  EXPECT_TRUE(Drawn(200 + 100, 80 + 32 + 16));

  auto* veil = Open<FullWin>(WinKind::FullWin, 0, album->GetTexture());
  ASSERT_NE(veil, nullptr);
  auto* viewer = Open<PictWin>(WinKind::PictWin, 1002);
  ASSERT_NE(viewer, nullptr);
  Ticks(40);
  ExpectNoBox();
  EXPECT_EQ(viewer->ShownId(), 1002);
  EXPECT_EQ(viewer->Sprite()->Piece(0).width, 800);
  EXPECT_EQ(veil->Alpha(), FullWin::kAlpha);
}

TEST_F(SampleAlbum, WeekdayEventPictureOpensOnTheSampleMotions) {
  auto* w = Open<TeikiEventWin>(WinKind::TeikiEventWin, 0, 0, "c00");
  ASSERT_NE(w, nullptr);
  Ticks(2);
  ExpectNoBox();
  EXPECT_TRUE(Drawn(208 + 100, 120 + 100));  // the background picture
  w->PlayGreat();
  int frames = 0;
  while (!w->IsPictureDone() && frames < 200) Ticks(1), ++frames;
  EXPECT_NEAR(frames, 60, 3);  // the sample's picture stands for a second
  w->StampGreat();
  Ticks(1);
  EXPECT_TRUE(Drawn(400, 300));  // the stamp
  EXPECT_EQ(w->IsStampDone(), 0);
}

}  // namespace
