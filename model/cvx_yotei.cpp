// The appointment calendar: registering (one entry per date at the day-long hours, the arts-lesson
// carry), look-ups, the purge of past years, the fixed set-up table, the listing and the raw block.
#include "model/cvx_yotei.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/byte_stream.h"
#include "core/message.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "platform/big5.h"

namespace {

constexpr int kFail = 0xffff;
// Added to the code of an entry that displaces an arts lesson, so 3590 is stored as 13590 and the
// lesson is still known to have been there.
constexpr int kArtsCarry = 10000;
// Compared over its five characters only, so event names that merely begin with it count as well.
constexpr const char* kArtsLesson = "ei360";

// One group of rows of the school's fixed table: dates "yyyymmdd", "yyyymmdd-dd" for a run of days in
// one month, and "@9" after a date for 9 o'clock instead of 8.
struct SchoolRows {
  int16_t type;
  int16_t code;
  const char* name;
  const char* text;  // UTF-8, registered in Big5
  const char* dates;
};

// Type 5 rows all share code 3590, and some share an event name too, so only the display text
// tells them apart. The dates may hold nothing but digits, '-', '@' and blanks: the parser in
// Setup would not move past any other character.
constexpr SchoolRows kSchoolTable[] = {
    {2, 3501, "ee300", "森林學校", "20010503 20010504 20010505"},
    {2, 3502, "ee310", "校外教學", "20020503 20020504"},
    {2, 3503, "ee320", "春天遠足", "20030505"},
    {2, 3504, "ee330", "臨海學校", "20040503-05"},
    {2, 3505, "ee340", "校外教學", "20050503-05"},
    {2, 3506, "ee350", "研修旅行", "20060503-05"},
    {2, 3507, "ee360", "校外教學", "20070503-05"},
    {5, 3590, "ee010", "開學典禮",
     "20020408 20040405 20050404 20070409 20080407 20010903 20020902 20030901 20040906 20050905 20060904 "
     "20070903 20080901 20020108 20030108 20040108 20050108 20060110 20070109 20080108 20090108"},
    {5, 3590, "ee020", "入學典禮", "20020408@9 20030407 20040405@9 20050404@9 20060410 20070409@9 20080407@9"},
    {5, 3590, "ee030", "學力測驗",
     "20010719 20010720 20020718 20020719 20011220 20011221 20021219 20021220 20020320 20020322 20030313 "
     "20030314"},
    {5, 3590, "ee030", "期末考",
     "20030716-18 20040721-23 20050720-22 20060719-21 20070718-20 20080716-18 20031218-20 20041218 20041220 "
     "20041221 20051219-21 20061219-21 20071219-21 20081218-20 20040316-18 20050316-18 20060315-17 20070320 "
     "20070322 20070323 20080318 20080319 20080321 20090311-13"},
    {5, 3590, "ee040", "結業典禮",
     "20010721 20020720 20030719 20040724 20050723 20060722 20070721 20080719 20011222 20021221 20031222 "
     "20041222 20051222 20061222 20071222 20081222 20020323 20040319 20050319 20070324 20080322"},
    {5, 3590, "ee080", "身體檢查", "20010423 20020422"},
    {5, 3590, "ee080", "健康檢查", "20030421 20040419 20050418 20060417 20070423 20080421"},
    {5, 3590, "ee090", "教學參觀", "20010509 20020508"},
    {5, 3590, "ee110", "游泳池開放", "20010612 20020611 20030610 20040608 20050614 20060613 20070612 20080610"},
    {5, 3590, "ee141", "文化祭", "20031103 20041103 20051103 20061103 20071103 20081103"},
    {5, 3590, "ee150", "運動會", "20011008 20021014"},
    {5, 3590, "ee150", "體育大會", "20031013 20041011 20051010 20061009 20071008 20081013"},
    {5, 3590, "ee160", "學藝會", "20011103 20021104"},
    {5, 3590, "ee181", "兒童會選舉", "20020126 20030125"},
    {5, 3590, "ee181", "學生會選舉", "20040131 20050129 20060128 20070127 20080126 20090131"},
    {5, 3590, "ee190", "進路會談", "20050224 20080221"},
    {5, 3590, "ee200", "畢業典禮", "20020318 20030315 20040313 20050311 20060318 20070310 20080310 20090314"},
};

// Spring holidays: first and last date, yyyymmdd.
constexpr int kSpringHolidays[][2] = {
    {20020324, 20020406}, {20030316, 20030405}, {20040320, 20040403}, {20050320, 20050402},
    {20060319, 20060408}, {20070325, 20070407}, {20080323, 20080405}, {20090315, 20090404},
};

// Type 0 marks an unused slot, which never matches, whatever date is asked for.
bool SameDate(const YoteiEntry& e, int year, int month, int day) {
  return e.type != 0 && e.year == year && e.month == month && e.day == day;
}

void CopyOut(char* dst, size_t cap, const char* src) {
  if (dst) std::snprintf(dst, cap, "%s", src ? src : "");
}

}  // namespace

