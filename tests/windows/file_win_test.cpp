// The save file window over slot files in the game folder: the list of what the save container
// wrote, damaged headers shown without a wrong read, no box for a folder without saves, pages, the
// panel that arms only when the mouse is idle, saving and loading through the window, and the export
// and import buttons running their dialogs (scripted) once the front buffer allows.
#include "windows/file_win.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/env.h"
#include "core/grp_state.h"
#include "core/save_export.h"
#include "core/save_game.h"
#include "core/wnd_proc.h"
#include "dialog_script.h"
#include "kind_fixture.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "platform/messages.h"

namespace {

namespace fs = std::filesystem;

// The pattern of PartsTexel with one more bit set, used for the data.bm sheet. DrawnRow compares
// screen pixels with it to find which row of that sheet a panel was drawn from.
inline uint32_t DataTexel(int x, int y) { return PartsTexel(x, y) | 0x00100000u; }

// A 48-byte header (and a few bytes of body) with the given fields; the name is copied as it is, so a
// test can leave out its terminator.
std::string Header(int age, int sign, int blood, int month, int day, int term, const std::string& name,
                   const char* magic = "C5C") {
  // Starts as zeros, so bytes that no field fills stay zero. The eight extra bytes stand for the
  // start of the body.
  std::string h(kSaveHeaderSize + 8, '\0');
  std::memcpy(h.data(), magic, 3);
  const int values[6] = {age, sign, blood, month, day, term};
  for (size_t i = 0; i < 6; ++i) {
    // Six 16-bit values, low byte first, from offset 4: age at 4, sign at 6, blood at 8, month at
    // 10, day at 12 and term at 14. For example 300 is stored as 2C 01 and -5 as FB FF.
    h[4 + 2 * i] = static_cast<char>(values[i] & 0xFF);
    h[5 + 2 * i] = static_cast<char>(values[i] >> 8 & 0xFF);
  }
  // The name starts at offset 16 and is cut to its field. A name as long as the field leaves no
  // zero after it, so a reader that trusts the terminator would run on into the X bytes of the
  // body.
  std::memcpy(h.data() + 16, name.data(), std::min(name.size(), kSaveNameField));
  for (size_t i = kSaveHeaderSize; i < h.size(); ++i) h[i] = 'X';  // what follows the header
  return h;
}

// Pads the slot to two digits, so 3 gives CVX03.SAV. The result is nine characters long, the
// length RemoveSaves looks for.
std::string SlotName(int slot) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "CVX%02d.SAV", slot);
  return buf;
}

