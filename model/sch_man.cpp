// The schedule manager: items from "et\40.b", the school-day table, the plans and their rules (club,
// curfew, appointments, free periods), the weekday period scripts, pay and fees, contest and arts-lesson
// days, and the schedule save block.
#include "model/sch_man.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/byte_stream.h"
#include "core/pkgf.h"
#include "core/save_transfer.h"
#include "core/str.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "platform/random.h"

namespace {

constexpr int kFail = 0xffff;
constexpr int kLineSize = 512;
constexpr int kDayLineSize = 256;
constexpr int kDayTextSize = 33;  // texts are cut to 32 bytes
// Lies outside IsClub on purpose. ApplyClubAndCurfew leaves the cell alone for it, and SetClubPlan
// takes it as the request to remove a club.
constexpr int kNoClub = 3099;
constexpr int kContest = 3508;
constexpr int kSchoolEvent = 3590;
constexpr int kHoliday = 5001;
constexpr int kArtsFlag = 75;

bool IsJob(int code) { return code >= 1000 && code <= 1899; }
// The arts lesson 2930 falls outside this range, so GetLessonList never offers it, while
// GetLessonCost sums 2000 to 2999 and counts it.
bool IsLesson(int code) { return code >= 2000 && code <= 2899; }
bool IsClub(int code) { return code >= 3001 && code <= 3012; }

// Whether the first appointment of a date takes over the plan of that day.
bool Overrides(const YoteiEntry& e) {
  // Types 2 to 4 take over with any nonzero code, type 5 only with kContest. Other types leave the
  // plan as it is.
  return e.code != 0 && ((e.type >= 2 && e.type <= 4) || (e.type == 5 && e.code == kContest));
}

// Without a calendar the date is 8 April 2001, a Sunday, which suits the plan methods that count
// days from today.
void Today(int* year, int* month, int* day) {
  *year = 2001, *month = 4, *day = 8;
  if (cCalendar) cCalendar->GetDate(year, month, day);
}

int CurrentTerm() {
  int term = 0;
  if (cCalendar) cCalendar->GetTerm(&term);
  return term;
}

// On false, *id stays as it was. LoadItems relies on this: it presets -1 and stops reading at such
// a line.
bool LineStartsRecord(const char* line, int* id) {
  const int at = STRskipSpace(line);
  if (line[at] != '-' && (line[at] < '0' || line[at] > '9')) return false;
  STRgetInt(line, id);
  return true;
}

// A missing field gives an empty string. The buffer has one byte more than len for the terminator.
std::string QuotedField(const std::vector<std::string>& f, size_t i, int len) {
  std::vector<char> buffer(static_cast<size_t>(len) + 1, '\0');
  if (i < f.size()) STRgetQuoted(f[i].c_str(), buffer.data(), len + 1);
  return buffer.data();
}

bool FieldEmpty(const std::vector<std::string>& f, size_t i) {
  return i >= f.size() || f[i].find_first_not_of(" \t") == std::string::npos;
}

int HexField(const std::vector<std::string>& f, size_t i) {
  const std::string text = QuotedField(f, i, 30);
  int v = 0;
  STRgetHex(text.c_str(), &v);
  return v;
}

double RealField(const std::vector<std::string>& f, size_t i) {
  double v = 0;
  if (i < f.size()) STRgetReal(f[i].c_str(), &v);
  return v;
}

int IntField(const std::vector<std::string>& f, size_t i) {
  int v = 0;
  if (i < f.size()) STRgetInt(f[i].c_str(), &v);
  return v;
}

// Reads lines 4 and 5 of a record: a condition on one parameter code.
void ReadCondition(CvxSchedule& item, const char* line, const std::vector<std::string>& f) {
  // A line that opens with a comma names no code and sets no condition at all.
  if (line[STRskipSpace(line)] == ',') return;
  const int code = HexField(f, 0);
  // An empty bound field (the comma follows at once) sets no bound; a field missing at the end of the
  // line reads as 0.00.
  if (f.size() < 2 || !FieldEmpty(f, 1)) item.SetParamBelow(code, RealField(f, 1));
  // The lower bound follows the same rule: a line with a code alone sets both bounds to 0.00,
  // while "code,,5" sets only this one, to 5.
  if (f.size() < 3 || !FieldEmpty(f, 2)) item.SetParamAtLeast(code, RealField(f, 2));
}

}  // namespace

