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
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "model/spot_man.h"
#include "model/tomodachi.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve_sys.h"
#include "support/game_folder_mount.h"
#include "support/msgbox_recorder.h"
#include "support/plain_win.h"
#include "support/table_fixture.h"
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
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    cItemMan = &items_;
    cSchMan = &schedule_;
    cBouData = &adventure_;
    cWinMan = &winman_;
    // The place list comes from a folder of its own, so that the save folder holds only saves.
    MountTestGameFolder(places_dir_.slash());
    WriteTable(places_dir_, "et/50.b",
               {"3,1,1,10,10,\"公園\",\"\",\"\",\"\"", "27,2,2,50,10,\"工作室\",\"\",\"\",\"\""});
    spots_ = std::make_unique<SpotMan>();
    ASSERT_EQ(spots_->LoadSpotList(), 0);
    MountTestGameFolder(dir_.slash());
    cSpotMan = spots_.get();
    MEVEinit();
    App.LastSaveVersion = -1;
    cMusume->SetFamilyName(B5("大道寺"));
    cMusume->SetGivenName(B5("愛"));
    cMusume->SetBirthday(5, 3);
    cMusume->SetBlood(2);
    cMusume->SetBaseAge(9);
  }
  void TearDown() override {
    MEVEterm();
    cSpotMan = nullptr;
    spots_.reset();
    cWinMan = nullptr;
    cBouData = nullptr;
    cSchMan = nullptr;
    cItemMan = nullptr;
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    UnmountTestGameFolder();
  }

  // A game under way: a date, the daughter's and the parent's values, a friend, work cells and a
  // status layout of its own.
  void Play(int seed) {
    calendar_.SetDate(2002 + seed, 6, 10 + seed);
    calendar_.SetHour(13 + seed);
    cMusume->SetParam(0x100, 4000 + seed);
    cMusume->SetTitle(seed == 1 ? B5("小公主") : "Star", seed);
    cOya->SetMoney(50000 * seed);
    cCharaMan->SetYujo(0x6603, 20 * seed);
    Tomodachi* f = nullptr;
    ASSERT_EQ(cCharaMan->GetFriend(0x6603, &f), 0);
    f->SetParam(Tomodachi::kCloseness, 100 * seed);
    for (int cell : {0, 138, 420, 1023}) cMeveSys->Poke(cell, cell * 7 + seed);
    // Items, plans and an appointment, the adventure's areas and defeats.
    items_.AddItem(81, seed);
    items_.AddItem(3100 + seed, 2);
    schedule_.SetPlanDay(1 + seed, 1001, 2000 + seed, 3);
    schedule_.BuildRunPlan();
    schedule_.CountRepeats();
    schedule_.Yotei().SetEntryYotei(0x6603, 2002 + seed, 7, 1, 17, "ed100", B5("約會"), 8000 + seed);
    adventure_.VisitArea(2 + seed);
    adventure_.CountArea(2 + seed);
    for (int i = 0; i < seed; ++i) adventure_.CountDefeat(61);
    // Visits to the places.
    Spot(3)->SetRaiten(4 * seed);
    Spot(27)->SetComeIn(seed);
    std::array<int32_t, CstSaveBlock::kWords> layout = CstDefaultBlock();
    layout[0] = 0x300 + seed;
    layout[12] = 100 + seed;
    ByteWriter w;
    SaveCells(layout, w);
    ByteReader r(w.Bytes());
    ASSERT_EQ(winman_.LoadCstWin(r), 0);
  }

  BaseSpot* Spot(int id) const {
    BaseSpot* s = nullptr;
    EXPECT_EQ(cSpotMan->SearchSpot(id, &s), 0);
    return s;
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

  // Where each block of a saved game begins, and its end: the calendar, the characters (the
  // daughter, the parent, each friend, each prince, the snapshot), the owned items, the work area, the
  // schedule, the status layout, the places and the adventure.
  static std::vector<size_t> Boundaries() {
    std::vector<size_t> at = {kSaveHeaderSize};
    auto add = [&](size_t n) { at.push_back(at.back() + n); };
    add(24);
    add(Musume::kSaveSize);
    ByteWriter parent;
    cOya->Save(parent);
    add(parent.Size());
    for (int i = 0; i < Characters::kFriends; ++i) add(Tomodachi::kSaveSize);
    for (int i = 0; i < Characters::kPrinces; ++i) add(kProfileRecord);
    add(ParamSnapshot::kSaveSize);
    add(4 + 8 * static_cast<size_t>(cItemMan->Box().Size()));
    add(4096);
    add(772 + 64 * static_cast<size_t>(cSchMan->ItemCount()) + 41472);
    add(68);
    add(12 * 3);  // two places and the end triple
    add(480);
    return at;
  }

  TempDir dir_;
  Calendar calendar_;
  std::unique_ptr<CharaMan> chara_;
  ItemMan items_;
  SchMan schedule_;
  BouData adventure_;
  BareWinMan winman_;
  TempDir places_dir_;
  std::unique_ptr<SpotMan> spots_;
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
  EXPECT_EQ(saved.size(), Boundaries().back());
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
  EXPECT_EQ(DaughterParamValue(0x100), 4001);
  char title[64];
  cMusume->GetTitle(title, sizeof title);
  EXPECT_STREQ(title, B5("小公主"));
  int v = 0;
  cOya->GetMoney(&v);
  EXPECT_EQ(v, 50000);
  cCharaMan->GetYujo(0x6603, &v);
  EXPECT_EQ(v, 20);
  Tomodachi* f = nullptr;
  cCharaMan->GetFriend(0x6603, &f);
  f->GetParam(Tomodachi::kCloseness, &v);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(items_.GetCount(81), 1);
  EXPECT_EQ(items_.GetCount(3101), 2);
  EXPECT_EQ(items_.GetCount(3102), 0);
  EXPECT_EQ(schedule_.WeekPlan()[1][1], 2001);
  EXPECT_EQ(schedule_.WeekPlan()[2][0], 4000);
  int code = 0;
  EXPECT_EQ(schedule_.Yotei().GetEntryAt(2003, 7, 1, 17, nullptr, &code, nullptr, nullptr), 0);
  EXPECT_EQ(code, 8001);
  EXPECT_EQ(schedule_.Yotei().GetEntryAt(2004, 7, 1, 17, nullptr, nullptr, nullptr, nullptr), 0xffff);
  EXPECT_EQ(adventure_.GetAreaCount(3), 1);
  EXPECT_EQ(adventure_.GetAreaCount(4), 0);
  EXPECT_EQ(adventure_.GetDefeatCount(61), 1);
  EXPECT_EQ(Spot(3)->GetRaiten(), 4);
  EXPECT_EQ(Spot(27)->GetComeIn(), 1);
  ASSERT_EQ(SaveGame(2), 0);
  EXPECT_EQ(ReadSlot(2), saved) << "a second save gives the same bytes";
  EXPECT_FALSE(fs::exists(SlotFile(1) + ".tmp"));
}

