// Friends and princes: their tables, friendship and love with the love block, the rival bookkeeping
// values, the profile text of the friend window, the new-game reset and the save records.
#include "model/tomodachi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "script/meve_sys.h"

namespace {

// Turns constant table rows into Profile objects, keeps their scores in range and composes the
// friend window's text. A friend's score changes end in SetYujo() or SetLove(), which clamp the
// number and raise the affection flag; a running love block sends love changes to friendship
// instead. Flags and numbered values hold the rest of the relation, and the profile text picks its
// lines from them. Saving and loading go through one Transfer() template, so both walk the fields
// in the same order.
constexpr int kFemale = 1, kMale = 0;
constexpr int kBloodO = 0, kBloodA = 1, kBloodB = 2, kBloodAB = 3;

constexpr FriendRow kFriends[] = {
    {0x6601,
     "今川",
     "艾蜜莉",
     kFemale,
     1,
     22,
     9,
     kBloodB,
     999,
     999,
     {"同班同學，新聞社員。家裡是商店街的服飾店。", "同班同學，文藝社員。家裡是商店街的服飾店。",
      "喜愛受到注目跟獲得新的資訊。", "討厭配合度不高跟陰沉的人。", "對打扮跟流行趨勢很敏感，討厭太過於御宅的服裝。",
      nullptr}},
    {0x6602,
     "神原",
     "博子",
     kFemale,
     6,
     25,
     10,
     kBloodA,
     30,
     999,
     {"同班同學，合唱社員。媽媽是鋼琴老師。", nullptr, "興趣是音樂跟讀書的文靜女孩。", "最近對芳香蠟燭很熱衷。",
      "出人意外的是位追星族，是偶像‧秋月真也的粉絲。", nullptr}},
    {0x6603,
     "小早川",
     "滿",
     kFemale,
     4,
     19,
     10,
     kBloodA,
     70,
     999,
     {"同班同學，田徑社員。永遠都元氣十足的運動萬能少女。", nullptr, "喜歡活動身體，接觸大自然。",
      "不擅長跟陰沉或是好學生在一起。", "對朝倉有意思。", nullptr}},
    {0x6604,
     "細川",
     "美穗",
     kFemale,
     10,
     3,
     10,
     kBloodAB,
     80,
     999,
     {"同班同學，新體操社員。祖母是茶道的掌門人。", nullptr, "非常漂亮且文靜的女孩。", "才貌雙全，是男學生們的偶像。",
      "身為家世顯赫的大小姐，討厭沒有水準的人。", "對大友學長有意思。"}},
    {0x6605,
     "葦名",
     "佐代里",
     kFemale,
     11,
     30,
     10,
     kBloodB,
     60,
     999,
     {"漫畫研究社員。興趣濃厚的御宅族。", nullptr, "對否定自己興趣的人非常冷淡。", "以筆名花音在從事同人活動。",
      "在COSPLAY界好像也很有名。", nullptr}},
    {0x6606,
     "伊東",
     "景子",
     kFemale,
     3,
     4,
     9,
     kBloodA,
     50,
     999,
     {"對超常現象或不可思議的事件很有興趣。", nullptr, "面無表情，令人不知道腦袋裡在想什麼。",
      "意外的，手非常靈巧，對烹飪跟裁縫很拿手。", "參加超自然現象研究會。", nullptr}},
    {0x6607,
     "生駒",
     "玲於奈",
     kFemale,
     11,
     14,
     11,
     kBloodA,
     80,
     999,
     {"演藝事務所的前輩，演劇菁英。", "劇團的前輩，演劇菁英。", "相貌美麗，對打扮跟流行趨勢很敏感。",
      "討厭不果斷的態度。對自己跟別人都很嚴厲。", "母親是很有名的舞台演員『生駒吹雪』。", nullptr}},
    {0x6608,
     "黑田",
     "禮",
     kFemale,
     5,
     13,
     9,
     kBloodO,
     50,
     999,
     {"學校的學妹，田徑社員。黑田的妹妹。", nullptr, "非常喜歡哥哥。", "雖然非常喜歡跑步，但是常常跌倒受傷。",
      "好像討厭御宅族跟陰沉的人。", nullptr}},
    {0x660A,
     "朝倉",
     "健一",
     kMale,
     7,
     10,
     10,
     kBloodA,
     50,
     8,
     {"同班同學，算術社員。很認真的好學生。", "同班同學，電腦社員。很認真的好學生。", "有參加補習班。",
      "母親在圖書館工作，是位教育媽媽。", "其實非常喜歡電動玩具。尤其是RPG。",
      "好像喜歡有許多花樣的可愛衣服，跟有點迷糊的女生。"}},
    {0x660B,
     "黑田",
     "仁",
     kMale,
     4,
     11,
     10,
     kBloodO,
     70,
     21,
     {"同班同學，沒有參加社團。不愛說話的孩子王。", "同班同學，沒有參加社團。不愛說話有點粗魯。",
      "喜歡運動，不喜歡讀書。", "家裡雖然是蛋糕店，但是對甜的東西不拿手。", "好像喜歡豐滿且妖艷的女生。", nullptr}},
    {0x660C,
     "大友",
     "龍之介",
     kMale,
     5,
     23,
     11,
     kBloodO,
     80,
     17,
     {"學校的學長。文武雙全是女學生們的偶像。", "學校的學生會會長，文武雙全是女學生們的偶像。",
      "大友集團的大少爺，參加居合道場。", "大友集團的大少爺。其實對甜的東西無法抗拒。",
      "好像喜歡身穿套裝或是禮服的女性。", nullptr}},
    {0x660D,
     "秋月",
     "真也",
     kMale,
     12,
     11,
     12,
     kBloodO,
     60,
     17,
     {"演藝事務所的前輩，剛出道的偶像。", nullptr, "喜歡跳舞或是運動活動身體，也喜歡音樂。",
      "很不服輸，擁有非常努力的一面。", "喜歡性感的服裝，不喜歡胖胖的女生。", nullptr}},
    {0x660E,
     "織田",
     "光星",
     kMale,
     6,
     4,
     12,
     kBloodB,
     999,
     8,
     {"在小巷內遇到的不良少年，掌控這個區域。", nullptr, "在搬家公司打工。喜歡機車跟格鬥技。",
      "討厭陰沉或是很認真且頑固的人。", "喜歡性感的或是很帥氣的服裝。", nullptr}},
    {0x660F,
     "毛利",
     "三十郎",
     kMale,
     9,
     12,
     29,
     kBloodA,
     80,
     13,
     {"演藝事務所的經紀人。", nullptr, "為了發掘新人，時常待在流行時尚大樓內。",
      "對流行很敏感，熱衷於健康食品與西洋音樂。", "對行為不良或是不講道理的人不是很喜歡。", nullptr}},
    {0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, {}},
};

constexpr PrinceRow kPrinces[] = {{0x7300, "Prince", "繆拉"}, {0x7301, "Prince", "克利斯狄安"}, {0, nullptr, nullptr}};

constexpr int kFail = 0xffff;

// A text of the table in its stored form: Big5, padded with blanks to the field's width.
std::string Padded(const char* utf8) {
  // A missing text becomes an empty string and not a field of blanks, so it adds nothing to the
  // profile text.
  if (!utf8) return {};
  std::string t = B5(utf8);
  // The length is counted in Big5 bytes, after the conversion. A text of 40 bytes gets 12 blanks;
  // one longer than the field is kept whole.
  if (t.size() < Tomodachi::kTextField) t.append(Tomodachi::kTextField - t.size(), ' ');
  return t;
}

// Without a daughter object, or when her flags cannot be fetched, the answer is false, so a rule
// that asks for the event does not hold.
bool Event(int flag) {
  FlagArray* flags = nullptr;
  return cMusume && cMusume->GetFlags(&flags) == 0 && flags->Get(flag);
}

}  // namespace