// The calendar is made first because other methods use yotei_ without a null check. ResetPlan is
// needed since the plans start as zeros, and 0 is not kNothing. A failed LoadItems leaves the
// object usable with no items.
SchMan::SchMan() : yotei_(std::make_unique<CvxYotei>()) {
  ResetPlan();
  LoadItems();
}

// The appointment calendar is cloned, so changes to the copy's appointments do not reach the
// source.
SchMan::SchMan(const SchMan& o)
    : loaded_term_(o.loaded_term_),
      cursor_(o.cursor_),
      day_count_(o.day_count_),
      selected_(o.selected_),
      days_(o.days_),
      items_(o.items_),
      run_(o.run_),
      week_(o.week_),
      last_(o.last_),
      repeats_(o.repeats_),
      yotei_(std::make_unique<CvxYotei>(*o.yotei_)) {}

SchMan& SchMan::operator=(const SchMan& o) {
  if (this == &o) return *this;
  // Everything that can throw happens while building this local copy. The moves after it cannot
  // fail, so a failed allocation leaves the target unchanged.
  SchMan copy(o);
  loaded_term_ = copy.loaded_term_;
  cursor_ = copy.cursor_;
  day_count_ = copy.day_count_;
  selected_ = copy.selected_;
  days_ = std::move(copy.days_);
  items_ = std::move(copy.items_);
  run_ = copy.run_;
  week_ = copy.week_;
  last_ = copy.last_;
  repeats_ = copy.repeats_;
  yotei_ = std::move(copy.yotei_);
  return *this;
}

// ---- Items ----

int SchMan::LoadItems() {
  // The list is emptied before the file is opened, so a failed open leaves no items rather than
  // the former ones.
  items_.clear();
  PkgfFile* file = PKGFfopen("et\\40.b", "rt");
  if (!file) return kFail;
  char line[kLineSize];
  // Each line has to be decoded before it is parsed, so all reading goes through this helper.
  auto next = [&]() -> bool {
    if (PKGFfeof(file) || !PKGFfgets(line, sizeof line, file)) return false;
    STRdecodeLine(line);
    return true;
  };
  // The first line of the file carries two thresholds that are handed to every item.
  int first = 0, second = 0;
  if (next()) {
    const std::vector<std::string> f = StrSplitFields(line);
    first = IntField(f, 0);
    second = IntField(f, 1);
  }
  // Reading ends at kMaxItems, at the end of the file, or at a head line whose id is missing or
  // outside 0 to 9999.
  while (static_cast<int>(items_.size()) < kMaxItems && next()) {
    int id = -1;
    LineStartsRecord(line, &id);
    if (id < 0 || id > 9999) break;
    CvxSchedule item;
    item.SetId(id);
    item.SetThresholds(first, second);
    std::vector<std::string> f = StrSplitFields(line);
    item.SetName(1, QuotedField(f, 1, 30).c_str());
    item.SetName(2, QuotedField(f, 2, 62).c_str());
    // A record is 16 lines, the head line being the first. Lines are recognised by position alone,
    // so one line too many or too few shifts the rest of the record and the head of the next. A
    // record cut off by the end of the file is still kept with what was read.
    for (int n = 2; n <= 16; ++n) {
      if (!next()) break;
      f = StrSplitFields(line);
      switch (n) {
        case 2: item.SetName(3, QuotedField(f, 0, 62).c_str()); break;
        case 3:
          for (int k = 0; k < 3; ++k)
            if (!FieldEmpty(f, static_cast<size_t>(k)))
              item.SetName(4 + k, QuotedField(f, static_cast<size_t>(k), 62).c_str());
          break;
        case 4:
        case 5: ReadCondition(item, line, f); break;
        case 6: {
          const std::string word = QuotedField(f, 0, 30);
          // Two bytes are compared because a Big5 character of this kind takes two. A word that
          // matches none of the three leaves the stage at the item's default.
          if (word.compare(0, 2, B5("小")) == 0) item.SetMinStage(0);
          if (word.compare(0, 2, B5("中")) == 0) item.SetMinStage(1);
          if (word.compare(0, 2, B5("高")) == 0) item.SetMinStage(2);
          item.SetPicturePos(IntField(f, 1), IntField(f, 2));
          break;
        }
        case 7:
          item.SetHours(IntField(f, 0));
          item.SetPay(IntField(f, 1), IntField(f, 2), IntField(f, 3));
          break;
        case 8: {
          const int value = IntField(f, 2);
          // Both codes share the one value. An empty first field still sets code 0, while an empty
          // second field sets nothing.
          item.SetPairValue(FieldEmpty(f, 0) ? 0 : HexField(f, 0), value);
          if (!FieldEmpty(f, 1)) item.SetPairValue(HexField(f, 1), value);
          break;
        }
        default: {
          // A placeholder line is a quoted text that starts with a dash.
          const int at = STRskipSpace(line);
          if (line[at] && line[at + 1] == '-') break;
          item.SetEffect(HexField(f, 0), RealField(f, 1), RealField(f, 2), RealField(f, 3));
          break;
        }
      }
    }
    items_.push_back(std::move(item));
  }
  PKGFclose(file);
  return 0;
}

