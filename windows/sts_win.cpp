// The status window: its layout, the three tabs and what each draws from the daughter.
#include "windows/sts_win.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/flag_array.h"
#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "windows/win_daughter.h"
#include "windows/win_format.h"
#include "windows/win_kinds.h"
#include "windows/win_layout.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_text.h"

namespace {

constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr TpxColor kRed{255, 255, 0, 0};

// The order is the order on the sheet: the first six go down the left column, the rest down the
// right. The closing 0xFFFF fills the twelfth place, since Open makes twelve gauges.
constexpr std::array<int, 12> kAbilityCodes{mp::kStamina, mp::kSpirit, mp::kAthletic,    mp::kIntelligence,
                                            mp::kLove,    mp::kMorals, mp::kLeadership,  mp::kTemperament,
                                            mp::kCharm,   mp::kStress, mp::kCarefulness, 0xFFFF};
constexpr std::array<int, 8> kBattleCodes{
    mp::kHp, mp::kMp, mp::kAttack, mp::kDefence, mp::kMagicPower, mp::kMagicResistance, mp::kHitRate, mp::kEvasion};

// The part ids of each tab, in the order they are shown and hidden.
std::vector<int> ListOf(int tab) {
  // These ids must match the parts Open creates. A part added to a tab but not listed here would
  // stay on screen when another tab is chosen.
  std::vector<int> ids;
  if (tab == StsWin::kAbilities) {
    for (int i = 0; i < 12; ++i) ids.push_back(StsWin::kFirstGauge + i);
    for (int i = 0; i < StsWin::kSkills; ++i) ids.push_back(StsWin::kFirstSkill + i);
    ids.push_back(StsWin::kNoSkillId);
  } else if (tab == StsWin::kBattle) {
    for (int i = 0; i < 8; ++i) ids.push_back(StsWin::kFirstBattleGauge + i);
    // Names and icon buttons alternate: 210, 212 and 214 are the names, 211, 213 and 215 the
    // buttons.
    for (int i = 0; i < 6; ++i) ids.push_back(StsWin::kFirstEquipName + i);
  } else {
    ids.push_back(StsWin::kProfileId);
  }
  return ids;
}

// A hundredths value with one decimal: "%3d.%1d".
std::string OneDecimal(const char* big5_format, int v) {
  // The digits are cut, not rounded: 15678 gives 156.7. The remainder is taken from the absolute
  // value so that the decimal digit carries no sign of its own: -1234 gives -12.3.
  return WinFormat(big5_format, v / 100, (v < 0 ? -v : v) % 100 / 10);
}

}  // namespace

// Making the window changes the daughter herself, not just the display. It happens before Open
// recalculates the battle values and builds the gauges.
StsWin::StsWin() {
  // Her HP and MP are full whenever the status sheet is made (held to their maxima).
  if (cMusume) {
    cMusume->SetParam(mp::kHp, 99900);
    cMusume->SetParam(mp::kMp, 99900);
  }
}

