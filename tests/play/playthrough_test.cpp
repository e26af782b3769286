// The whole game played from the logo to the ending on the sample game: once in-process by the
// player of play_driver.h, which writes its input down, and then by the game program headless on the
// same seed from that input file alone. Checked: the road (registration, every week with its Sunday
// and six weekdays, lessons and jobs planned, a talk that opens the adventure, an item, an outing, a
// save, the title and a continue, an adventure whose walk meets a battle fought turn by turn through
// the command window, with the area's visit and the defeats it counts, the ending and the logo after
// it), no message box on the way, the saves (what was saved reloads to the same bytes), the frames
// the program shows at the named points against those of the in-process game, and the final state
// both leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/env.h"
#include "core/gallery_man.h"
#include "core/save_game.h"
#include "core/tsks_find.h"
#include "model/bou_data.h"
#include "model/chara_man.h"
#include "model/sch_man.h"
#include "model/spot_man.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "play_driver.h"
#include "scenes/tsks_c_yasumi.h"
#include "scenes/tsks_sc_ode.h"
#include "support/png_read.h"
#include "support/sample_run.h"
#include "windows/item_win.h"
#include "windows/sch_win.h"

namespace {

constexpr int kWeeksToEnd = 418;     // 2001-04-08 to the ending's Sunday, 2009-04-05
constexpr int kAdventureEntry = 12;  // "冒險" in the holiday menu

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> b;
  plat::ReadWholeFile(path, &b);
  return b;
}

// Where two byte strings first differ ("same" when they do not), for a readable failure.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a == b) return "same";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  char text[96];
  std::snprintf(text, sizeof text, "sizes %zu/%zu, first difference at %zu", a.size(), b.size(), i);
  return text;
}