CvxYotei::CvxYotei() { Setup(); }

// Rebuilds the whole table, so appointments registered since the last set-up are lost. Every row
// goes through SetEntryYotei, hence a later row replaces an earlier one at the day-long hours of
// the same date.
int CvxYotei::Setup() {
  for (YoteiEntry& e : entries_) e = YoteiEntry{};
  for (int year = 2002; year <= 2009; ++year)
    for (int day = 1; day <= 3; ++day) SetEntryYotei(2, year, 1, day, 8, "*", B5("新年"), 6002);
  for (const SchoolRows& g : kSchoolTable) {
    const char* p = g.dates;
    while (*p) {
      char* end = nullptr;
      const long date = std::strtol(p, &end, 10);
      // Without a "-dd" part the run is a single day. "20040721-23" starts with last = 21, then
      // reads 23 and registers the 21st, 22nd and 23rd.
      int last = static_cast<int>(date % 100);
      int hour = 8;
      p = end;
      if (*p == '-') {
        last = static_cast<int>(std::strtol(p + 1, &end, 10));
        p = end;
      }
      if (*p == '@') {
        hour = static_cast<int>(std::strtol(p + 1, &end, 10));
        p = end;
      }
      for (int day = static_cast<int>(date % 100); day <= last; ++day)
        SetEntryYotei(g.type, static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), day, hour, g.name,
                      B5(g.text), g.code);
      while (*p == ' ') ++p;
    }
  }
  for (const auto& range : kSpringHolidays) {
    int year = range[0] / 10000, month = range[0] / 100 % 100, day = range[0] % 100;
    const int last = Calendar::GetDayIndex(range[1] / 10000, range[1] / 100 % 100, range[1] % 100);
    // Stepping by day index carries the run over the end of a month: 20020324 to 20020406 gives 14
    // entries, eight in March and six in April.
    for (int index = Calendar::GetDayIndex(year, month, day); index <= last; ++index) {
      Calendar::DayIndexToDate(index, &year, &month, &day);
      SetEntryYotei(2, year, month, day, 8, "*", B5("假期"), 5001);
    }
  }
  return 0;
}

// The hour must match exactly. The pointer leads into the table itself, so its contents change
// once the slot is cleared or reused.
const YoteiEntry* CvxYotei::Find(int year, int month, int day, int hour) const {
  for (const YoteiEntry& e : entries_)
    if (SameDate(e, year, month, day) && e.hour == hour) return &e;
  return nullptr;
}

// Registers an entry in the first unused slot after clearing the date's entries at 8, 10 and 17.
// Entries at other hours, such as 9, are left alone.
int CvxYotei::SetEntryYotei(int type, int year, int month, int day, int hour, const char* name, const char* text,
                            int code) {
  PurgeOld();
  // Type 0 is a request to delete the entry at exactly this hour; it cannot be stored, as it would
  // read as an unused slot.
  if (type == 0) return DeleteEntry(year, month, day, hour);
  // This must be worked out before the old entries are deleted below. A lesson at 10 o'clock
  // starts the carry, and a code of 10000 or more passes it on: a lesson replaced by 3501 gives
  // 13501, and replacing that by 3590 gives 13590.
  int carry = 0;
  for (int h : {8, 17, 10}) {
    const YoteiEntry* e = Find(year, month, day, h);
    if (!e) continue;
    if (e->code >= kArtsCarry || (h == 10 && std::strncmp(e->name, kArtsLesson, 5) == 0)) carry = kArtsCarry;
  }
  // A date keeps at most one entry at the day-long and evening hours.
  for (int h : {8, 10, 17}) DeleteEntry(year, month, day, h);
  // When the arts lesson itself is registered again, nothing has been displaced, so its code is
  // stored plain.
  if (name && std::strncmp(name, kArtsLesson, 5) == 0) carry = 0;
  for (YoteiEntry& e : entries_) {
    if (e.type != 0) continue;
    e = YoteiEntry{};
    e.type = static_cast<int16_t>(type);
    // The field has 16 bits, so the code with its carry must stay within 32767.
    e.code = static_cast<int16_t>(code + carry);
    e.year = static_cast<int16_t>(year);
    e.month = static_cast<int16_t>(month);
    e.day = static_cast<int16_t>(day);
    e.hour = static_cast<int16_t>(hour);
    // Longer strings are cut to 31 bytes here and 63 for the text, leaving room for the
    // terminator.
    std::snprintf(e.name, sizeof e.name, "%s", name ? name : "");
    std::snprintf(e.text, sizeof e.text, "%s", text ? text : "");
    return 0;
  }
  // Reached only if the date had no entry to clear, since a replacement frees a slot for itself.
  ShowMessage(B5("CvxYotei::SetEntryYotei"), B5("無法以預定的緩衝區登錄"));
  return kFail;
}

