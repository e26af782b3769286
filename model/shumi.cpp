// Shumi: the interests record, how interests are chosen and counted, their items, names and save block.
#include "model/shumi.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/save_transfer.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/room_scene.h"
#include "platform/big5.h"
#include "platform/random.h"

namespace {

// The items the daughter may buy for each interest 1-19.
const std::vector<int> kInterestItems[19] = {
    {2700, 2403, 2001, 2601},
    {1303, 2701, 2601, 2401, 2400},
    {2002, 2600, 2601},
    {2600, 2200, 2201, 2202, 2203, 2204, 2601, 2301},
    {2601},
    {1300, 1305, 1306, 1402, 1501, 2601, 2600, 2206, 2510, 2511, 2512, 2513, 2514},
    {1501, 2402},
    {2010, 2012, 2013, 2011},
    {1502},
    {2800, 3000, 3001, 3101, 3102},
    {3000, 3001, 3101, 3102, 2030, 2404, 2500, 2501, 2502, 2503, 2504},
    {2602, 1600, 1601, 1602, 1603},
    {2020, 1302, 2601},
    {2030, 2025, 2026},
    {},
    {1304, 2601},
    {2601},
    {2601, 2021},
    {1302, 2011, 2024, 2601, 2400},
};

constexpr int kFriendOtaku = 0x6605;  // the friend who must have been met for interest 6

// The && chain matters: t is read only after GetFriend has returned 0, and a game without a
// character manager counts as "not met".
bool FriendMet(int id) {
  Tomodachi* t = nullptr;
  return cCharaMan && cCharaMan->GetFriend(id, &t) == 0 && t->IsMet();
}

}  // namespace

// Leaves owner_ out on purpose, since both the copy constructor and the assignment come through
// here. A field added to the record must be added here as well as in Transfer.
void Shumi::CopyRecord(const Shumi& o) {
  updates_left_ = o.updates_left_;
  count_ = o.count_;
  std::copy(std::begin(o.codes_), std::end(o.codes_), codes_);
  std::copy(std::begin(o.counters_), std::end(o.counters_), counters_);
}

// Assigns a default record over this one. The countdown becomes 0, so the next MonthlyUpdate
// chooses interests at once, and the owner stays so that Param still has a daughter to read.
void Shumi::Reset() {
  const Musume* owner = owner_;
  *this = Shumi();
  owner_ = owner;
}

// Without an owner the value is 0, which the rules in Choose treat as the middle of the scale.
int Shumi::Param(int code) const {
  int v = 0;
  if (owner_) owner_->GetParamValue(code, &v, nullptr, nullptr);
  return v;
}

int Shumi::MonthlyUpdate() {
  const int32_t before = updates_left_;
  // The guard keeps a loaded minimum value from overflowing on the subtraction.
  updates_left_ = before > INT32_MIN ? before - 1 : before;
  // Tests the value before the decrement. A set chosen with 4 updates is counted in the call that
  // chose it and in the three that follow (4, 3, 2); the next call finds 1 and chooses anew.
  if (before <= 1) {
    Choose();
    if (cRoomScene) cRoomScene->UpdatePosters(1);
  }
  // Runs after the choice, so new interests are counted in the same call. The clamp and the code
  // test keep a loaded count or code from indexing outside the arrays.
  for (int i = 0; i < std::clamp<int>(count_, 0, kMax); ++i) {
    const int code = codes_[i];
    if (code >= 1 && code <= 19 && counters_[code] < INT32_MAX) ++counters_[code];
  }
  return 0;
}

void Shumi::Choose() {
  // How long the interests last and how many there are, by adaptability; each later rule draws again.
  const int adaptability = Param(mp::kAdaptability);
  // The rules run from low to high and each one that holds overwrites the last. Adaptability 0
  // draws three times and ends with 5-9 updates and 3 interests; at 5000 or more the final values
  // are fixed, but the three earlier draws still advance the random sequence.
  int updates = plat::Rand() % 5 + 16, count = 1;
  if (adaptability >= -5000) updates = plat::Rand() % 6 + 10, count = 2;
  if (adaptability >= 0) updates = plat::Rand() % 5 + 5, count = 3;
  if (adaptability >= 5000) updates = 4, count = 4;
  int policy = 0;
  if (cOya) cOya->GetPolicy(3, &policy);
  // The policy can take away more than there is: 1 - 2 gives -1, which becomes 0. The set is then
  // empty, yet its countdown still runs.
  if (policy == 3) count -= 2;
  if (policy == 2) count -= 1;
  count = std::max(count, 0);
  updates_left_ = updates;

  const int g = Param(mp::kLogic), s = Param(mp::kSociability);
  // Entry i decides code i + 1. The ranges overlap, so several codes usually compete: logic 0 and
  // sociability 0 admit 1, 5, 13 and 16.
  const bool wants[19] = {
      g <= 2000 && s >= -6000 && s <= 2000,
      g >= 4000 && s < -4000,
      g >= 4000,
      g < -2000 && s >= -4000 && s <= 4000,
      g < 2000 && s >= -2000 && s <= 6000,
      g >= -4000 && s < -2000 && FriendMet(kFriendOtaku),
      g >= -8000 && g <= 4000 && s < -2000,
      g < -6000 && s < -6000,
      g >= 6000 && s < -6000,
      g < -2000 && s >= 0,
      g >= 6000 && s >= 6000,
      g < 2000 && s >= 2000,
      g >= -2000 && s >= -6000 && s <= 2000,
      g < -4000 && s < -4000,
      g < -6000 && s >= 6000,
      g >= -2000 && g <= 8000 && s >= -2000 && s <= 6000,
      g >= 2000 && s >= 4000,
      g >= -2000 && s >= 2000,
      g >= -6000 && g <= -2000 && s < -6000,
  };
  int candidates[19], n = 0;
  for (int code = 1; code <= 19; ++code)
    if (wants[code - 1]) candidates[n++] = code;
  // Only a surplus is shuffled, by n swaps of two random places, and then cut to the first count
  // codes. When the candidates fit, nothing is drawn and they stay in ascending order.
  if (n > count) {
    for (int k = 0; k < n; ++k) {
      const int a = plat::Rand() % n;
      const int b = plat::Rand() % n;
      std::swap(candidates[a], candidates[b]);
    }
    n = count;
  }
  count_ = n;
  // Zeroes the unused places too, so no code of the previous set remains in the record or its save
  // block.
  for (int i = 0; i < kMax; ++i) codes_[i] = i < n ? candidates[i] : 0;
}