class PlayThrough : public PlayDriver {
 protected:
  static Tsks_c_yasumi* HubTask() { return FindTaskAs<Tsks_c_yasumi>(0x03); }
  static int HubState() { return HubTask() ? HubTask()->GetState() : -1; }
  // The Sunday's command loop (or the ending, which takes the last Sunday's place).
  bool ToSunday() {
    return Go([] { return HubState() == 1537 || Task(0x07); }, 40000);
  }
  // The daughter clicked and a row of her holiday menu chosen; rows from the end count back (-1 the
  // last).
  void Holiday(int row) {
    ASSERT_NO_FATAL_FAILURE(OpenHoliday());
    auto* menu = dynamic_cast<CmdMenuWin*>(Window(WinKind::CmdMenuWin));
    ASSERT_NE(menu, nullptr);
    MenuRow(row >= 0 ? row : menu->Count() + row);
  }
  // The entry of that id in her holiday menu, wherever the menu put it.
  void HolidayEntry(int id) {
    ASSERT_NO_FATAL_FAILURE(OpenHoliday());
    ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
    Rest(2);
    ClickPart(WinKind::CmdMenuWin, id);
  }
  void OpenHoliday() {
    int x = 0, y = 0;
    ASSERT_TRUE(Go([&] { return DaughterPoint(&x, &y); }, 120));
    ClickAt(x, y);
    ASSERT_TRUE(Go([] { return HubState() == 1539; }, 120)) << HubState();
  }
  // Rest ("在家休息"), the last row but one: the day ends and the week starts.
  void RestOnSunday() {
    ASSERT_NO_FATAL_FAILURE(Holiday(-2));
    ASSERT_TRUE(Go([] { return Task(0x04) || Task(0x07); }, 600)) << Date();
  }
  bool BackInLoop() {
    return Go([] { return HubState() == 1537 && !Task(0x102A) && !Task(0x1023) && !Task(0x1026) && !Task(0x1028); },
              1200);
  }
  // The planner of the mode (command 4 lessons, 3 jobs): the first card put on every weekday's
  // first period, then closed.
  void Plan(int command, std::vector<int>* placed) {
    Command(command);
    ASSERT_TRUE(UntilOpen(WinKind::SchWin));
    ClickPart(WinKind::SchWin, SchWin::kFirstCard);
    Rest(4);
    auto* w = dynamic_cast<SchWin*>(Window(WinKind::SchWin));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Selected(), 0);
    for (int day = 1; day <= SchWin::kDays; ++day) {
      ClickPart(WinKind::SchWin, SchWin::CellId(day, 0));
      Rest(2);
    }
    placed->push_back(w->Cell(1, 0));
    ClickPart(WinKind::SchWin, SchWin::kClose);
    ASSERT_TRUE(BackInLoop());
  }
  // The file screen's slot panel (first page).
  void Slot(int slot) { ClickAt(400 * ((slot - 1) / 8) + 100, 104 + 48 * ((slot - 1) % 8) + 24); }
  // A save into the slot from the system menu: its first row, the slot, "是", the helper's word.
  void SaveInto(int slot) {
    Command(9);
    MenuRow(0);
    ASSERT_TRUE(Go([] { return TaskState(0x1040) == 258 && !cWinMan->IsBusy(); }, 300)) << TaskState(0x1040);
    Slot(slot);
    Choose(560, 300, 0);
    ASSERT_TRUE(Go([] { return TaskState(0x1040) == 1282 && !cWinMan->IsBusy(); }, 300)) << TaskState(0x1040);
    Rest(4);
    ClickAt(400, 300);
    // The system menu comes back after the save; its close ends it.
    ASSERT_TRUE(Go([] { return !Task(0x1040); }, 300));
    if (Task(0x1028)) {
      ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
      ClickPart(WinKind::CmdMenuWin, CmdMenuWin::kCloseId);
    }
    ASSERT_TRUE(BackInLoop()) << HubState() << " " << Task(0x1028);
  }
  // Back to the title from the system menu, and on through "繼續遊戲" to the slot's game.
  void ContinueFrom(int slot) {
    Command(9);
    MenuRow(3);
    ASSERT_TRUE(Go([] { return Task(0x02) && Open(WinKind::SelWin) == false; }, 900));
    Rest(40);
    ClickAt(400, 300);
    ASSERT_TRUE(UntilOpen(WinKind::SelWin));
    ClickAt(312 + 24, 416 + 16 + SelWin::kRowH + 10);  // the second row
    ASSERT_TRUE(Go([] { return TaskState(0x1040) == 258 && !cWinMan->IsBusy(); }, 600)) << TaskState(0x1040);
    Slot(slot);
    Choose(560, 300, 0);
    ASSERT_TRUE(Go([] { return HubState() == 1537; }, 900)) << HubState();
  }
  static int OutingState() { return TaskState(Tsks_sc_ode::kCode); }
  static bool Choosing() { return OutingState() == Tsks_sc_ode::kChoosing || OutingState() == Tsks_sc_ode::kHovering; }
  // "跟女兒外出", a click on the place's icon, its visit, and the go-home button; the hours it took.
  void Outing(int place) {
    const int hour = cCalendar->GetHour();
    ASSERT_NO_FATAL_FAILURE(Holiday(1));
    ASSERT_TRUE(Go(Choosing, 600)) << OutingState();
    Rest(5);
    BaseSpot* spot = nullptr;
    ASSERT_EQ(cSpotMan->SearchSpot(place, &spot), 0);
    Tsks_sc_ode* ode = FindTaskAs<Tsks_sc_ode>(Tsks_sc_ode::kCode);
    ASSERT_NE(ode, nullptr);
    ClickAt(spot->X() + 16 - ode->ScrollX(), spot->Y() + 16);
    ASSERT_TRUE(Go([] { return OutingState() == Tsks_sc_ode::kVisiting; }, 120)) << OutingState();
    ASSERT_TRUE(Go(Choosing, 600)) << OutingState();
    Mark("outing");
    ClickAt(776, 32);
    ASSERT_TRUE(Go([] { return !Task(Tsks_sc_ode::kCode); }, 900)) << OutingState();
    ASSERT_TRUE(BackInLoop());
    EXPECT_GT(cCalendar->GetHour(), hour);
  }
  // "冒險" (its entry opened by the first talk), area 1 on the stage choice's one panel, the walk and
  // every battle on it fought; a lost battle sends her back, and she goes home from there. Back in
  // the room at 19 o'clock with the area's visit and the defeats counted as the walk went.
  void Adventure(AdventureSeen* seen) {
    const int visits = cBouData->GetAreaCount(1), defeats = cBouData->GetDefeatCount(1);
    ASSERT_EQ(cCalendar->GetHour(), 10);
    ASSERT_NO_FATAL_FAILURE(HolidayEntry(kAdventureEntry));
    ASSERT_TRUE(Go(StageChoiceShown, 600)) << TaskState(kStageCode);
    Rest(5);
    ASSERT_EQ(StagePanels(), 1);
    int x = 0, y = 0;
    ASSERT_TRUE(FirstStagePanel(&x, &y));
    ClickAt(x, y);
    ASSERT_TRUE(Go([] { return !Task(kStageCode) && Walking(); }, 600)) << BouState();
    ASSERT_EQ(Bou()->Area(), 1);
    const bool lost = DriveAdventure(
        seen, [seen] { return seen->lost > 0 && Walking(); },
        [this](int turn) {
          if (turn == 0) Mark("first battle command");
        });
    if (lost) {
      ASSERT_NO_FATAL_FAILURE(AdventureGoHome());
    }
    ASSERT_TRUE(Go([] { return !Task(kTaskCodeBou); }, 900)) << BouState();
    ASSERT_TRUE(BackInLoop()) << HubState();
    EXPECT_FALSE(Task(kTaskCodeBouMap));
    EXPECT_EQ(cCalendar->GetHour(), 19);
    EXPECT_EQ(seen->won + seen->lost, seen->battles) << "each battle ends in a defeat or a loss";
    EXPECT_EQ(cBouData->GetDefeatCount(1), defeats + seen->won);
    EXPECT_EQ(cBouData->GetAreaCount(1), visits + (lost ? 0 : 1)) << "the goal counts the area";
  }
  // The sample's lessons and jobs as the planner lists them.
  std::vector<int> placed_;
};

