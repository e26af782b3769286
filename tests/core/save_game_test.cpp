// The save container: slot names, the header fields, save -> load -> save giving the same bytes, a
// refused file changing nothing, a failed save keeping the old file, the refreshes after every load
// and the new-game reset.
#include "core/save_game.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "core/app.h"
#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "support/game_folder_mount.h"
#include "support/plain_win.h"
#include "support/temp_dir.h"
#include "windows/win_man.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A custom status window that counts what the container asks of it and keeps its 17 cells.
class CountingCstWin : public PlainWin, public CstSaveBlock {
 public:
  static inline int refreshes = 0;
  static inline int resets = 0;
  std::array<int32_t, kWords> cells = CstDefaultBlock();
  int Save(ByteWriter& w) override { return SaveCells(cells, w); }
  int Load(ByteReader& r) override { return LoadCells(cells, r, 0xffff); }
  int ShowAtRemembered() override { return 0; }
  int HideOffScreen() override { return 0; }
  int RefreshIcons() override { return ++refreshes, 0; }
  int Reset() override {
    ++resets;
    cells = CstDefaultBlock();
    return 0;
  }
};

struct BareWinMan : WinMan {
  BareWinMan() : WinMan(0) {}  // no textures
};

class SaveGameTest : public testing::Test {
 protected:
  void SetUp() override {
    MountTestGameFolder(dir_.slash());
    cCalendar = &calendar_;
    cMusume = &musume_;
    cWinMan = &winman_;
    MEVEinit();
    App.LastSaveVersion = -1;
    musume_.SetFamilyName(B5("大道寺"));
    musume_.SetGivenName(B5("愛"));
    musume_.SetBirthday(5, 3);
    musume_.SetBlood(2);
    musume_.SetBaseAge(9);
  }
  void TearDown() override {
    MEVEterm();
    cWinMan = nullptr;
    cMusume = nullptr;
    cCalendar = nullptr;
    UnmountTestGameFolder();
  }

  // A game under way: a date, work cells and a status layout of its own.
  void Play(int seed) {
    calendar_.SetDate(2002 + seed, 6, 10 + seed);
    calendar_.SetHour(13 + seed);
    for (int cell : {0, 138, 420, 1023}) cMeveSys->Poke(cell, cell * 7 + seed);
    std::array<int32_t, CstSaveBlock::kWords> layout = CstDefaultBlock();
    layout[0] = 0x300 + seed;
    layout[12] = 100 + seed;
    ByteWriter w;
    SaveCells(layout, w);
    ByteReader r(w.Bytes());
    ASSERT_EQ(winman_.LoadCstWin(r), 0);
  }

  std::string SlotFile(int slot) const {
    char name[16];
    std::snprintf(name, sizeof name, "CVX%02d.SAV", slot);
    return dir_ / name;
  }
  Bytes ReadSlot(int slot) const {
    const std::string s = dir_.Read(fs::path(SlotFile(slot)).filename().string());
    return Bytes(s.begin(), s.end());
  }
  void WriteSlot(int slot, const Bytes& bytes) const {
    dir_.Write(fs::path(SlotFile(slot)).filename().string(), bytes);
  }

  TempDir dir_;
  Calendar calendar_;
  Musume musume_;
  BareWinMan winman_;
};

int16_t I16At(const Bytes& b, size_t at) {
  int16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

TEST_F(SaveGameTest, SlotNamesAreTheGameFoldersCvxFiles) {
  char buffer[256];
  EXPECT_EQ(SaveMakeName(buffer, sizeof buffer, 1), static_cast<int>(dir_.slash().size() + 9));
  EXPECT_EQ(std::string(buffer), dir_.slash() + "CVX01.SAV");
  EXPECT_EQ(SaveMakeName(80), dir_.slash() + "CVX80.SAV");
  // Slots outside 1-80 are neither written nor read.
  for (int slot : {0, 81, -1}) {
    EXPECT_EQ(SaveGame(slot), kSaveFailed) << slot;
    EXPECT_EQ(LoadGame(slot), kSaveFailed) << slot;
  }
  EXPECT_TRUE(fs::is_empty(dir_.path()));

  // A slot's file copied in with another letter case is the slot's file: loaded, and saved over.
  Play(1);
  ASSERT_EQ(SaveGame(3), 0);
  fs::rename(SlotFile(3), dir_ / "cvx03.sav");
  Play(2);
  EXPECT_EQ(LoadGame(3), 0);
  EXPECT_EQ(calendar_.GetHour(), 14);
  EXPECT_EQ(SaveGame(3), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"cvx03.sav"});
}