int Shumi::GetTop() const {
  int best = 0, tied[kMax], ties = 0;
  for (int code = 1; code < kMax; ++code) {
    if (counters_[code] <= 0 || counters_[code] < best) continue;
    // A higher counter discards the ties gathered so far. Counters 2, 5, 5 for codes 1-3 leave
    // codes 2 and 3 tied.
    if (counters_[code] > best) best = counters_[code], ties = 0;
    tied[ties++] = code;
  }
  if (ties == 0) return 0;
  // A single winner draws nothing; a tie draws once.
  return tied[ties > 1 ? plat::Rand() % ties : 0];
}

// Joins the item rows of the chosen interests without removing repeats: interests 2 and 3 give 5 +
// 3 = 8 items with 2601 twice, and the list holds 9 entries with its closing 0. Interest 15 adds
// nothing.
int Shumi::CollectItems(std::vector<int>* list, int* count) const {
  std::vector<int> items;
  for (int i = 0; i < std::clamp<int>(count_, 0, kMax); ++i) {
    const int code = codes_[i];
    if (code >= 1 && code <= 19)
      items.insert(items.end(), kInterestItems[code - 1].begin(), kInterestItems[code - 1].end());
  }
  if (count) *count = static_cast<int>(items.size());
  items.push_back(0);
  if (list) *list = std::move(items);
  return 0;
}

// The caller's codes array needs room for up to 20 entries; those past the returned count are not
// written.
int Shumi::GetList(int* count, int* updates_left, int* codes) const {
  // A count loaded out of range never reads past the 20 codes.
  const int n = std::clamp<int>(count_, 0, kMax);
  if (count) *count = n;
  if (updates_left) *updates_left = updates_left_;
  if (codes)
    for (int i = 0; i < n; ++i) codes[i] = codes_[i];
  return 0;
}

int Shumi::GetName(int code, char* buffer, size_t cap) {
  static const char* const kNames[19] = {"與大自然接觸的事情",
                                         "跟科學有關的事情",
                                         "能夠使用頭腦的事情",
                                         "接觸音樂",
                                         "享受藝能。運動的事情",
                                         "跟御宅有關的事情",
                                         "跟製作東西有關的事情",
                                         "幻想跟架空的世界有關的事情",
                                         "跟機械有關的事情",
                                         "運動身體",
                                         "比賽",
                                         "互相溝通",
                                         "獲得資訊",
                                         "不可思議的事情",
                                         "被注目",
                                         "與世界互動的相關事情",
                                         "跟金錢有關的事情",
                                         "跟政治或社會有關的事情",
                                         "跟色情有關的事情"};
  const bool ok = code >= 1 && code <= 19;
  if (buffer && cap) std::snprintf(buffer, cap, "%s", ok ? B5(kNames[code - 1]) : "");
  return ok ? 0 : 0xffff;
}

// Skipped codes leave no gap: {5, 0, 7} is stored as 5, 7 with a count of 2. The countdown and
// counters stay as they are.
int Shumi::SetDebug(const int* codes, int n) {
  count_ = 0;
  for (int i = 0; i < n && i < 4; ++i)
    if (codes[i] > 0) codes_[count_++] = codes[i];
  for (int i = count_; i < kMax; ++i) codes_[i] = 0;
  return 0;
}

// The field order is the save format: 4 + 4 + 80 + 80 = 168 bytes, equal to kSaveSize. Moving or
// resizing a field makes existing saves unreadable.
template <class Self, class IO>
int Shumi::Transfer(Self& s, IO& io) {
  io.Field(s.updates_left_);
  io.Field(s.count_);
  io.Field(s.codes_);
  io.Field(s.counters_);
  return io.Ok() ? 0 : 0xffff;
}

int Shumi::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

// Neither the count nor the codes are checked against their ranges here, so code that uses them as
// limits or indexes has to do it.
int Shumi::Load(ByteReader& r) { return LoadBlock(*this, r, 0xffff); }
