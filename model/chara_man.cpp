// CharaMan: creating the characters, the questions over all friends, rival candidates, the friends'
// weekly update, the new-game reset, the parameter snapshot and the characters save block.
#include "model/chara_man.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/save_transfer.h"
#include "model/calendar.h"
#include "platform/random.h"
#include "script/meve_sys.h"

// Owns the whole cast (daughter, parent, friends, princes and the parameter snapshot) as one set
// and answers questions that span it. The constructor points the globals cMusume and cOya into
// that set, and the snapshot reads current values through them. MonthlyUpdate counts down the
// friends' timers and then uses ChooseFriendPartner to find each free friend's rival candidate.
// Saving and loading pass the set through one shared field order.
CharaMan* cCharaMan = nullptr;

namespace {

constexpr int kFail = 0xffff;

// The parameters and skills the snapshot keeps, in slot order.
constexpr int kSnapshotParams[] = {0x004, 0x005, 0x006, 0x007, 0x008, 0x00A, 0x100, 0x101, 0x102,
                                   0x103, 0x104, 0x105, 0x106, 0x200, 0x300, 0x301, 0x302};
static_assert(std::size(kSnapshotParams) == 17);

// A code's position in kSnapshotParams is its place in params_ and so in the save. Reordering the
// list would attach saved values to the wrong codes.
int ParamSlot(int code) {
  for (size_t i = 0; i < std::size(kSnapshotParams); ++i)
    if (kSnapshotParams[i] == code) return static_cast<int>(i);
  return -1;
}
// Maps the 14 codes 0xA01 to 0xA0E to slots 0 to 13, the same order in which Take fills skills_.
int SkillSlot(int code) { return code >= 0xA01 && code <= 0xA0E ? code - 0xA01 : -1; }

// Gives 0 when there is no daughter or she hands out no skill object, so the snapshot can be taken
// at any time.
int SkillValue(int code) {
  int v = 0;
  Skill* skill = nullptr;
  if (cMusume && cMusume->GetSkillObj(&skill) == 0) skill->GetValue(code, &v);
  return v;
}

int ParentMoney() {
  int v = 0;
  if (cOya) cOya->GetMoney(&v);
  return v;
}

}  // namespace

// ---- ParamSnapshot ----

int ParamSnapshot::Take() {
  for (size_t i = 0; i < std::size(kSnapshotParams); ++i) params_[i] = DaughterParamValue(kSnapshotParams[i]);
  money_ = ParentMoney();
  for (int i = 0; i < 14; ++i) skills_[i] = SkillValue(0xA01 + i);
  return 0;
}

// Sets the live value beside the one kept by the last Take, so a caller can show the change. An
// unknown code is an error and leaves both outputs untouched.
int ParamSnapshot::GetParam(int code, int* current, int* stored) const {
  const int slot = ParamSlot(code);
  if (slot < 0) return kCharaNotFound;
  if (current) *current = DaughterParamValue(code);
  if (stored) *stored = params_[slot];
  return 0;
}

int ParamSnapshot::GetMoney(int* current, int* stored) const {
  if (current) *current = ParentMoney();
  if (stored) *stored = money_;
  return 0;
}

// Unlike GetParam, a code outside the skill range still returns 0 with the outputs untouched, so
// callers should set them beforehand.
int ParamSnapshot::GetSkill(int code, int* current, int* stored) const {
  const int slot = SkillSlot(code);
  if (slot < 0) return 0;
  if (current) *current = SkillValue(code);
  if (stored) *stored = skills_[slot];
  return 0;
}

template <class Self, class IO>
int ParamSnapshot::Transfer(Self& s, IO& io) {
  io.Field(s.params_);
  io.Field(s.money_);
  io.Field(s.skills_);
  return io.Ok() ? 0 : kFail;
}

int ParamSnapshot::Save(ByteWriter& w) const { return SaveBlock(*this, w); }
int ParamSnapshot::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }

// ---- Characters ----

Characters::Characters() {
  // Entry i is built from table row i. CountBoyfriends and the check after loading depend on this
  // pairing.
  for (int i = 0; i < kFriends; ++i) friends[static_cast<size_t>(i)] = Tomodachi(FriendTable()[i]);
  for (int i = 0; i < kPrinces; ++i) princes[static_cast<size_t>(i)] = Ouji(PrinceTable()[i]);
}

