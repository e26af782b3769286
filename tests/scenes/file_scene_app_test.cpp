// The save and load screen, continue and the gallery in-process on the sample game: a save into a
// slot through the file window and its bytes on disk, a save that cannot be written, a slot that
// cannot be loaded, continue from the title into the hub with the saved game and back to the title on
// a cancel, and the gallery's album over the unlock registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/app.h"
#include "core/env.h"
#include "core/gallery_man.h"
#include "core/save_game.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_c_gallery.h"
#include "scenes/tsks_sc_file.h"
#include "support/sample_app.h"
#include "windows/balloon_win.h"
#include "windows/cmd_menu_win.h"
#include "windows/face_win.h"
#include "windows/file_win.h"
#include "windows/gal_win.h"
#include "windows/sel_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

namespace {

// A scene that is there and does nothing: the hub as far as these tests go, and the logo, so that the
// tests start their scenes on a quiet screen.
template <int Code>
class StandIn : public Tsks_task {
 public:
  int GetCode() override { return Code; }
  int Main(Tsks*) override { return 0; }
};
template <int Code>
Tsks_task* NewStandIn() {
  return new StandIn<Code>;
}

template <class W>
W* OpenOf(WinKind kind) {
  BaseWin* w = nullptr;
  return cWinMan && cWinMan->SearchKind(WinKindNumber(kind), &w) == 0 ? dynamic_cast<W*>(w) : nullptr;
}

class FileSceneApp : public SampleAppTest {
 protected:
  void SetUp() override {
    SampleAppTest::SetUp();
    hub_ = SetTaskFactory(0x03, &NewStandIn<0x03>);
    logo_ = SetTaskFactory(0x01, &NewStandIn<0x01>);
  }
  void TearDown() override {
    SampleAppTest::TearDown();
    SetTaskFactory(0x03, hub_);
    SetTaskFactory(0x01, logo_);
  }
  // Start-up up to the boot's windows, with a logo that stays and does nothing.
  void StartBare() {
    Start();
    ASSERT_TRUE(UntilTask(0x01, 10));
    Frames(2);
  }
  static Tsks_sc_file* File() {
    Tsks_task* t = nullptr;
    return cTsks && cTsks->Search(0x1040, &t) == 0 ? dynamic_cast<Tsks_sc_file*>(t) : nullptr;
  }
  static int FileState() { return File() ? File()->GetState() : -1; }
  // The screen in the mode, waiting on the slot list.
  void OpenScreen(int mode) {
    result = 0;
    ASSERT_EQ(cTsks->Create(0x1040), 0);
    File()->SetMode(mode);
    File()->SetResultPtr(&result);
    ASSERT_TRUE(Until([] { return FileState() == 258 && !cWinMan->IsBusy(); }, 120)) << FileState();
  }
  // A click after the pointer has rested on the spot for a frame, as a player's would.
  void Press(int x, int y, int button = 1) {
    Frame(x, y);
    Click(x, y, button);
  }
  // A slot's panel on the page shown.
  void ClickSlot(int slot) {
    const int id = (slot - 1) % FileWin::kPanels + 1;
    Click(400 * ((id - 1) / 8) + 100, 104 + 48 * ((id - 1) % 8) + 24);
  }
  void ShowPage(int page) { Click(376 + 16 * page + 8, 48 + 8); }
  // The script's yes/no menu: yes is its first row, no the right click.
  void Answer(bool yes) {
    ASSERT_TRUE(Until([] { return OpenOf<SelWin>(WinKind::SelWin) && !cWinMan->IsBusy(); }, 120));
    Press(560 + 24, 300 + 16 + 10, yes ? 1 : 2);
  }
  // Clicks until the screen has gone on (the message is printed before its wait takes a click).
  bool ClickUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20 && !done(); ++i) {
      Click(400, 300);
      Frames(4);
    }
    return done();
  }
  static std::vector<uint8_t> Bytes(int slot) {
    std::vector<uint8_t> b;
    plat::ReadWholeFile(plat::ResolvePath(SaveMakeName(slot)), &b);
    return b;
  }
  static std::string BalloonText() {
    auto* b = OpenOf<BalloonWin>(WinKind::BalloonWin);
    return b ? b->Text().Row(0) : std::string();
  }
  // A save through the screen into the slot, up to the helper's balloon; `used` is what the script is
  // told of the slot (100 when it holds a save).
  void SaveInto(int slot, int32_t used) {
    OpenScreen(Tsks_sc_file::kSaveMode);
    if (slot > FileWin::kPanels) ShowPage((slot - 1) / FileWin::kPanels);
    ClickSlot(slot);
    ASSERT_TRUE(Until([] { return OpenOf<SelWin>(WinKind::SelWin) != nullptr; }, 120));
    EXPECT_EQ(ScenePeek(10), used);
    Answer(true);
    ASSERT_TRUE(Until([] { return FileState() == 1282 && !cWinMan->IsBusy(); }, 200)) << FileState();
    Frames(2);  // the balloon takes its text in the frame after it has opened
  }

  int32_t result = 0;
  TaskFactory hub_ = nullptr, logo_ = nullptr;
};

