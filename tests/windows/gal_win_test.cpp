// The album and the music room's list under scripted input: only unlocked pictures show (veiled until
// hovered), pages and categories keep their place, the share and page labels redraw cleanly, the
// music list file is read within its limits, the player steps, pauses and resumes, the list scrolls
// and plays through the album, and every result block.
#include "windows/gal_win.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/gallery_man.h"
#include "core/snd_man.h"
#include "kind_fixture.h"
#include "platform/audio.h"
#include "platform/big5.h"
#include "support/audio_measure.h"
#include "support/table_fixture.h"
#include "windows/bgm_list_win.h"
#include "windows/wm_buttons.h"
#include "windows/wm_scroll.h"

namespace {

// Registry: category 0 has 109 pictures (10 pages), category 1 20, category 2 13 (2 pages).
constexpr int kLast[3] = {109, 20, 13};

std::string PicName(int id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "p\\%d", id);
  return buf;
}

// Every thumbnail is one colour that names its picture.
uint32_t ThumbColour(int id) { return 0xFF800000u | static_cast<uint32_t>(id); }

void WriteMusicList(TempDir& dir, const std::vector<std::string>& lines) { WriteTable(dir, "et/10.b", lines); }

class GalWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_gal1.bm", TpxWriteBm(TexelImage(1024, 1024)));
    std::vector<std::string> reg;
    for (int c = 0; c < 3; ++c)
      for (int n = 1; n <= kLast[c]; ++n) {
        const int id = (c + 1) * 1000 + n;
        reg.push_back(std::to_string(id) + ",\"" + PicName(id) + "\",\"" + (n == 2 ? "M" : "S") + "\"");
        folder->Write("gal/p/" + std::to_string(id) + ".bm", TpxWriteBm(SolidImage(160, 120, ThumbColour(id))));
      }
    WriteTable(*folder, "et/11.b", reg);
  }
  void SetUp() override {
    KindTest::SetUp();
    WriteMusicList(*folder, {"2,\"春\"", "5,\"夏天的歌\"", "7,\"秋\""});
    gallery = std::make_unique<GalleryMan>();
    cGalleryMan = gallery.get();
  }
  void TearDown() override {
    KindTest::TearDown();
    cGalleryMan = nullptr;
    gallery.reset();
  }
  void Unlock(int id) { ASSERT_EQ(gallery->Unlock(PicName(id).c_str()), 0) << id; }
  GalWin* Open(int music = 0) {
    WinOpenParam p = Block(WinKind::GalWin);
    p.count = music;
    GalWin* w = OpenKind<GalWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // Screen points of the album's controls (window at (24, 40)).
  static int Sx(int x) { return GalWin::kX + x; }
  static int Sy(int y) { return GalWin::kY + y; }
  void ClickAt(int x, int y) {
    ClickTick(Sx(x), Sy(y));
    Tick(0, 599);
  }
  void NextPage() { ClickAt(644 + 40, 480 + 12); }
  void PrevPage() { ClickAt(40, 480 + 12); }
  void Tab(int c) { ClickAt(448 + 40 * c + 8, 8); }
  // The centre of thumbnail slot i on screen.
  static int SlotX(int i) { return Sx(32 + 176 * (i % 4) + 80); }
  static int SlotY(int i) { return Sy(72 + 128 * (i / 4) + 60); }
  std::string Big5(const char* utf8) { return plat::Utf8ToBig5(utf8); }

  std::unique_ptr<GalleryMan> gallery;
  int32_t handle = 0;
};