template <class Self, class IO>
int Characters::Transfer(Self& s, IO& io) {
  io.Block(s.daughter);
  io.Block(s.parent);
  for (auto& f : s.friends) io.Block(f);
  for (auto& p : s.princes) io.Block(p);
  io.Block(s.snapshot);
  // Compiled only for loading; the ids are compared after all records have been read.
  if constexpr (IO::kLoading) {
    // Each record belongs to its row of the tables; one that names another character is damaged.
    for (int i = 0; i < kFriends; ++i)
      if (s.friends[static_cast<size_t>(i)].GetId() != FriendTable()[i].id) return kFail;
    for (int i = 0; i < kPrinces; ++i)
      if (s.princes[static_cast<size_t>(i)].GetId() != PrinceTable()[i].id) return kFail;
  }
  return io.Ok() ? 0 : kFail;
}

int Characters::Save(ByteWriter& w) const { return SaveBlock(*this, w); }
int Characters::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }

// ---- CharaMan ----

CharaMan::CharaMan() {
  // The globals point inside this object, so they are valid only as long as it lives. They are set
  // before the interests are updated, so that code already finds this set.
  cMusume = &set_.daughter;
  cOya = &set_.parent;
  Shumi* interests = nullptr;
  set_.daughter.GetShumi(&interests);
  interests->MonthlyUpdate();
}

// Clears only globals that still point here: if a newer CharaMan has taken them over, destroying
// the older one leaves them alone.
CharaMan::~CharaMan() {
  if (cMusume == &set_.daughter) cMusume = nullptr;
  if (cOya == &set_.parent) cOya = nullptr;
}

Tomodachi* CharaMan::Friend(int id) {
  for (Tomodachi& f : set_.friends)
    if (f.GetId() == id) return &f;
  return nullptr;
}

// The pointer handed out refers to the set itself, so changes made through it are lasting. With a
// null out the call just tests whether the id exists.
int CharaMan::GetFriend(int id, Tomodachi** out) {
  Tomodachi* f = Friend(id);
  if (!f) return kCharaNotFound;
  if (out) *out = f;
  return 0;
}

int CharaMan::GetOuji(int id, Ouji** out) {
  for (Ouji& p : set_.princes) {
    if (p.GetId() != id) continue;
    if (out) *out = &p;
    return 0;
  }
  return kCharaNotFound;
}

int CharaMan::GetYujo(int id, int* out) {
  Tomodachi* f = Friend(id);
  return f ? f->GetYujo(out) : kCharaNotFound;
}

int CharaMan::SetYujo(int id, int value) {
  Tomodachi* f = Friend(id);
  return f ? f->SetYujo(value) : kCharaNotFound;
}

int CharaMan::GetLove(int id, int* out) {
  Tomodachi* f = Friend(id);
  return f ? f->GetLove(out) : kCharaNotFound;
}

int CharaMan::SetLove(int id, int value) {
  Tomodachi* f = Friend(id);
  return f ? f->SetLove(value) : kCharaNotFound;
}

// Sign 1 finds the highest value and -1 the lowest, since negating both sides turns the comparison
// round: 20 replaces 30 because -20 >= -30. Only friends already met count, a tie goes to the
// later one, and 0 means nobody has been met.
int CharaMan::Extreme(bool love, int sign) {
  int id = 0, best = 0;
  for (Tomodachi& f : set_.friends) {
    if (!f.IsMet()) continue;
    int v = 0;
    love ? f.GetLove(&v) : f.GetYujo(&v);
    if (id == 0 || sign * v >= sign * best) id = f.GetId(), best = v;
  }
  return id;
}

int CharaMan::GetMaxYujoFriend() { return Extreme(false, 1); }
int CharaMan::GetMinYujoFriend() { return Extreme(false, -1); }
int CharaMan::GetMaxLoveFriend() { return Extreme(true, 1); }
int CharaMan::GetMinLoveFriend() { return Extreme(true, -1); }