// A year of the home holidays' rules and the friends' weekly bookkeeping, drawn from a fixed seed,
// saves and loads back to the same bytes.
TEST_F(SaveGameTest, AYearPlayedSavesAndLoadsBackToTheSameBytes) {
  plat::SeedRand(77);
  Play(1);
  for (int day = 0; day < 365; ++day) {
    calendar_.NextDay();
    if (day % 7 != 6) continue;
    cCharaMan->MonthlyUpdate();
    cMusume->UpdateHealth(0);
    cMusume->UpdateBodyType();
    cMusume->UpdateCondition();
    cMusume->UpdatePersonality();
    cMusume->UpdateGrowthStage();
    cMusume->UpdateGrowth();
    cMusume->UpdatePopularity();
    cMusume->UpdateTitle();
    cMusume->SpendAllowance();
    Shumi* interests = nullptr;
    cMusume->GetShumi(&interests);
    interests->MonthlyUpdate();
  }
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes saved = ReadSlot(1);
  Play(2);
  ASSERT_EQ(LoadGame(1), 0);
  ASSERT_EQ(SaveGame(2), 0);
  EXPECT_EQ(ReadSlot(2), saved);
  EXPECT_EQ(SaveGameBytes(), saved);
}

TEST_F(SaveGameTest, VersionLettersAndTheOlderFormAreReadAsTheHeaderSays) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes good = ReadSlot(1);
  // Files before version 2 hold two of the parent's ten records: the last 32 bytes of its block.
  const size_t parent_end = Boundaries()[3];
  Bytes older(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(parent_end - 32));
  older.insert(older.end(), good.begin() + static_cast<std::ptrdiff_t>(parent_end), good.end());
  // Files of version 0 also hold no last plan and no repeat counts in the schedule block (after the
  // run and week plans).
  const size_t schedule_at = Boundaries()[22] - 32;
  Bytes oldest(older);
  oldest.erase(oldest.begin() + static_cast<std::ptrdiff_t>(schedule_at + 384),
               oldest.begin() + static_cast<std::ptrdiff_t>(schedule_at + 768));
  struct Case {
    const char* start;
    bool older;
    int result, version;
  };
  const Case cases[] = {
      {"C5A", true, 0, 1},
      {"cX7", true, 0, 0},
      {"C5B", false, 0, 2},
      {"C5Z", false, 0, 26},
      {"C5A", false, kSaveFailed, 1},
      {"C5@", false, kSaveFailed, 0},
      {"C5[", false, kSaveFailed, 27},
      {"cX6", true, kSaveFailed, 0},
      {"C4C", false, kSaveFailed, 0},
      {"XYZ", false, kSaveFailed, 0},
  };
  for (const Case& c : cases) {
    Bytes file = !c.older ? good : c.version == 0 ? oldest : older;
    std::memcpy(file.data(), c.start, 3);
    WriteSlot(3, file);
    App.LastSaveVersion = -1;
    EXPECT_EQ(LoadGame(3), c.result) << c.start << (c.older ? " older" : "");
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
  // Cut at every block boundary and a byte either side (the last one short of the end), and inside the
  // header.
  std::vector<size_t> cuts = {0, 1, 47};
  for (size_t at : Boundaries())
    for (size_t cut : {at - 1, at, at + 1})
      if (cut < good.size()) cuts.push_back(cut);
  for (size_t cut : cuts) {
    const int version = cut >= 48 ? 3 : 0;
    files.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut), version});
  }
  // Counts and lengths flipped: the daughter's event flags, the parent's title, a friend's flags and
  // values. Smaller counts that are valid on their own shift the blocks after them.
  const std::vector<size_t> at = Boundaries();
  auto flipped = [&](const std::string& what, size_t offset, int32_t v) {
    Bytes b = good;
    std::memcpy(b.data() + offset, &v, 4);
    files.push_back({what + " " + std::to_string(v), b, 3});
  };
  for (int32_t v : {-1, 0x7fffffff, 100000, 1000}) flipped("daughter's flags", at[1] + 256 + Shumi::kSaveSize + 168, v);
  for (int32_t v : {0, -1, 121}) flipped("parent's title", at[2] + kProfileRecord, v);
  for (int32_t v : {-1, 65, 32, 0}) flipped("friend's flags", at[3] + kProfileRecord, v);
  for (int32_t v : {-1, 129, 64}) flipped("friend's values", at[3] + kProfileRecord + 4 + 64, v);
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
  MsgBoxRecorder boxes;  // block owners report some damaged values in a box
  std::mt19937 rng(2024);
  for (int i = 0; i < 250; ++i) {
    Bytes file = good;
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      // Half the edits land in the header, the calendar and the daughter's block.
      const size_t span = rng() % 2 ? kSaveHeaderSize + 24 + Musume::kSaveSize : file.size();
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
    WriteSlot(5, good);
    ASSERT_EQ(LoadGame(5), 0);
  }
}