// Opens the window over a folder whose slot files each test writes, either as raw headers or
// through SaveGame. Panels are addressed by their position on the page, and clicks and pixel
// checks derive their coordinates from it.
class FileWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("data.bm", TpxWriteBm(TexelImage(512, 512, DataTexel)));
  }
  void SetUp() override {
    KindTest::SetUp();
    // The folder is shared by the tests of the suite, so files left by an earlier test would
    // change the counts.
    RemoveSaves();
    // The window picks its start page from this setting, and most panel checks here assume the
    // first page.
    EnvSettings[kEnvLastSavePage] = 0;
    cCalendar = &calendar;
    cMusume = &musume;
  }
  void TearDown() override {
    KindTest::TearDown();
    cCalendar = nullptr;
    cMusume = nullptr;
    RemoveSaves();
    EnvSettings = EnvDefaults();
  }
  static void RemoveSaves() {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder->path(), ec)) {
      const std::string n = e.path().filename().string();
      // Takes both spellings of the prefix, since one test writes a lower-case name. The length
      // test keeps other files of the folder out of reach.
      if (n.size() == 9 && (n.rfind("CVX", 0) == 0 || n.rfind("cvx", 0) == 0)) fs::remove(e.path(), ec);
    }
    // The folders that the export and import tests create.
    fs::remove_all(*folder / "_CV5DAT", ec);
    fs::remove_all(*folder / "elsewhere", ec);
  }

  // The window is open but not yet active afterwards. A test that clicks a panel must call
  // Activate and let an idle tick pass first.
  FileWin* Open(int mode) {
    WinOpenParam p = Block(WinKind::FileWin);
    p.mode = mode;
    FileWin* w = OpenKind<FileWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // id is a position from 1 to 16 on the current page and not a slot number; the slot is page * 16
  // + id, so position 4 on the second page is slot 20.
  WMparts_FilePanel* Panel(int id) { return win()->Parts()->Find<WMparts_FilePanel>(id); }
  // Looks the window up by handle on each call, so it follows a test that closes the window and
  // opens another. The result is null when the handle has no FileWin.
  FileWin* win() {
    BaseWin* b = nullptr;
    cWinMan->GetWindow(handle, &b);
    return dynamic_cast<FileWin*>(b);
  }
  // Two columns of eight panels, 400 apart across and 48 down, filled column by column. Position
  // 12 is at x = 400, y = 104 + 48 * 3 = 248.
  static int PanelX(int id) { return 400 * ((id - 1) / 8); }
  static int PanelY(int id) { return 104 + 48 * ((id - 1) % 8); }
  void ClickPanel(int id) { ClickTick(PanelX(id) + 20, PanelY(id) + 20); }
  // The panel's background row as drawn on the screen.
  int DrawnRow(int id) {
    // The background states are 56 rows apart in the sheet: 0 for an empty slot, 56 for one with
    // data, 112 under the mouse and 168 pressed. One pixel near the corner tells them apart, and
    // -1 means none matched.
    for (int row : {0, 56, 112, 168})
      if (At(PanelX(id) + 3, PanelY(id) + 3) == DataTexel(3, row + 3)) return row;
    return -1;
  }
  // The date line of a file's last-write time, as the panel writes it.
  static std::string DateLine(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    const std::time_t tt = st.st_mtime;
    std::tm tm{};
    // Uses local time from the file itself, so the expected line holds whenever and wherever the
    // test runs.
    localtime_r(&tt, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "DATE %04d/%02d/%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    return buf;
  }

  Calendar calendar;
  Musume musume;
  int32_t handle = 0;
};

TEST_F(FileWinTest, ListsTheSlotsTheSaveContainerWrote) {
  calendar.SetDate(2003, 6, 10);
  cMusume->SetFamilyName(B5("大道寺"));
  cMusume->SetGivenName(B5("愛"));
  cMusume->SetBirthday(5, 3);
  cMusume->SetBlood(2);
  ASSERT_EQ(SaveGame(3), 0);
  ASSERT_EQ(SaveGame(20), 0);
  const std::string saved = folder->Read(SlotName(3));
  // The expected name, sign and term are taken from the file just written, so the list is checked
  // against the container's own output.
  SaveHeader h{};
  std::memcpy(&h, saved.data(), sizeof h);

  FileWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetCount(), 2);
  FileSlotInfo info{};
  ASSERT_EQ(w->GetSlotInfo(3, &info), 0);
  EXPECT_EQ(info.present, 1);
  EXPECT_STREQ(info.text, h.name);
  EXPECT_EQ(info.month, 6);
  EXPECT_EQ(info.day, 10);
  EXPECT_EQ(info.sign, h.sign);
  EXPECT_EQ(info.blood, 2);
  // Slots run from 1 to 80, and a number outside that range is refused with 0xFFFF.
  EXPECT_EQ(w->GetSlotInfo(81, &info), 0xFFFF);
  EXPECT_EQ(w->GetSlotInfo(0, &info), 0xFFFF);
  EXPECT_EQ(FileWin::Exists(3), 1);
  EXPECT_EQ(FileWin::Exists(4), 0);

  char term[16];
  // The term is written as a full-width Big5 digit, whose second byte is 0xAF plus the digit: term
  // 1 is the byte pair A2 B0. This form covers one digit, 0 to 9.
  std::snprintf(term, sizeof term, "%s\xA2%c%s", B5("第"), static_cast<char>(0xAF + h.term), B5("年"));
  // The panel's texts in order, each ended by a newline: slot number, name, game date, term and
  // file time. Month and day are padded to two columns, hence the space before the 6.
  EXPECT_EQ(Panel(3)->Texts(), std::string(" 3\n") + h.name + "\n" + B5(" 6月10日") + "\n" + term + "\n" +
                                   DateLine(*folder / SlotName(3)) + "\n");
  // An empty panel shows this one line, without a slot number.
  EXPECT_EQ(Panel(4)->Texts(), "NO DATA\n");
  EXPECT_EQ(DrawnRow(3), 56);
  EXPECT_EQ(DrawnRow(4), 0);
  // Slot 20 is on the second page.
  EXPECT_EQ(Panel(4)->Slot(), 4);
  w->Activate();
  Tick();
  ClickTick(376 + 16 + 4, 48 + 4);
  EXPECT_EQ(w->Page(), 1);
  // The panels are reused: position 4 now stands for slot 16 + 4 = 20.
  EXPECT_EQ(Panel(4)->Slot(), 20);
  EXPECT_TRUE(Panel(4)->HasData());
}

