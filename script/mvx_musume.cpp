// The daughter commands: the parameter-change notice and its log, her coded parameters with their
// pseudo-codes, names, money and savings, club and elective, magic, title, the exam placing among her
// classmates, and her interests.
#include "script/mvx_musume.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "core/message.h"
#include "core/tsks.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/mvx_commands.h"

namespace {
// Carries out script commands on the shared daughter object: a handler gets operands that MvxOps
// has already read, calls the model and stores results into script variables. Script numbers are
// hundredths, so whole results are multiplied by 100 on the way out, while whole operands arrive
// already divided. Without a daughter the setters do nothing and most getters store 0. The notice
// commands spread over frames through the context's wait number and a saved script position. The
// mode below outlives a single command and is read elsewhere through MVX_GetNoticeMode.
int notice_mode = 0;

// Sums in 32 bits wrap as the game's arithmetic does.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int CurrentTerm() {
  int term = 0;
  if (cCalendar) cCalendar->GetTerm(&term);
  return term;
}

// Null without a daughter, so callers test the result before using it.
Skill* Skills() {
  Skill* s = nullptr;
  if (cMusume) cMusume->GetSkillObj(&s);
  return s;
}

// A script value (hundredths) in the units the parameter keeps: whole for kind 2, else a plain count.
int32_t ToModel(int code, int32_t v) { return Musume::GetParamKind(code) == 2 ? v : v / 100; }
// A parameter in script units: scaled values as they are, counts times 100.
int32_t ToScript(const MusumeParam& p, int v) { return p.scaled ? v : Wrap(int64_t{v} * 100); }

// Kept in the context's scratch block between frames, because a handler's locals are lost at each
// yield.
struct NoticeState {
  int32_t resume;
};
}  // namespace

int MVX_GetNoticeMode() { return notice_mode; }

// ---- the parameter-change notice ----

void MVX_cmd_NoticeLogClear(Meve&, MvxOps_NoticeLogClear&) {
  if (cMusume) cMusume->ClearParamLog();
  // The mode goes back to 0 with the log, so a script that wants mode 1 must set it after
  // clearing.
  notice_mode = 0;
}

void MVX_cmd_NoticeGetCount(Meve&, MvxOps_NoticeGetCount& ops) {
  ParamLog* log = nullptr;
  if (cMusume) cMusume->GetParamLog(&log);
  ops.IntVar<0>().Store(log ? log->Count() * 100 : 0);
}

void MVX_cmd_NoticeSetMode(Meve&, MvxOps_NoticeSetMode& ops) { notice_mode = ops.Int<0>(); }

static bool NoticeExists() { return cTsks && cTsks->IsExist(kNoticeTask); }

// Creates the notice, waits until it is gone and one more frame.
void MVX_cmd_NoticeRun(Meve& m, MvxOps_NoticeRun&) {
  // Loads the state from the scratch block and writes it back on every return, which is how the
  // position saved in step 0 reaches the last step.
  MvxResume<NoticeState> s(m);
  switch (m.GetWait()) {
    case 0:
      s->resume = m.pos;
      if (cTsks) cTsks->Create(kNoticeTask);
      m.SetWait(1);
      m.SetYield();
      return;
    case 1:
      // Step 2 is set but the command still yields, which gives the extra frame after the notice
      // is gone. If the task could not be created, this step sees no notice and the command still
      // ends.
      if (!NoticeExists()) m.SetWait(2);
      m.SetYield();
      return;
    default: m.SetPos(s->resume); m.SetWait(0);
  }
}

// Creates the notice and goes on after one frame.
void MVX_cmd_NoticeStart(Meve& m, MvxOps_NoticeStart&) {
  MvxResume<NoticeState> s(m);
  if (m.GetWait() == 0) {
    s->resume = m.pos;
    if (cTsks) cTsks->Create(kNoticeTask);
    m.SetWait(1);
    m.SetYield();
    return;
  }
  m.SetPos(s->resume);
  m.SetWait(0);
}

// Needs no saved state: it looks at the task alone and returns without yielding when no notice is
// running.
void MVX_cmd_NoticeWait(Meve& m, MvxOps_NoticeWait&) {
  if (NoticeExists()) m.SetYield();
}

// ---- parameters ----