TEST_F(SaveGameTest, TheHeaderHoldsWhatTheSaveScreenShows) {
  struct Case {
    int year, month, day;
    int16_t age, term;
  };
  // Born on May 3rd, nine at the start: the age counts the years since 2001 and the birthday. Week
  // 417 (from 2009-03-29) stores term 9; the day before is week 416, still term 8.
  const Case cases[] = {
      {2001, 4, 8, 9, 1}, {2003, 6, 15, 12, 3}, {2003, 5, 2, 11, 3}, {2009, 3, 28, 17, 8}, {2009, 3, 29, 17, 9},
  };
  for (const Case& c : cases) {
    calendar_.SetDate(c.year, c.month, c.day);
    ASSERT_EQ(SaveGame(1), 0);
    const Bytes b = ReadSlot(1);
    ASSERT_GE(b.size(), kSaveHeaderSize);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), std::string("C5C\0", 4));
    EXPECT_EQ(I16At(b, 4), c.age) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(I16At(b, 6), 2) << "Taurus";
    EXPECT_EQ(I16At(b, 8), 2) << "blood type";
    EXPECT_EQ(I16At(b, 10), c.month);
    EXPECT_EQ(I16At(b, 12), c.day);
    EXPECT_EQ(I16At(b, 14), c.term) << c.year << "-" << c.month << "-" << c.day;
    std::string name(B5("大道寺 愛"));
    name.resize(kSaveNameField, '\0');  // the bytes after the text are zeros
    EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 48), name);
  }
}

TEST_F(SaveGameTest, AGameSavedChangedAndLoadedIsTheSavedGameAgain) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes saved = ReadSlot(1);
  // The header, the calendar (24 bytes), the work area (4096) and the status layout (68).
  EXPECT_EQ(saved.size(), kSaveHeaderSize + 24 + 4096 + 68);
  Play(2);
  ASSERT_EQ(LoadGame(1), 0);
  EXPECT_EQ(App.LastSaveVersion, 3);
  int y = 0, m = 0, d = 0;
  calendar_.GetDate(&y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20030611);
  EXPECT_EQ(calendar_.GetHour(), 14);
  int32_t cell = 0;
  cMeveSys->Peek(420, &cell);
  EXPECT_EQ(cell, 420 * 7 + 1);
  EXPECT_EQ(winman_.CstBlock()[0], 0x301);
  EXPECT_EQ(winman_.CstBlock()[12], 101);
  ASSERT_EQ(SaveGame(2), 0);
  EXPECT_EQ(ReadSlot(2), saved) << "a second save gives the same bytes";
  EXPECT_FALSE(fs::exists(SlotFile(1) + ".tmp"));
}

TEST_F(SaveGameTest, VersionLettersAndTheOlderFormAreReadAsTheHeaderSays) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes good = ReadSlot(1);
  struct Case {
    const char* start;
    int result, version;
  };
  const Case cases[] = {
      {"C5A", 0, 1},           {"C5Z", 0, 26},           {"cX7", 0, 0},
      {"C5@", kSaveFailed, 0}, {"C5[", kSaveFailed, 27}, {"cX6", kSaveFailed, 0},
      {"C4C", kSaveFailed, 0}, {"XYZ", kSaveFailed, 0},
  };
  for (const Case& c : cases) {
    Bytes file = good;
    std::memcpy(file.data(), c.start, 3);
    WriteSlot(3, file);
    App.LastSaveVersion = -1;
    EXPECT_EQ(LoadGame(3), c.result) << c.start;
    EXPECT_EQ(App.LastSaveVersion, c.version) << c.start;
  }
}

// Every damaged file is refused and leaves the running game and the slot's file as they were.
TEST_F(SaveGameTest, ARefusedFileChangesNothing) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes good = ReadSlot(1);
  Play(2);
  const Bytes state = SaveGameBytes();

  struct Damaged {
    std::string what;
    Bytes bytes;
    int version;  // LastSaveVersion after it
  };
  std::vector<Damaged> files;
  // Cut at every block boundary (and a byte either side): nothing, a short header, the header alone,
  // after the calendar, inside and after the work area, one byte short of the end.
  const size_t calendar_end = kSaveHeaderSize + 24, work_end = calendar_end + 4096;
  for (size_t cut : {size_t{0}, size_t{1}, size_t{47}, size_t{48}, size_t{49}, calendar_end - 1, calendar_end,
                     calendar_end + 1, work_end - 1, work_end, work_end + 1, good.size() - 1}) {
    const int version = cut >= 48 ? 3 : 0;
    files.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut), version});
  }
  Bytes longer = good;
  longer.push_back(0);
  files.push_back({"a byte left over", longer, 3});
  Bytes magic = good;
  magic[0] = 'X';
  files.push_back({"wrong magic", magic, 0});
  Bytes c5 = {'C', '5', '['};
  c5.resize(48, 0);
  files.push_back({"C5[ and 45 bytes", c5, 27});

  for (const Damaged& f : files) {
    WriteSlot(4, f.bytes);
    App.LastSaveVersion = -1;
    EXPECT_EQ(LoadGame(4), kSaveFailed) << f.what;
    EXPECT_EQ(SaveGameBytes(), state) << f.what << ": the game changed";
    EXPECT_EQ(ReadSlot(4), f.bytes) << f.what;
    EXPECT_EQ(App.LastSaveVersion, f.version) << f.what;
  }
  // A missing file leaves the version as it was.
  App.LastSaveVersion = 5;
  EXPECT_EQ(LoadGame(9), kSaveFailed);
  EXPECT_EQ(App.LastSaveVersion, 5);
  EXPECT_EQ(SaveGameBytes(), state);
}