TEST_F(FileWinTest, DamagedHeadersAreListedWithoutAWrongRead) {
  const std::string long_name(40, 'N');  // no terminator in the field
  struct Case {
    int slot;
    std::string bytes;
    std::string texts;
    bool age, sign, blood;  // icons drawn
  };
  // Slots 1 and 6 hold values that are drawn. Slots 3 and 4 step outside on either side: sign 0
  // and 13, blood -1 and 4, month 13 and 0, term 10 and 0. Those lines and icons are left out
  // while the name stays. Slot 2 has a wrong mark and slot 5 is too short for a header, so both
  // keep their number with an empty name.
  const Case cases[] = {
      {1, Header(12, 3, 1, 4, 7, 9, long_name),
       " 1\n" + std::string(31, 'N') + "\n" + B5(" 4月 7日") + "\n" + B5("第９年") + "\n", true, true, true},
      {2, Header(12, 3, 1, 4, 7, 2, "Good Name", "XYZ"), " 2\n\n", false, false, false},
      {3, Header(300, 0, -1, 13, 40, 10, "Odd"), " 3\nOdd\n", false, false, false},
      {4, Header(-5, 13, 4, 0, 1, 0, "Odd"), " 4\nOdd\n", false, false, false},
      {5, "C5C short", " 5\n\n", false, false, false},
      {6, Header(18, 12, 0, 12, 31, 1, "Ok"), " 6\nOk\n" + std::string(B5("12月31日")) + "\n" + B5("第１年") + "\n",
       true, true, true},
  };
  for (const Case& c : cases) folder->Write(SlotName(c.slot), c.bytes);
  // A name field whose last byte begins a two-byte character: the cut keeps whole characters.
  folder->Write(SlotName(7), Header(10, 1, 3, 1, 1, 1, std::string(30, 'a') + "\xA4\x40"));

  FileWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  // A damaged file still counts and still occupies its slot, so the player sees that something is
  // there.
  EXPECT_EQ(w->GetCount(), 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    WMparts_FilePanel* p = Panel(c.slot);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->HasData());
    EXPECT_EQ(p->Texts(), c.texts + DateLine(*folder / SlotName(c.slot)) + "\n");
    // A piece of width 0 draws nothing, which is how the panel leaves out an icon whose value is
    // out of range.
    EXPECT_EQ(p->Piece(1).width != 0, c.age);
    EXPECT_EQ(p->Piece(2).width != 0, c.sign);
    EXPECT_EQ(p->Piece(3).width != 0, c.blood);
  }
  FileSlotInfo info{};
  w->GetSlotInfo(1, &info);
  // The field had no terminator, so the copy stops at 31 bytes and leaves room for one.
  EXPECT_EQ(std::strlen(info.text), 31u);
  w->GetSlotInfo(2, &info);
  EXPECT_EQ(info.header, 0);
  EXPECT_EQ(info.age, 0) << "a file that is not a save file gives no values";
  EXPECT_STREQ(info.text, "");
  // The name is 30 letters and a two-byte character. A plain cut at 31 bytes would keep half of
  // that character, so it is dropped whole. The 34 characters compared are the slot line of 3, the
  // 30 letters and a newline.
  EXPECT_EQ(Panel(7)->Texts().substr(0, 34), " 7\n" + std::string(30, 'a') + "\n");

  // The icons drawn are the ones the values name.
  Tick();
  // Slot 6 has age 18, sign 12 and blood 0. They come from columns 8, 11 and 12 of the icon sheet,
  // 32 pixels each, with the age in the row at 160 and the other two in the row at 128.
  EXPECT_EQ(At(PanelX(6) + 296 + 5, PanelY(6) + 8 + 5), IconTexel(8 * 32 + 5, 160 + 5));
  EXPECT_EQ(At(PanelX(6) + 328 + 5, PanelY(6) + 8 + 5), IconTexel(11 * 32 + 5, 128 + 5));
  EXPECT_EQ(At(PanelX(6) + 360 + 5, PanelY(6) + 8 + 5), IconTexel(12 * 32 + 5, 128 + 5));
}

