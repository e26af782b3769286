// The debug status report's sections, in their order, over a bounded text buffer.
#include "model/dbg_status.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "model/tomodachi.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "script/meve_sys.h"

namespace {

// Besides telling the reader that text was dropped, this serves as the end mark by which Full
// recognises a report that has already been cut.
const char* CutMarker() { return B5("\r\n（以下省略）\r\n"); }

// The marker test is needed because a cut report may end a byte short of the buffer's end, when a
// two-byte character did not fit. Without it, a later short piece could still land behind the
// marker.
bool Full(const char* buffer, size_t size) {
  const size_t used = strnlen(buffer, size);
  const size_t marker = std::strlen(CutMarker());
  return used + 1 >= size || (used >= marker && std::strcmp(buffer + used - marker, CutMarker()) == 0);
}

// Appends one formatted piece; the format is a UTF-8 literal written in Big5.
void Add(char* buffer, size_t size, const char* utf8_format, ...) {
  va_list args;
  va_start(args, utf8_format);
  // The first vsnprintf only measures and uses up its argument list, so it works on a copy and
  // leaves the original for the real formatting.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, B5(utf8_format), copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // Formatting into a string of the exact length lets DbgAppend see the complete piece and decide
  // where to cut it.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, B5(utf8_format), args);
  va_end(args);
  DbgAppend(buffer, size, text.c_str());
}

// A scaled value's whole and hundredth parts for "%d.%02d".
int Whole(int v) { return v / 100; }
// The sign is dropped so that it is not printed a second time after the point: -1234 gives 34.
int Cents(int v) { return std::abs(v) % 100; }
char Sign(int v) { return v < 0 ? '-' : '+'; }

// Lists one line per item in the order of the ids; an id the schedule manager does not return is
// passed over. The heading is used as a format, so it must not contain a percent sign.
void DumpSchedule(char* buffer, size_t size, const char* heading, std::initializer_list<int> ids) {
  Add(buffer, size, heading);
  for (int id : ids) {
    CvxSchedule* item = nullptr;
    if (!cSchMan || cSchMan->GetItem(id, &item) != 0) continue;
    char name[64];
    // An item without this text yields an empty string, so the result needs no test.
    item->GetName(1, name, sizeof name);
    // Kinds 5-9 are the running totals, which CalcPoint leaves alone; the period counters would be
    // empty after each evaluation.
    Add(buffer, size, "執行%03d, ", item->GetCount(5));
    Add(buffer, size, "◎%03d, ", item->GetCount(6));
    Add(buffer, size, "○%03d, ", item->GetCount(7));
    Add(buffer, size, "Ｘ%03d, ", item->GetCount(8));
    Add(buffer, size, "翹課%03d ", item->GetCount(9));
    Add(buffer, size, "→評價%03d", item->GetTotal());
    Add(buffer, size, "(%d)", item->GetEval());
    Add(buffer, size, " : %s\r\n", name);
  }
  Add(buffer, size, "\r\n");
}

// The friends' and princes' values (0 without a character manager).
int DbgPrinceLove(int id) {
  Ouji* prince = nullptr;
  int love = 0;
  // A prince who cannot be fetched is reported as 0, the same as one without love.
  if (cCharaMan && cCharaMan->GetOuji(id, &prince) == 0 && prince) prince->GetLove(&love);
  return love;
}

int DbgFriendYujo(int id) {
  int v = 0;
  if (cCharaMan) cCharaMan->GetYujo(id, &v);
  return v;
}

int DbgFriendLove(int id) {
  int v = 0;
  if (cCharaMan) cCharaMan->GetLove(id, &v);
  return v;
}

void DbgDumpFriends(char* buffer, size_t size) {
  if (!cCharaMan) return;
  // The table ends with a row whose id is 0.
  for (const FriendRow* row = FriendTable(); row->id; ++row) {
    Tomodachi* f = nullptr;
    if (cCharaMan->GetFriend(row->id, &f) != 0 || !f) continue;
    char family[32] = {}, given[32] = {};
    f->GetFamilyName(family);
    f->GetGivenName(given);
    Add(buffer, size, "  %s %s\r\n", family, given);
    // Thirty values in three rows of ten, each headed by its first index; the division by 100
    // drops the hundredths.
    for (int first = 0; first < 30; first += 10) {
      Add(buffer, size, "    %2d : ", first);
      for (int i = first; i < first + 10; ++i) Add(buffer, size, "%05d ", f->Value(i) / 100);
      Add(buffer, size, "\r\n");
    }
    Add(buffer, size, "\r\n");
    for (int first = 0; first < 60; first += 10) {
      Add(buffer, size, "    ");
      for (int i = first; i < first + 10; ++i) {
        // A set flag shows its own number and a clear one dashes of equal width, so the columns
        // stay aligned.
        if (f->Flags().Get(i) > 0)
          Add(buffer, size, "%03d ", i);
        else
          Add(buffer, size, "--- ");
      }
      Add(buffer, size, "\r\n");
    }
    Add(buffer, size, "\r\n");
  }
}

}  // namespace