TEST_F(GalWinTest, ShowsOnlyUnlockedThumbnailsVeiledUntilHovered) {
  Unlock(1001);
  Unlock(1004);
  GalWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTexture() != 0, true);
  // The frame and the category's tiles.
  EXPECT_EQ(At(Sx(5), Sy(5)), PartsTexel(5, 5));
  EXPECT_EQ(At(Sx(8 + 5), Sy(32 + 5)), PartsTexel(8 + 5, 32 + 5));
  // Slot 0 unlocked and veiled (size S veil), slot 1 locked (size M: 6 pixels lower), slot 3 veiled.
  EXPECT_EQ(At(Sx(32 + 5), Sy(72 + 5)), PartsTexel(752 + 5, 114 + 5));
  EXPECT_EQ(At(Sx(208 + 5), Sy(78 + 5)), PartsTexel(752 + 5, 240 + 5));
  EXPECT_EQ(At(Sx(32 + 176 * 2 + 5), Sy(72 + 5)), PartsTexel(752 + 5, 352 + 5));  // slot 2 locked
  EXPECT_EQ(At(Sx(32 + 176 * 3 + 5), Sy(72 + 5)), PartsTexel(752 + 5, 114 + 5));
  // Hovering lifts the veil of an unlocked picture; leaving brings it back in the next frame.
  Tick(SlotX(0), SlotY(0));
  EXPECT_EQ(At(SlotX(0), SlotY(0)), ThumbColour(1001));
  Tick(SlotX(2), SlotY(2));
  EXPECT_EQ(At(SlotX(0), SlotY(0)), PartsTexel(752 + 80, 114 + 60));
  EXPECT_EQ(At(SlotX(2), SlotY(2)), PartsTexel(752 + 80, 352 + 60)) << "a locked picture does not react";
  // A left press on a locked picture reports nothing; on an unlocked one its id, and the album waits.
  Tick(SlotX(2), SlotY(2), kPadMouseLeft);
  Tick(SlotX(2), SlotY(2));
  EXPECT_EQ(Result(handle), WinResult{});
  Tick(SlotX(3), SlotY(3), kPadMouseLeft);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 1004);
  EXPECT_EQ(w->IsActive(), 0);
  Tick(0, 599, kPadMouseRight);
  EXPECT_EQ(Result(handle), WinResult{}) << "inactive until its opener activates it";
}

TEST_F(GalWinTest, PagesStopAtBothEndsAndEachCategoryKeepsItsPage) {
  Unlock(3013);
  GalWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageText(), Big5("頁面　　1/10"));
  Tab(2);
  EXPECT_EQ(w->Category(), 2);
  EXPECT_EQ(w->PageText(), Big5("頁面　　1/2"));
  auto* tab = w->Parts()->Find<WMparts_ImageButton>(GalWin::kFirstTab + 2);
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->Enabled()) << "the current category's tab is disabled";
  PrevPage();
  EXPECT_EQ(w->Page(2), 0);
  NextPage();
  EXPECT_EQ(w->Page(2), 1);
  EXPECT_EQ(w->PageText(), Big5("頁面　　2/2"));
  // Page 2 of 13 pictures holds one thumbnail (unlocked, veiled); the other slots show the tiles.
  EXPECT_EQ(w->Pictures()->Piece(0).width, 160);
  EXPECT_EQ(w->Pictures()->Piece(1).width, 160);
  EXPECT_EQ(w->Pictures()->Piece(2).width, 0);
  Tick(SlotX(0), SlotY(0));
  EXPECT_EQ(At(SlotX(0), SlotY(0)), ThumbColour(3013));
  NextPage();
  EXPECT_EQ(w->Page(2), 1) << "no page after the last";
  auto* next = w->Parts()->Find<WMparts_TandTButton>(GalWin::kNextPage);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->State(), 255) << "the button is not left latched: it takes clicks again";
  // Another category and back: each shows the page it was left on.
  Tab(0);
  EXPECT_EQ(w->Page(0), 0);
  NextPage();
  Tab(2);
  EXPECT_EQ(w->PageText(), Big5("頁面　　2/2"));
  Tab(0);
  EXPECT_EQ(w->PageText(), Big5("頁面　　2/10"));
  EXPECT_EQ(w->Category(), 0);
}

TEST_F(GalWinTest, ShareLabelCountsTheCategorysUnlockedPictures) {
  for (int n = 1; n <= 9; ++n) Unlock(2000 + n);
  GalWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ShareText(), Big5("  0％"));
  EXPECT_EQ(w->SetCategory(1), 0);
  EXPECT_EQ(w->ShareText(), Big5(" 45％"));
  EXPECT_EQ(w->SetCategory(3), 0xFFFF);
  EXPECT_EQ(w->Category(), 1);
}

