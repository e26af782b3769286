// Adventure progress (areas, defeat counters, save block) and the map walk that the adventure
// scripts build: links, treasure texts, the enemy table, walk steps and encounter rolls.
#include "model/bou_data.h"

#include <algorithm>
#include <cctype>

#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "platform/random.h"

namespace {

// Keeps the map of an adventure walk in BouMap and the lasting progress in BouData. Scripts fill
// link, event, treasure and enemy tables; Build then copies the links and events for one mode into
// the working lists that the position queries and encounter rolls read, so it must follow those
// calls. Treasures and enemies are looked up in their own tables at roll time. A zero left,
// position or key marks a free entry. BouData counts visits and defeats, and one template both
// saves and loads them.
constexpr int kFail = 0xffff;
constexpr int kScreenWidth = 640;

// The enemy kinds that have defeat counters, in counter order.
constexpr int kEnemyKinds[BouData::kKinds] = {
    1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 61};

int MonthCount() { return cCalendar ? cCalendar->GetMonthCount() : 0; }

// The code at which a draw below the running sum of the rates falls, or 0.
int Roll(const int32_t* codes, const int32_t* rates, int n) {
  // One draw from 0 to 99 serves the whole table: with rates 30 and 20, 0 to 29 gives the first
  // code, 30 to 49 the second, and the rest 0.
  const int r = plat::Rand() % 100;
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += rates[i];
    if (r < sum) return codes[i];
  }
  return 0;
}

}  // namespace

// ---- BouMap ----

int BouMap::SetLink(int kind, int entry, int left, int right) {
  if (kind < 0 || kind > 2 || entry < 1 || entry > 16) return kFail;
  links_[kind][entry - 1] = Link{left, right};
  return 0;
}

int BouMap::SetTreasure(int key, const char* text) {
  Treasure* t = nullptr;
  for (Treasure& e : treasures_)
    if (e.key == key) {
      t = &e;
      break;
    }
  // A free entry is sought only after the whole table was checked for the key, so setting a key
  // again replaces its texts instead of adding a second entry.
  if (!t)
    for (Treasure& e : treasures_)
      if (e.key == 0) {
        t = &e;
        break;
      }
  if (!t) return kFail;
  *t = Treasure{};
  t->key = key;
  const char* p = text ? text : "";
  // Tokens "tag=rate" joined by a separator; the text holds at most 8 of them.
  for (int n = 0; n < 8 && *p; ++n) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    const char tag = *p++;
    int digits[2] = {};
    for (int& d : digits) {
      while (*p == ' ' || *p == '\t') ++p;
      if (std::isdigit(static_cast<unsigned char>(*p))) d = *p++ - '0';
    }
    int rate = 0;
    while (*p && *p != '=' && !std::isdigit(static_cast<unsigned char>(*p)) && *p != ',') ++p;
    if (*p == '=') ++p;
    // Blanks between digits are skipped too, so "3 0" reads as 30.
    while (*p == ' ' || *p == '\t' || std::isdigit(static_cast<unsigned char>(*p))) {
      if (std::isdigit(static_cast<unsigned char>(*p))) rate = rate * 10 + (*p - '0');
      ++p;
    }
    if (*p) ++p;  // the separator
    const int code = 10 * digits[0] + digits[1];
    // "a12=30" is stored as code 12 with rate 30. "x56" becomes code 156 with rate 0, which Roll
    // can never pick; RollEncounter looks for that code itself.
    t->codes[n] = tag == 'x' ? 100 + code : code;
    t->rates[n] = tag == 'x' ? 0 : rate;
  }
  return 0;
}

int BouMap::AddEnemy(int kind1, int rate1, int kind2, int rate2, int kind3, int rate3) {
  // There is one enemy table, under key 1, so a second call overwrites the first.
  enemy_.key = 1;
  enemy_.codes[0] = kind1, enemy_.rates[0] = rate1;
  enemy_.codes[1] = kind2, enemy_.rates[1] = rate2;
  enemy_.codes[2] = kind3, enemy_.rates[2] = rate3;
  return 0;
}

int BouMap::SetEvent(int kind, int entry, int position, int treasure, int chance) {
  if (kind < 0 || kind > 2 || entry < 1 || entry > 16) return kFail;
  events_[kind][entry - 1] = Step{position, treasure, 1, chance};
  return 0;
}