void MVX_cmd_PrGetParam(Meve&, MvxOps_PrGetParam& ops) {
  const int code = ops.Int<0>();
  MvxIntRef value = ops.IntVar<1>(), base = ops.IntVar<2>();
  // Without a daughter both variables keep their old contents; they are not set to 0.
  if (!cMusume) return;
  int v = 0;
  // Codes 1440 to 1447 are answered by separate getters; other codes clear this flag and go to the
  // coded parameters.
  bool pseudo = true;
  switch (code) {
    case 1440: cMusume->GetAge(&v); break;
    case 1441: cMusume->GetBlood(&v); break;
    case 1442: cMusume->GetSeiza(&v); break;
    case 1443: v = cMusume->GetGrowthStage(); break;
    case 1444: cMusume->GetBirthday(&v, nullptr); break;
    case 1445: cMusume->GetBirthday(nullptr, &v); break;
    case 1446: cMusume->GetMoney(&v); break;
    case 1447: v = cMusume->Skills().GetMagicElement(); break;
    default: pseudo = false;
  }
  // A pseudo-code has no separate base, so both variables get the same number: money of 250 stores
  // 25000 twice.
  if (pseudo) {
    value.Store(Wrap(int64_t{v} * 100));
    base.Store(Wrap(int64_t{v} * 100));
    return;
  }
  MusumeParam p;
  p.code = code;
  cMusume->GetParam(&p);  // an unknown code reports itself and reads 0
  // A scaled value of 1250 is stored as 1250, a count of 12 as 1200.
  value.Store(ToScript(p, p.value));
  base.Store(ToScript(p, p.base));
}

void MVX_cmd_PrSetParam(Meve&, MvxOps_PrSetParam& ops) {
  const int code = ops.Int<0>();
  const int32_t v = ops.Value<1>();
  if (!cMusume) return;
  // Money is the one pseudo-code that can be set. The division drops the fraction, so 12345 sets
  // 123.
  if (code == 1446) {
    cMusume->SetMoney(v / 100);
    return;
  }
  // The other pseudo-codes are ignored without a report and must not reach SetParam.
  if (code >= 1440 && code <= 1447) return;
  cMusume->SetParam(code, ToModel(code, v));
}

void MVX_cmd_PrAddParam(Meve&, MvxOps_PrAddParam& ops) {
  const int code = ops.Int<0>();
  if (!cMusume) return;
  MusumeParam p;
  p.code = code;
  if (cMusume->GetParam(&p) != 0) return;  // reported by the daughter
  // The sum starts from the base, not the current value, and is made in the parameter's own units:
  // for a plain count with base 40, an operand of 250 becomes 2 and sets 42.
  cMusume->SetParam(code, Wrap(int64_t{p.base} + ToModel(code, ops.Value<1>())));
}

void MVX_cmd_PrGetText(Meve&, MvxOps_PrGetText& ops) {
  MvxStrRef out = ops.StrVar<1>();
  if (!cMusume) return;
  char buf[64] = {};
  int v = 0;
  switch (ops.Int<0>()) {
    case 1: cMusume->GetFamilyName(buf); break;
    case 2: cMusume->GetGivenName(buf); break;
    case 7: {
      Shumi* s = nullptr;
      cMusume->GetShumi(&s);
      Shumi::GetName(s->GetTop(), buf, sizeof buf);
      break;
    }
    case 8:
      cMusume->GetSavings(&v);
      // The amount is padded with spaces on the left to seven places, so columns line up.
      std::snprintf(buf, sizeof buf, B5("%7d元"), v);
      break;
    case 9:
      if (cOya) cOya->GetMoney(&v);
      std::snprintf(buf, sizeof buf, B5("%7d元"), v);
      break;
    case 1442: cMusume->GetSeizaName(buf); break;
    // An unknown code stores this fixed text instead of reporting an error.
    default: std::snprintf(buf, sizeof buf, "%s", B5("測試文字列"));
  }
  out.Store(buf);
}

void MVX_cmd_PrGetBestSkill(Meve&, MvxOps_PrGetBestSkill& ops) {
  int best = 0, worst = 0;
  if (cMusume) cMusume->Skills().GetBestWorst(&best, &worst);
  ops.IntVar<0>().Store(best * 100);
  ops.IntVar<1>().Store(worst * 100);
}

// ---- money and savings ----

static void AddMoney(int64_t n) {
  if (!cMusume) return;
  int money = 0;
  cMusume->GetMoney(&money);
  // The sum is made in 64 bits and then wrapped, so a large amount cannot overflow a signed int.
  cMusume->SetMoney(Wrap(money + n));
}
static void AddSavings(int64_t n) {
  if (!cMusume) return;
  int savings = 0;
  cMusume->GetSavings(&savings);
  cMusume->SetSavings(Wrap(savings + n));
}