int SchMan::ResetItems() {
  for (CvxSchedule& item : items_) item.ResetCounts();
  return 0;
}

// The first item with the id wins. The pointer leads into items_, so it must not be kept across
// LoadItems or an assignment.
int SchMan::GetItem(int id, CvxSchedule** out) const {
  for (const CvxSchedule& item : items_)
    if (item.GetId() == id) {
      if (out) *out = const_cast<CvxSchedule*>(&item);
      return 0;
    }
  if (out) *out = nullptr;
  return kFail;
}

int SchMan::IncCount(int id, int kind) {
  CvxSchedule* item = nullptr;
  return GetItem(id, &item) == 0 ? item->IncCount(kind) : kFail;
}

// An unknown id gives 0 here, not kFail, so the result can be used as a number directly.
int SchMan::GetCount(int id, int kind) const {
  CvxSchedule* item = nullptr;
  return GetItem(id, &item) == 0 ? item->GetCount(kind) : 0;
}

int SchMan::ResetCount(int id, int kind) {
  CvxSchedule* item = nullptr;
  if (GetItem(id, &item) != 0) return kFail;
  // A kind outside 0 to 4 changes nothing and still returns 0.
  return kind >= 0 && kind <= 4 ? item->SetCount(kind, 0) : 0;
}

int SchMan::GetItemHours(int id, int* hours) const {
  CvxSchedule* item = nullptr;
  if (GetItem(id, &item) != 0) {
    if (hours) *hours = 0;
    return kFail;
  }
  return item->GetHours(hours);
}

int SchMan::GetItemPicturePos(int id, int* first, int* second) const {
  CvxSchedule* item = nullptr;
  if (GetItem(id, &item) != 0) {
    if (first) *first = 0;
    if (second) *second = 0;
    return kFail;
  }
  return item->GetPicturePos(first, second);
}

// A code without an item counts as 0 hours, so marks such as kContinued pass the length tests in
// the plan rules.
int SchMan::HoursOf(int code) const {
  int hours = 0;
  GetItemHours(code, &hours);
  return hours;
}

int SchMan::GetJobList(int* list, int* count, int capacity) const {
  if (list)
    for (int i = 0; i < capacity; ++i) list[i] = 0;
  int n = 0;
  for (const CvxSchedule& item : items_) {
    if (!IsJob(item.GetId()) || !item.IsAvailable()) continue;
    if (list && n < capacity) list[n] = item.GetId();
    // Counting goes on after the list is full: with room for 22 and 25 jobs available, 22 ids are
    // written and *count is 25. A caller must bound its loop by its capacity too.
    ++n;
  }
  if (count) *count = n;
  return 0;
}

int SchMan::GetLessonList(int* list, int* count, int capacity) const {
  if (list)
    for (int i = 0; i < capacity; ++i) list[i] = 0;
  const FlagArray* flags = cMusume ? &cMusume->Flags() : nullptr;
  int n = 0;
  for (const CvxSchedule& item : items_) {
    const int id = item.GetId();
    if (!IsLesson(id) || !item.IsAvailable()) continue;
    // These two lessons also need their flag above 0. Without cMusume both are left out.
    if (id == 2402 && !(flags && flags->Get(185) > 0)) continue;
    if (id == 2403 && !(flags && flags->Get(27) > 0)) continue;
    if (list && n < capacity) list[n] = id;
    ++n;
  }
  if (count) *count = n;
  return 0;
}

// ---- Plans ----

int SchMan::Curfew() {
  // Without cOya the policy stays 0, which the plan rules treat as no curfew. Policy 2 leaves two
  // periods and policy 3 leaves one.
  int policy = 0;
  if (cOya) cOya->GetPolicy(2, &policy);
  return policy;
}

int SchMan::PeriodsAllowed() {
  switch (Curfew()) {
    case 3: return 1;
    case 2: return 2;
    default: return 3;
  }
}