// Averages the better of yujo and love over all friends, met or not, then averages that with the
// daughter's share. With every friend at 60 and leadership and charm at 10000 each, it is (6000 +
// 20000 / 20) / 2 = 3500. The sums are 64-bit so that extreme values cannot overflow before the
// clamp.
int CharaMan::CalcPopularity() {
  int64_t s = 0;
  for (Tomodachi& f : set_.friends) {
    int yujo = 0, love = 0;
    f.GetYujo(&yujo);
    f.GetLove(&love);
    s += int64_t{std::max(yujo, love)} * 100;
  }
  const int64_t a = s / Characters::kFriends;
  int leadership = 0, charm = 0;
  set_.daughter.GetParamValue(mp::kLeadership, &leadership, nullptr, nullptr);
  set_.daughter.GetParamValue(mp::kCharm, &charm, nullptr, nullptr);
  return static_cast<int>(std::clamp<int64_t>((a + (int64_t{leadership} + charm) / 20) / 2, 0, 10000));
}

// If several met friends share the birthday, the last in the set wins; out is 0 when there is
// none.
int CharaMan::GetFriendByBirthday(int month, int day, int* out) {
  int id = 0;
  for (Tomodachi& f : set_.friends)
    if (f.IsMet() && f.IsBirthday(month, day)) id = f.GetId();
  if (out) *out = id;
  return 0;
}

int CharaMan::GetBirthdayFriends(int* today, int* tomorrow, int* yesterday) {
  int year = 2001, month = 4, day = 8;
  if (cCalendar) cCalendar->GetDate(&year, &month, &day);
  // Goes through the day index so that neighbouring days cross month ends: on April 30 tomorrow is
  // May 1. Without a calendar the start date 2001-04-08 is used with the static conversions.
  const auto on = [&](int offset, int* out) {
    if (!out) return;
    int y = year, m = month, d = day;
    if (offset && cCalendar) cCalendar->AddDays(&y, &m, &d, offset);
    if (offset && !cCalendar) Calendar::DayIndexToDate(Calendar::GetDayIndex(y, m, d) + offset, &y, &m, &d);
    GetFriendByBirthday(m, d, out);
  };
  on(0, today);
  on(1, tomorrow);
  on(-1, yesterday);
  return 0;
}

// Picks the friend who would be this one's rival candidate, or 0 when there is none or the
// affection flag is off. Boys are matched only against other boys, the rest against everyone.
int CharaMan::ChooseFriendPartner(int id, int* out) {
  if (out) *out = 0;
  Tomodachi* a = Friend(id);
  if (!a) return kCharaNotFound;
  if (!a->Flags().Get(Tomodachi::kAffection)) return 0;
  const int threshold = a->GetThreshold();
  int a_sex = 0;
  a->GetSex(&a_sex);
  const bool a_male = a_sex == 0;
  const bool rival_lover = a_male && id == 0x660E && a->GetLf();
  std::vector<int> list;
  int best = INT_MIN;
  for (Tomodachi& p : set_.friends) {
    if (&p == a) continue;
    int p_sex = 0;
    p.GetSex(&p_sex);
    if (a_male && p_sex == 1) continue;
    // A jealous street leader counts the boys she is close to as well.
    if (rival_lover && p_sex == 0 && p.GetAffection() > 60) {
      if (p.GetAffection() > best) best = p.GetAffection(), list.clear();
      list.push_back(p.GetId());
    }
    int yujo = 0, love = 0;
    p.GetYujo(&yujo);
    p.GetLove(&love);
    // The stronger of the two feelings must reach the asking friend's threshold, and only the top
    // value stays listed. With threshold 50 and values 40, 70 and 70, the 40 is dropped and chance
    // decides between the two others.
    const int v = std::max(yujo, love);
    if (v < threshold) continue;
    if (v > best) best = v, list.clear();
    if (v == best) list.push_back(p.GetId());
  }
  // Must come before the draw, since a remainder by an empty list's size would divide by zero.
  if (list.empty()) return 0;
  const int c = list[static_cast<size_t>(plat::Rand()) % list.size()];
  if (out) *out = c;
  return 0;
}