const FriendRow* FriendTable() { return kFriends; }
const PrinceRow* PrinceTable() { return kPrinces; }

// Both arrays get their size before anything else, because the setters called by the table
// constructor may already set a flag.
Tomodachi::Tomodachi() {
  flags_.Create(kFlags);
  values_.Create(kValues);
}

Tomodachi::Tomodachi(const FriendRow& row) : Tomodachi() {
  SetId(row.id);
  SetFamilyName(B5(row.family));
  SetGivenName(B5(row.given));
  SetSex(row.sex);
  SetBirthday(row.month, row.day);
  SetBaseAge(row.base_age);
  SetBlood(row.blood);
  texts_[0] = Padded(row.texts[0]);
  texts_[1] = Padded(row.texts[1]);
  // Slot 2 stays empty: table texts 2 to 5 go to slots 3 to 6, which is why the note numbers in
  // GetProfileText() begin at 3.
  for (int i = 0; i < 4; ++i) texts_[3 + i] = Padded(row.texts[2 + i]);
  // The score setters compare with this number. Scores stop at 100, so a threshold of 999 can
  // never raise the affection flag.
  threshold_ = row.threshold;
  cooldown_ = row.cooldown;
  SetYujo(0);
  SetLove(0);
  SetMoney(0);
  SetSavings(0);
}

