// The contract every save block keeps: what it writes loads back and writes the same bytes again;
// a block cut at any length (a block made of other rows' blocks, at their boundaries), or one whose
// contents are refused, fails the stream and leaves the object as it was. A new block joins by adding
// its row to the type lists below.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "core/env.h"
#include "core/flag_array.h"
#include "core/save_transfer.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/profile.h"
#include "model/sch_man.h"
#include "model/shumi.h"
#include "model/skill.h"
#include "model/spot_man.h"
#include "platform/big5.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
Bytes Saved(const T& block) {
  ByteWriter w;
  block.Save(w);
  return w.Bytes();
}

// Replaces the int32 at an offset of a saved block.
Bytes WithI32(Bytes bytes, size_t at, int32_t v) {
  std::memcpy(bytes.data() + at, &v, sizeof v);
  return bytes;
}

// Each row: the block's type, and a way to fill it with values that differ by seed.
struct CalendarRow {
  using Type = Calendar;
  static void Fill(Calendar& c, int seed) {
    c.SetDate(2001 + seed, 3 + seed, 10 + seed);
    c.SetHour(8 + seed);
  }
};

struct ProfileRow {
  using Type = Profile;
  static void Fill(Profile& p, int seed) {
    p.SetId(seed);
    p.SetFamilyName(seed == 1 ? B5("大道寺") : "Abe");
    p.SetGivenName(seed == 1 ? "Kazu" : B5("信長"));
    p.SetBirthday(2 + seed, 5 + seed);
    p.SetBlood(seed);
    p.SetMoney(1000 * seed);
    p.SetSavings(300 * seed);
  }
};

struct SkillRow {
  using Type = Skill;
  static void Fill(Skill& s, int seed) {
    s.Set(0xA01 + seed, seed, 10 * seed);
    s.Set(0xA07, 2 + seed, 55);
  }
};

struct ShumiRow {
  using Type = Shumi;
  static void Fill(Shumi& s, int seed) {
    const int codes[] = {seed, seed + 3, seed + 7};
    s.SetDebug(codes, 3);
  }
};

struct FlagArrayRow {
  using Type = FlagArray;
  static void Fill(FlagArray& f, int seed) {
    f.Create(48);  // a smaller saved count loads into a larger array and keeps its size
    f.Set(seed);
    f.Set(30 + seed);
  }
  static std::vector<Bytes> Refused(const Bytes& good) { return {WithI32(good, 0, -1), WithI32(good, 0, 1000)}; }
};

struct ParamArrayRow {
  using Type = ParamArray;
  static void Fill(ParamArray& p, int seed) {
    p.Create(8 + seed);
    p.Set(seed, -7 * seed);
    p.Set(7, 123456 + seed);
  }
  static std::vector<Bytes> Refused(const Bytes& good) { return {WithI32(good, 0, -1), WithI32(good, 0, 1000)}; }
};

struct OyaRow {
  using Type = Oya;
  static void Fill(Oya& o, int seed) {
    o.SetTitleText(seed == 1 ? B5("母親") : B5("父親"));
    o.SetJobName(seed == 1 ? B5("作家") : "Pilot");
    o.SetJobCategory(seed + 1);
    o.SetParam(5, 700 + seed);
    o.SetPolicy(seed, 2);
    o.SetNextPolicy(2, seed);
    o.SetMoney(5000 * seed);
    for (int i = 0; i < seed; ++i) o.AddRecord(seed);
  }
  // The title length (after the 68-byte profile) must lie in 1..120.
  static std::vector<Bytes> Refused(const Bytes& good) {
    return {WithI32(good, 68, 0), WithI32(good, 68, -1), WithI32(good, 68, 121)};
  }
};