int SchMan::ResetPlan() {
  for (auto* plan : {&run_, &week_})
    for (auto& row : *plan) row.fill(kNothing);
  // -1 differs from kNothing, so the first CountRepeats after a reset starts even empty cells as a
  // new run of 1.
  for (auto& row : last_) row.fill(-1);
  for (auto& row : repeats_) row.fill(0);
  return 0;
}

void SchMan::ApplyClubAndCurfew(int row, int term, int* c) const {
  // Rows are numbered from 1 here, so these are Tuesday and Friday. SetClubPlan reaches the same
  // days through the zero-based indexes 1 and 4.
  if ((row == 2 || row == 5) && cMusume) {
    const int club = cMusume->GetBukatsu(term);
    if (club > 0 && club != kNoClub) c[0] = club;
  }
  // The values 1 and 2 are marks for periods closed by the curfew, not activities. They go only
  // into the caller's copy of the row, and SetPlanDay turns them back into kNothing when a
  // displayed row is stored again.
  switch (Curfew()) {
    case 3:
      c[1] = 1;
      c[2] = kContinued;
      break;
    case 2: c[2] = 2; break;
    default: break;
  }
}

void SchMan::ApplyAppointment(const YoteiEntry& e, int* c) const {
  if (!Overrides(e)) return;
  // An appointment at 8 fills the whole day: its code goes in the first cell and the others
  // continue it. kSchoolEvent is the exception and leaves the plan standing. Hours other than 8
  // and 17 change nothing.
  if (e.hour == 8) {
    if (e.code == kSchoolEvent) return;
    c[0] = e.code;
    c[1] = c[2] = kContinued;
  } else if (e.hour == 17) {
    // The first period starts at 15, so an activity of more than two hours would still run at 17
    // and has to give way. A two-hour one ends just in time and stays.
    if (HoursOf(c[0]) > 2) c[0] = kNothing;
    c[1] = e.code;
    c[2] = kContinued;
  }
}

void SchMan::DateAfter(int n, int* year, int* month, int* day) const {
  Today(year, month, day);
  // Without a calendar nothing is added, so every n gives the same fixed date.
  if (cCalendar) cCalendar->AddDays(year, month, day, n);
}

namespace {
// The outputs are written on failure too, because callers such as SumPay read them without looking
// at the result. None of the three pointers may be null.
int Zeros(int* c0, int* c1, int* c2) {
  *c0 = *c1 = *c2 = 0;
  return kFail;
}
}  // namespace

int SchMan::GetPlan(int weekday, int* c0, int* c1, int* c2) const {
  if (weekday < 1 || weekday > 6) return Zeros(c0, c1, c2);
  // The run plan is read here, with club and curfew but no appointments. GetPlanOfOffset adds
  // those, and GetPlanInfo does the same on the week plan.
  int c[3] = {run_[weekday - 1][0], run_[weekday - 1][1], run_[weekday - 1][2]};
  ApplyClubAndCurfew(weekday, CurrentTerm(), c);
  *c0 = c[0], *c1 = c[1], *c2 = c[2];
  return 0;
}

int SchMan::GetPlanInfo(int n, int* c0, int* c1, int* c2) const {
  // n is both the plan row and the number of days after today, and the two agree only when today
  // is a Sunday: from Sunday 8 April 2001, n = 1 is Monday the 9th and row 0. GetPlanOfOffset and
  // SetPlanDay share this precondition.
  if (n < 1 || n > 6) return Zeros(c0, c1, c2);
  int c[3] = {week_[n - 1][0], week_[n - 1][1], week_[n - 1][2]};
  ApplyClubAndCurfew(n, CurrentTerm(), c);
  int y, m, d;
  DateAfter(n, &y, &m, &d);
  YoteiEntry e;
  if (yotei_->GetEntry(y, m, d, &e) == 0) ApplyAppointment(e, c);
  *c0 = c[0], *c1 = c[1], *c2 = c[2];
  return 0;
}

int SchMan::GetPlanOfOffset(int n, int* c0, int* c1, int* c2) const {
  if (GetPlan(n, c0, c1, c2) != 0) return kFail;
  int c[3] = {*c0, *c1, *c2};
  int y, m, d;
  DateAfter(n, &y, &m, &d);
  YoteiEntry e;
  if (yotei_->GetEntry(y, m, d, &e) == 0) ApplyAppointment(e, c);
  *c0 = c[0], *c1 = c[1], *c2 = c[2];
  return 0;
}