// All parts of the three tabs are created here once; changing tabs afterwards only hides, shows
// and refills them. DrawTab comes last because it looks up the parts and fills the frame sprite
// made earlier.
int StsWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  tex_.Load("win_sts");  // reported by the pool; the sheet goes without its frame
  OpenFixed(kX, kY, kW, kH);
  tab_ = kAbilities;
  SetMovePolicy(MovePolicy::PartsOnly);
  frame_ = &AddSprite(9);

  static const std::array<WinPartSpec, 6> kLayout{{
      {kCloseId, kPartCloseButton, 0, 0},
      {kTitleId, kPartImageStrip, 114, 8},
      {3, kPartImageButton, 360, 0, 32, 32, WinSheet::Own, 128, 320, 128, 368, 128, 416, 128, 464, B5("能力參數"), 12},
      {4, kPartImageButton, 400, 0, 32, 32, WinSheet::Own, 168, 320, 168, 368, 168, 416, 168, 464, B5("戰鬥參數"), 13},
      {5, kPartImageButton, 440, 0, 32, 32, WinSheet::Own, 208, 320, 208, 368, 208, 416, 208, 464, B5("身體參數"), 14},
      {211, kPartImageButton, 80, 144, 32, 32, WinSheet::Icon, 0, 96},
  }};
  WMpartsList& parts = MakeParts();
  WinBuildParts(parts, kLayout, tex_);
  if (auto* title = parts.Find<WMparts_ImageStrip>(kTitleId)) {
    title->SetCellCount(3);
    for (int i = 0; i < 3; ++i) title->SetCell(i, {0, 0, tex_, 280, 280 + 32 * i, 0, 0});
  }
  // The quotient picks the column and the remainder the row: j = 7 lands at x = 12 + 240 = 252, y
  // = 44 + 22 = 66. The battle gauges below use the same scheme with four to a column.
  for (int j = 0; j < 12; ++j)
    if (auto* g = parts.Add<WMparts_ParaGauge>(kFirstGauge + j, 12 + 240 * (j / 6), 44 + 22 * (j % 6)))
      g->SetParam(kAbilityCodes[static_cast<size_t>(j)]);
  for (int k = 0; k < kSkills; ++k) parts.Add<WMparts_SkillIcon>(kFirstSkill + k, 28 + 32 * k, 228);
  if (auto* t = parts.Add<WMparts_StaticText>(kNoSkillId, 72, 200)) {
    t->AllocSize(256, 16);
    t->SetTextColor(kBlack);
  }
  // The battle values are worked out before the gauges that show them are given their parameters.
  if (cMusume) cMusume->UpdateBattleValues(0);
  for (int l = 0; l < 8; ++l)
    if (auto* g = parts.Add<WMparts_ParaGauge>(kFirstBattleGauge + l, 12 + 240 * (l / 4), 44 + 22 * (l % 4))) {
      g->SetParam(kBattleCodes[static_cast<size_t>(l)]);
      g->SetHidden(1);
      g->SetEnable(0);
    }
  for (int s = 0; s < 3; ++s) {
    if (auto* t = parts.Add<WMparts_StaticText>(kFirstEquipName + 2 * s, 120, 152 + 32 * s)) {
      t->AllocSize(256, 16);
      t->SetTextColor(kBlack);
    }
    // The button of slot 0 (id 211) already comes from the layout table, so only slots 1 and 2 are
    // made here.
    if (s > 0)
      if (auto* b = parts.Add<WMparts_ImageButton>(kFirstEquipName + 2 * s + 1, 80, 144 + 32 * s)) {
        const int32_t icon = cWinMan ? cWinMan->GetIconTex() : 0;
        b->SetSize(32, 32);
        // The three button states share one picture, so the icon looks the same under the mouse
        // and when pressed. Slot 2 takes its picture from x = 64 of the icon sheet.
        for (auto set : {&WMparts_ImageButton::SetNormalImage, &WMparts_ImageButton::SetHoverImage,
                         &WMparts_ImageButton::SetPressedImage})
          (b->*set)({0, 0, icon, 32 * s, 96, 32, 32});
      }
  }
  if (auto* t = parts.Add<WMparts_StaticText>(kProfileId, 8, 40)) {
    t->AllocSize(488, 224);
    t->SetTextColor(kBlack);
  }
  ShowList(kBattle, false);
  ShowList(kBody, false);
  FillSkills();

  // The custom status window is found by kind and asked through its CstCompactMode side; if it is
  // not open or lacks that interface, nothing happens. Close makes the matching call with 0.
  BaseWin* cst = nullptr;
  if (cWinMan && cWinMan->SearchKind(WinKindNumber(WinKind::CstWin), &cst) == 0)
    if (auto* c = dynamic_cast<CstCompactMode*>(cst)) c->SetCompact(1);

  int money = 0;
  if (cOya) cOya->GetMoney(&money);
  // The amount is read once, so the label does not follow later changes of the money. The string
  // must outlive the Open call, as label.text points into it.
  const std::string text = WinFormat(B5("養育費  %6d元"), money);
  WinOpenParam label{};
  label.kind = WinKindNumber(WinKind::Info1Win);
  label.text = text.c_str();
  if (cWinMan && cWinMan->Open(&money_, &label) == 0) cWinMan->SetText(money_, text.c_str());
  DrawTab();
  return 0;
}

void StsWin::ShowList(int tab, bool shown) {
  if (!parts_) return;
  for (int id : ListOf(tab)) parts_->HideById(id, shown ? 0 : 1);
}