struct MusumeRow {
  using Type = Musume;
  static void Fill(Musume& m, int seed) {
    m.SetFamilyName(seed == 1 ? "Abe" : B5("大道寺"));
    m.SetParam(0x100, 4000 + seed);
    m.SetParam(0x004, 14000 + 100 * seed);
    m.SetParam(0x300, -50 * seed);
    m.SetParam(0x400, 2000 + seed);
    m.SetTitle(seed == 1 ? B5("小公主") : "Star", seed);
    m.SetEquipItem(0, 3100 + seed);
    m.SetDress(70 + seed);
    m.SetBukatsu(seed, 3000 + seed);
    FlagArray* flags = nullptr;
    m.GetFlags(&flags);
    flags->Set(seed * 10);
    Skill* skill = nullptr;
    m.GetSkillObj(&skill);
    skill->Set(0xA03, seed, 10);
  }
  // The event flag count follows the profile, the fixed fields, the interests and the skills.
  static std::vector<Bytes> Refused(const Bytes& good) {
    const size_t flags_at = 256 + Shumi::kSaveSize + 168;
    return {WithI32(good, flags_at, -1), WithI32(good, flags_at, 100000)};
  }
};

struct TomodachiRow {
  using Type = Tomodachi;
  static void Fill(Tomodachi& t, int seed) {
    t = Tomodachi(FriendTable()[seed]);
    t.SetYujo(20 * seed);
    t.SetLoveBlock(seed);
    t.SetParam(3, 100 * seed);
    t.SetParam(127, -seed);
    FlagArray* flags = nullptr;
    t.GetFlags(&flags);
    flags->Set(10 + seed);
  }
  // The flag count follows the 68-byte profile, the value count the 64 flags.
  static std::vector<Bytes> Refused(const Bytes& good) {
    return {WithI32(good, 68, 65), WithI32(good, 68, -1), WithI32(good, 136, 129), WithI32(good, 136, -2)};
  }
};

struct OujiRow {
  using Type = Ouji;
  static void Fill(Ouji& o, int seed) {
    o = Ouji(PrinceTable()[seed - 1]);
    o.SetLove(30 * seed);
  }
};

struct SnapshotRow {
  using Type = ParamSnapshot;
  static void Fill(ParamSnapshot& s, int seed) {
    Musume m;
    m.SetParam(0x004, 14000 + seed);
    m.SetParam(0xA02, 10000 * seed + 5);
    Oya o;
    o.SetMoney(123 * seed);
    cMusume = &m;
    cOya = &o;
    s.Take();
    cMusume = nullptr;
    cOya = nullptr;
  }
};

// The whole characters block: daughter, parent, friends, princes and snapshot.
struct CharactersRow {
  using Type = Characters;
  static void Fill(Characters& c, int seed) {
    MusumeRow::Fill(c.daughter, seed);
    OyaRow::Fill(c.parent, seed);
    c.friends[static_cast<size_t>(seed)].SetYujo(10 * seed);
    c.friends[13].SetLoveBlock(seed);
    c.princes[1].SetLove(seed);
  }
  // Each character's block is cut everywhere in its own row; here every boundary between them, a byte
  // either side, and a stride through the rest.
  static std::vector<size_t> Cuts(const Bytes& good) {
    int32_t title = 0;
    std::memcpy(&title, good.data() + Musume::kSaveSize + 68, 4);
    std::vector<size_t> ends = {0, Musume::kSaveSize, Musume::kSaveSize + 908 + static_cast<size_t>(title)};
    for (int i = 0; i < Characters::kFriends; ++i) ends.push_back(ends.back() + Tomodachi::kSaveSize);
    for (int i = 0; i < Characters::kPrinces; ++i) ends.push_back(ends.back() + kProfileRecord);
    std::vector<size_t> cuts;
    for (size_t e : ends)
      for (size_t n : {e, e + 1, e + 4, e + 68})
        if (n > 0 && n - 1 < good.size()) cuts.push_back(n - 1);
    for (size_t n = 0; n < good.size(); n += 97) cuts.push_back(n);
    cuts.push_back(good.size() - 1);
    return cuts;
  }
  // The daughter's event flag count, the parent's title length, a friend's flag count, and records
  // with the ids of other characters.
  static std::vector<Bytes> Refused(const Bytes& good) {
    const size_t parent = Musume::kSaveSize;
    int32_t title = 0;
    std::memcpy(&title, good.data() + parent + 68, 4);
    const size_t friends = parent + 908 + static_cast<size_t>(title);
    return {WithI32(good, 592, -1), WithI32(good, parent + 68, 121), WithI32(good, friends + 5 * 656 + 68, 100),
            WithI32(good, friends + 2 * 656, 0x6609), WithI32(good, friends + 14 * 656 + 68, 0x7300)};
  }
};