TEST_F(FileSceneApp, ASaveWritesTheSlotShowsTheHelperAndHandsTheSlotBack) {
  StartBare();
  cCalendar->SetDate(2002, 6, 9);
  ScenePoke(300, 4200);
  EnvSettings[kEnvLastSavePage] = 3;
  SaveInto(17, 0);
  // What the slot's file holds is the game as it stood.
  EXPECT_EQ(Bytes(17), SaveGameBytes());
  auto* face = OpenOf<FaceWin>(WinKind::FaceWin);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Code(), "fa020no");
  EXPECT_TRUE(face->Loaded());
  EXPECT_EQ(face->Name(), B5("吉普"));
  EXPECT_EQ(BalloonText(), B5("保存資料了"));
  EXPECT_FALSE(DumpFrame("file_saved").empty());
  // Slot 17 is on the second page: the tens digit becomes 1, the units digit stays.
  EXPECT_EQ(EnvSettings[kEnvLastSavePage], 13);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return File() == nullptr; }, 120));
  EXPECT_EQ(result, Tsks_sc_file::kChosen | 17);
  EXPECT_EQ(OpenOf<FileWin>(WinKind::FileWin), nullptr);
  EXPECT_EQ(OpenOf<FaceWin>(WinKind::FaceWin), nullptr);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

