// The notebook's profile page: the daughter's photo and data, her interests and the lines that put
// her personality, condition and age into words, and the parent's data as the page's second view.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/flag_array.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/shumi.h"
#include "platform/big5.h"
#include "windows/gnt_win.h"
#include "windows/win_daughter.h"
#include "windows/win_format.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_text.h"

namespace {

constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr TpxColor kRed{255, 255, 0, 0};
// The parent's view reuses the lines part higher up: 259 less 198 puts its first line at y 61,
// level with the data part that is hidden then.
constexpr int kLinesX = 125, kLinesY = 259, kParentRise = 198;
// Counted in Big5 bytes over the two names alone; the separator of two bytes comes on top, so a
// joined line can reach 50 bytes.
constexpr int kPairBytes = 48;

// Caption pieces of the page: position, size, source.
constexpr int kCaptions[15][6] = {
    {32, 24, 424, 512, 48, 0},    {200, 56, 48, 16, 936, 0},    {200, 80, 80, 16, 936, 24},
    {200, 96, 80, 24, 936, 48},   {344, 80, 48, 16, 936, 80},   {312, 96, 48, 24, 936, 104},
    {200, 120, 32, 24, 936, 136}, {312, 124, 32, 16, 936, 168}, {200, 138, 32, 24, 936, 192},
    {200, 162, 80, 24, 936, 224}, {72, 248, 40, 24, 936, 256},  {72, 316, 56, 24, 936, 288},
    {72, 408, 48, 24, 936, 320},  {202, 232, 32, 24, 936, 344}, {312, 144, 32, 24, 936, 368},
};

// The six adjectives of each personality parameter 0x300-0x307, from the highest band down.
constexpr const char* kAdjectives[8][6] = {
    {"愛管閒事", "愛照顧人", "親切", "冷漠", "正經", "冷淡"},
    {"清廉潔白", "善良", "有良心", "自我滿足", "小惡魔般的", "惡毒"},
    {"神經質", "纖細", "多愁善感", "粗枝大葉", "悠閒", "沒神經"},
    {"自私", "依自己的想法", "隨性", "正直", "服從", "撒嬌"},
    {"破天荒", "臨機應變", "淑女", "認真", "仔細", "頑固"},
    {"四處討好", "很會交朋友", "坦率", "保守", "客氣", "畏縮"},
    {"精打細算", "現實主義", "有計畫", "感性", "千變萬化", "無理取鬧"},
    {"更加的自戀", "自信滿滿", "有自信的樣子", "表現出謙恭的樣子", "感覺到自卑", "卑屈又畏縮"},
};
// Entry 0 is empty on purpose: DrawLines then leaves row 7 to whatever comes next.
constexpr const char* kTendencies[9] = {
    "",
    "很會打扮又很流行的感覺",
    "在學校是優等生",
    "很有元氣又很活潑",
    "文靜卻有點糊塗",
    "有點懶散的樣子",
    "很自以為是",
    "有點陰沉的樣子",
    "對周圍表現出反抗的態度",
};
// Indexed by the calendar term less one, so term 3 gives the third entry.
constexpr const char* kSchoolYears[8] = {"小５", "小６", "國１", "國２", "國３", "高１", "高２", "高３"};

// The adjective of a personality parameter (0x300 + i), empty for a value from -1999 to 1999.
std::string Adjective(int i) {
  const int v = DaughterParamValue(mp::kLove + i);
  // The bounds differ by sign: 2000 already falls in band 2 and -2000 in band 3, while 8000 gives
  // band 0 and -8000 band 5. Band -1 marks the middle span that has no word.
  const int band = v >= 8000 ? 0 : v >= 4000 ? 1 : v >= 2000 ? 2 : v > -2000 ? -1 : v > -4000 ? 3 : v > -8000 ? 4 : 5;
  return band < 0 ? std::string() : B5(kAdjectives[i][band]);
}

// "a且b", or whichever of the two is not empty.
std::string And(const std::string& a, const std::string& b) {
  // Handing back the other text lets calls be nested: with an empty middle adjective, three of
  // them still join as two, and three empty ones give an empty string, which callers take as "no
  // line".
  if (a.empty()) return b;
  if (b.empty()) return a;
  return WinFormat(B5("%s且%s"), a.c_str(), b.c_str());
}

// A hundredths value with one decimal, the whole part right-aligned in three places (eyesight is
// never below 0.10).
std::string OneDecimal(int v) { return WinFormat("%3d.%1d", v / 100, v % 100 / 10); }

}  // namespace