int SchMan::GetPlanOfDate(int year, int month, int day, int* c0, int* c1, int* c2) const {
  // Row and term both come from the date itself, so this works on any day of the week and uses the
  // club of the term the date lies in.
  const int weekday = Calendar::GetWeekdayOf(year, month, day);
  if (weekday < 1 || weekday > 6) return Zeros(c0, c1, c2);
  int c[3] = {week_[weekday - 1][0], week_[weekday - 1][1], week_[weekday - 1][2]};
  ApplyClubAndCurfew(weekday, Calendar::GetTermOf(year, month, day), c);
  int hour = 0, code = 0;
  if (yotei_->SearchEntry(2, year, month, day, &hour, nullptr, nullptr, &code) == 0 && code != 0) {
    if (hour == 8) {
      c[0] = code;
      c[1] = c[2] = kContinued;
    } else if (hour == 17) {
      if (HoursOf(c[0]) > 2) c[0] = kNothing;
      c[1] = code;
      c[2] = kContinued;
    }
  }
  *c0 = c[0], *c1 = c[1], *c2 = c[2];
  return 0;
}

int SchMan::SetPlanDay(int n, int c0, int c1, int c2) {
  int y, m, d;
  DateAfter(n, &y, &m, &d);
  YoteiEntry e;
  // A day taken over from 8 cannot be planned. The request is dropped, yet 0 is returned, so
  // success does not mean the cells were stored.
  if (yotei_->GetEntry(y, m, d, &e) == 0 && e.hour == 8 && Overrides(e)) return 0;
  // Curfew marks from GetPlanInfo are undone before storing. Otherwise they would stay in the week
  // plan after the curfew is relaxed.
  if (c1 == 1) {
    c1 = c2 = kNothing;
  } else if (c2 == 2) {
    c2 = kNothing;
  }
  if (n < 1 || n > 6) return kFail;
  auto& row = week_[n - 1];
  row[0] = c0;
  // With kKeepCells as c1 only the first cell changes, and c2 is ignored.
  if (c1 != kKeepCells) {
    row[1] = c1;
    row[2] = c2;
  }
  return 0;
}

int SchMan::FixPlan() {
  // Unlike ApplyClubAndCurfew, this changes the stored week plan, so activities removed here do
  // not return when the policy changes.
  const int policy = Curfew();
  for (auto& row : week_) {
    if (policy == 3) {
      if (HoursOf(row[0]) >= 4) row[0] = kNothing;
      row[1] = row[2] = kNothing;
    } else if (policy == 2) {
      // The day ends at 19 under policy 2. Six hours from 15 or four from 17 would end at 21 and
      // are removed, while four hours from 15 end at 19 exactly and stay.
      if (HoursOf(row[0]) == 6) {
        row[0] = row[1] = kNothing;
      } else if (HoursOf(row[1]) >= 4) {
        row[1] = kNothing;
      }
      row[2] = kNothing;
    }
  }
  return 0;
}

int SchMan::BuildRunPlan() {
  const int n = PeriodsAllowed();
  int work[6][3];
  std::vector<int> free;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) {
      work[r][c] = kNothing;
      // Periods closed by the curfew stay kNothing and are not listed as free, so they cannot
      // become free periods.
      if (c >= n) continue;
      work[r][c] = week_[r][c] == kFreePeriod ? kNothing : week_[r][c];
      // Row and column are packed into one number: 52 is row 5, column 2, and is split again by /
      // 10 and % 10.
      if (work[r][c] == kNothing) free.push_back(r * 10 + c);
    }
  // Swapping random pairs shuffles the list, so its first k cells are a random choice. The size
  // test also keeps the modulo from dividing by zero.
  if (free.size() > 1)
    for (int i = 0; i < 25; ++i) {
      const size_t a = static_cast<size_t>(plat::Rand()) % free.size();
      const size_t b = static_cast<size_t>(plat::Rand()) % free.size();
      std::swap(free[a], free[b]);
    }
  int policy = 0;
  if (cOya) cOya->GetPolicy(3, &policy);
  const int share = policy == 1 ? 33 : policy == 2 ? 66 : policy == 3 ? 100 : 0;
  // Adding 50 rounds to the nearest whole cell: 7 free cells at 66 percent give (462 + 50) / 100 =
  // 5.
  const size_t k = (free.size() * static_cast<size_t>(share) + 50) / 100;
  for (size_t i = 0; i < k && i < free.size(); ++i) work[free[i] / 10][free[i] % 10] = kFreePeriod;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) run_[r][c] = work[r][c];
  return 0;
}