// A page label redrawn with a shorter text leaves nothing of the longer one.
TEST_F(GalWinTest, LabelsAreClearedBeforeTheyAreRedrawn) {
  GalWin* w = Open();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 9; ++i) NextPage();
  EXPECT_EQ(w->PageText(), Big5("頁面　　10/10"));
  // "頁面　　1/2" ends 88 pixels into the label, "頁面　　10/10" at 104.
  auto tail_drawn = [&] {
    int drawn = 0;
    for (int y = 48; y < 48 + 16; ++y)
      for (int x = 608 + 90; x < 608 + 104; ++x)
        if (At(Sx(x), Sy(y)) != PartsTexel(8 + (x - 8) % 128, 32 + (y - 32) % 128)) ++drawn;
    return drawn;
  };
  EXPECT_GT(tail_drawn(), 0) << "the longer text reaches there";
  Tab(2);
  EXPECT_EQ(w->PageText(), Big5("頁面　　1/2"));
  // The tiles of category 2 start at column 264 of the sheet.
  int left = 0;
  for (int y = 48; y < 48 + 16; ++y)
    for (int x = 608 + 90; x < 608 + 104; ++x)
      if (At(Sx(x), Sy(y)) != PartsTexel(2 * 128 + 8 + (x - 8) % 128, 32 + (y - 32) % 128)) ++left;
  EXPECT_EQ(left, 0);
}

TEST_F(GalWinTest, ResultsOfTheCloseButtonTheMusicRoomAndTheRightButton) {
  GalWin* w = Open();
  ASSERT_NE(w, nullptr);
  Tick(300, 300, kPadMouseRight);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  Tick(0, 599);
  ClickAt(152 + 5, 484 + 5);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], GalWin::kMusicRoom);
  EXPECT_EQ(w->IsActive(), 0);
  cWinMan->SetActive(handle, 1);
  ClickAt(160 + 5, 5);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  EXPECT_EQ(w->IsBackmost(), 1);
}

TEST_F(GalWinTest, MusicListFileIsReadWithinItsLimits) {
  std::vector<std::string> lines;
  // A 50-byte title: a letter, 24 two-byte characters and a letter; the 21st character would end at
  // byte 43, past the 41 kept.
  std::string title = "a";
  for (int i = 0; i < 24; ++i) title += "音";
  title += "b";
  lines.push_back("3,\"" + title + "\"");
  lines.push_back("");
  for (int i = 2; i < 60; ++i) lines.push_back(std::to_string(i % 55 + 1) + ",\"t" + std::to_string(i) + "\"");
  WriteMusicList(*folder, lines);
  GalWin w;
  EXPECT_EQ(w.GetBgmCount(), GalWin::kMaxBgm);
  BgmEntry e;
  ASSERT_EQ(w.GetBgmEntry(0, &e), 0);
  EXPECT_EQ(e.number, 3);
  EXPECT_EQ(std::string(e.title).size(), 41u);
  EXPECT_EQ(std::string(e.title), Big5(title.substr(0, 1 + 3 * 20).c_str()));
  ASSERT_EQ(w.GetBgmEntry(1, &e), 0);
  EXPECT_EQ(e.number, 0) << "an empty line is an entry";
  EXPECT_EQ(e.title[0], '\0');
  ASSERT_EQ(w.GetBgmEntry(51, &e), 0);
  EXPECT_EQ(std::string(e.title), "t51");
  e.number = 9;
  EXPECT_EQ(w.GetBgmEntry(52, &e), 0xFFFF);
  EXPECT_EQ(e.number, 0);
  EXPECT_EQ(w.GetBgmEntry(-1, nullptr), 0xFFFF);
}

TEST_F(GalWinTest, WithoutAMusicListThePlayerDoesNothing) {
  folder->Write("et/10.b", "");
  std::remove((*folder / "et/10.b").c_str());
  GalWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetBgmCount(), 0);
  EXPECT_EQ(w->PlayBgm(0), 0xFFFF);
  EXPECT_EQ(w->PlayNext(), 0xFFFF);
  EXPECT_EQ(w->PlayPrev(), 0xFFFF);
  ClickAt(576 + 5, 484 + 5);
  EXPECT_EQ(w->GetBgmIndex(), 0);
  EXPECT_EQ(boxes.boxes.size(), 0u);
}