// Adds a piece whole or, when it does not fit, as much of it as leaves room for the marker. After
// that Full holds and further calls do nothing, so callers can go on appending without checking
// for space.
void DbgAppend(char* buffer, size_t size, const char* text) {
  if (!buffer || size == 0 || !text || Full(buffer, size)) return;
  const size_t used = strnlen(buffer, size);
  const size_t n = std::strlen(text);
  if (used + n + 1 <= size) {
    std::memcpy(buffer + used, text, n + 1);
    return;
  }
  const size_t marker = std::strlen(CutMarker());
  // A buffer that cannot hold even the marker keeps its present text and gets nothing more.
  if (size < marker + 1) return;
  // Keep what fits before the marker, never half a Big5 pair.
  size_t keep = 0;
  // What is left once the marker and the terminator are set aside. With size 100, 70 bytes used
  // and a 16-byte marker, 100 - 1 - 16 - 70 leaves 13.
  const size_t room = size - 1 - marker > used ? size - 1 - marker - used : 0;
  while (keep < n) {
    const size_t step = plat::Big5CharLen(text, keep);
    // Stops before the character that would overrun: with 13 bytes of room and only two-byte
    // characters, 12 are kept.
    if (keep + step > room) break;
    keep += step;
  }
  // If the report already reaches into the marker's place, the marker overwrites its tail; in the
  // example above with 90 bytes used, it starts at 83.
  const size_t at = used < size - 1 - marker ? used : size - 1 - marker;
  std::memcpy(buffer + at, text, keep);
  std::memcpy(buffer + at + keep, CutMarker(), marker + 1);
}

// For text put into the buffer by other means than DbgAppend. Only a buffer filled to its last
// byte, or lacking a terminator, is taken as cut; shorter text is left untouched.
void DbgMarkCut(char* buffer, size_t size) {
  if (!buffer || size == 0 || strnlen(buffer, size) + 1 < size) return;
  const size_t marker = std::strlen(CutMarker());
  if (size < marker + 1) return;
  // Step back to a character start before the marker's place.
  size_t at = 0;
  // The walk starts at the beginning because the second byte of a Big5 pair can look like a first
  // byte or a plain character, so boundaries cannot be found from the end.
  while (at < size - 1 - marker) {
    const size_t step = plat::Big5CharLen(std::string_view(buffer, size - 1), at);
    if (at + step > size - 1 - marker) break;
    at += step;
  }
  std::memcpy(buffer + at, CutMarker(), marker + 1);
}