int BouMap::Build(int mode) {
  mode_ = mode;
  for (Link& l : built_) l = Link{};
  int n = 0;
  for (const Link& l : links_[0]) {
    if (l.left == 0) break;
    built_[n++] = l;
  }
  // Mode 0 adds the kind-1 links after the kind-0 ones; other modes put the kind-2 links in place of
  // the last kind-0 link (from the start when there is none).
  int at = mode == 0 ? n : (n > 0 ? n - 1 : 0);
  for (const Link& l : links_[mode == 0 ? 1 : 2]) {
    if (l.left == 0 || at >= 32) break;
    built_[at++] = l;
  }
  // With three kind-0 links and mode 1, replacement starts at index 2. If there are no kind-2
  // links, at stays 2 and the larger value keeps the count at 3.
  n = std::max(n, at);
  built_count_ = n;
  for (Step& s : steps_) s = Step{};
  int k = 0;
  for (const Step& s : events_[0]) {
    if (s.position == 0) break;
    steps_[k++] = s;
  }
  const Step(&second)[16] = events_[mode == 1 ? 2 : 1];
  // The second list is copied with its free entries, which still have position 0. Two lists of 16
  // fit the 32 steps.
  if (second[0].position != 0)
    for (const Step& s : second)
      if (k < 32) steps_[k++] = s;
  return 0;
}

// Collects the different left values from the script's tables of all three kinds, not from Build's
// result, and zeroes the rest of the list.
int BouMap::GetLinks(int* list, int capacity) const {
  for (int i = 0; i < capacity; ++i) list[i] = 0;
  int n = 0;
  for (const auto& table : links_)
    for (const Link& l : table) {
      if (l.left == 0 || n >= capacity) continue;
      bool seen = false;
      for (int i = 0; i < n; ++i) seen = seen || list[i] == l.left;
      if (!seen) list[n++] = l.left;
    }
  return n;
}

int BouMap::GetLeft(int x) const {
  // Links are one screen wide and counted from 1: x 640 to 1279 is link 1, and a smaller x has
  // none.
  const int i = x / kScreenWidth;
  return i >= 1 && i <= built_count_ ? built_[i - 1].left : 0;
}

int BouMap::GetRight(int x) const {
  // Rounding up makes the right side differ from GetLeft: x 1 to 640 is link 1, and 641 is already
  // link 2.
  const int i = (x + kScreenWidth - 1) / kScreenWidth;
  return i >= 1 && i <= built_count_ ? built_[i - 1].right : 0;
}

// Needs an exact position. next receives the step's number counted from 1, as RollEncounter
// expects it; on a miss it becomes 0 and last is left unchanged.
int BouMap::FindStep(int position, int* next, int* last) const {
  for (int i = 0; i < 32; ++i) {
    if (steps_[i].position != position) continue;
    if (next) *next = i + 1;
    if (last) *last = i == 31 || steps_[i + 1].position == 0 ? 1 : 0;
    return 1;
  }
  if (next) *next = 0;
  return 0;
}

int BouMap::GetStepCount() const {
  int n = 0;
  while (n < 32 && steps_[n].position != 0) ++n;
  return n;
}

// Relies on ascending positions, since it stops at the first one beyond x: with steps at 100 and
// 300, x 200 gives 1.
int BouMap::GetStepIndex(int x) const {
  // The free steps after the walk (position 0) are not passed steps: the index never exceeds the count.
  int n = 0;
  while (n < 32 && steps_[n].position != 0 && steps_[n].position <= x) ++n;
  return n;
}

const BouMap::Treasure* BouMap::FindTreasure(int key) const {
  for (const Treasure& t : treasures_)
    if (t.key == key && key != 0) return &t;
  return nullptr;
}

int BouMap::RollTreasure(int key) const {
  const Treasure* t = FindTreasure(key);
  if (!t) {
    // A missing treasure still uses up one draw, as a found one does, so later random results do
    // not shift.
    plat::Rand();
    return 0;
  }
  return Roll(t->codes, t->rates, 8);
}