TEST_F(FileWinTest, AFolderWithoutSavesListsNothingAndShowsNoBox) {
  FileWin* w = Open(FileWin::kLoadMode);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetCount(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  for (int id = 1; id <= 16; ++id) EXPECT_EQ(Panel(id)->Texts(), "NO DATA\n") << id;
  // Load mode: no empty slot reacts.
  w->Activate();
  Tick();
  ClickPanel(1);
  // The result stays 0 and the background stays at the empty row, so the click neither chose the
  // slot nor pressed the panel.
  EXPECT_EQ(Result(handle)[0], 0);
  EXPECT_EQ(DrawnRow(1), 0);
  // The closed window gets a few ticks to go away before the next one is opened under the same
  // handle variable.
  cWinMan->Close(handle);
  Ticks(3);

  // Save mode: every slot does.
  w = Open(0);
  ASSERT_NE(w, nullptr);
  w->Activate();
  Tick();
  ClickPanel(9);
  const WinResult r = Result(handle);
  // 0xAA01 reports a chosen slot, and the second value is the slot number.
  EXPECT_EQ(r[0], 0xAA01);
  EXPECT_EQ(r[1], 9);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileWinTest, NamesOutsideTheSlotsCountButFillNothing) {
  folder->Write("CVX00.SAV", Header(12, 1, 1, 1, 1, 1, "zero"));
  folder->Write("CVX81.SAV", Header(12, 1, 1, 1, 1, 1, "high"));
  folder->Write("cvx05.sav", Header(12, 1, 1, 1, 1, 1, "five"));
  folder->Write("CVXab.SAV", Header(12, 1, 1, 1, 1, 1, "text"));
  folder->Write("CVX05.SAV.bak", "x");
  FileWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  // CVX00, CVX81, cvx05 and CVXab are counted by the shape of their names; the .bak file is not.
  EXPECT_EQ(w->GetCount(), 4);
  int present = 0;
  for (int n = 1; n <= 80; ++n) {
    FileSlotInfo info{};
    w->GetSlotInfo(n, &info);
    present += info.present;
  }
  // Of the four, just cvx05 names a slot from 1 to 80, and its lower-case name is accepted.
  EXPECT_EQ(present, 1);
  EXPECT_EQ(Panel(5)->Texts().substr(0, 8), " 5\nfive\n");
}

TEST_F(FileWinTest, TheStartPageComesFromTheSettings) {
  struct Case {
    int setting, page;
  };
  // The page is the setting divided by 10, so 35 gives page 3 with slots 49 to 64. There are five
  // pages, 0 to 4; 70 would give page 7 and -30 a negative one, and both fall back to page 0.
  for (const Case c : {Case{35, 3}, Case{70, 0}, Case{41, 4}, Case{-30, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.setting);
    EnvSettings[kEnvLastSavePage] = static_cast<int16_t>(c.setting);
    FileWin* w = Open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Page(), c.page);
    EXPECT_EQ(Panel(1)->Slot(), c.page * 16 + 1);
    EXPECT_EQ(Panel(16)->Slot(), c.page * 16 + 16);
    // The button of the page on view is disabled, and the other four can be pressed.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w->Parts()->Find<WMparts_ImageButton>(101 + k)->Enabled(), k != c.page);
    cWinMan->Close(handle);
    Ticks(3);
  }
}

TEST_F(FileWinTest, AHeldClickDoesNotChooseAndADecisionWaitsForActivate) {
  FileWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  // Not active yet: nothing reacts.
  ClickPanel(2);
  EXPECT_EQ(Result(handle)[0], 0);
  // The button is still held when the window is activated.
  Tick(PanelX(2) + 20, PanelY(2) + 20, kPadMouseLeft);
  w->Activate();
  Tick(PanelX(2) + 20, PanelY(2) + 20, kPadMouseLeft);
  Tick(PanelX(2) + 20, PanelY(2) + 20, 0);
  // The press began before Activate, so its release must not count as a choice. Otherwise a click
  // that closed a box over the window could pick the slot beneath it.
  EXPECT_EQ(Result(handle)[0], 0);
  Ticks(2, PanelX(2) + 20, PanelY(2) + 20);  // armed once idle, then drawn under the mouse
  EXPECT_EQ(DrawnRow(2), 112);
  Tick(PanelX(2) + 20, PanelY(2) + 20, kPadMouseLeft);
  EXPECT_EQ(DrawnRow(2), 168);
  Tick(PanelX(2) + 20, PanelY(2) + 20, 0);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], 0xAA01);
  EXPECT_EQ(r[1], 2);
  // Decided: the panel stays pressed and no other panel reacts until the owner activates again.
  ClickPanel(3);
  Ticks(2);
  EXPECT_EQ(Result(handle)[0], 0);
  // The chosen panel keeps its pressed background while the owner acts on the choice.
  EXPECT_EQ(DrawnRow(2), 168);
  w->Activate();
  Tick();
  ClickPanel(3);
  r = Result(handle);
  EXPECT_EQ(r[0], 0xAA01);
  EXPECT_EQ(r[1], 3);
}