void DbgDumpBattle(char* buffer, size_t size) {
  Add(buffer, size, "女兒的戰鬥評價\r\n");
  // Called before the values are read, so the figures below show the state after the update.
  if (cMusume) cMusume->UpdateSeni();
  auto p = [](int code) { return DaughterParamValue(code) / 100; };
  Add(buffer, size, "HP=%03d/%03d, MP=%03d/%03d, 戰意=%03d/%03d\r\n", p(0x600), p(0x602), p(0x601), p(0x603), p(0x604),
      p(0x60D));
  Add(buffer, size, "攻擊力　%3d, 防禦力　%3d, 魔力　　%3d, 抗魔力　%3d, 命中率　%3d, 迴避率　%3d, 速度　　%3d\r\n",
      p(0x605), p(0x606), p(0x607), p(0x608), p(0x609), p(0x60A), p(0x60C));
  Add(buffer, size, "智力　　%3d, 運動能力%3d\r\n", p(0x60B), p(0x102));
  Add(buffer, size, "\r\n");
  // The enemy's part appears only while the script variable EN_NAM$ exists. Its codes lie 0x80
  // above the daughter's, 0x605 becoming 0x685, except athletic ability, which is 0x68E against
  // her 0x102.
  if (const MeveVarStr* enemy = cMeveSys ? cMeveSys->GetVS("EN_NAM$") : nullptr) {
    Add(buffer, size, "「%s」的戰鬥參數（只有戰鬥中有效）\r\n", enemy->value);
    Add(buffer, size, "HP=%03d/%03d, MP=%03d/%03d, 戰意=%03d/%03d\r\n", p(0x680), p(0x682), p(0x681), p(0x683),
        p(0x684), p(0x68D));
    Add(buffer, size, "攻擊力　%3d, 防禦力　%3d, 魔力　　%3d, 抗魔力　%3d, 命中率　%3d, 迴避率　%3d, 速度　　%3d\r\n",
        p(0x685), p(0x686), p(0x687), p(0x688), p(0x689), p(0x68A), p(0x68C));
    Add(buffer, size, "智力　　%3d, 運動能力%3d\r\n", p(0x68B), p(0x68E));
    Add(buffer, size, "特殊攻擊攻擊力=%03d, 特殊攻擊命中率=%03d, 特殊攻擊發生率=%03d\r\n", p(0x690), p(0x691),
        p(0x692));
  }
  Add(buffer, size, "\r\n");
}

// The ids are listed by hand and set the order of the lines; a new lesson shows up only when its
// id is added here.
void DbgDumpLessons(char* buffer, size_t size) {
  DumpSchedule(buffer, size, "才藝班的累積評價\r\n",
               {2001, 2002, 2101, 2102, 2103, 2201, 2202, 2203, 2204, 2301, 2401, 2402, 2403});
}

void DbgDumpJobs(char* buffer, size_t size) {
  DumpSchedule(buffer, size, "打工的累積評價\r\n",
               {1001, 1002, 1003, 1004, 1005, 1101, 1102, 1103, 1201, 1202, 1203, 1301, 1302, 1303, 1304});
}

void DbgDumpStatus(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  // Each append looks for the end of the present text, so the buffer must hold an empty string
  // before the first one.
  buffer[0] = '\0';
  char family[32] = {}, given[32] = {};
  int age = 0;
  if (cMusume) {
    cMusume->GetFamilyName(family);
    cMusume->GetGivenName(given);
    cMusume->GetAge(&age);
  }
  // The zeros are what the report shows when there is no calendar.
  int year = 0, month = 0, day = 0, weeks = 0, months = 0;
  if (cCalendar) {
    cCalendar->GetDate(&year, &month, &day);
    weeks = cCalendar->GetWeekCount();
    months = cCalendar->GetMonthCount();
  }
  const plat::LocalDateTime now = plat::LocalNow();
  Add(buffer, size,
      "%s %s(%d歲)-----遊戲內的日期：%04d/%02d/%02d（%d週,%d月）, 除錯日期：%04d/%02d/%02d %02d:%02d\r\n\r\n", family,
      given, age, year, month, day, weeks, months, now.year, now.month, now.day, now.hour, now.minute);

  // Returns the stored number. Sizes and abilities are in hundredths and go through Whole and
  // Cents, while codes such as the growth type are printed as they are.
  auto v = [](int code) { return DaughterParamValue(code); };
  Add(buffer, size,
      "身體參數\r\n身高　　%3d.%02dcm, 體重　　%3d.%02dkg, 胸圍　　%3d.%02dcm(UB=%d.%02dcm/TB-UB=%d.%02dcm/追加=%d."
      "%02dcm), 腰圍　　%3d.%02dcm, 臀圍　　%3d.%02dcm\r\n",
      Whole(v(0x004)), Cents(v(0x004)), Whole(v(0x005)), Cents(v(0x005)), Whole(v(0x006)), Cents(v(0x006)),
      Whole(v(0x025)), Cents(v(0x025)), Whole(v(0x026)), Cents(v(0x026)), Whole(v(0x024)), Cents(v(0x024)),
      Whole(v(0x007)), Cents(v(0x007)), Whole(v(0x008)), Cents(v(0x008)));
  Add(buffer, size, "成長類型=%d, BMI=%d, 罩杯數=%d, 初期罩杯數=%d, 最大罩杯數=%d, 追加罩杯數=%d\r\n\r\n", v(0x003),
      v(0x011), v(0x009), v(0x00C), v(0x00B), v(0x00D));
  Add(buffer, size, "能力參數\r\n");
  Add(buffer, size,
      "體力　　 %3d.%02d, 精神力　 %3d.%02d, 運動能力 %3d.%02d, 智力　　 %3d.%02d, 領導　　 %3d.%02d,\r\n氣質　　 "
      "%3d.%02d, 魅力　 %3d.%02d\r\n\r\n",
      Whole(v(0x100)), Cents(v(0x100)), Whole(v(0x101)), Cents(v(0x101)), Whole(v(0x102)), Cents(v(0x102)),
      Whole(v(0x103)), Cents(v(0x103)), Whole(v(0x104)), Cents(v(0x104)), Whole(v(0x105)), Cents(v(0x105)),
      Whole(v(0x106)), Cents(v(0x106)));
  Add(buffer, size, "性格參數\r\n");
  // The sign is printed as a character of its own because a whole part of 0 cannot carry it: -50
  // appears as -000.50.
  auto t = [](int code) { return std::abs(DaughterParamValue(code)) / 100; };
  auto s = [](int code) { return Sign(DaughterParamValue(code)); };
  auto c = [](int code) { return Cents(DaughterParamValue(code)); };
  Add(buffer, size,
      "愛情　　%c%03d.%02d, 道德　　%c%03d.%02d, 細心　　%c%03d.%02d, 獨立　　%c%03d.%02d, 適應性　%c%03d.%02d,\r\n",
      s(0x300), t(0x300), c(0x300), s(0x301), t(0x301), c(0x301), s(0x302), t(0x302), c(0x302), s(0x303), t(0x303),
      c(0x303), s(0x304), t(0x304), c(0x304));
  Add(buffer, size, "社交　　%c%03d.%02d, 邏輯能力%c%03d.%02d, 自尊心　%c%03d.%02d, 創造力　%c%03d.%02d\r\n\r\n",
      s(0x305), t(0x305), c(0x305), s(0x306), t(0x306), c(0x306), s(0x307), t(0x307), c(0x307), s(0x308), t(0x308),
      c(0x308));
  Add(buffer, size, "狀態參數\r\n蛀牙=%d, 健康狀態=%d, 不良狀態=%d\r\n\r\n", v(0x203) / 100, v(0x201) / 100,
      cMusume ? cMusume->GetCondition() : 0);
  auto k = [](int code) { return DaughterParamValue(code) / 100; };
  Add(buffer, size,
      "技能\r\n劍術　　%4d, 格鬥　　%4d, 游泳　　%4d, 魔法　　%4d, 言靈　　%4d, 分析　　%4d, 音樂　　%4d\r\n", k(0xA01),
      k(0xA02), k(0xA03), k(0xA04), k(0xA05), k(0xA06), k(0xA07));
  Add(buffer, size, "舞蹈　　%4d, 演技　　%4d, 繪畫　　%4d, 烹飪　　%4d, 時尚　　%4d, 御宅　　%4d, 交易　　%4d\r\n\r\n",
      k(0xA08), k(0xA09), k(0xA0A), k(0xA0B), k(0xA0C), k(0xA0D), k(0xA0E));
  int money = 0, savings = 0, parent = 0;
  if (cMusume) {
    cMusume->GetMoney(&money);
    cMusume->GetSavings(&savings);
  }
  if (cOya) cOya->GetMoney(&parent);
  Add(buffer, size, "金錢\r\n女兒的零用錢=%d元, 女兒的存款=%d元, 養育費=%d元\r\n\r\n", money, savings, parent);
  Add(buffer, size, "人際關係\r\n親子友好度 %3d, 吉普友好度 %3d, 人氣　　　 %3d, ", k(0x400), k(0x401), k(0x402));
  Add(buffer, size, "阿斯巴爾 %3d, 羅契　　 %3d\r\n\r\n", DbgPrinceLove(0x7300), DbgPrinceLove(0x7301));
  // These sections append to the same buffer, so the order of the calls is the order in the
  // report.
  DbgDumpBattle(buffer, size);
  DbgDumpLessons(buffer, size);
  DbgDumpJobs(buffer, size);
  // The ids run from 0x6601 to 0x660F without 0x6609, which makes 14. The arguments must follow
  // the order of the names in the text.
  auto y = [](int id) { return DbgFriendYujo(id); };
  Add(buffer, size,
      "友情值\r\n今川　 %4d,　神原　 %4d,　小早川 %4d,　細川　 %4d\r\n葦名　 %4d,　伊東　 %4d,　生駒　 %4d,　黑田禮 "
      "%4d\r\n朝倉　 %4d,　黑田仁 %4d,　大友　 %4d,　秋月　 %4d\r\n織田　 %4d,　毛利　 %4d\r\n\r\n",
      y(0x6601), y(0x6602), y(0x6603), y(0x6604), y(0x6605), y(0x6606), y(0x6607), y(0x6608), y(0x660A), y(0x660B),
      y(0x660C), y(0x660D), y(0x660E), y(0x660F));
  // Love is listed for the six friends from 0x660A up only.
  auto l = [](int id) { return DbgFriendLove(id); };
  Add(buffer, size, "愛情值\r\n朝倉　 %4d,　黑田仁 %4d,　大友　 %4d,　秋月　 %4d\r\n織田　 %4d,　毛利　 %4d\r\n\r\n",
      l(0x660A), l(0x660B), l(0x660C), l(0x660D), l(0x660E), l(0x660F));
  Add(buffer, size, "記憶體上的劇本\r\n");
  for (int bank = 0; bank < 10; ++bank) {
    // Cleared for each bank, so that without a script system the name prints as empty.
    char name[64] = {};
    if (cMeveSys) cMeveSys->GetBankName(bank, name, sizeof name);
    Add(buffer, size, "　bank%02d=%s", bank, name);
    if (cMeveSys && cMeveSys->IsRunning() && cMeveSys->GetRunBank() == bank) Add(buffer, size, "[執行中]");
    Add(buffer, size, "\r\n");
  }
  Add(buffer, size, "\r\n");
  Add(buffer, size, "peek/poke區域\r\n");
  // Cells 0-499, ten to a line. They are in hundredths as well: -1234 prints as -00012.34.
  for (int row = 0; row < 500; row += 10) {
    Add(buffer, size, "%03d : ", row);
    for (int i = row; i < row + 10; ++i) {
      int32_t cell = 0;
      if (cMeveSys) cMeveSys->Peek(i, &cell);
      Add(buffer, size, "%c%05d.%02d ", Sign(cell), std::abs(cell / 100), Cents(cell));
    }
    Add(buffer, size, "\r\n");
  }
  Add(buffer, size, "\r\n");
  Add(buffer, size, "旗標區域\r\n");
  // Flags 0-399, twenty to a line; higher ones, such as the 403 tested by the schedule items, do
  // not appear.
  for (int row = 0; row < 400; row += 20) {
    for (int i = row; i < row + 20; ++i) {
      if (cMusume && cMusume->Flags().Get(i) > 0)
        Add(buffer, size, "%03d ", i);
      else
        Add(buffer, size, "--- ");
    }
    Add(buffer, size, "\r\n");
  }
  Add(buffer, size, "\r\n");
  Add(buffer, size, "朋友的參數\r\n");
  DbgDumpFriends(buffer, size);
  std::string tail;
  if (cSchMan) cSchMan->Yotei().Dump(tail);
  if (cOya) cOya->DumpDebug(tail);
  // The calendar and the parent's dump arrive as finished text and go in as one piece without
  // passing through a format. If the piece is too long, its beginning is kept and the marker
  // follows.
  DbgAppend(buffer, size, tail.c_str());
}