int CharaMan::CountBoyfriends() {
  int n = 0;
  for (int i = 0; i < Characters::kFriends; ++i)
    if (FriendTable()[i].sex == 0 && set_.friends[static_cast<size_t>(i)].GetLf()) ++n;
  return n;
}

int CharaMan::CountJealousFriends() {
  int n = 0;
  for (Tomodachi& f : set_.friends)
    if (f.Value(Tomodachi::kJealousLeft) > 0) ++n;
  return n;
}

// Timers and counters are kept in hundredths, so one step is 100. The countdowns run for all
// friends before any rivalry is looked at.
int CharaMan::MonthlyUpdate() {
  for (Tomodachi& f : set_.friends) {
    f.TickLoveBlock();
    // Jealousy goes from 300 to 200 and from 100 to 0, at which point CountJealousFriends stops
    // counting the friend.
    const int left = f.Value(Tomodachi::kJealousLeft) / 100;
    if (left > 0) f.SetParam(Tomodachi::kJealousLeft, (left - 1) * 100);
  }
  if (cMeveSys) {
    FlagArray* events = nullptr;
    set_.daughter.GetFlags(&events);
    bool lover = events->Get(208) || events->Get(125);
    for (Tomodachi& f : set_.friends) lover = lover || f.GetLf();
    int32_t cell = 0;
    cMeveSys->Peek(420, &cell);
    // Cell 420 grows by 100 per call while a lover exists, through either event flag or any
    // friend, and falls back to 0 as soon as there is none. The 64-bit sum keeps it at INT32_MAX
    // instead of wrapping.
    cMeveSys->Poke(420, lover ? static_cast<int32_t>(std::min<int64_t>(int64_t{cell} + 100, INT32_MAX)) : 0);
  }
  const int week = cCalendar ? cCalendar->GetWeekCount() : 1;
  for (Tomodachi& q : set_.friends) {
    // Ids are stored times 100 too, so 0x660E (26126) is kept as 2612600 and divided again before
    // the lookup. A rivalry ends once the rival's affection drops below this friend's threshold.
    if (const int rival = q.Value(Tomodachi::kRival); rival != 0) {
      // A rival id that names no friend (a script's or a damaged save's) ends the rivalry too.
      Tomodachi* r = Friend(rival / 100);
      if (!r || r->GetAffection() < q.GetThreshold()) q.BreakUp();
    } else if (q.Value(Tomodachi::kCooldownLeft) <= 0) {
      int c = 0;
      ChooseFriendPartner(q.GetId(), &c);
      // An unchanged candidate is skipped, so the noticed week keeps the time this candidate was
      // first chosen; a different one starts it afresh.
      if (c != 0 && q.Value(Tomodachi::kCandidate) != c * 100) {
        Tomodachi* partner = Friend(c);
        q.SetParam(Tomodachi::kCandidate, c * 100);
        q.SetParam(Tomodachi::kNoticedWeek,
                   static_cast<int>(std::clamp<int64_t>(int64_t{week} * 100, INT32_MIN, INT32_MAX)));
        q.SetParam(Tomodachi::kCandidateIsLover, partner && partner->GetLf() ? 100 : 0);
      } else if (c == 0) {
        q.SetParam(Tomodachi::kCandidate, 0);
        q.SetParam(Tomodachi::kNoticedWeek, 0);
      }
    } else {
      // A friend whose cooldown reaches 0 here looks for a candidate only on the next call.
      q.SetParam(Tomodachi::kCooldownLeft, q.Value(Tomodachi::kCooldownLeft) - 100);
    }
  }
  return 0;
}

// Resets the members in place, so cMusume, cOya and pointers from GetFriend or GetOuji still refer
// to the same objects afterwards.
int CharaMan::Reset() {
  set_.parent.Reset();
  for (Tomodachi& f : set_.friends) f.Reset();
  for (Ouji& p : set_.princes) p.Reset();
  // Nothing of an earlier play-through is left for the new one.
  set_.snapshot.Clear();
  set_.daughter.ClearPlayThrough();
  return 0;
}

int CharaMan::Save(ByteWriter& w) const { return set_.Save(w); }
int CharaMan::Load(ByteReader& r) { return set_.Load(r); }