TEST_F(FileWinTest, SavingAndLoadingThroughTheWindow) {
  calendar.SetDate(2004, 8, 21);
  FileWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  w->Activate();
  Tick();
  ClickPanel(12);
  WinResult r = Result(handle);
  ASSERT_EQ(r[0], 0xAA01);
  // The owner saves to the slot chosen, rescans and activates again.
  ASSERT_EQ(SaveGame(r[1]), 0);
  w->Rescan();
  w->Activate();
  EXPECT_EQ(w->GetCount(), 1);
  EXPECT_TRUE(Panel(12)->HasData());
  Tick();
  EXPECT_EQ(DrawnRow(12), 56);
  cWinMan->Close(handle);
  Ticks(3);

  // Moves the calendar off the saved date, so that finding 2004-08-21 again at the end can only
  // come from the load.
  calendar.SetDate(2005, 1, 2);
  w = Open(FileWin::kLoadMode);
  ASSERT_NE(w, nullptr);
  w->Activate();
  Tick();
  ClickPanel(11);  // empty: no reaction in load mode
  EXPECT_EQ(Result(handle)[0], 0);
  ClickPanel(12);
  r = Result(handle);
  ASSERT_EQ(r[0], 0xAA01);
  ASSERT_EQ(r[1], 12);
  ASSERT_EQ(FileWin::Exists(r[1]), 1);
  ASSERT_EQ(LoadGame(r[1]), 0);
  int y = 0, m = 0, d = 0;
  calendar.GetDate(&y, &m, &d);
  // Packs the date into one decimal number: 2004 * 10000 + 8 * 100 + 21 = 20040821.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20040821);
}