TEST_F(PlayThrough, FromTheLogoToTheEndingAndTheProgramPlaysTheSameGameFromTheInput) {
  Start();
  // Logo, opening, title; "重新開始".
  ASSERT_TRUE(Go([] { return Task(0x01); }, 10));
  Rest(30);
  Mark("logo");
  ASSERT_TRUE(Go([] { return Task(0x02); }, 1200));
  Rest(40);
  Mark("title");
  undrawn = true;
  ClickAt(400, 300);
  Rest(12);
  ClickAt(333, 449);
  // Registration: a mother, 林 美雪 and 志明, job category 4 "ＡＢＣ商會"; the script commits.
  ASSERT_TRUE(Go([] { return TaskState(0x1C) == 257; }, 600));
  Mark("registration");
  Tap(296 + 108 + 10, 216 + 50);
  ASSERT_TRUE(UntilRegistration(513));
  Name({"林"});
  ASSERT_TRUE(UntilRegistration(769));
  Name({"志", "明"});
  ASSERT_TRUE(UntilRegistration(1025));
  Birthday(11, 3);
  ASSERT_TRUE(UntilRegistration(1282));
  Blood(3);
  ASSERT_TRUE(UntilRegistration(1537));
  Name({"美", "雪"});
  ASSERT_TRUE(UntilRegistration(1793));
  Birthday(2, 14);
  ASSERT_TRUE(UntilRegistration(2050));
  Blood(1);
  ASSERT_TRUE(UntilRegistration(2306));
  Tap(328 + 40, 104 + 16 + 32 * 3 + 10);
  ASSERT_TRUE(UntilRegistration(2561));
  Name({"商", "會"});
  ASSERT_TRUE(ToSunday());
  EXPECT_EQ(Date(), "2001-04-08");
  EXPECT_EQ(std::string(cCharaMan->Daughter().GivenName()), B5("美雪"));
  Rest(20);
  Mark("first sunday");

  std::vector<uint8_t> saved;
  AdventureSeen adventure;
  int weeks = 0;
  for (; weeks < kWeeksToEnd + 2; ++weeks) {
    ASSERT_TRUE(ToSunday()) << Date() << " week " << weeks;
    if (Task(0x07)) break;
    switch (weeks) {
      case 0:  // a talk with her
        ASSERT_NO_FATAL_FAILURE(Holiday(0));
        ASSERT_TRUE(BackInLoop()) << HubState();
        break;
      case 1:  // lessons on every weekday's first period
        ASSERT_NO_FATAL_FAILURE(Plan(4, &placed_));
        break;
      case 2:  // and a job instead
        ASSERT_NO_FATAL_FAILURE(Plan(3, &placed_));
        break;
      case 3:  // an item used
        Command(7);
        ASSERT_TRUE(UntilOpen(WinKind::ItemWin));
        ClickPart(WinKind::ItemWin, ItemWin::kFirstRowId);
        Rest(30);
        ClickAt(400, 300, 2);
        ASSERT_TRUE(BackInLoop());
        break;
      case 4:  // a save, the title, a continue from it; saved again, and that save reloads to its bytes
        ASSERT_NO_FATAL_FAILURE(SaveInto(1));
        saved = FileBytes(plat::ResolvePath(SaveMakeName(1)));
        ASSERT_FALSE(saved.empty());
        ASSERT_NO_FATAL_FAILURE(ContinueFrom(1));
        EXPECT_EQ(Date(), "2001-05-06");
        Mark("continued");
        ASSERT_NO_FATAL_FAILURE(SaveInto(2));
        saved = FileBytes(plat::ResolvePath(SaveMakeName(2)));
        ASSERT_NO_FATAL_FAILURE(ContinueFrom(2));
        EXPECT_EQ(FirstDifference(SaveGameBytes(), saved), "same");
        break;
      case 5:  // an outing: the park, then home by the button of the left screen
        ASSERT_NO_FATAL_FAILURE(Outing(1));
        break;
      case 6: {  // an adventure with a battle
        const long from = AppLoopTicks();
        ASSERT_NO_FATAL_FAILURE(Adventure(&adventure));
        std::fprintf(stderr, "adventure: %ld ticks, %d battles, %d turns, %d won, %d lost, %d treasures\n",
                     AppLoopTicks() - from, adventure.battles, adventure.turns, adventure.won, adventure.lost,
                     adventure.treasures);
        break;
      }
      default: break;
    }
    if (weeks == 100) Mark("week 100");
    if (weeks % 50 == 0) std::fprintf(stderr, "week %d %s tick %ld\n", weeks, Date().c_str(), AppLoopTicks());
    ASSERT_NO_FATAL_FAILURE(RestOnSunday());
  }
  EXPECT_EQ(weeks, kWeeksToEnd);
  EXPECT_GE(adventure.battles, 1) << "the adventure's walk meets a battle";
  EXPECT_GE(adventure.turns, adventure.battles) << "every battle is commanded at least once";
  EXPECT_EQ(Date(), "2009-04-05");
  // The ending's picture: opened in the album as it is shown, then fully in after its fade.
  ASSERT_TRUE(Go([] { return cGalleryMan->IsOpen(3001) == 1; }, 3000));
  Rest(28);
  Mark("ending picture");
  // Coming in from black (the fade-out follows at once, the wait being skipped): each channel at
  // least three quarters of the picture's and at most all of it.
  const uint32_t shown = marks["ending picture"].pixels[300 * 800 + 400];
  for (int shift : {16, 8, 0}) {
    const uint32_t want = 0x8060A0u >> shift & 0xFF, got = shown >> shift & 0xFF;
    EXPECT_GE(got * 4, want * 3) << std::hex << shown;
    EXPECT_LE(got, want) << std::hex << shown;
  }
  ASSERT_TRUE(Go([] { return Task(0x01); }, 3000));  // the ending goes back to the logo
  Rest(30);
  Mark("logo after the ending");
  EXPECT_TRUE(EnvSettings.progress & kProgressEnding);
  EXPECT_EQ(cGalleryMan->IsOpen(3001), 1);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].CaptionUtf8() << ": " << boxes.boxes[0].TextUtf8();
  const long ticks = AppLoopTicks();
  Stop();
  input = "# The whole game, written down as it was played (seed, then one event a line).\n# seed " +
          std::to_string(kSeed) + "\n" + input;
  // The benchmark of the replay asks for the input.
  if (const char* out = std::getenv("PLAY_INPUT_OUT")) std::ofstream(out) << input;
  const std::vector<uint8_t> env = FileBytes(Path("CV5.env"));
  std::printf("played %ld frames\n", ticks);

  // The program, headless on the same seed, from the written input alone.
  TempDir run;
  ASSERT_TRUE(SampleCopy::CopyInto(run));
  run.Write("input.txt", input);
  std::string frames;
  for (const auto& [name, m] : marks) frames += (frames.empty() ? "" : ",") + std::to_string(m.tick);
  const ToolRun r =
      RunCommand("cd '" + run.path() +
                 "' && env -u CV5_DIALOG -u CV5_MSGBOX -u CV5_AUDIO_OUT CV5_HEADLESS=1 CV5_FIXED_STEP=1"
                 " CV5_TRACE=1 CV5_SEED=" +
                 std::to_string(kSeed) + " CV5_INPUT=input.txt CV5_SHOT=shots CV5_SHOT_FRAMES=" + frames +
                 " CV5_MAX_FRAMES=" + std::to_string(ticks) + " sh -c '{ ./CV5 2>&1 1>&3; } 3>/dev/null'");
  const SampleRunResult program{r.code, r.out};
  ASSERT_EQ(program.exit_code, 0) << program.log.substr(0, 4000);
  EXPECT_EQ(program.Boxes(), std::vector<std::string>{});
  // The scenes in their order, each the first time it came.
  std::vector<std::string> road;
  for (const std::string& t : program.Tasks())
    if (std::find(road.begin(), road.end(), t) == road.end()) road.push_back(t);
  const std::vector<std::string> expected_road = {
      "0070h Tsks_c_boot",      "0001h Tsks_c_logo",      "0018h Tsks_c_opening", "0002h Tsks_c_title",
      "001Ch Tsks_c_inpcube",   "001Dh Tsks_c_gamestart", "0003h Tsks_c_yasumi",  "102Ah Tsks_sc_talk",
      "0004h Tsks_c_weekstart", "0005h Tsks_c_weekday"};
  ASSERT_GE(road.size(), expected_road.size()) << program.log.substr(0, 4000);
  EXPECT_EQ(std::vector<std::string>(road.begin(), road.begin() + static_cast<long>(expected_road.size())),
            expected_road);
  for (const char* later : {"1023h Tsks_sc_scdl", "1026h Tsks_sc_useitem", "1028h Tsks_sc_sysmenu", "102Bh Tsks_sc_ode",
                            "1040h Tsks_sc_file", "0024h Tsks_c_continue", "0007h Tsks_c_ending"})
    EXPECT_NE(std::find(road.begin(), road.end(), later), road.end()) << later;
  // The adventure's scenes, in the order they first came: after the outing, before the ending.
  const std::vector<std::string> adventure_road = {"102Bh Tsks_sc_ode", "102Dh Tsks_sc_stgsel",
                                                   "102Ch Tsks_sc_bou", "1050h Tsks_sc_boumap",
                                                   "1030h Tsks_sc_btl", "0007h Tsks_c_ending"};
  std::vector<std::string> adventure_seen;
  for (const std::string& t : road)
    if (std::find(adventure_road.begin(), adventure_road.end(), t) != adventure_road.end()) adventure_seen.push_back(t);
  EXPECT_EQ(adventure_seen, adventure_road);
  // The same frames at the named points, the same saves and the same settings file at the end.
  for (const auto& [name, m] : marks) {
    int w = 0, h = 0;
    char file[32];
    std::snprintf(file, sizeof file, "shots/frame%05ld.png", m.tick);
    const std::vector<uint32_t> shot = ReadPngArgb(run / file, &w, &h);
    ASSERT_EQ(w * h, 800 * 600) << name;
    size_t differ = 0;
    for (size_t i = 0; i < shot.size(); ++i) differ += (shot[i] & 0xFFFFFF) != (m.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u) << name << " at frame " << m.tick;
  }
  for (const char* save : {"CVX01.SAV", "CVX02.SAV"})
    EXPECT_EQ(FirstDifference(FileBytes(run / save), FileBytes(Path(save))), "same") << save;
  EXPECT_EQ(FirstDifference(FileBytes(run / "CV5.env"), env), "same");
}

}  // namespace