void MVX_cmd_PrAddMoney(Meve&, MvxOps_PrAddMoney& ops) { AddMoney(ops.Int<0>()); }
// Widened before the sign changes, since the lowest 32-bit number has no positive counterpart in
// 32 bits.
void MVX_cmd_PrSubMoney(Meve&, MvxOps_PrSubMoney& ops) { AddMoney(-int64_t{ops.Int<0>()}); }
void MVX_cmd_PrAddSavings(Meve&, MvxOps_PrAddSavings& ops) { AddSavings(ops.Int<0>()); }
void MVX_cmd_PrSubSavings(Meve&, MvxOps_PrSubSavings& ops) { AddSavings(-int64_t{ops.Int<0>()}); }

void MVX_cmd_PrGetSavings(Meve&, MvxOps_PrGetSavings& ops) {
  int savings = 0;
  if (cMusume) cMusume->GetSavings(&savings);
  ops.IntVar<0>().Store(Wrap(int64_t{savings} * 100));
}

// ---- club, elective, magic, title, updates ----

void MVX_cmd_PrGetClub(Meve&, MvxOps_PrGetClub& ops) {
  // Has tells an omitted term from a given 0; only an omitted one means the current term.
  const int term = ops.Has<1>() ? ops.Int<1>() : CurrentTerm();
  ops.IntVar<0>().Store(cMusume ? cMusume->GetBukatsu(term) * 100 : 0);
}

void MVX_cmd_PrSetClub(Meve&, MvxOps_PrSetClub& ops) {
  if (cMusume) cMusume->SetBukatsu(CurrentTerm(), ops.Int<0>());
}

void MVX_cmd_PrGetElective(Meve&, MvxOps_PrGetElective& ops) {
  const int term = ops.Has<1>() ? ops.Int<1>() : CurrentTerm();
  ops.IntVar<0>().Store(cMusume ? cMusume->GetSentaku(term) * 100 : 0);
}

void MVX_cmd_PrSetElective(Meve&, MvxOps_PrSetElective& ops) {
  if (cMusume) cMusume->SetSentaku(CurrentTerm(), ops.Int<0>());
}

void MVX_cmd_PrHasMagic(Meve&, MvxOps_PrHasMagic& ops) {
  const int code = ops.Int<0>();
  const Skill* s = Skills();
  int cost = 0;
  const int has = s && s->HaveMagic(code) == 1 ? 1 : 0;
  // The cost is looked up only when the script passed a variable for it, and whether or not she
  // has the magic.
  if (s && ops.IntVar<2>()) s->GetMagicCost(code, &cost);
  ops.IntVar<1>().Store(has * 100);
  ops.IntVar<2>().Store(Wrap(int64_t{cost} * 100));
}

void MVX_cmd_PrGetMagicName(Meve&, MvxOps_PrGetMagicName& ops) {
  char name[64] = {};
  if (const Skill* s = Skills()) s->GetMagicName(ops.Int<0>(), name, sizeof name);
  ops.StrVar<1>().Store(name);
}

void MVX_cmd_PrUpdate(Meve& m, MvxOps_PrUpdate& ops) {
  const int mode = ops.Int<0>();
  if (mode == 1) {
    if (cMusume) cMusume->UpdateHealth(0);
  } else if (mode == 2) {
    if (cMusume) cMusume->UpdateGrowth();
  } else {
    MEVEerror(&m, "PrUpdate", FormatMessage(B5("指定的模式(%d)發生異常"), mode));
  }
}

void MVX_cmd_PrGetTitle(Meve&, MvxOps_PrGetTitle& ops) {
  char title[Musume::kTitleField + 8] = {};
  if (cMusume) cMusume->GetTitle(title, sizeof title);
  ops.StrVar<0>().Store(title);
}

void MVX_cmd_PrSetTitle(Meve&, MvxOps_PrSetTitle& ops) {
  if (cMusume) cMusume->SetTitle(ops.Text<0>().c_str(), ops.Int<1>());
}

// ---- the exam placing ----