// The save screen's check before it hands a slot back: it refuses what the loader refuses and
// leaves the running game, and the version last loaded, as they were either way.
TEST_F(SaveGameTest, TheFileCheckAgreesWithTheLoaderAndKeepsNothing) {
  Play(1);
  ASSERT_EQ(SaveGame(1), 0);
  const Bytes good = ReadSlot(1);
  Play(2);
  const Bytes state = SaveGameBytes();
  Bytes late = good;
  late[2] = '[';
  Bytes longer = good;
  longer.push_back(0);
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  const Case cases[] = {{"good", good, 0},
                        {"version past Z", late, kSaveFailed},
                        {"cut", Bytes(good.begin(), good.end() - 5), kSaveFailed},
                        {"a byte left over", longer, kSaveFailed}};
  for (const Case& c : cases) {
    WriteSlot(4, c.file);
    App.LastSaveVersion = -1;
    EXPECT_EQ(SaveCheckFile(4), c.result) << c.what;
    EXPECT_EQ(SaveGameBytes(), state) << c.what << ": the game changed";
    EXPECT_EQ(App.LastSaveVersion, -1) << c.what;
  }
  EXPECT_EQ(SaveCheckFile(9), kSaveFailed);  // no file
  EXPECT_EQ(SaveCheckFile(81), kSaveFailed);
  // The checked file still loads as the saved game.
  WriteSlot(4, good);
  ASSERT_EQ(LoadGame(4), 0);
  ASSERT_EQ(SaveGame(5), 0);
  EXPECT_EQ(ReadSlot(5), good);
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
  int v = -1;
  cCharaMan->GetYujo(0x6603, &v);
  EXPECT_EQ(v, 0) << "the friends start again";
  Tomodachi* f = nullptr;
  cCharaMan->GetFriend(0x6603, &f);
  f->GetParam(Tomodachi::kCloseness, &v);
  EXPECT_EQ(v, 0);
  char title[64];
  cMusume->GetTitle(title, sizeof title);
  EXPECT_STREQ(title, B5("沒有稱號")) << "an earlier title is gone";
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
  // The new game's items, an empty plan and the appointments set up afresh.
  EXPECT_EQ(items_.Box().Size(), 2);
  EXPECT_EQ(items_.GetCount(80), 1);
  EXPECT_EQ(items_.GetCount(81), 1);
  for (const auto& row : schedule_.WeekPlan())
    for (int cell : row) EXPECT_EQ(cell, 4000);
  EXPECT_EQ(schedule_.Yotei().UsedCount(), 338);
  EXPECT_EQ(Spot(3)->GetRaiten(), 0) << "the visits of the last game are gone";
  EXPECT_EQ(Spot(27)->GetComeIn(), 0);
  cWinMan->Delete(handle);
  // The layout kept for the next status window is the new game's, not the last loaded one's.
  EXPECT_EQ(winman_.CstBlock(), CstDefaultBlock());
}

}  // namespace