int SchMan::GetPeriodScript(char* name, size_t cap, int* code, int* hour) const {
  if (name && cap) name[0] = '\0';
  *code = 0;
  if (*hour < 15 || *hour > 19) return kFail;
  // Periods start at 15, 17 and 19, so an even hour moves on to the next start: 16 becomes 17. The
  // caller sees the change through *hour.
  if (*hour % 2 == 0) ++*hour;
  int weekday = 7;
  if (cCalendar) cCalendar->GetDateEx(nullptr, nullptr, nullptr, &weekday, nullptr);
  // Sunday has no plan row.
  if (weekday < 1 || weekday > 6) return kFail;
  const int policy = Curfew();
  const int limit = policy == 3 ? 17 : policy == 2 ? 19 : 21;
  // A continued cell starts nothing new, so the search steps two hours to the next period. Hour 17
  // reads cell (17 - 15) / 2 = 1. If nothing more starts before the limit, the result is 0 with
  // *code 0 and an empty name, and *hour may have reached 21.
  while (*hour < limit) {
    const int cell = run_[weekday - 1][(*hour - 15) / 2];
    if (cell != kContinued) {
      *code = cell;
      if (name && cap) std::snprintf(name, cap, "sch\\sc%4d", cell);
      return 0;
    }
    *hour += 2;
    if (*hour > 19) return 0;
  }
  return 0;
}

// Counts how many times in a row each cell held the same code. It should run once per run plan,
// since a second call on the same plan lengthens every run.
int SchMan::CountRepeats() {
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) {
      if (run_[r][c] == last_[r][c]) {
        ++repeats_[r][c];
      } else {
        last_[r][c] = run_[r][c];
        repeats_[r][c] = 1;
      }
    }
  return 0;
}

int SchMan::PickRandomPlan(int* job, int* lesson) {
  *job = *lesson = 0;
  std::vector<int> jobs, lessons;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) {
      // Only runs of at least four count. A job that qualifies in three cells is entered three
      // times and is three times as likely to be drawn as one in a single cell.
      if (repeats_[r][c] < 4) continue;
      if (IsJob(last_[r][c])) jobs.push_back(last_[r][c]);
      if (IsLesson(last_[r][c])) lessons.push_back(last_[r][c]);
    }
  if (!jobs.empty()) *job = jobs[static_cast<size_t>(plat::Rand()) % jobs.size()];
  if (!lessons.empty()) *lesson = lessons[static_cast<size_t>(plat::Rand()) % lessons.size()];
  // All runs restart at 1, even if nothing was drawn, so a cell needs three more unchanged counts
  // to reach four again.
  for (auto& row : repeats_)
    for (int c = 0; c < 3; ++c) row[c] = 1;
  return 0;
}

int SchMan::SumPay(int lo, int hi) const {
  int sum = 0;
  for (int n = 1; n <= 6; ++n) {
    int c[3];
    GetPlanInfo(n, &c[0], &c[1], &c[2]);
    // The cells come from GetPlanInfo, so club, curfew and appointments are already applied. An
    // activity over several periods is summed once, because its later cells hold kContinued, which
    // is outside both ranges.
    for (int code : c) {
      CvxSchedule* item = nullptr;
      if (code >= lo && code <= hi && GetItem(code, &item) == 0) sum += item->GetPay();
    }
  }
  return sum;
}

int SchMan::GetLessonCost() const { return SumPay(2000, 2999); }

int SchMan::GetWeekJobPay() const { return SumPay(1000, 1999); }

int SchMan::SetClubPlan(int club) {
  if (!IsClub(club) && club != kNoClub) return 0;
  for (auto* plan : {&week_, &run_})
    for (int row : {1, 4}) {
      auto& cells = (*plan)[static_cast<size_t>(row)];
      if (IsClub(club)) {
        cells[0] = club;
      } else if (IsClub(cells[0])) {
        cells[0] = kNothing;
      } else {
        continue;
      }
      // The activity that began in the first cell is gone, so the cells that continued it are
      // freed. Left alone, they would continue the club instead.
      if (cells[1] == kContinued) {
        cells[1] = kNothing;
        if (cells[2] == kContinued) cells[2] = kNothing;
      }
    }
  return 0;
}