namespace {
// Must equal the sum of the counts in kBands, because the list is filled without a bounds check.
constexpr int kClassmates = 300;
// Scores run from low to high inclusive; the pair ending in 1 serves a school stage above 0, the
// pair ending in 0 the others.
struct Band {
  int count, low0, high0, low1, high1;
};
constexpr Band kBands[10] = {
    {5, 360, 400, 450, 500},  {10, 320, 360, 400, 450}, {25, 280, 320, 350, 400}, {50, 240, 280, 300, 350},
    {60, 200, 240, 250, 300}, {60, 160, 200, 200, 250}, {50, 120, 160, 150, 200}, {25, 80, 120, 100, 150},
    {10, 40, 80, 50, 100},    {5, 0, 40, 0, 50},
};
// Places count from 1 and both ends are included.
struct FriendPlace {
  int id, best, worst;
};
constexpr FriendPlace kFriendPlaces[8] = {
    {0x6604, 1, 6},     {0x660A, 4, 16},    {0x6602, 20, 40},   {0x6601, 50, 70},
    {0x6605, 125, 150}, {0x6606, 140, 160}, {0x6603, 160, 210}, {0x660B, 220, 260},
};

// Both ends can come up: Draw(1, 6) adds 0 to 5 to 1. high must not be below low.
int Draw(int low, int high) { return low + plat::Rand() % (high - low + 1); }

// The place (1-302) of the first free entry equal to score, taking it; 0 for a negative score.
int TakePlace(std::array<int, kClassmates + 2>& list, int score) {
  // Taken entries are marked -1, so a negative score must not be searched for.
  if (score < 0) return 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == score) {
      list[i] = -1;
      return static_cast<int>(i) + 1;
    }
  return 0;
}
}  // namespace

void MVX_cmd_PrExamPlace(Meve&, MvxOps_PrExamPlace& ops) {
  const int score = ops.Int<0>(), other = ops.Int<1>();
  const bool high = DaughterParamValue(mp::kSchoolStage) > 0;
  std::array<int, kClassmates + 2> list{};
  // Both scores compete in the same list as the classmates. A negative one sorts to the end,
  // beyond the friends' ranges, and shifts nobody.
  list[0] = score;
  list[1] = other;
  size_t n = 2;
  for (const Band& b : kBands)
    for (int k = 0; k < b.count; ++k) list[n++] = high ? Draw(b.low1, b.high1) : Draw(b.low0, b.high0);
  std::sort(list.begin(), list.end(), std::greater<int>());
  int place = TakePlace(list, score), other_place = TakePlace(list, other);
  // Equal scores take neighbouring entries, say 12 and 13; both are then given the better place,
  // 12, while both entries stay taken.
  if (score == other && score >= 0) place = other_place = std::min(place, other_place);
  for (const FriendPlace& f : kFriendPlaces) {
    int p = Draw(f.best, f.worst);
    while (list[p - 1] == -1) p = Draw(f.best, f.worst);  // each range holds more entries than are taken
    const int friend_score = list[p - 1];
    // The score is read before the mark overwrites it. The place is used up even if the friend is
    // not found below.
    list[p - 1] = -1;
    Tomodachi* t = nullptr;
    if (cCharaMan && cCharaMan->GetFriend(f.id, &t) == 0) {
      t->SetParam(11, p * 100);
      t->SetParam(12, Wrap(int64_t{friend_score} * 100));
    }
  }
  ops.IntVar<2>().Store(place * 100);
  ops.IntVar<3>().Store(other_place * 100);
}

// ---- interests ----

void MVX_cmd_ShumiGet(Meve&, MvxOps_ShumiGet& ops) {
  int count = 0;
  int codes[Shumi::kMax] = {};
  if (cMusume) cMusume->Interests().GetList(&count, nullptr, codes);
  // The count may exceed the four codes stored: with six interests the script gets four codes and
  // a count of 600. Unused code variables get 0.
  count = std::min(count, 8);
  const MvxIntRef vars[4] = {ops.IntVar<0>(), ops.IntVar<1>(), ops.IntVar<2>(), ops.IntVar<3>()};
  for (int i = 0; i < 4; ++i) vars[i].Store(i < count ? codes[i] * 100 : 0);
  ops.IntVar<4>().Store(count * 100);
}

void MVX_cmd_ShumiHas(Meve&, MvxOps_ShumiHas& ops) {
  const int code = ops.Int<0>();
  int count = 0;
  int codes[Shumi::kMax] = {};
  if (cMusume) cMusume->Interests().GetList(&count, nullptr, codes);
  // The search stops at count, so the zeros filling the rest of the array cannot match a code of
  // 0.
  ops.IntVar<1>().Store(std::find(codes, codes + count, code) != codes + count ? 100 : 0);
}