// Adds what the export and import dialogs need: a folder name, an empty list of recent folders,
// the game's window procedure and scripted dialog steps. These are globals, so TearDown clears the
// script, the list and the procedure and puts the flip parity back to 1.
class FileWinDialogTest : public FileWinTest {
 protected:
  void SetUp() override {
    FileWinTest::SetUp();
    std::snprintf(App.ExportFolderName, sizeof App.ExportFolderName, "%s", "_CV5DAT");
    ExportClearRecent();
    plat::SetWindowProc(WndProc);
  }
  void TearDown() override {
    plat::SetWindowProc({});
    SetDialogSteps("");
    ExportClearRecent();
    GRPstate().flip_parity = 1;
    FileWinTest::TearDown();
  }
  // The import button stands 32 pixels below the export button, and both are clicked at the same
  // x.
  static constexpr int kExportX = 504 + 40, kExportY = 32 + 10, kImportY = 64 + 10;
};

TEST_F(FileWinDialogTest, ExportRunsItsDialogOnceTheFrontBufferAllows) {
  folder->Write(SlotName(4), Header(12, 1, 1, 1, 1, 1, "four"));
  FileWin* w = Open(0);
  ASSERT_NE(w, nullptr);
  w->Activate();
  Tick();
  ASSERT_TRUE(SetDialogSteps("press 1"));  // the suggested folder, OK
  // With the parity at 0 the click is remembered but its dialog does not run, so no file may exist
  // yet.
  GRPstate().flip_parity = 0;
  ClickTick(kExportX, kExportY);
  EXPECT_TRUE(w->ExportPending());
  EXPECT_FALSE(fs::exists(*folder / "_CV5DAT/Save00/CVX04.SAV"));
  Tick();
  EXPECT_TRUE(w->ExportPending()) << "replayed every frame until the parity is 1";
  GRPstate().flip_parity = 1;
  Tick();
  EXPECT_FALSE(w->ExportPending());
  // The export copies the slot file byte for byte under its own name into Save00.
  EXPECT_EQ(folder->Read("_CV5DAT/Save00/CVX04.SAV"), folder->Read(SlotName(4)));
  // The first box asks whether to create the missing folder, the second reports the finished
  // export.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "所指定的資料夾不存在。要新增嗎？");
  EXPECT_EQ(boxes.boxes[1].TextUtf8(), "已將記錄檔案匯出");
  EXPECT_EQ(Result(handle)[0], 0) << "a dialog is no slot choice";
}

TEST_F(FileWinDialogTest, ImportRunsItsDialogAndTheListShowsTheNewSlots) {
  folder->Write("elsewhere/CVX07.SAV", Header(12, 1, 1, 3, 4, 2, "seven"));
  FileWin* w = Open(FileWin::kLoadMode);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Panel(7)->HasData());
  w->Activate();
  Tick();
  // The first step fills item 1001 with the source folder, the second presses button 1.
  ASSERT_TRUE(SetDialogSteps("1001=" + folder->slash() + "elsewhere,press 1"));
  ClickTick(kExportX, kImportY);
  EXPECT_FALSE(w->ImportPending());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "已將記錄檔案匯入完成");
  // The test does not call Rescan: the window reads the folder again by itself after an import.
  EXPECT_EQ(w->GetCount(), 1);
  EXPECT_TRUE(Panel(7)->HasData());
  EXPECT_EQ(Panel(7)->Texts().substr(0, 9), " 7\nseven\n");
  // The window still takes input afterwards: the imported slot loads.
  Tick();
  ClickPanel(7);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], 0xAA01);
  EXPECT_EQ(r[1], 7);
}

}  // namespace