// The affection flag is raised here but not lowered. With a threshold of 30, a rise to 35 and a
// later fall to 10 leave it set until Reset().
int Tomodachi::SetYujo(int value) {
  yujo_ = std::clamp(value, -50, 100);
  if (yujo_ >= threshold_) flags_.Set(kAffection);
  return 0;
}

int Tomodachi::SetLove(int value) {
  // During a block the given value replaces friendship, and love keeps its old number.
  if (love_block_ > 0) return SetYujo(value);
  love_ = std::clamp(value, -50, 100);
  if (love_ >= threshold_) flags_.Set(kAffection);
  return 0;
}

// Friendship and love stay within -50..100, so the sums cannot overflow for any sensible d; a
// script's d is clamped first.
int Tomodachi::AddYujo(int d) { return SetYujo(yujo_ + std::clamp(d, -1000, 1000)); }

int Tomodachi::AddLove(int d) {
  d = std::clamp(d, -1000, 1000);
  // The block is tested here too, so that the change is added to the score it will be stored in.
  // With friendship 20, love 60 and a block running, +5 gives friendship 25; going through
  // SetLove() with the love sum would make it 65.
  return love_block_ <= 0 ? SetLove(love_ + d) : SetYujo(yujo_ + d);
}

int Tomodachi::TickLoveBlock() {
  // Stops at 0, so further ticks change nothing; 0 or less counts as no block.
  if (love_block_ > 0) --love_block_;
  return 0;
}

// A lover also counts as met, even if Hello() was never called. The returned code is that of the
// lover flag alone.
int Tomodachi::SetLf() {
  flags_.Set(kMet);
  return flags_.Set(kLover);
}

// On failure the caller's variable is left untouched; a null out is allowed when only the result
// code matters.
int Tomodachi::GetParam(int i, int* out) const {
  int32_t v = 0;
  const int rc = values_.Get(i, &v);
  if (rc == 0 && out) *out = v;
  return rc;
}

int Tomodachi::Value(int i) const {
  int32_t v = 0;
  values_.Get(i, &v);
  return v;
}

// Female friends are judged by friendship and 0x660F by love alone. The others take the higher
// score: friendship 40 and love 70 give 70.
int Tomodachi::GetAffection() const {
  if (sex_ == 1) return yujo_;
  if (id_ == 0x660F) return love_;
  return std::max(yujo_, love_);
}

// Clears the jealousy flag and the rival and candidate values. The lover flag and the two
// remaining-time values stay, so ending the love itself takes a separate ClearLf().
int Tomodachi::BreakUp() {
  flags_.Reset(kJealous);
  for (int v : {kRival, kCandidate, kNoticedWeek, kCandidateIsLover}) values_.Set(v, 0);
  return 0;
}

int Tomodachi::Reset() {
  // The scores are written directly, since SetLove() under a running block would change friendship
  // and leave love standing. Names, texts, threshold and cooldown come from the table row and are
  // kept.
  yujo_ = love_ = reserved_ = money_ = savings_ = 0;
  flags_.Clear();
  values_.Clear();
  // A love block set in an earlier play-through does not reach into a new game.
  love_block_ = 0;
  return 0;
}