// The player over a real sound manager: the open block's entry plays, previous and next wrap, the
// pause button stops and resumes with its images, another piece while paused plays, and the
// captured output carries the track while playing and is silent while paused.
class GalMusicTest : public GalWinTest {
 protected:
  void SetUp() override {
    GalWinTest::SetUp();
    const plat::PcmFormat stereo44{2, 44100, 16, 4};
    std::filesystem::create_directories(*folder / "mu");
    for (int n : {2, 5, 7})
      ASSERT_TRUE(plat::WriteWavFile(*folder / ("mu/bgm00" + std::to_string(n) + ".wav"), stereo44,
                                     plat::MakeTone(stereo44, 440, 3000, 0.5)));
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, folder->slash().c_str()), 0);
    lpcSndMan = snd.get();
  }
  void TearDown() override {
    lpcSndMan = nullptr;
    snd.reset();
    GalWinTest::TearDown();
  }
  void AudioTicks(int n, int x = 0, int y = 599, int buttons = 0) {
    for (int i = 0; i < n; ++i) {
      Tick(x, y, buttons);
      plat::AudioTick();
      snd->Main();
    }
  }
  TempFolder out;
  ScopedEnv fixed{"CV5_FIXED_STEP", "1"};
  ScopedEnv wav{"CV5_AUDIO_OUT", (out / "out.wav").c_str()};
  std::unique_ptr<SndMan> snd;
};

TEST_F(GalMusicTest, PlaysStepsPausesAndResumesTheMusic) {
  GalWin* w = Open(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetBgmIndex(), 1);
  EXPECT_EQ(snd->GetPlayingMusic(), 5);
  AudioTicks(60);  // a second of music
  // Pause: the stop, the paused images; resume: the same piece goes on.
  ClickAt(544 + 5, 484 + 5);
  EXPECT_TRUE(w->Stopped());
  auto* pause = w->Parts()->Find<WMparts_ImageButton>(GalWin::kPauseBgm);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(At(Sx(544 + 20), Sy(484 + 20)), PartsTexel(920 + 20, 256 + 20));
  EXPECT_EQ(snd->IsMusicPlaying(), 0);
  AudioTicks(60);
  ClickAt(544 + 5, 484 + 5);
  EXPECT_FALSE(w->Stopped());
  EXPECT_EQ(snd->GetPlayingMusic(), 5);
  EXPECT_EQ(At(Sx(544 + 20), Sy(484 + 20)), PartsTexel(920 + 20, 192 + 20));
  AudioTicks(30);
  // Previous from entry 0 plays the last; next from the last plays entry 0.
  ClickAt(512 + 5, 484 + 5);
  EXPECT_EQ(w->GetBgmIndex(), 0);
  ClickAt(512 + 5, 484 + 5);
  EXPECT_EQ(w->GetBgmIndex(), 2);
  EXPECT_EQ(snd->GetPlayingMusic(), 7);
  ClickAt(576 + 5, 484 + 5);
  EXPECT_EQ(w->GetBgmIndex(), 0);
  EXPECT_EQ(snd->GetPlayingMusic(), 2);
  // Another piece while paused plays it with the playing images.
  ClickAt(544 + 5, 484 + 5);
  EXPECT_TRUE(w->Stopped());
  EXPECT_EQ(w->PlayBgm(1), 0);
  EXPECT_FALSE(w->Stopped());
  EXPECT_EQ(snd->IsMusicPlaying(), 1);
  EXPECT_EQ(w->PlayBgm(3), 0xFFFF);
  EXPECT_EQ(w->GetBgmIndex(), 1);
  // Closing the album stops the music.
  cWinMan->Close(handle);
  AudioTicks(3);
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(snd->IsMusicPlaying(), 0);

  snd.reset();
  lpcSndMan = nullptr;
  const std::vector<int16_t> s = ReadStereo(out / "out.wav");
  constexpr size_t kFrame = 735;
  // Frames 2-60 play, 64-120 are paused (a few frames of slack at each switch).
  EXPECT_GT(LevelDb(s, 2 * kFrame, 58 * kFrame), SineDb(0.5) - 3);
  EXPECT_LT(LevelDb(s, 68 * kFrame, 118 * kFrame), -60.0);
  EXPECT_GT(LevelDb(s, 126 * kFrame, 150 * kFrame), SineDb(0.5) - 3);
}