int SchMan::EnterContestDays(int term, int club) {
  // The term bounds also protect the kStart lookup, which is indexed by term - 3.
  if (club < 3002 || club > 3006 || term < 3 || term > 8) return 0;
  // First day of the six, by term.
  constexpr int kStart[][2] = {{8, 25}, {8, 30}, {8, 29}, {8, 28}, {8, 27}, {8, 25}};
  int year = 2000 + term, month = kStart[term - 3][0], day = kStart[term - 3][1];
  for (int i = 0; i < 6; ++i) {
    yotei_->SetEntryYotei(5, year, month, day, 8, "ee130", B5("大會"), kContest);
    // Stepping through the day index carries over month ends: term 4 starts on 30 August 2004 and
    // its sixth day is 4 September.
    Calendar::DayIndexToDate(Calendar::GetDayIndex(year, month, day) + 1, &year, &month, &day);
  }
  return 0;
}

int SchMan::EnterLessonDays() {
  if (!cMusume || cMusume->Flags().Get(kArtsFlag) <= 0) return 0;
  int ty, tm, td;
  Today(&ty, &tm, &td);
  int year = ty, month = tm;
  for (int i = 0; i < 5; ++i) {
    // The five months starting with the current one are covered, but none after March 2009.
    if (year > 2009 || (year == 2009 && month > 3)) break;
    const int weekday = Calendar::GetWeekdayOf(year, month, 1);
    // Gives a Sunday in the first days of the month: if the 1st is a Wednesday, weekday 3, the
    // lesson falls on the 5th.
    const int d = 8 - weekday;
    YoteiEntry e;
    const bool has = yotei_->GetEntry(year, month, d, &e) == 0;
    // No lesson is entered for today or earlier, for 1 to 3 January, or on a date whose entry is a
    // holiday or has a code from 10000 up.
    const bool skip = (i == 0 && d <= td) || (month == 1 && d <= 3) || (has && (e.code >= 10000 || e.code == kHoliday));
    if (!skip) yotei_->SetEntryYotei(3, year, month, d, 10, "ei360", B5("藝能課程"), 2930);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return 0;
}

int SchMan::CancelPlan1203() {
  // Only the first cell is tested, but a match clears the entire row, so the cells that continue
  // it do not remain.
  for (auto* plan : {&week_, &run_})
    for (auto& row : *plan)
      if (row[0] == 1203) row[0] = row[1] = row[2] = kNothing;
  return 0;
}

// ---- The school-day table ----

int SchMan::ClearEventTable() {
  days_.clear();
  day_count_ = selected_ = loaded_term_ = 0;
  return 0;
}

int SchMan::LoadEventTable(int term) {
  // A loaded table is kept when the term is the same or outside 1 to 8. kFail then means that
  // nothing was read, not that there is no table.
  if (day_count_ > 0 && (term < 1 || term > 8 || term == loaded_term_)) return kFail;
  char path[16];
  std::snprintf(path, sizeof path, "et\\%02d.b", term);
  PkgfFile* file = PKGFfopen(path, "rt");
  if (!file) return kFail;
  // Clearing waits until the file is open, so a term without a file leaves the former table in
  // place.
  ClearEventTable();
  char line[kDayLineSize];
  while (!PKGFfeof(file) && PKGFfgets(line, sizeof line, file)) {
    STRdecodeLine(line);
    const char* p = line + STRskipSpace(line);
    if (*p < '0' || *p > '9') continue;
    // The table holds one record per school day; further lines are not read.
    if (static_cast<int>(days_.size()) >= kMaxDays) break;
    int date = 0;
    STRgetInt(p, &date);
    DayRecord rec;
    // The date is written as one number: 20010409 splits into 2001, 4 and 9.
    rec.day = Calendar::GetDayIndex(date / 10000, date / 100 % 100, date % 100);
    const std::vector<std::string> f = StrSplitFields(p);
    // Field 0 is the date, so text k comes from field k + 1. An empty text leaves has[k] false.
    for (size_t k = 0; k < kDayTexts && k + 1 < f.size(); ++k) {
      const std::string text = QuotedField(f, k + 1, kDayTextSize - 1);
      if (!text.empty()) {
        rec.texts[k] = text;
        rec.has[k] = true;
      }
    }
    days_.push_back(std::move(rec));
  }
  PKGFclose(file);
  day_count_ = static_cast<int32_t>(days_.size());
  loaded_term_ = term;
  return 0;
}

int SchMan::SelectDay() {
  // The result is ignored because kFail is normal when the term's table is already loaded.
  LoadEventTable(CurrentTerm());
  cursor_ = 0;
  int y, m, d;
  Today(&y, &m, &d);
  const int today = Calendar::GetDayIndex(y, m, d);
  // Forward from the selected record, then from the start: a date without a record leaves the later
  // dates of the table found.
  const int from = std::clamp(selected_, 0, day_count_);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = pass == 0 ? from : 0; i < (pass == 0 ? day_count_ : from); ++i)
      if (days_[static_cast<size_t>(i)].day == today) {
        selected_ = i;
        return 0;
      }
  // One past the last record means no day is selected, which makes GetDayText and GetDayScript
  // fail. The next search then covers the table from its start.
  selected_ = day_count_;
  return kFail;
}