TEST_F(FileSceneApp, AnUnansweredSaveAndARightClickLeaveEverythingAsItWas) {
  StartBare();
  OpenScreen(Tsks_sc_file::kSaveMode);
  ClickSlot(2);
  Answer(false);
  ASSERT_TRUE(Until([] { return FileState() == 258; }, 120)) << FileState();
  EXPECT_TRUE(Bytes(2).empty());
  EXPECT_EQ(result, 0);
  Click(400, 300, 2);
  ASSERT_TRUE(Until([] { return File() == nullptr; }, 60));
  EXPECT_EQ(result, Tsks_sc_file::kCancelled);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileSceneApp, ASaveThatCannotBeWrittenIsToldAndTheListStays) {
  StartBare();
  // A folder in the slot file's place: the file cannot be put there.
  std::filesystem::create_directory(Path("CVX03.SAV"));
  EnvSettings[kEnvLastSavePage] = 2;
  SaveInto(3, 100);
  EXPECT_EQ(BalloonText(), B5("保存資料失敗了"));
  EXPECT_FALSE(DumpFrame("file_save_failed").empty());
  EXPECT_NE(OpenOf<FaceWin>(WinKind::FaceWin), nullptr);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return FileState() == 258 && !cWinMan->IsBusy(); }, 120)) << FileState();
  EXPECT_EQ(OpenOf<BalloonWin>(WinKind::BalloonWin), nullptr);
  EXPECT_NE(OpenOf<FileWin>(WinKind::FileWin), nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(EnvSettings[kEnvLastSavePage], 2);
  // Another slot still saves.
  ClickSlot(4);
  Answer(true);
  ASSERT_TRUE(Until([] { return FileState() == 1282 && !cWinMan->IsBusy(); }, 200)) << FileState();
  Frames(2);
  EXPECT_EQ(BalloonText(), B5("保存資料了"));
  EXPECT_EQ(Bytes(4), SaveGameBytes());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileSceneApp, ASlotTheLoaderRefusesIsToldAndNotHandedBack) {
  StartBare();
  const std::vector<uint8_t> before = SaveGameBytes();
  const int32_t cells[3] = {ScenePeek(10), ScenePeek(11), ScenePeek(12)};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> good = SaveGameBytes();
  std::vector<uint8_t> late = good;
  late[2] = '[';  // a version letter past 'Z'
  std::vector<uint8_t> cut(good.begin(), good.end() - 7);
  const Case cases[] = {{"version", late}, {"short", cut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("CVX05.SAV", std::string(c.file.begin(), c.file.end()));
    OpenScreen(Tsks_sc_file::kLoadMode);
    ClickSlot(5);
    ASSERT_TRUE(Until([] { return OpenOf<SelWin>(WinKind::SelWin) != nullptr; }, 120));
    EXPECT_EQ(ScenePeek(10), 100);  // in the game, not at the title
    Answer(true);
    // The script tells of it and waits for a click; then the list is back.
    ASSERT_TRUE(Until([] { return FileState() == 784 && !cWinMan->IsBusy(); }, 200)) << FileState();
    EXPECT_FALSE(DumpFrame(std::string("file_load_refused_") + c.what).empty());
    ASSERT_TRUE(ClickUntil([] { return FileState() == 258; })) << FileState();
    EXPECT_EQ(result, 0);
    // The check kept nothing of the file (the cells the screen and its script exchange aside).
    for (int cell : {10, 11, 12}) ScenePoke(cell, cells[cell - 10]);
    EXPECT_EQ(SaveGameBytes(), before);
    Click(400, 300, 2);
    ASSERT_TRUE(Until([] { return File() == nullptr; }, 60));
    EXPECT_EQ(result, Tsks_sc_file::kCancelled);
  }
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

class ContinueApp : public FileSceneApp {
 protected:
  // The title with "continue" offered, idling after its fade-in, and the continue chosen.
  void ChooseContinue() {
    EnvSettings.progress |= kProgressNewGame;
    ASSERT_EQ(cTsks->Create(0x02), 0);
    Frames(40);
    Click(400, 300);
    ASSERT_TRUE(Until([] { return OpenOf<SelWin>(WinKind::SelWin) && !cWinMan->IsBusy(); }, 60));
    auto* menu = OpenOf<SelWin>(WinKind::SelWin);
    ASSERT_EQ(menu->Count(), 2);
    // The second row: "continue".
    Press(312 + 24, 416 + 16 + SelWin::kRowH + 10);
    ASSERT_TRUE(UntilTask(0x24, 120));
    ASSERT_TRUE(Until([] { return FileState() == 258 && !cWinMan->IsBusy(); }, 200)) << FileState();
  }
};

TEST_F(ContinueApp, ContinueLoadsTheSavedGameAndResumesTheHub) {
  StartBare();
  cCalendar->SetDate(2003, 1, 12);
  ScenePoke(300, 777);
  ASSERT_EQ(SaveGame(6), 0);
  const std::vector<uint8_t> saved = Bytes(6);
  ASSERT_EQ(saved, SaveGameBytes());
  // The game moves on (as after a restart).
  cCalendar->SetDate(2001, 4, 8);
  ScenePoke(300, 0);
  ASSERT_NE(SaveGameBytes(), saved);
  App.LoadResume = 0;
  ChooseContinue();
  EXPECT_FALSE(DumpFrame("continue_slots").empty());
  ClickSlot(6);
  ASSERT_TRUE(Until([] { return OpenOf<SelWin>(WinKind::SelWin) != nullptr; }, 120));
  EXPECT_EQ(ScenePeek(10), 0);  // the script is told the load was asked for at the title
  Answer(true);
  ASSERT_TRUE(UntilTask(0x03, 300));
  EXPECT_FALSE(cTsks->IsExist(0x24));
  EXPECT_EQ(SaveGameBytes(), saved);
  EXPECT_EQ(App.LoadResume, 1);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

TEST_F(ContinueApp, ACancelGoesBackToTheTitleAndARefusedSlotNeverReachesTheHub) {
  StartBare();
  std::vector<uint8_t> bad = SaveGameBytes();
  bad[2] = '[';
  Write("CVX07.SAV", std::string(bad.begin(), bad.end()));
  const std::vector<uint8_t> before = SaveGameBytes();
  const int32_t cells[3] = {ScenePeek(10), ScenePeek(11), ScenePeek(12)};
  ChooseContinue();
  ClickSlot(7);
  Answer(true);
  ASSERT_TRUE(Until([] { return FileState() == 784 && !cWinMan->IsBusy(); }, 200)) << FileState();
  ASSERT_TRUE(ClickUntil([] { return FileState() == 258; })) << FileState();
  for (int cell : {10, 11, 12}) ScenePoke(cell, cells[cell - 10]);
  EXPECT_EQ(SaveGameBytes(), before);
  Click(400, 300, 2);
  ASSERT_TRUE(UntilTask(0x02, 300));
  EXPECT_FALSE(cTsks->IsExist(0x03));
  EXPECT_EQ(App.LoadResume, 0);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

class GalleryApp : public FileSceneApp {};

TEST_F(GalleryApp, TheAlbumShowsWhatTheRegistryHoldsAndTheGalleryReturnsToTheTitle) {
  StartBare();
  ASSERT_NE(cGalleryMan, nullptr);
  ASSERT_EQ(cGalleryMan->Unlock("ev\\ev001"), 0);
  ASSERT_EQ(cTsks->Create(0x20), 0);
  ASSERT_TRUE(Until([] { return OpenOf<CmdMenuWin>(WinKind::CmdMenuWin) && !cWinMan->IsBusy(); }, 120));
  // The backdrop has come up from black.
  EXPECT_NE(Pixel(400, 20) & 0xFFFFFF, 0u);
  int x = 0, y = 0, w = 0, h = 0;
  cWinMan->GetRect(OpenOf<CmdMenuWin>(WinKind::CmdMenuWin)->GetHandle(), &x, &y, &w, &h);
  struct Case {
    int row;
    const char* share;  // one of the two events, none of the holidays
  };
  const Case cases[] = {{0, " 50％"}, {1, "  0％"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(Until([] { return OpenOf<CmdMenuWin>(WinKind::CmdMenuWin) && !cWinMan->IsBusy(); }, 120));
    Press(x + 40, y + CmdMenuWin::kRowH * (c.row + 1) + 16);
    ASSERT_TRUE(Until([] { return OpenOf<GalWin>(WinKind::GalWin) && !cWinMan->IsBusy(); }, 120));
    auto* album = OpenOf<GalWin>(WinKind::GalWin);
    EXPECT_EQ(album->Category(), c.row);
    EXPECT_EQ(album->ShareText(), B5(c.share));
    Frames(30);
    EXPECT_FALSE(DumpFrame("gallery_album_" + std::to_string(c.row)).empty());
    Click(400, 300, 2);
    ASSERT_TRUE(Until([] { return OpenOf<GalWin>(WinKind::GalWin) == nullptr; }, 120));
  }
  ASSERT_TRUE(Until([] { return OpenOf<CmdMenuWin>(WinKind::CmdMenuWin) && !cWinMan->IsBusy(); }, 120));
  Click(x + 40, y + 40, 2);
  ASSERT_TRUE(UntilTask(0x02, 600));
  EXPECT_FALSE(cTsks->IsExist(0x20));
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

}  // namespace