// Creates the parts and captions that do not depend on the view; DrawProfile later finds the parts
// by their ids and fills them. parts_ must exist before the call, as it is used here without a
// test.
void GntWin::BuildProfile() {
  std::vector<SprPart>& table = tables_[kProfile];
  // Without this a second call would add the fifteen captions again.
  table.clear();
  // The caption rows hold size before source, while SprPart takes the texture and source before
  // the size, hence the changed order of indices.
  for (const auto& c : kCaptions) table.push_back({c[0], c[1], tex_, c[4], c[5], c[2], c[3]});
  WMpartsList& parts = *parts_;
  if (auto* b = parts.Add<WMparts_ImageButton>(kPhotoPatchId, 74, 52)) {
    const SprPart patch{0, 0, tex_, 222, 28, 132, 182};
    // The patch is a button only in type: all four states share one picture, so it looks the same
    // under the pointer.
    b->SetNormalImage(patch), b->SetHoverImage(patch), b->SetPressedImage(patch), b->SetDisabledImage(patch);
    b->Unlatch();
  }
  if (auto* t = parts.Add<WMparts_StaticText>(kDataId, 240, 60)) {
    t->AllocSize(224, 196);
    t->SetFont(2);
    t->SetTextColor(kBlack);
  }
  if (auto* t = parts.Add<WMparts_StaticText>(kLinesId, kLinesX, kLinesY)) {
    // Tall enough for rows 0 to 9 at 22 pixels each: the last starts at 198 and has 20 pixels
    // left.
    t->AllocSize(356, 218);
    t->SetFont(2);
    t->SetTextColor(kBlack);
  }
  // Only the size is set here; the pictures depend on the view and come from DrawProfile.
  if (auto* b = parts.Add<WMparts_ImageButton>(kDetailId, 328, 496)) b->SetSize(88, 24);
  // The stage number ends the sheet's name, so stage 2 loads "wgnt012". The load comes before the
  // strip below is given the sheet's handle.
  daughter_photo_.Load(WinFormat("wgnt01%d", DaughterParamValue(mp::kSchoolStage)).c_str());
  if (auto* s = parts.Add<WMparts_ImageStrip>(kPhotoId, 52, 40)) {
    s->SetCellCount(1);
    s->SetCell(0, {0, 0, daughter_photo_, 0, 0, 148, 208});
  }
}

// Brings the whole page in line with detail_: which parts show, the button's pictures, the place
// of the lines and their text. Call it after each change of detail_.
void GntWin::DrawProfile() {
  if (!parts_) return;
  const bool detail = detail_ != 0;
  parts_->HideById(kPhotoId, detail ? 1 : 0);
  parts_->HideById(kPhotoPatchId, detail ? 0 : 1);
  parts_->HideById(kDataId, detail ? 1 : 0);
  if (auto* b = parts_->Find<WMparts_ImageButton>(kDetailId)) {
    // Each view has its own column of button pictures, 32 apart: the parent's uses 576, 608 and
    // 640, the daughter's 672, 704 and 736. Hover and pressed share the middle one.
    const int y = detail ? 576 : 672;
    b->SetNormalImage({0, 0, tex_, 936, y, 88, 24});
    b->SetHoverImage({0, 0, tex_, 936, y + 32, 88, 24});
    b->SetPressedImage({0, 0, tex_, 936, y + 32, 88, 24});
    b->SetDisabledImage({0, 0, tex_, 936, y + 64, 88, 24});
    b->Unlatch();
  }
  if (auto* t = parts_->Find<WMparts_StaticText>(kLinesId)) {
    t->SetPos(kLinesX, detail ? kLinesY - kParentRise : kLinesY);
    t->Move(x_, y_);
    // Both views write into this one part and touch only their own rows, so it is emptied before
    // either draws.
    t->Fill(nullptr);
  }
  if (detail) {
    DrawParent();
  } else {
    DrawDaughter();
    DrawLines();
  }
}