// A run of cells as the script work area and the status window layout keep them.
struct Cells {
  std::array<int32_t, 17> cells{};
  int Save(ByteWriter& w) const { return SaveCells(cells, w); }
  int Load(ByteReader& r) { return LoadCells(cells, r, 0xffff); }
};
struct CellsRow {
  using Type = Cells;
  static void Fill(Cells& c, int seed) {
    for (size_t i = 0; i < c.cells.size(); ++i)
      c.cells[i] = static_cast<int32_t>(i * 1000 + seed) * (seed == 1 ? -1 : 1);
  }
};

// The settings record of the settings file.
struct Settings {
  EnvSettingsBlock s = EnvDefaults();
  int Save(ByteWriter& w) const {
    EnvEncode(s, w);
    return 0;
  }
  int Load(ByteReader& r) { return EnvDecode(r, &s) ? 0 : 1; }
};
struct SettingsRow {
  using Type = Settings;
  static void Fill(Settings& b, int seed) {
    b.s[kEnvScreenMode] = static_cast<int16_t>(seed);
    b.s[kEnvLastSavePage] = static_cast<int16_t>(-3 * seed);
    b.s.progress = kProgressNewGame * seed;
  }
};

struct ItemManRow {
  using Type = ItemMan;
  static void Fill(ItemMan& m, int seed) {
    m.AddItem(81, seed);
    m.AddItem(3100 + seed, 2);
    m.AddItem(seed == 1 ? 5001 : 20, 150);
  }
  // The owned-id count lies in 0..256.
  static std::vector<Bytes> Refused(const Bytes& good) { return {WithI32(good, 0, -1), WithI32(good, 0, 257)}; }
};

struct BouDataRow {
  using Type = BouData;
  static void Fill(BouData& b, int seed) {
    b.CountArea(seed);
    b.CountArea(5);
    b.VisitArea(2 + seed);
    for (int i = 0; i < seed; ++i) b.CountDefeat(61);
    b.CountDefeat(seed);
  }
};

struct CvxYoteiRow {
  using Type = CvxYotei;
  static void Fill(CvxYotei& y, int seed) {
    y.SetEntryYotei(0x6601 + seed, 2001, 6, 10 + seed, 17, seed == 1 ? "ed100" : "*", B5("約會"), 8000);
  }
};

// The schedule block is the schedule manager's extra block.
struct SchBlock {
  SchMan s;
  int Save(ByteWriter& w) const { return s.SaveExtra(w); }
  int Load(ByteReader& r) { return s.LoadExtra(r); }
};
struct SchManRow {
  using Type = SchBlock;
  static void Fill(SchBlock& b, int seed) {
    SchMan& s = b.s;
    s.SetPlanDay(1 + seed, 1001, 2000 + seed, 3);
    s.BuildRunPlan();
    s.CountRepeats();
    s.Yotei().SetEntryYotei(3, 2001, 7, seed, 10, "ei360", B5("藝能課程"), 2930);
  }
  // The item count may not be negative.
  static std::vector<Bytes> Refused(const Bytes& good) { return {WithI32(good, 4 * 192, -1)}; }
};

// The daughter's and the parent's values read the date.
struct CalendarScope {
  Calendar cal;
  CalendarScope() { cCalendar = &cal; }
  ~CalendarScope() { cCalendar = nullptr; }
};

// The places' counters: a place manager with three places, copied through its own block.
struct Places {
  Places() {
    int32_t handle = 0;
    for (int id : {3, 27, 70}) m.CreateSpot(&handle, 1, id, 0, 0, 1);
  }
  Places(const Places& other) : Places() {
    ByteWriter w;
    other.Save(w);
    ByteReader r(w.Bytes());
    m.Load(r);
  }
  int Save(ByteWriter& w) const { return m.Save(w); }
  int Load(ByteReader& r) { return m.Load(r); }
  SpotMan m;
};

struct SpotManRow {
  using Type = Places;
  static void Fill(Places& p, int seed) {
    BaseSpot* s = nullptr;
    for (int id : {3, 27, 70})
      if (p.m.SearchSpot(id, &s) == 0) {
        s->SetRaiten(id * seed);
        s->SetComeIn(seed - id);
      }
  }
};

template <class Row>
class SaveBlockContract : public testing::Test {
 protected:
  using T = typename Row::Type;
  void SetUp() override {
    Row::Fill(first_, 1);
    Row::Fill(second_, 2);
    first_bytes_ = Saved(first_);
    second_bytes_ = Saved(second_);
    // Otherwise a load that changed nothing would pass unseen.
    ASSERT_NE(first_bytes_, second_bytes_);
  }
  CalendarScope calendar_;
  T first_, second_;
  Bytes first_bytes_, second_bytes_;
};

using Blocks = testing::Types<CellsRow, SettingsRow, CalendarRow, ProfileRow, SkillRow, ShumiRow, FlagArrayRow,
                              ParamArrayRow, OyaRow, MusumeRow, TomodachiRow, OujiRow, SnapshotRow, CharactersRow,
                              ItemManRow, BouDataRow, CvxYoteiRow, SchManRow, SpotManRow>;
TYPED_TEST_SUITE(SaveBlockContract, Blocks);

TYPED_TEST(SaveBlockContract, LoadsWhatItSavedAndSavesTheSameBytes) {
  typename TestFixture::T target(this->second_);
  ByteReader r(this->first_bytes_, kSaveVersionWritten);
  ASSERT_EQ(target.Load(r), 0);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);  // exactly what was written, so the blocks after it stay in step
  EXPECT_EQ(Saved(target), this->first_bytes_);
}

// The lengths a block is cut at: every length, unless the row names its own.
template <class Row>
std::vector<size_t> CutsOf(const Bytes& good) {
  if constexpr (requires { Row::Cuts(good); }) {
    return Row::Cuts(good);
  } else {
    std::vector<size_t> all(good.size());
    for (size_t n = 0; n < all.size(); ++n) all[n] = n;
    return all;
  }
}

TYPED_TEST(SaveBlockContract, ACutBlockChangesNothing) {
  const std::span<const uint8_t> all(this->first_bytes_);
  for (size_t n : CutsOf<TypeParam>(this->first_bytes_)) {
    typename TestFixture::T target(this->second_);
    ByteReader r(all.first(n), kSaveVersionWritten);
    EXPECT_NE(target.Load(r), 0) << n;
    EXPECT_TRUE(r.Failed()) << n;
    ASSERT_EQ(Saved(target), this->second_bytes_) << "cut at " << n;
  }
}

// The blocks whose contents can be refused, with samples of refused contents.
template <class Row>
class RefusedSaveBlock : public SaveBlockContract<Row> {};
using RefusingBlocks =
    testing::Types<FlagArrayRow, ParamArrayRow, OyaRow, MusumeRow, TomodachiRow, CharactersRow, ItemManRow, SchManRow>;
TYPED_TEST_SUITE(RefusedSaveBlock, RefusingBlocks);

TYPED_TEST(RefusedSaveBlock, ChangesNothing) {
  for (const Bytes& bad : TypeParam::Refused(this->first_bytes_)) {
    typename TestFixture::T target(this->second_);
    ByteReader r(bad, kSaveVersionWritten);
    EXPECT_NE(target.Load(r), 0);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(Saved(target), this->second_bytes_);
  }
}

}  // namespace