// The skills are packed to the left: if she has just the third and fifth codes, they take icons 0
// and 1. The return value lets DrawTab decide whether the "no skill" line is needed; it is also 0
// when there is no daughter or no skill object.
int StsWin::FillSkills() {
  if (!parts_) return 0;
  // Every slot is emptied first, or icons from an earlier fill would remain behind a shorter list.
  for (int k = 0; k < kSkills; ++k)
    if (auto* s = parts_->Find<WMparts_SkillIcon>(kFirstSkill + k)) s->SetSlot(0);
  Skill* skill = nullptr;
  if (!cMusume || cMusume->GetSkillObj(&skill) != 0 || !skill) return 0;
  int shown = 0;
  // Fourteen codes for fourteen icons, so the count of shown skills cannot run past the last slot.
  // A change to one number needs the other changed too.
  for (int code = mp::kSwordplay; code <= mp::kSwordplay + 13; ++code) {
    int level = 0, exp = 0;
    skill->Get(code, &level, &exp);
    // Experience alone is enough: a skill still at level 0 is shown once it has any.
    if (level <= 0 && exp <= 0) continue;
    if (auto* s = parts_->Find<WMparts_SkillIcon>(kFirstSkill + shown)) s->SetSlot(code);
    ++shown;
  }
  return shown;
}

int StsWin::SelectTab(int tab) {
  // A number outside the three tabs is refused before tab_ changes, so the sheet stays as it was.
  if (tab < kAbilities || tab > kBody) return 0xFFFF;
  tab_ = tab;
  DrawTab();
  return 0;
}

// Puts the whole sheet in line with tab_, and can be called again at any time; Open, SelectTab and
// Restore all end here.
void StsWin::DrawTab() {
  if (!parts_) return;
  for (int t = 0; t < 3; ++t) {
    // The button of the current tab is disabled, so it cannot be clicked again while its tab is
    // shown.
    if (auto* b = parts_->Find<WMparts_ImageButton>(kFirstTabButton + t)) b->SetEnable(t == tab_ ? 0 : 1);
    if (auto* title = parts_->Find<WMparts_ImageStrip>(kTitleId))
      title->SetCellSize(t, t == tab_ ? 112 : 0, t == tab_ ? 16 : 0);
  }
  if (frame_) {
    // Each tab has a 96-pixel band in the sheet: tab 1 takes its top from y = 96, its middle from
    // 128 and its bottom from 160. The middle strip is repeated seven times, filling y = 32 to
    // 256, where the bottom begins.
    const int sy = 96 * tab_;
    frame_->Piece(0) = {0, 0, tex_, 0, sy, 504, 32};
    frame_->Piece(1) = {0, 256, tex_, 0, sy + 64, 504, 16};
    for (int i = 0; i < 7; ++i) frame_->Piece(2 + i) = {0, 32 + 32 * i, tex_, 0, sy + 32, 504, 32};
  }
  // The other tabs are hidden first and the current one is shown whole; parts that should stay
  // hidden in it are dealt with afterwards.
  for (int t = 0; t < 3; ++t)
    if (t != tab_) ShowList(t, false);
  ShowList(tab_, true);
  if (tab_ == kAbilities) {
    const int shown = FillSkills();
    if (auto* t = parts_->Find<WMparts_StaticText>(kNoSkillId)) {
      t->Fill(nullptr);
      if (shown == 0) {
        t->SetText(0, 0, B5("沒有得到任何一種技能"));
      } else {
        // ShowList has just made this text visible along with the rest of the tab, so it must be
        // hidden again when there are skills to show.
        t->SetHidden(1);
      }
    }
  } else if (tab_ == kBattle) {
    DrawEquipment();
  } else {
    DrawProfile();
  }
}

void StsWin::DrawEquipment() {
  for (int s = 0; s < 3; ++s) {
    auto* t = parts_->Find<WMparts_StaticText>(kFirstEquipName + 2 * s);
    if (!t) continue;
    t->Fill(nullptr);
    // Item id 0 stands for an empty slot. An id without a record gets the same "no equipment"
    // text.
    const int id = cMusume ? cMusume->GetEquipItem(s) : 0;
    const ItemRecord* rec = nullptr;
    char name[128] = {};
    if (id != 0 && cItemMan && cItemMan->GetRecord(id, &rec) == 0 && rec) {
      rec->GetName(name, sizeof name);
      t->SetText(0, 0, name);
    } else {
      t->SetText(0, 0, B5("沒有裝備"));
    }
  }
}