// Writes only the values; the offsets leave room for the caption pictures of the page. Rows are 22
// pixels apart, from 0 to 176.
void GntWin::DrawDaughter() {
  auto* t = parts_->Find<WMparts_StaticText>(kDataId);
  if (!t || !cMusume) return;
  auto line = [t](int x, int y, const std::string& s) { t->SetText(x, y, s.c_str()); };
  // Zeroed so that a getter that writes nothing leaves an empty string to print.
  char blood[16] = {}, seiza[32] = {}, title[128] = {};
  int month = 0, day = 0, age = 0;
  cMusume->GetBirthday(&month, &day);
  cMusume->GetAge(&age);
  cMusume->GetBloodName(blood);
  cMusume->GetSeizaName(seiza);
  t->SetTextColor(kBlack);
  line(12, 0, WinFormat(B5("%s　%s"), cMusume->FamilyName(), cMusume->GivenName()));
  line(36, 22, WinFormat(B5("%2d月%2d日            %2d歲"), month, day, age));
  line(36, 44, WinFormat(B5("%s型 　    　%s座"), blood, seiza));
  // Body measures are stored in hundredths, and the division drops the fraction: 15280 shows as
  // 152.
  line(0, 66, WinFormat(B5("%d公分"), DaughterParamValue(mp::kHeight) / 100));
  const int bmi = DaughterParamValue(mp::kBmi);
  // The weight turns red below 14 or above 24; 14 and 24 themselves stay black. The colour stays
  // set on the part, so it is put back to black right after.
  t->SetTextColor(bmi < 14 || bmi > 24 ? kRed : kBlack);
  line(120, 66, WinFormat(B5("%d公斤"), DaughterParamValue(mp::kWeight) / 100));
  t->SetTextColor(kBlack);
  line(0, 88, OneDecimal(DaughterParamValue(mp::kEyesight)));
  int term = 1;
  if (cCalendar) cCalendar->GetTerm(&term);
  // A term outside 1 to 8 is clamped to the nearest entry, and without a calendar the term stays
  // 1.
  line(120, 88, B5(kSchoolYears[term < 1 ? 0 : term > 8 ? 7 : term - 1]));
  const int cup = DaughterParamValue(mp::kCupRead);
  std::string cup_text = B5("ＡＡ");
  // Each full-width letter is two bytes in Big5, so value 3 takes the two bytes from offset 4.
  // Other values keep the default text.
  if (cup >= 1 && cup <= 9)
    cup_text = std::string(B5("ＡＢＣＤＥＦＧＨＩ")).substr(static_cast<size_t>(cup - 1) * 2, 2);
  FlagArray* flags = nullptr;
  // If the flags cannot be had, this counts as not set and the shorter line is drawn.
  const bool show_cup = cMusume->GetFlags(&flags) == 0 && flags && flags->Get(284) > 0;
  const int bust = DaughterParamValue(mp::kBust) / 100;
  line(36, 110,
       show_cup ? WinFormat(B5("Ｂ%3d公分　（%s罩杯）"), bust, cup_text.c_str()) : WinFormat(B5("Ｂ%3d公分"), bust));
  line(36, 132, WinFormat(B5("Ｗ%3d公分"), DaughterParamValue(mp::kWaist) / 100));
  line(36, 154, WinFormat(B5("Ｈ%3d公分"), DaughterParamValue(mp::kHips) / 100));
  cMusume->GetTitle(title, sizeof title);
  line(0, 176, title);
}