int SchMan::GetDayText(char* text, size_t cap) {
  if (text && cap) text[0] = '\0';
  if (selected_ < 0 || selected_ >= day_count_ || cursor_ >= 10) return kFail;
  const DayRecord& r = days_[static_cast<size_t>(selected_)];
  // The cursor moves on even when the text is absent, so kFail may be just a gap and later calls
  // can still give texts. It stops at 10 because the eleventh text is the script name, read by
  // GetDayScript.
  const int k = cursor_++;
  if (!r.has[k]) return kFail;
  if (text && cap) std::snprintf(text, cap, "%s", r.texts[k].c_str());
  return 0;
}

int SchMan::GetDayScript(char* name, size_t cap) const {
  if (name && cap) name[0] = '\0';
  if (selected_ < 0 || selected_ >= day_count_) return kFail;
  const DayRecord& r = days_[static_cast<size_t>(selected_)];
  const bool has = r.has[kDayTexts - 1];
  // A record without a script still yields the default name along with kFail. Only when no day is
  // selected does the name stay empty.
  if (name && cap) std::snprintf(name, cap, "%s", has ? r.texts[kDayTexts - 1].c_str() : "sys\\jf");
  return has ? 0 : kFail;
}

// ---- Save block ----

template <class Self, class IO>
int SchMan::Transfer(Self& s, IO& io) {
  // All eight columns of a row are transferred, though the plan rules use three, so the array
  // width is part of the save format, as is the order of the calls below.
  auto plan = [&io](auto& p) {
    for (auto& row : p)
      for (auto& v : row) io.Field(v);
  };
  plan(s.run_);
  plan(s.week_);
  // A version 0 block has no repeat data, and loading one leaves last_ and repeats_ untouched
  // here.
  if (io.Version() >= 1) {
    plan(s.last_);
    plan(s.repeats_);
  }
  int32_t count = static_cast<int32_t>(s.items_.size());
  io.Field(count);
  if constexpr (IO::kLoading) {
    ByteReader& r = io.Stream();
    // The count comes from the file, so it is checked against the bytes that remain before the
    // loop trusts it.
    if (count < 0 || !r.Fits(static_cast<uint64_t>(count), CvxSchedule::kRecordValues * 4)) return kFail;
    // Blocks go to the items of the same id; blocks of ids that no item has are passed over, and an item
    // that the file does not hold starts afresh.
    std::vector<bool> filled(s.items_.size(), false);
    for (int i = 0; i < count; ++i) {
      CvxSchedule block;
      if (block.LoadCount(r) != 0) return kFail;
      for (size_t k = 0; k < s.items_.size(); ++k) {
        // An item takes only the first block with its id. Each block is read in full even if no
        // item matches, which keeps the stream at the start of the next one.
        if (filled[k] || s.items_[k].GetId() != block.GetId()) continue;
        // The values pass through a small buffer so that only what SaveCount writes reaches the
        // item. Assigning the block would also replace the names and effects read from the item
        // file.
        ByteWriter w;
        block.SaveCount(w);
        ByteReader again(w.Bytes());
        s.items_[k].LoadCount(again);
        filled[k] = true;
        break;
      }
    }
    for (size_t k = 0; k < s.items_.size(); ++k)
      if (!filled[k]) s.items_[k].ResetCounts();
  } else {
    for (const CvxSchedule& item : s.items_) item.SaveCount(io.Stream());
  }
  io.Block(*s.yotei_);
  return io.Ok() ? 0 : kFail;
}

int SchMan::SaveExtra(ByteWriter& w) const { return SaveBlock(*this, w); }

int SchMan::LoadExtra(ByteReader& r) {
  if (LoadBlock(*this, r, kFail) != 0) return kFail;
  // The day table is not in the save block. Clearing it first makes LoadEventTable read it again
  // even for the same term. If that fails the table stays empty and the load still succeeds.
  ClearEventTable();
  LoadEventTable(CurrentTerm());
  return 0;
}
