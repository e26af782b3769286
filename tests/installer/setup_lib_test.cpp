// The install engine in process: record handling, progress, missing discs, write failures, the path
// rules of the disc format, the rollback journal; and the front end's dialog, slideshow and texts.
#include "installer/a_install/setup_lib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "installer/a_install/setup_disc.h"
#include "installer/a_install/setup_front.h"
#include "installer/a_install/setup_undo.h"
#include "installer/a_lib/a_alloc.h"
#include "installer/a_lib/a_file.h"
#include "installer/engine_fixture.h"
#include "installer/test_util.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "platform/registry.h"
#include "support/msgbox_recorder.h"

using namespace insttest;

namespace {

// Drives the install engine against small disc sets written into a temporary folder, then checks
// the files, the registry, the progress reports and the message boxes left behind. Engine tests
// join records into a disc string, write it with a header total, and call Install, where 1 means
// the installation was kept and 0 that it was rolled back. Later tests call the path, header,
// progress and folder dialog functions directly. The front end state is shared between tests, so
// those that depend on it reset it first, and scripted answers must be in place before the dialog
// or box that uses them.
TEST_F(Engine, RecordsProgressAndUnknownOpcodes) {
  // The three loose bytes stand where opcodes are expected and carry no payload. They need the
  // explicit length 3, because the first is a zero byte that would otherwise end the string.
  std::string d = setup_disc_record(kOpFolder, Path("\\sub")) + setup_disc_record(kOpFile, Path("\\sub\\a.txt")) +
                  setup_disc_record(kOpData, "") + setup_disc_record(kOpData, "hello") +
                  setup_disc_record(kOpClose, "") + std::string("\x00\x06\xFF", 3) + setup_disc_record(kOpEnd, "") +
                  setup_disc_record(kOpFile, Path("\\after-end.txt"));
  // Progress counts payload bytes, and a path counts its closing zero: "\sub" is 5 and
  // "\sub\a.txt" is 11. Out of 21 the running sums give 5 (23%), 16 (76%), 16 again for the empty
  // data record, then 21 (100%).
  uint32_t total = 5 + 11 + 0 + 5;
  WriteDiscs({d}, total);
  MsgBoxRecorder boxes;
  ASSERT_EQ(Install(), 1);
  EXPECT_EQ(ReadFile(t_.path() / "inst/Game/sub/a.txt"), "hello");
  EXPECT_FALSE(fs::exists(t_.path() / "inst/Game/after-end.txt")) << "opcode 5 ends the disc";
  // A report after every record but the end: folder, file, empty data, data, close and three unknown bytes.
  EXPECT_EQ(percents(), (std::vector<int>{23, 76, 76, 100, 100, 100, 100, 100}));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(a_file_open_count(), 0);
  EXPECT_EQ(plat::RegGetString(plat::RegRoot::LocalMachine, std::string(kUninstallRoot) + "\\CV5KEY", "path"),
            t_ / "inst/Game");
}

// With no file open there is nowhere to put the data, and that counts as a failed write, not as a
// malformed disc. One box is expected, so the "data error" message must not follow it.
TEST_F(Engine, DataBeforeAnyFileIsAWriteFailureWithoutDataError) {
  WriteDiscs({setup_disc_record(kOpData, "orphan") + setup_disc_record(kOpFile, Path("\\x"))}, 10);
  MsgBoxRecorder boxes;
  EXPECT_EQ(Install(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "磁碟錯誤!");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "無法寫入磁碟");
  EXPECT_FALSE(fs::exists(t_.path() / "inst")) << "the folders made for the install are gone";
}

TEST_F(Engine, MissingDiscIsAskedForUntilGivenUp) {
  std::string d1 = setup_disc_record(kOpFile, Path("\\big.bin")) + setup_disc_record(kOpData, "part one;");
  // The header promises two discs but only the first is written, so the engine runs out of records
  // with big.bin still open and has to ask for disc 2.
  WriteDiscs({d1}, 100, 2);
  MsgBoxRecorder boxes;
  boxes.answers = {plat::MsgAnswer::Ok, plat::MsgAnswer::Ok, plat::MsgAnswer::Cancel};
  EXPECT_EQ(Install(setup_ask_next_disc), 0);
  ASSERT_EQ(boxes.boxes.size(), 3u) << "OK with the disc still missing asks again";
  for (const RecordedBox& b : boxes.boxes) {
    EXPECT_EQ(b.caption, "Next Disc");
    EXPECT_EQ(b.text, "Please Insert Disc #2");
    EXPECT_EQ(b.buttons, plat::MsgButtons::OkCancel);
  }
  EXPECT_FALSE(fs::exists(t_.path() / "inst"));
  EXPECT_FALSE(plat::RegKeyExists(plat::RegRoot::LocalMachine, std::string(kUninstallRoot) + "\\CV5KEY"));
  // Giving up must also close the file left open between the discs.
  EXPECT_EQ(a_file_open_count(), 0);
}

// The first disc ends without a close or end record, so the open file has to survive the change of
// disc. The data record that opens disc 2 is then appended to it.
TEST_F(Engine, FileContinuesOnTheNextDisc) {
  std::string d1 = setup_disc_record(kOpFile, Path("\\big.bin")) + setup_disc_record(kOpData, "part one;");
  std::string d2 = setup_disc_record(kOpData, "part two") + setup_disc_record(kOpClose, "");
  // The path takes 8 characters and a zero byte, then come 9 and 8 bytes of data. The total of 26
  // spans both discs, so 100% is reached only on the second.
  WriteDiscs({d1, d2}, 9 + 9 + 8);
  ASSERT_EQ(Install(), 1);
  EXPECT_EQ(ReadFile(t_.path() / "inst/Game/big.bin"), "part one;part two");
  EXPECT_EQ(percents().back(), 100);
}

// The journal has to tell folders it made from folders it merely met. The disc names "\old", which
// exists already, and "\new", which does not: only "\new" may go, while "\old" stays and loses
// just the file written into it.
TEST_F(Engine, FailureRemovesOnlyWhatTheInstallCreated) {
  WriteFile(t_.path() / "inst/Game/keep.txt", "mine");
  fs::create_directories(t_.path() / "inst/Game/old");
  // The lone last byte cannot be read as a record, so the failure comes after both files have been
  // written and there is something to undo.
  std::string d = setup_disc_record(kOpFolder, Path("\\old")) + setup_disc_record(kOpFolder, Path("\\new")) +
                  setup_disc_record(kOpFile, Path("\\new\\a")) + setup_disc_record(kOpData, "x") +
                  setup_disc_record(kOpFile, Path("\\old\\b")) + setup_disc_record(kOpData, "y") + "\x03";
  WriteDiscs({d}, 100);
  MsgBoxRecorder boxes;
  EXPECT_EQ(Install(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "data error");
  EXPECT_EQ(ReadFile(t_.path() / "inst/Game/keep.txt"), "mine");
  EXPECT_TRUE(fs::is_directory(t_.path() / "inst/Game/old"));
  EXPECT_FALSE(fs::exists(t_.path() / "inst/Game/old/b"));
  EXPECT_FALSE(fs::exists(t_.path() / "inst/Game/new"));
  EXPECT_FALSE(setup_undo_active());
}

TEST_F(Engine, CancelStopsWithoutAMessage) {
  std::string d;
  for (int i = 0; i < 5; ++i)
    d += setup_disc_record(kOpFile, Path("\\f" + std::to_string(i))) + setup_disc_record(kOpData, "data");
  WriteDiscs({d}, 1000);
  // Returning 0 cancels. The reports for f0, its data and f1 return 1, and the one for the data of
  // f1 is the fourth and returns 0, so f2 to f4 are never reached.
  progress_ = [](int p) {
    percents().push_back(p);
    return percents().size() < 4 ? 1 : 0;
  };
  MsgBoxRecorder boxes;
  EXPECT_EQ(Install(), 0);
  EXPECT_EQ(setup_stopped(), 1);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(percents().size(), 4u) << "the engine stops at the report that cancels";
  EXPECT_FALSE(fs::exists(t_.path() / "inst"));
}

// The record path itself is well formed, so the path rules alone would let it pass. The refusal
// has to come from looking at the folders on disk, and the rollback must leave the user's link in
// place.
TEST_F(Engine, WritesThroughALinkInTheFolderAreRefused) {
  fs::create_directories(t_.path() / "inst/Game");
  fs::create_directories(t_.path() / "elsewhere");
  fs::create_directory_symlink(t_.path() / "elsewhere", t_.path() / "inst/Game/lnk");
  WriteDiscs({setup_disc_record(kOpFile, Path("\\lnk\\x.txt")) + setup_disc_record(kOpData, "x")}, 10);
  MsgBoxRecorder boxes;
  EXPECT_EQ(Install(), 0);
  EXPECT_TRUE(fs::is_empty(t_.path() / "elsewhere"));
  EXPECT_TRUE(fs::is_symlink(t_.path() / "inst/Game/lnk"));
}

// The command has to survive a shell as a single word. Inside double quotes a quote, a dollar sign
// and a backquote still have a meaning there, so each gets a backslash, while a space needs
// nothing more.
TEST_F(Engine, UninstallStringIsOneQuotedWord) {
  struct Case {
    std::string folder, command;
  } cases[] = {
      {"/g/My Game", "\"/g/My Game/uninstall.exe\""},
      {"/g/a\"b", "\"/g/a\\\"b/uninstall.exe\""},
      {"/g/$x`y`", "\"/g/\\$x\\`y\\`/uninstall.exe\""},
  };
  for (const Case& c : cases) {
    setup_register_uninstall("C", "P", "K", c.folder.c_str(), "uninstall.exe");
    EXPECT_EQ(plat::RegGetString(plat::RegRoot::LocalMachine, std::string(kUninstallRoot) + "\\K", "UninstallString"),
              c.command);
  }
}

// A payload must start with a backslash and end with a zero byte; the result drops both and turns
// "/" into "\". The second byte of 功 in Big5 is 0x5C, the code of the backslash, so separators
// must be found by character and not by byte. The last literal is split because "\xA11" would be
// read as one longer hex escape.
TEST(DiscFormat, RecordPathRules) {
  struct Case {
    std::string payload;
    bool ok;
    std::string relative;
  } cases[] = {
      {Path("\\a\\b.txt"), true, "a\\b.txt"},
      {Path("\\" + std::string(B5("功能")) + "\\x"), true, std::string(B5("功能")) + "\\x"},
      {Path("\\a/b"), true, "a\\b"},
      {Path("\\..\\x"), false, ""},
      {Path("\\a\\..\\..\\x"), false, ""},
      {Path("\\.\\x"), false, ""},
      {Path("x"), false, ""},
      {Path("\\"), false, ""},
      {Path("\\a\\\\b"), false, ""},
      {Path("\\c:x"), false, ""},
      {Path("\\a\nb"), false, ""},
      {"\\no-zero-byte", false, ""},
      {Path("\\a\\"), false, ""},
      // A lead byte without its trail byte does not hide a separator or a control character.
      {Path("\\\xA1/..\\x"), false, ""},
      {Path("\\a\xA1\nb"), false, ""},
      {Path("\\a\xA1:b"), false, ""},
      {Path("\\\xA1"
            "1"),
       true,
       "\xA1"
       "1"},
  };
  for (const Case& c : cases) {
    std::string rel;
    EXPECT_EQ(setup_record_path(c.payload, &rel), c.ok) << c.payload;
    // The output string is compared only for accepted paths; nothing is required of it after a
    // refusal.
    if (c.ok) {
      EXPECT_EQ(rel, c.relative);
    }
  }
}

TEST(DiscFormat, HeaderRules) {
  setup_disc_header good;
  std::strcpy(good.company, "C");
  std::strcpy(good.product, "P");
  std::strcpy(good.uninstall_key, "K");
  std::strcpy(good.program, "bin\\CV5");
  good.disc_count = 1;
  good.total = 1;
  EXPECT_TRUE(setup_header_valid(good));
  uint8_t bytes[kDiscHeaderSize];
  setup_header_to_bytes(good, bytes);
  setup_disc_header back;
  setup_header_from_bytes(bytes, &back);
  // The comparison covers the whole struct, so the bytes after each string's terminator must
  // survive the round trip too.
  EXPECT_EQ(std::memcmp(&good, &back, sizeof good), 0);

  // Each case changes a fresh copy of the valid header, so a refusal can only come from the one
  // field it touches.
  auto with = [&](auto change) {
    setup_disc_header h = good;
    change(h);
    return setup_header_valid(h);
  };
  EXPECT_FALSE(with([](setup_disc_header& h) { h.disc_count = 0; }));
  EXPECT_TRUE(with([](setup_disc_header& h) { h.disc_count = kDiscMaxCount; }));
  EXPECT_FALSE(with([](setup_disc_header& h) { h.disc_count = kDiscMaxCount + 1; }));
  // This count would be negative if read as a signed 32-bit number, and so would slip past a check
  // of the upper limit alone.
  EXPECT_FALSE(with([](setup_disc_header& h) { h.disc_count = 0x80000000u; }));
  EXPECT_FALSE(with([](setup_disc_header& h) { h.total = 0; }));
  EXPECT_FALSE(with([](setup_disc_header& h) { std::strcpy(h.company, ".."); }));
  // A separator is refused in the product, though the program field may hold one, as "bin\CV5"
  // does in the valid header.
  EXPECT_FALSE(with([](setup_disc_header& h) { std::strcpy(h.product, "a\\b"); }));
  EXPECT_FALSE(with([](setup_disc_header& h) { std::strcpy(h.uninstall_key, ""); }));
  EXPECT_FALSE(with([](setup_disc_header& h) { std::strcpy(h.program, "\\abs"); }));
  EXPECT_FALSE(with([](setup_disc_header& h) { std::strcpy(h.program, "..\\x"); }));
  // Filling the field to its full size leaves no room for a terminator, so the check must not read
  // on in search of one.
  EXPECT_FALSE(with([](setup_disc_header& h) { std::memset(h.company, 'A', kDiscFieldSize); }));
}

// From 5 on, the expected dots follow the percentage modulo 5: 7 gives two, 9 gives four and 11
// gives one. Spaces pad them to four places, so the text keeps its length while the dots move.
TEST(FrontEnd, ProgressTexts) {
  struct Case {
    int p;
    const char* text;
  } cases[] = {{0, "準備安裝中,請稍後....."},
               {1, "準備安裝中,請稍後....."},
               {5, "本遊戲安裝約需二十分鐘，請耐心等候安裝中    "},
               {7, "本遊戲安裝約需二十分鐘，請耐心等候安裝中..  "},
               {9, "本遊戲安裝約需二十分鐘，請耐心等候安裝中...."},
               {11, "本遊戲安裝約需二十分鐘，請耐心等候安裝中.   "}};
  for (const Case& c : cases) EXPECT_EQ(plat::Big5ToUtf8(setup_progress_text(c.p)), c.text) << c.p;
}

TEST(FrontEnd, SlideshowIndexFollowsThePercentage) {
  TempDir t;
  // Declared after the temporary folder and so destroyed before it: the process leaves the folder
  // before it is deleted.
  ScopedCwd cwd(t.path());
  setup_static_init();
  setup_front_state& s = setup_front();
  s = setup_front_state{};
  // Five pictures split the range into six parts, the first showing none. The expected values fit
  // p * 6 / 100 - 1: 34 gives 2 - 1 = 1, and 100 would give 5 but is held at the last index, 4.
  s.picture_count = 5;
  struct Case {
    int p, shown;
  } cases[] = {{1, -1}, {16, -1}, {17, 0}, {33, 0}, {34, 1}, {49, 1}, {50, 2},
               {66, 2}, {67, 3},  {83, 3}, {84, 4}, {99, 4}, {100, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(setup_on_progress(c.p), 1);
    EXPECT_EQ(s.shown_index, c.shown) << c.p;
  }
  // A header total below the real sum reports far more than 100: the slideshow stays where it is.
  for (int p : {21474837, 0x7FFFFFFF}) {
    // Multiplied by 100, the first value is 2147483700, just past the signed 32-bit limit of
    // 2147483647; the second is that limit itself.
    EXPECT_EQ(setup_on_progress(p), 1);
    EXPECT_EQ(s.shown_index, 4) << p;
  }
  // The flag is what the engine gets back from a report, so a cancel must get through even when
  // the percentage has not moved since the last call.
  s.continue_flag = 0;
  EXPECT_EQ(setup_on_progress(0x7FFFFFFF), 0) << "the same percentage still returns the continue flag";
}

// The limit is 4513 * 1024000 = 4621312000 bytes, the 4513Mb named in the dialog's message.
// Exactly that much is enough, and one byte less is not.
TEST(FrontEnd, FreeSpaceBoundary) {
  setup_front().install_folder = "/tmp/x";
  {
    ScopedEnv free_bytes("CV5_FREE_BYTES", "4621312000");
    EXPECT_EQ(setup_check_disk_space(), 1);
  }
  ScopedEnv free_bytes("CV5_FREE_BYTES", "4621311999");
  EXPECT_EQ(setup_check_disk_space(), 0);
}

class FolderDialog : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    // The dialog opens only when the first disc is found, so an otherwise empty one is written for
    // every test of this class.
    WriteDiscs({setup_disc_record(kOpEnd, "")}, 1);
    setup_front() = setup_front_state{};
    setup_front().source_folder = t_ / "src";
  }
};

TEST_F(FolderDialog, ProposesTheGamesFolderAndBrowseAppendsTheProduct) {
  fs::create_directories(t_.path() / "base");
  ScopedEnv free_bytes("CV5_FREE_BYTES", "9999999999");
  // Semicolons separate the turns and commas the actions within one: 1001 opens the browse dialog,
  // which gets a folder in field 100 and OK, and the last OK confirms the main dialog.
  ASSERT_TRUE(plat::SetDialogScript("press 1001;100=" + (t_ / "base") + ",press 1;press 1"));
  EXPECT_EQ(setup_choose_folder(), 1);
  EXPECT_EQ(setup_front().install_folder, t_ / "base/Corvanta5");

  ASSERT_TRUE(plat::SetDialogScript("press 1001;100=/,press 1;press 1"));
  EXPECT_EQ(setup_choose_folder(), 1);
  EXPECT_EQ(setup_front().install_folder, "/Corvanta5") << "no doubled separator after a root";

  // The previous call left "/Corvanta5" in the shared state, so this also shows that each call
  // starts again from the proposed folder.
  ASSERT_TRUE(plat::SetDialogScript("press 1001;press 2;press 1"));
  EXPECT_EQ(setup_choose_folder(), 1);
  EXPECT_EQ(setup_front().install_folder, t_ / "Games/MORVEL/Corvanta5") << "a cancelled browse changes nothing";
}

TEST_F(FolderDialog, NotEnoughSpaceKeepsTheDialogOpen) {
  ScopedEnv free_bytes("CV5_FREE_BYTES", "4621311999");
  ASSERT_TRUE(plat::SetDialogScript("1000=" + (t_ / "x") + ",press 1;press 2"));
  MsgBoxRecorder boxes;
  EXPECT_EQ(setup_choose_folder(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "硬碟空間不足");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "需要 4513Mb 的磁碟空間");
}

TEST_F(FolderDialog, AnEmptyFolderHasNoSpace) {
  // Plenty of space is reported, so the refusals below come from the folder text alone: first
  // empty, then holding a tab.
  ScopedEnv free_bytes("CV5_FREE_BYTES", "9999999999");
  ASSERT_TRUE(plat::SetDialogScript("1000=,press 1;1000=a\tb,press 1;press 2"));
  MsgBoxRecorder boxes;
  EXPECT_EQ(setup_choose_folder(), 0);
  ASSERT_EQ(boxes.boxes.size(), 2u) << "OK with no usable folder tells the user, and the dialog stays";
  for (const RecordedBox& b : boxes.boxes) {
    EXPECT_EQ(b.CaptionUtf8(), "硬碟空間不足");
    EXPECT_EQ(b.TextUtf8(), "需要 4513Mb 的磁碟空間");
  }
}

TEST_F(FolderDialog, NoFirstDiscNoDialog) {
  // The quotes become part of the path, so no disc is found there, and the scripted OK cannot turn
  // the result into 1.
  setup_front().source_folder = "\"" + (t_ / "src") + "\"";
  ASSERT_TRUE(plat::SetDialogScript("press 1"));
  EXPECT_EQ(setup_choose_folder(), 0);
}

}  // namespace