// Returns the first match in slot order, which need not be the earliest hour because freed slots
// are reused. On failure the output is an emptied entry.
int CvxYotei::GetEntry(int year, int month, int day, YoteiEntry* out) const {
  for (const YoteiEntry& e : entries_)
    if (SameDate(e, year, month, day)) {
      if (out) *out = e;
      return 0;
    }
  if (out) *out = YoteiEntry{};
  return kFail;
}

int CvxYotei::GetEntryAt(int year, int month, int day, int hour, int* type, int* code, char* name, char* text) const {
  const YoteiEntry* e = Find(year, month, day, hour);
  if (type) *type = e ? e->type : 0;
  if (code) *code = e ? e->code : 0;
  // sizeof does not evaluate its operand, so this holds for a null entry too. The caller's name
  // buffer must have 32 bytes and the text buffer 64.
  CopyOut(name, sizeof e->name, e ? e->name : "");
  CopyOut(text, sizeof e->text, e ? e->text : "");
  return e ? 0 : kFail;
}

int CvxYotei::SearchEntry(int kind, int year, int month, int day, int* hour, char* name, char* text, int* code) const {
  const YoteiEntry* found = nullptr;
  for (const YoteiEntry& e : entries_) {
    if (!SameDate(e, year, month, day)) continue;
    // Types 0x6601-0x660F, the range of the friends' ids, are all searched as kind 1, so passing
    // such an id as the kind finds nothing.
    const int t = e.type >= 0x6601 && e.type <= 0x660F ? 1 : e.type;
    if (t == kind) {
      found = &e;
      break;
    }
  }
  if (hour) *hour = found ? found->hour : 0;
  if (code) *code = found ? found->code : 0;
  CopyOut(name, sizeof found->name, found ? found->name : "");
  CopyOut(text, sizeof found->text, found ? found->text : "");
  return found ? 0 : kFail;
}

// Clears the first match only and reports success even when there was none, so callers can delete
// without looking first.
int CvxYotei::DeleteEntry(int year, int month, int day, int hour) {
  for (YoteiEntry& e : entries_)
    if (SameDate(e, year, month, day) && e.hour == hour) {
      e = YoteiEntry{};
      break;
    }
  return 0;
}

// Keeps the current year whole, days already past included: in 2003 it drops 2002 and earlier. Up
// to 2001, or without a calendar, it does nothing.
int CvxYotei::PurgeOld() {
  int year = 0, month = 0, day = 0;
  if (!cCalendar) return 0;
  cCalendar->GetDate(&year, &month, &day);
  if (year - 1 <= 2000) return 0;
  for (YoteiEntry& e : entries_)
    if (e.year > 0 && e.year <= year - 1) e = YoteiEntry{};
  return 0;
}

int CvxYotei::UsedCount() const {
  int n = 0;
  for (const YoteiEntry& e : entries_) n += e.type != 0;
  return n;
}

int CvxYotei::Dump(std::string& text) const {
  int n = 0;
  char line[160];
  for (const YoteiEntry& e : entries_) {
    if (e.type == 0) continue;
    // The number counts the used entries listed so far and is not the slot index. With at most 63
    // bytes of text and 31 of name, a line fits the 160 bytes.
    std::snprintf(line, sizeof line, B5("[%3d] %04d/%02d/%02d %2d時 typ=%05d sch=%d '%s(%s)'"), ++n, e.year, e.month,
                  e.day, e.hour, e.type, e.code, e.text, e.name);
    text += line;
    text += "\r\n";
  }
  text += "\r\n";
  return 0;
}

template <class Self, class IO>
int CvxYotei::Transfer(Self& s, IO& io) {
  // The table is written as it lies in memory, 384 x 108 = 41472 bytes, unused slots included. Any
  // change to the layout of YoteiEntry or to the number of entries therefore changes the save
  // format.
  io.Bytes(s.entries_, sizeof s.entries_);
  return io.Ok() ? 0 : kFail;
}

int CvxYotei::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int CvxYotei::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }
