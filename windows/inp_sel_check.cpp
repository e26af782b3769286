// The review sheet: its lines, drawn into two text textures, and the choice of a line.
#include "windows/inp_sel_check.h"

#include <cstdio>

#include "core/app.h"
#include "platform/big5.h"

namespace {

constexpr TpxColor kInk{255, 85, 57, 57};
constexpr int kTextX = 34, kFirstLineY = 50, kLine = 22, kRowW = 248;
constexpr int kDaughterX = 96, kParentX = 408, kSheetY = 80;
constexpr int kParentTextX = 398;
// The highlight stands at the row's place on its sheet plus these.
constexpr int kDaughterMarkX = 88, kParentMarkX = 392, kMarkY = 78;

// Only the format is converted to Big5; the arguments must already be in it. Formats with one %s
// leave b unused, and a result over 159 bytes is cut.
std::string Format(const char* utf8_format, const std::string& a, const std::string& b = {}) {
  char out[160];
  std::snprintf(out, sizeof out, B5(utf8_format), a.c_str(), b.c_str());
  return out;
}

std::string BloodText(int blood) {
  static constexpr const char* kTypes[] = {"Ｏ", "Ａ", "Ｂ", "ＡＢ"};
  // An unknown blood type gives an empty text, so the line still shows its caption.
  return blood >= 0 && blood <= 3 ? B5(kTypes[blood]) : "";
}

std::string JobText(int job) {
  static constexpr const char* kJobs[] = {"知識份子", "經營者", "公務員", "公司職員", "自由業"};
  // Jobs count from 1, unlike blood types, so 0 means no job text.
  return job >= 1 && job <= 5 ? B5(kJobs[job - 1]) : "";
}

// The four lines both sheets begin with: family name, given name, birthday and blood type; other
// rows give no text.
std::string PersonLine(int i, const std::string& family, const std::string& given, int month, int day, int blood) {
  switch (i) {
    case 0: return Format("　姓　：%s", family);
    case 1: return Format("　名　：%s", given);
    case 2: return Format(" 生日 ：%s月%s日", InpSelFullWidthNumber(month), InpSelFullWidthNumber(day));
    case 3: return Format(" 血型 ：%s型", BloodText(blood));
    default: return {};
  }
}

}  // namespace

std::string InpSelFullWidthNumber(int n) {
  // Numbers outside 0 to 99 give an empty text. There is no leading zero: 7 gives one digit, 12
  // gives two.
  if (n < 0 || n > 99) return {};
  static constexpr const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string out;
  if (n >= 10) out += B5(kDigits[n / 10]);
  out += B5(kDigits[n % 10]);
  return out;
}

int InpSelCheck::Create(int32_t panel_texture) {
  panel_tex_ = panel_texture;
  // The sheets show 296 x 224 of each text texture; the parent's seventh line starts at 182 and
  // ends at 204, inside that.
  text1_.Alloc(512, 256, "InpSelCheck::Create");
  text2_.Alloc(512, 256, "InpSelCheck::Create");
  sprite_.Create(kLayer, 0, 0, kPieces);
  sprite_.Piece(kDaughterSheet) = {kDaughterX, kSheetY, panel_tex_, 264, 720, 296, 224};
  sprite_.Piece(kParentSheet) = {kParentX, kSheetY, panel_tex_, 576, 720, 296, 224};
  sprite_.Piece(kHighlight) = {0, 0, panel_tex_, 0, 656, 0, 0};
  sprite_.Piece(kDaughterText) = {kDaughterX, kSheetY, text1_.Handle(), 0, 0, 296, 224};
  sprite_.Piece(kParentText) = {kParentTextX, kSheetY, text2_.Handle(), 0, 0, 296, 224};
  return 0;
}

