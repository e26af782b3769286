// The game program played headless on the sample game from the title into the first Sunday's hub:
// every command of the hub's command bar and holiday menu opens its screen and the hub takes the next
// one, then a save from the main window's menu; a second start continues from the title, loads the
// slot and saves it again into another slot, byte for byte the same but for what a load and a new
// day's entry change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/sample_run.h"

namespace {

struct Tap {
  long frame;
  int x, y;
  bool right = false;
};

// The registration's answers (mother, 林 美雪 and 志明, blood types, job category 4, "商會"), as
// clicks timed to the screens of the fixed step.
constexpr Tap kRegistration[] = {{512, 400, 300}, {527, 333, 449}, {723, 414, 266}, {731, 540, 300}, {736, 640, 100},
                                 {744, 588, 276}, {749, 492, 300}, {754, 640, 100}, {762, 202, 146}, {767, 346, 82},
                                 {772, 530, 300}, {783, 454, 266}, {791, 250, 100}, {796, 372, 204}, {801, 396, 252},
                                 {806, 640, 100}, {818, 170, 82},  {823, 378, 114}, {828, 530, 300}, {839, 374, 266},
                                 {848, 368, 226}, {856, 250, 100}, {861, 564, 228}, {866, 372, 276}, {871, 640, 100}};

class HubSweep : public SampleRunTest {
 protected:
  void Add(const Tap& t) {
    const char* b = t.right ? "right" : "left";
    script_ << t.frame << " move " << t.x << " " << t.y << "\n"
            << t.frame + 1 << " down " << b << "\n"
            << t.frame + 2 << " up " << b << "\n";
  }
  // A button of the command bar: the pointer onto the strip, the click once the bar is out.
  void Bar(long frame, int y) {
    script_ << frame << " move 784 " << y << "\n";
    Add({frame + 12, 784, y});
  }
  void MenuItem(long frame, int id) { script_ << frame << " menu " << id << "\n"; }
  // The daughter clicked and the holiday menu's row chosen once it has opened.
  void Holiday(long frame, int row, long menu_delay = 25) {
    Add({frame, 352, 204});
    Add({frame + menu_delay, 400, 296 + 32 * row});
  }
  SampleRunResult Play(long frames, const std::string& shots) {
    Write("input.txt", script_.str());
    script_.str("");
    return Run({{"CV5_TRACE", "1"},
                {"CV5_MAX_FRAMES", std::to_string(frames)},
                {"CV5_INPUT", "input.txt"},
                {"CV5_SHOT", Path("shots")},
                {"CV5_SHOT_FRAMES", shots},
                {"CV5_MSGBOX", ""}});
  }
  std::vector<uint32_t> Shot(long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "shots/frame%05ld.png", frame);
    int w = 0, h = 0;
    return ReadPngArgb(Path(name), &w, &h);
  }
  // How many pixels of the shot differ from the idle hub's.
  int Changed(long frame) {
    const std::vector<uint32_t> a = Shot(frame), b = Shot(kHubIdle);
    if (a.size() != b.size() || a.empty()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
  std::vector<char> Bytes(const std::string& rel) {
    std::ifstream f(Path(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  static constexpr long kHubIdle = 1005;
  std::ostringstream script_;
};

TEST_F(HubSweep, EveryCommandOpensItsScreenAndAContinuedGameSavesTheSameBytes) {
  for (const Tap& t : kRegistration) Add(t);
  // The bar's commands in turn (nine buttons on the first day: no town information); each click on
  // another button closes the screen before. Schedule information holds the bar until its planner is
  // cancelled (a right click off its grid), the system menu and command ten take the screen alone.
  struct Command {
    long frame;
    int y;
    const char* task;
  };
  const Command bar[] = {
      {1010, 32, "1021h Tsks_sc_sts"},      {1070, 64, "1022h Tsks_sc_edu"},      {1130, 160, "1025h Tsks_sc_gnt"},
      {1190, 192, "1026h Tsks_sc_useitem"}, {1250, 224, "1027h Tsks_sc_kise"},    {1310, 96, "1023h Tsks_sc_scdl"},
      {1430, 128, "1023h Tsks_sc_scdl"},    {1550, 256, "1028h Tsks_sc_sysmenu"}, {1670, 278, "1029h Tsks_sc_eq010"}};
  for (const Command& c : bar) Bar(c.frame, c.y);
  Add({1370, 5, 590, true});                                  // the job planner cancelled
  Add({1490, 5, 590, true});                                  // the lesson planner cancelled
  Add({1610, 400, 300, true});                                // the system menu cancelled
  for (long f = 1730; f < 1880; f += 30) Add({f, 600, 450});  // command ten's lines read
  Holiday(1880, 0);                                           // talk: her lines read
  Add({1950, 600, 450, true});
  Add({1983, 600, 450});
  Add({2016, 600, 450, true});
  Add({2000, 600, 450});  // the first talk's second line: the adventure is open
  Holiday(2080, 1);       // the outing: its question read, then the go-home button of the town map
  Add({2200, 776, 32});
  Add({2360, 776, 32});
  Holiday(2750, 5);  // the friends view (below "冒險" now), closed by its button
  Add({2880, 680, 390});
  // The save from the main window's menu into slot 1.
  MenuItem(3000, 40015);
  Add({3050, 100, 128});
  Add({3080, 584, 326});  // yes
  Add({3130, 600, 450});  // the helper's line read
  const long shots[] = {1060, 1120, 1180, 1240, 1300, 1360, 1480, 1600, 1720, 1940, 2340, 2860, 3110, 3240};
  std::string list = std::to_string(kHubIdle);
  for (long f : shots) list += "," + std::to_string(f);
  const SampleRunResult first = Play(3250, list);
  ASSERT_EQ(first.exit_code, 0) << first.log;
  EXPECT_EQ(first.Boxes(), std::vector<std::string>{}) << first.log;
  std::vector<std::string> expected = {"0070h Tsks_c_boot",  "0001h Tsks_c_logo",    "0018h Tsks_c_opening",
                                       "0002h Tsks_c_title", "001Ch Tsks_c_inpcube", "001Dh Tsks_c_gamestart",
                                       "0003h Tsks_c_yasumi"};
  for (const Command& c : bar) expected.push_back(c.task);
  for (const char* t : {"102Ah Tsks_sc_talk", "102Bh Tsks_sc_ode", "102Fh Tsks_sc_kouyuu", "1028h Tsks_sc_sysmenu",
                        "1040h Tsks_sc_file"})
    expected.push_back(t);
  EXPECT_EQ(first.Tasks(), expected) << first.log;
  // Each screen shows over the room, and the room is back after the last one.
  for (long f : shots) {
    SCOPED_TRACE(f);
    if (f != 3240) {
      EXPECT_GT(Changed(f), 2000);
    }
  }
  const std::vector<char> saved = Bytes("CVX01.SAV");
  ASSERT_FALSE(saved.empty());

  // A new start: continue from the title, slot 1 loaded into the hub, saved into slot 2.
  Add({512, 400, 300});
  Add({520, 336, 470});  // "中途開始"
  Add({634, 100, 128});
  Add({659, 584, 326});  // yes
  MenuItem(823, 40015);
  Add({838, 100, 176});
  Add({863, 584, 326});
  Add({902, 600, 450});
  const SampleRunResult second = Play(1000, "760,980");
  ASSERT_EQ(second.exit_code, 0) << second.log;
  EXPECT_EQ(second.Boxes(), std::vector<std::string>{}) << second.log;
  const std::vector<std::string> resumed = {"0070h Tsks_c_boot",   "0001h Tsks_c_logo",     "0018h Tsks_c_opening",
                                            "0002h Tsks_c_title",  "0024h Tsks_c_continue", "1040h Tsks_sc_file",
                                            "0003h Tsks_c_yasumi", "1028h Tsks_sc_sysmenu", "1040h Tsks_sc_file"};
  EXPECT_EQ(second.Tasks(), resumed) << second.log;
  const std::vector<char> again = Bytes("CVX02.SAV");
  ASSERT_EQ(again.size(), saved.size());
  // Work cell 12 is the save screen's word to its script: the saves it found (none, then one).
  // A new game keeps the status panel's rows in their first order (0x302 before 0x301); a load sorts
  // them, so those two 4-byte rows come back swapped. Every other byte must be equal.
  // The first talk opened the adventure during the day, so area 1's first-visit month is recorded only
  // when a day is next entered: the continue enters the Sunday again and records it there.
  constexpr size_t kScreenCell = 12450, kRows = 59394, kArea1Month = 59690;
  ASSERT_GT(saved.size(), kArea1Month + 4);
  std::vector<size_t> differ;
  for (size_t i = 0; i < saved.size(); ++i) {
    if (i >= kScreenCell && i < kScreenCell + 4) continue;
    if (i >= kRows && i < kRows + 8) continue;
    if (i >= kArea1Month && i < kArea1Month + 4) continue;
    if (again[i] != saved[i]) differ.push_back(i);
  }
  EXPECT_EQ(differ, std::vector<size_t>{});
  const auto month = [](const std::vector<char>& b) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + kArea1Month, sizeof v);
    return v;
  };
  EXPECT_EQ(month(saved), 0);
  EXPECT_GT(month(again), 0);
  EXPECT_TRUE(std::equal(again.begin() + kRows, again.begin() + kRows + 4, saved.begin() + kRows + 4));
  EXPECT_TRUE(std::equal(again.begin() + kRows + 4, again.begin() + kRows + 8, saved.begin() + kRows));
  EXPECT_EQ(Bytes("CVX01.SAV"), saved);
}

}  // namespace