// Rows are shared out by block: interests from 0, personality from 3, the tendency at 7, and
// condition and age after it. DrawProfile must have emptied the part first, since skipped rows are
// not written.
void GntWin::DrawLines() {
  auto* t = parts_->Find<WMparts_StaticText>(kLinesId);
  if (!t || !cMusume) return;
  t->SetTextColor(kBlack);
  auto line = [t](int row, const std::string& s) { t->SetText(0, 22 * row, s.c_str()); };

  // Interests, two to a line where they fit.
  Shumi* shumi = nullptr;
  int count = 0, left = 0, codes[Shumi::kMax] = {};
  if (cMusume->GetShumi(&shumi) == 0 && shumi) shumi->GetList(&count, &left, codes);
  // codes has room for kMax entries, so a larger count must not drive the loop.
  if (count > Shumi::kMax) count = Shumi::kMax;
  int row = 0;
  std::string held;
  for (int i = 0; i < count; ++i) {
    char name[64] = {};
    Shumi::GetName(codes[i], name, sizeof name);
    if (held.empty()) {
      held = name;
    } else if (held.size() + std::strlen(name) <= kPairBytes) {
      line(row++, WinFormat(B5("%s、%s"), held.c_str(), name));
      held.clear();
    } else {
      line(row++, held);
      held = name;
    }
  }
  // An interest still waiting at the end gets its own line.
  if (!held.empty()) line(row++, held);

  // Personality, from row 3.
  int r = 3;
  const std::string first = And(Adjective(0), And(Adjective(1), Adjective(2)));
  if (!first.empty()) {
    line(3, first);
    r = 4;
  }
  // Parameters 3 with 4, then 5 with 6. An empty pair uses no row, so later lines move up; with
  // every line present the last adjective lands on row 6, just clear of the tendency.
  for (int pair : {3, 5}) {
    const std::string s = And(Adjective(pair), Adjective(pair + 1));
    if (s.empty()) continue;
    line(r++, s);
  }
  const std::string pride = Adjective(7);
  if (!pride.empty()) line(r, pride);
  const int tendency = cMusume->GetPersonality();
  line(7, tendency >= 0 && tendency <= 8 ? B5(kTendencies[tendency]) : B5("（不明的性格傾向）"));
  // With tendency 0 row 7 is blank, so the condition may take it.
  r = tendency == 0 ? 7 : 8;
  std::string condition;
  const int health = cMusume->GetHealthRank();
  if (health == 3 || health == 4) condition = B5("好像身體狀況不好");
  const int bad = cMusume->GetCondition();
  // Codes 10 and 11 are added straight after the health text, while 12 replaces it.
  if (bad == 10) condition += B5("變的行為不良了");
  if (bad == 11) condition += B5("一直窩在家裡");
  if (bad == 12) condition = B5("生病了");
  if (!condition.empty()) line(r++, condition);
  // Stands below the condition, or in its row when there is none; row 9 is the lowest it can
  // reach.
  if (cMusume->GetGrowthStage() == 1) line(r, B5("很難相處的年紀"));
}

// Writes into the lines part after DrawProfile has raised and emptied it; with no parent object
// the part stays blank.
void GntWin::DrawParent() {
  auto* t = parts_->Find<WMparts_StaticText>(kLinesId);
  if (!t || !cOya) return;
  char blood[16] = {}, seiza[32] = {}, job[64] = {};
  int month = 0, day = 0;
  cOya->GetBirthday(&month, &day);
  cOya->GetBloodName(blood);
  cOya->GetSeizaName(seiza);
  cOya->GetJobName(job, sizeof job);
  t->SetTextColor(kBlack);
  t->SetText(0, 0, B5("＜父母的個人資料＞"));
  t->SetText(0, 22, WinFormat(B5("姓名：%s　%s"), cOya->FamilyName(), cOya->GivenName()).c_str());
  t->SetText(0, 44, WinFormat(B5("生日：%2d月%2d日出生　%s座　%s型"), month, day, seiza, blood).c_str());
  t->SetText(0, 66, WinFormat(B5("職業：%s"), job).c_str());
}