// Mutated saves (run under the sanitizers): each is taken, or refused with the game as it was; a game
// loaded from one saves again.
TEST_F(SaveGameTest, MutatedSavesLoadOrChangeNothing) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes good = ReadSlot(1);
  std::mt19937 rng(2024);
  for (int i = 0; i < 400; ++i) {
    Bytes file = good;
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      // Most edits land in the header and the calendar, where the values are few and read as they are.
      const size_t span = rng() % 2 ? kSaveHeaderSize + 24 : file.size();
      file[rng() % span] = static_cast<uint8_t>(rng());
    }
    if (rng() % 4 == 0) file.resize(rng() % (file.size() + 1));
    WriteSlot(5, file);
    const Bytes before = SaveGameBytes();
    const int result = LoadGame(5);
    if (result != 0) {
      EXPECT_EQ(result, kSaveFailed);
      EXPECT_EQ(SaveGameBytes(), before) << "mutation " << i;
    } else {
      EXPECT_EQ(SaveGame(6), 0) << "mutation " << i;
    }
    Play(1);
  }
}

TEST_F(SaveGameTest, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes old = ReadSlot(1);
  Play(2);

  // The replacement file cannot be made beside the slot's file.
  fs::create_directory(SlotFile(1) + ".tmp");
  EXPECT_EQ(SaveGame(1), kSaveFailed);
  EXPECT_EQ(ReadSlot(1), old);
  fs::remove(SlotFile(1) + ".tmp");

  // The disk fills part way: writes past 1000 bytes are refused.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, small{};
  getrlimit(RLIMIT_FSIZE, &limit);
  small = limit;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = SaveGame(1);
  setrlimit(RLIMIT_FSIZE, &limit);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(result, kSaveFailed);
  EXPECT_EQ(ReadSlot(1), old);
  EXPECT_FALSE(fs::exists(SlotFile(1) + ".tmp")) << "the part written is removed";

  // A folder that refuses new files (where permissions hold: not for the superuser).
  if (geteuid() != 0) {
    chmod(dir_.path().c_str(), 0555);
    EXPECT_EQ(SaveGame(1), kSaveFailed);
    chmod(dir_.path().c_str(), 0755);
    EXPECT_EQ(ReadSlot(1), old);
  }
  EXPECT_EQ(SaveGame(1), 0) << "the slot is written once the disk takes it";
  EXPECT_NE(ReadSlot(1), old);
}

TEST_F(SaveGameTest, TheStatusWindowIsRefreshedAfterEveryLoad) {
  const WinFactory previous =
      WinKindSetFactoryForTest(2, []() -> std::unique_ptr<BaseWin> { return std::make_unique<CountingCstWin>(); });
  WinOpenParam p = WinOpenBlock(2, 0, 0, 100, 100);
  int32_t handle = 0;
  ASSERT_EQ(cWinMan->Open(&handle, &p), 0);
  WinKindSetFactoryForTest(2, previous);
  CountingCstWin::refreshes = 0;
  ASSERT_EQ(SaveGame(1), 0);
  WriteSlot(2, {'C', '5'});
  EXPECT_EQ(LoadGame(1), 0);
  EXPECT_EQ(LoadGame(2), kSaveFailed);
  EXPECT_EQ(LoadGame(3), kSaveFailed) << "no such file";
  EXPECT_EQ(CountingCstWin::refreshes, 3);
  cWinMan->Delete(handle);
}

TEST_F(SaveGameTest, ANewGameStartsFromTheNewGameState) {
  Play(1);
  const WinFactory previous =
      WinKindSetFactoryForTest(2, []() -> std::unique_ptr<BaseWin> { return std::make_unique<CountingCstWin>(); });
  WinOpenParam p = WinOpenBlock(2, 0, 0, 100, 100);
  int32_t handle = 0;
  ASSERT_EQ(cWinMan->Open(&handle, &p), 0);
  WinKindSetFactoryForTest(2, previous);
  CountingCstWin::resets = 0;

  NewGameReset();
  int y = 0, m = 0, d = 0;
  calendar_.GetDate(&y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20010408);
  EXPECT_EQ(calendar_.GetHour(), 10);
  for (int cell : {0, 138, 420, 1023}) {
    int32_t v = -1;
    cMeveSys->Peek(cell, &v);
    EXPECT_EQ(v, 0) << cell;
  }
  EXPECT_EQ(CountingCstWin::resets, 1);
  cWinMan->Delete(handle);
  // The layout kept for the next status window is the new game's, not the last loaded one's.
  EXPECT_EQ(winman_.CstBlock(), CstDefaultBlock());
}

}  // namespace