int Tomodachi::GetProfileText(char* buffer, size_t cap) const {
  if (!buffer || cap == 0) return kCharaNoOutput;
  const int stage = DaughterParamValue(0x500);
  // Without a calendar the month count is taken as 1.
  const int p3 = Value(kCloseness), m = cCalendar ? cCalendar->GetMonthCount() : 1;
  int32_t cell204 = 0;
  if (cMeveSys) cMeveSys->Peek(204, &cell204);
  // Line A or B, then the last note whose rule holds (N1 otherwise).
  enum { A = 0, B = 1, N1 = 3, N2 = 4, N3 = 5, N4 = 6 };
  int line = A, note = N1;
  const auto rule = [&note](bool holds, int which) {
    if (holds) note = which;
  };
  // Later rules overwrite earlier ones. For 0x6601, closeness 150 gives N2 and 350 gives N3,
  // though both rules hold then. An id without a case keeps line A and note N1.
  switch (id_) {
    case 0x6601:
      line = stage > 0 ? B : A;
      rule(p3 >= 100, N2), rule(p3 >= 300, N3);
      break;
    // The division drops the remainder, so the second rule first holds at month 36: 36 / 3 + 1 is
    // 13, while 35 / 3 + 1 is 12.
    case 0x6602: rule(cell204 != 0, N2), rule(m / 3 + 1 >= 13, N3); break;
    case 0x6603: rule(p3 >= 300, N2), rule(Event(115), N3); break;
    // The rules do not build on each other: event 116 alone gives N4, even with closeness below
    // 100.
    case 0x6604: rule(p3 >= 100, N2), rule(Event(43), N3), rule(Event(116), N4); break;
    case 0x6605: rule(Event(382), N2), rule(Event(383), N3); break;
    case 0x6606: rule(p3 >= 100, N2), rule(p3 >= 300, N3); break;
    case 0x6607:
      line = Event(167) ? A : B;
      rule(p3 >= 100, N2), rule(p3 >= 500, N3);
      break;
    case 0x6608: rule(p3 >= 200, N2), rule(p3 >= 400, N3); break;
    case 0x660A:
      line = stage > 0 ? B : A;
      rule(Event(384), N2), rule(Event(385), N3), rule(love_ >= 60, N4);
      break;
    case 0x660B:
      line = stage > 0 ? B : A;
      rule(p3 >= 400, N2), rule(love_ >= 60, N3);
      break;
    case 0x660C:
      line = Event(387) ? A : B;
      rule(p3 >= 400, N2), rule(love_ >= 60, N3);
      break;
    case 0x660D:
    case 0x660F: rule(p3 >= 200, N2), rule(love_ >= 60, N3); break;
    case 0x660E: rule(p3 >= 300, N2), rule(love_ >= 60, N3); break;
    default: break;
  }
  const char* word = "";
  // The lover flag shuts out the words for a quarrel and for close friends, even when it gives no
  // word itself, as for an unpromised lover once event 9 is set.
  if (flags_.Get(kLover)) {
    if (flags_.Get(kPromised))
      word = B5("已經對將來立下誓言的兩人");
    else if (!Event(9))
      word = B5("情侶");
  } else if (flags_.Get(kQuarrel)) {
    word = B5("吵架中");
  } else if (p3 >= 500 && yujo_ >= 80) {
    word = B5("摯友");
  }
  // A text too long for the buffer is cut and still terminated. Two padded fields take 104 bytes
  // before the relation word.
  std::snprintf(buffer, cap, "%s%s%s", Text(line).c_str(), Text(note).c_str(), word);
  return 0;
}

// The order of these calls is the record's layout, so moving or inserting one changes how existing
// records are read.
template <class Self, class IO>
int Tomodachi::Transfer(Self& s, IO& io) {
  io.Block(s.ProfilePart());
  io.Block(s.flags_);
  io.Block(s.values_);
  io.Field(s.love_block_);
  if constexpr (IO::kLoading) {
    // The flag and value counts are the friend's own; a larger count is a damaged record.
    if (!io.Ok() || s.flags_.Size() != kFlags || s.values_.Size() > kValues) return kFail;
    // A record with fewer values is widened to the full count. With 100 stored, values 0 to 99 are
    // copied into a fresh array of 128, so the higher indices exist after loading too.
    if (s.values_.Size() < kValues) {
      ParamArray all;
      all.Create(kValues);
      for (int i = 0; i < s.values_.Size(); ++i) all.Set(i, s.Value(i));
      s.values_ = all;
    }
  }
  return io.Ok() ? 0 : kFail;
}

int Tomodachi::Save(ByteWriter& w) const { return SaveBlock(*this, w); }
int Tomodachi::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }

// The row gives only the id and names; the sex is fixed at 0, and the rest keeps the defaults of
// Profile.
Ouji::Ouji(const PrinceRow& row) {
  SetId(row.id);
  SetFamilyName(B5(row.family));
  SetGivenName(B5(row.given));
  SetSex(0);
}

// A prince adds no flags, values or love block to the profile, so these five numbers are all there
// is to clear.
int Ouji::Reset() {
  yujo_ = love_ = reserved_ = money_ = savings_ = 0;
  return 0;
}

int Ouji::Save(ByteWriter& w) const { return Profile::Save(w); }
int Ouji::Load(ByteReader& r) { return Profile::Load(r); }