// Keeps its own copies, with null names as empty text, because Main draws the lines again later
// without the caller. Create must come first, as it allocates the textures drawn on here.
int InpSelCheck::SetData(const InpSelCheckData& d) {
  family_ = d.family_name ? d.family_name : "";
  daughter_ = d.daughter_name ? d.daughter_name : "";
  parent_ = d.parent_name ? d.parent_name : "";
  job_name_ = d.job_name ? d.job_name : "";
  d_month_ = d.daughter_month;
  d_day_ = d.daughter_day;
  d_blood_ = d.daughter_blood;
  p_month_ = d.parent_month;
  p_day_ = d.parent_day;
  p_blood_ = d.parent_blood;
  p_sex_ = d.parent_sex;
  job_ = d.job;
  return Draw();
}

std::string InpSelCheck::DaughterLine(int i) const {
  return PersonLine(i, family_, daughter_, d_month_, d_day_, d_blood_);
}

// Rows 4 to 6 are the parent's own; the others fall through to the lines shared with the daughter.
std::string InpSelCheck::ParentLine(int i) const {
  switch (i) {
    case 4: return Format(" 性別 ：%s", B5(p_sex_ == 0 ? "男性" : "女性"));
    case 5: return Format(" 職業 ：%s", JobText(job_));
    case 6: return Format("　　%s", job_name_);
    default: return PersonLine(i, family_, parent_, p_month_, p_day_, p_blood_);
  }
}

// Both sheets are cleared before they are written, so that a shorter new entry leaves nothing of the
// old one behind.
int InpSelCheck::Draw() {
  text1_.Clear();
  text2_.Clear();
  for (int i = 0; i < 4; ++i) text1_.Draw(kTextX, kFirstLineY + kLine * i, DaughterLine(i).c_str(), 0, &kInk);
  for (int i = 0; i < 7; ++i) text2_.Draw(kTextX, kFirstLineY + kLine * i, ParentLine(i).c_str(), 0, &kInk);
  return 0;
}

// State 0 lets one call pass, 1 waits for a choice and 2 reports it. It goes on reporting the same
// answer until Clear.
int InpSelCheck::Main(int* answer) {
  // The text is drawn again from the kept copies, and this call takes no input.
  if (App.ScreenChanged) {
    Draw();
    return 0;
  }
  SprPart dummy{};
  SprPart& hl = sprite_.Exists() ? sprite_.Piece(kHighlight) : dummy;
  Hide(hl);
  // A button released during this first call is not taken as a choice.
  if (state_ == 0) {
    state_ = 1;
    return 0;
  }
  if (state_ == 2) {
    if (answer) *answer = answer_;
    return kInpSelDecided;
  }
  // A right press ends the review from anywhere on the screen, without a row.
  if (Mouse().pressed & kPadMouseRight) {
    answer_ = kDone;
    state_ = 2;
    return 0;
  }
  struct Side {
    int x, mark_x, rows;
    int answers[7];
  };
  // Answers by row: the family name belongs to both sheets and gives 1 on either, the daughter's
  // other rows give 2 to 4 and the parent's 5 to 10.
  static constexpr Side kSides[] = {{kDaughterX, kDaughterMarkX, 4, {1, 2, 3, 4}},
                                    {kParentX, kParentMarkX, 7, {1, 5, 6, 7, 8, 9, 10}}};
  for (const Side& s : kSides) {
    for (int i = 0; i < s.rows; ++i) {
      const int row_y = kFirstLineY + kLine * i;
      if (!MouseIn(s.x + kTextX, kSheetY + row_y, kRowW, kLine)) continue;
      // The highlight sits a little off the area that reacts: the daughter's first row reacts from
      // (130, 130), while its mark is drawn at (122, 128).
      hl = {kTextX + s.mark_x, row_y + kMarkY, panel_tex_, 0, Held() ? 680 : 656, kRowW, kLine};
      if (Released()) {
        answer_ = s.answers[i];
        state_ = 2;
      }
      // Rows do not overlap, so the search ends at the row under the pointer, released or not.
      return 0;
    }
  }
  return 0;
}

// Makes Main ready for another choice; the names and dates from SetData stay.
int InpSelCheck::Clear() {
  state_ = 0;
  answer_ = 0;
  return 0;
}