// The music room's list over the album's entries.
class BgmListTest : public GalWinTest {
 protected:
  void WriteEntries(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(std::to_string(i + 1) + ",\"m" + std::to_string(i) + "\"");
    WriteMusicList(*folder, lines);
  }
  BgmListWin* OpenList() {
    WinOpenParam p = Block(WinKind::BgmListWin);
    BgmListWin* l = OpenKind<BgmListWin>(p, &list);
    Ticks(2);
    return l;
  }
  // A click on row k of the list (window at (200, 80)).
  void ClickRow(int k) {
    ClickTick(BgmListWin::kX + 100, BgmListWin::kY + 32 + 32 * k + 16);
    Tick(0, 599);
  }
  int32_t list = 0;
};

TEST_F(BgmListTest, ScrollsOverThirtyEntriesAndPlaysTheClickedOneThroughTheAlbum) {
  WriteEntries(30);
  GalWin* album = Open();
  ASSERT_NE(album, nullptr);
  BgmListWin* l = OpenList();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Texture(), album->GetTexture()) << "the album's sheet";
  EXPECT_EQ(At(BgmListWin::kX + 40 + 5, BgmListWin::kY + 5), PartsTexel(544 + 40 + 5, 520 + 5));
  auto* bar = l->Parts()->Find<WMparts_ScrollBar>(BgmListWin::kScrollId);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->SetPos(100), 1);
  EXPECT_EQ(bar->Position(), 18) << "range 0 to 30 - 12";
  bar->SetPos(0);
  l->Refresh();
  EXPECT_STREQ(l->RowText(0), "m0");
  // The wheel scrolls the bar; the rows follow.
  for (int i = 0; i < 20 && bar->Position() < 10; ++i) {
    clock->Advance(16);
    Step(300, 300, 0, -1);
  }
  if (bar->Position() == 0)
    for (int i = 0; i < 20 && bar->Position() < 10; ++i) {
      clock->Advance(16);
      Step(300, 300, 0, 1);
    }
  ASSERT_GT(bar->Position(), 0);
  bar->SetPos(10);
  l->Refresh();
  EXPECT_STREQ(l->RowText(0), "m10");
  EXPECT_STREQ(l->RowText(11), "m21");
  ClickRow(3);
  EXPECT_EQ(Result(list)[0], kWinResCancelled);
  EXPECT_EQ(album->GetBgmIndex(), 13);
  // The list goes; the album keeps its sheet and its frame.
  cWinMan->Close(list);
  Ticks(3);
  EXPECT_FALSE(IsOpen(list));
  EXPECT_EQ(At(GalWin::kX + 5, GalWin::kY + 5), PartsTexel(5, 5));
}

TEST_F(BgmListTest, AShortListHidesTheBarAndAnEmptyRowStillEndsTheList) {
  WriteEntries(5);
  GalWin* album = Open(2);
  ASSERT_NE(album, nullptr);
  BgmListWin* l = OpenList();
  ASSERT_NE(l, nullptr);
  auto* bar = l->Parts()->Find<WMparts_ScrollBar>(BgmListWin::kScrollId);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Sprite().Shown(), false);
  EXPECT_STREQ(l->RowText(4), "m4");
  EXPECT_STREQ(l->RowText(5), "");
  ClickRow(8);
  EXPECT_EQ(Result(list)[0], kWinResCancelled);
  EXPECT_EQ(album->GetBgmIndex(), 2) << "nothing played";
}

// Opened without an album (its opener is meant to prevent that), the list shows empty rows without a
// sheet and ends on a click without touching a missing album.
TEST_F(BgmListTest, WithoutAnAlbumTheListIsEmptyAndSafe) {
  BgmListWin* l = OpenList();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Texture(), 0);
  EXPECT_STREQ(l->RowText(0), "");
  ClickRow(0);
  EXPECT_EQ(Result(list)[0], kWinResCancelled);
  ClickAt(0, 0);
  cWinMan->Close(list);
  Ticks(3);
  EXPECT_FALSE(IsOpen(list));
}

}  // namespace