void StsWin::DrawProfile() {
  auto* t = parts_->Find<WMparts_StaticText>(kProfileId);
  if (!t || !cMusume) return;
  auto line = [t](int x, int y, const std::string& s, const TpxColor& c = kBlack) {
    t->SetTextColor(c);
    t->SetText(x, y, s.c_str());
  };
  char family[64] = {}, given[64] = {};
  cMusume->GetFamilyName(family);
  cMusume->GetGivenName(given);
  int row = 2;
  // The lengths are Big5 bytes, and the 2 is the full-width space between the names. Up to 16
  // bytes of name, or eight double-byte characters, fit on one line; beyond that the given name
  // gets its own line, and row = 3 moves the lines below down by 22 pixels.
  if (std::strlen(given) + std::strlen(family) + 2 > 18) {
    line(32, 22, WinFormat(B5("名字　%s"), family));
    line(32, 44, WinFormat(B5("　　　  %s"), given));
    row = 3;
  } else {
    line(32, 22, WinFormat(B5("名字　%s　%s"), family, given));
  }
  int age = 0, month = 0, day = 0;
  char seiza[64] = {}, blood[64] = {};
  cMusume->GetAge(&age);
  cMusume->GetBirthday(&month, &day);
  cMusume->GetSeizaName(seiza);
  cMusume->GetBloodName(blood);
  line(32, 22 * row, WinFormat(B5("年齡　%d歲"), age));
  line(32, 22 * (row + 1), WinFormat(B5("生日　%2d月%2d日"), month, day));
  line(32, 22 * (row + 2), WinFormat(B5("星座　%s座"), seiza));
  line(32, 22 * (row + 3), WinFormat(B5("血型　%s型"), blood));

  line(224, 22, OneDecimal(B5("身高　%3d.%1d公分"), DaughterParamValue(mp::kHeight)));
  // Only the colour of the weight line depends on this value: 13 and below or 25 and above turn it
  // red, 14 to 24 leave it black.
  const int bmi = DaughterParamValue(mp::kBmi);
  line(224, 44, OneDecimal(B5("體重　%3d.%1d公斤"), DaughterParamValue(mp::kWeight)),
       bmi <= 13 || bmi >= 25 ? kRed : kBlack);
  line(224, 66, OneDecimal(B5("視力　%3d.%1d"), DaughterParamValue(mp::kEyesight)));
  const int cup = DaughterParamValue(mp::kCupRead);
  std::string cup_text = B5("ＡＡ");
  // Each full-width letter is two bytes in Big5, so the offset is doubled: 3 reads bytes 4 and 5.
  // Values outside 1 to 9 keep the default text.
  if (cup >= 1 && cup <= 9)
    cup_text = std::string(B5("ＡＢＣＤＥＦＧＨＩ")).substr(static_cast<size_t>(cup - 1) * 2, 2);
  FlagArray* flags = nullptr;
  const bool show_cup = cMusume->GetFlags(&flags) == 0 && flags && flags->Get(284) != 0;
  const int bust = DaughterParamValue(mp::kBust) / 100;
  line(224, 110,
       show_cup ? WinFormat(B5("胸圍　　　%3d公分（%s罩杯）"), bust, cup_text.c_str())
                : WinFormat(B5("胸圍　　　%3d公分"), bust));
  line(224, 132, WinFormat(B5("腰圍　　　%3d公分"), DaughterParamValue(mp::kWaist) / 100));
  line(224, 154, WinFormat(B5("臀圍　　　%3d公分"), DaughterParamValue(mp::kHips) / 100));
  // The colour stays with the text part between calls, so it is put back to black at the end.
  t->SetTextColor(kBlack);
}

void StsWin::OnActive(WinInput& in) {
  // Button ids 3 to 5 become tabs 0 to 2. The early return means a right press arriving with a tab
  // click does not also close the sheet.
  if (in.event == kPartEvClick && in.value >= kFirstTabButton && in.value < kFirstTabButton + 3) {
    SelectTab(in.value - kFirstTabButton);
    return;
  }
  if (in.event == kPartEvClose || (PADgetMouse()->pressed & kPadMouseRight)) Cancel();
}

// Undoes what Open did outside this window before the base class closes it. Clearing money_ keeps
// a second Close from closing the label's handle again.
int StsWin::Close() {
  BaseWin* cst = nullptr;
  if (cWinMan && cWinMan->SearchKind(WinKindNumber(WinKind::CstWin), &cst) == 0)
    if (auto* c = dynamic_cast<CstCompactMode*>(cst)) c->SetCompact(0);
  if (cWinMan && money_) cWinMan->Close(money_);
  money_ = 0;
  return BaseWin::Close();
}

int StsWin::Restore() {
  if (parts_) parts_->RedrawAll();
  DrawTab();
  return 0;
}

CV5_WIN_FACTORY(StsWin)