int BouMap::RollEncounter(int step, int chance, int* item, int* enemy) {
  *item = *enemy = 0;
  if (step < 1 || step > 32) return 0;
  const Step& s = steps_[step - 1];
  for (Treasure& t : treasures_) {
    // This find comes before any chance is drawn. It needs a treasure whose first code is 156 and
    // one of the items tested below; otherwise the normal rolls follow.
    if (t.key != s.treasure || t.key == 0 || t.codes[0] != 156) continue;
    const bool special = (cMusume && (cMusume->GetEquipItem(0) == 3121 || cMusume->GetEquipItem(2) == 3310)) ||
                         (cItemMan && cItemMan->GetCount(5100) > 0);
    if (!special) break;
    // Clearing the code lets the find happen only once. Item 56 is the code without the 100 that
    // SetTreasure added.
    t.codes[0] = t.rates[0] = 0;
    *item = 56;
    return 1;
  }
  // A step chance above 100 skips both draws and goes straight to the treasure. Otherwise the
  // first draw decides whether anything happens, and the second chooses: with a step chance of 30,
  // 0 to 29 leads to treasure and 30 to 99 to an enemy.
  if (s.chance <= 100) {
    if (plat::Rand() % 100 >= chance) return 0;
    if (plat::Rand() % 100 >= s.chance) {
      *enemy = enemy_.key == s.enemy ? Roll(enemy_.codes, enemy_.rates, 8) : (plat::Rand(), 0);
      return 1;
    }
  }
  *item = RollTreasure(s.treasure);
  return 1;
}

// ---- BouData ----

BouData::BouData() {
  for (int i = 0; i < kAreas; ++i) areas_[i].number = i + 1;
  for (int i = 0; i < kKinds; ++i) counters_[i].kind = kEnemyKinds[i];
}

int BouData::SetArea(int area) {
  if (area < 1 || area > kAreas) return kFail;
  area_ = area;
  return 0;
}

int BouData::VisitArea(int area) {
  if (area < 1 || area > kAreas) return kFail;
  // Only the first visit sets the month; GetAreaMonths reads 0 as not yet visited.
  if (areas_[area - 1].first_month == 0) areas_[area - 1].first_month = MonthCount();
  return 0;
}

int BouData::GetAreaMonths(int area) const {
  if (area < 1 || area > kAreas || areas_[area - 1].first_month == 0) return 0;
  return MonthCount() - areas_[area - 1].first_month;
}

int BouData::CountArea(int area) {
  if (area < 1 || area > kAreas) return kFail;
  ++areas_[area - 1].visits;
  return 0;
}

int BouData::GetAreaCount(int area) const { return area >= 1 && area <= kAreas ? areas_[area - 1].visits : 0; }

// Kinds outside the counter table, such as 4 or 17, are refused and also stay out of the total.
int BouData::CountDefeat(int kind) {
  for (int i = 0; i < kKinds; ++i)
    if (counters_[i].kind == kind) {
      ++counters_[i].count;
      return 0;
    }
  return kFail;
}

int BouData::GetDefeatCount(int kind) const {
  for (int i = 0; i < kKinds; ++i)
    if (counters_[i].kind == kind) return counters_[i].count;
  return 0;
}

int BouData::GetTotalDefeats() const {
  int sum = 0;
  for (const Counter& c : counters_) sum += c.count;
  return sum;
}

int BouData::ResetAreas() {
  for (int i = 0; i < kAreas; ++i) areas_[i] = Area{i + 1, 0, 0, 0};
  // Only the counts are cleared: the kinds must stay, because counters are found by them.
  for (Counter& c : counters_) c.count = 0;
  return 0;
}

// One body serves both directions, so saving and loading cannot differ in field order. Changing
// the order or the table sizes changes the layout of the save block.
template <class Self, class IO>
int BouData::Transfer(Self& s, IO& io) {
  for (int i = 0; i < kAreas; ++i) {
    // The area number is not stored; loading derives it from the index.
    if constexpr (IO::kLoading) s.areas_[i].number = i + 1;
    io.Field(s.areas_[i].first_month);
    io.Field(s.areas_[i].visits);
  }
  for (int i = 0; i < kKinds; ++i) {
    io.Field(s.counters_[i].kind);
    io.Field(s.counters_[i].count);
  }
  return io.Ok() ? 0 : kFail;
}

int BouData::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int BouData::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }
