// The battle values and skills window: its two pages, the tab buttons, the skill frame and the
// results of a click.
#include "windows/btl_para_win.h"

#include "core/pad.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "platform/big5.h"
#include "windows/adv_textures.h"
#include "windows/win_kinds.h"
#include "windows/win_layout.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

// Both pages are built at once in Open and live in the same part list; changing the page hides one
// set of ids and shows the other. ShowPage does that from page_, swaps the background picture and
// drops the skill highlight, so whoever sets page_ must call it afterwards. Clicks arrive in
// OnActive, which either changes the page or passes the value on through Decide.
CV5_WIN_FACTORY(BtlParaWin)

namespace {

constexpr TpxColor kBlack{255, 0, 0, 0};
// The order is the order on the page: the first code goes to gauge id 100, the last to 108.
constexpr std::array<int, BtlParaWin::kGauges> kGaugeCodes{mp::kHp,      mp::kMp,         mp::kAttack,
                                                           mp::kDefence, mp::kMagicPower, mp::kMagicResistance,
                                                           mp::kHitRate, mp::kEvasion,    mp::kSpeed};
// These ids are written out, so they must keep matching kFirstGauge, kFirstSkill and kCaptionId;
// an id left out here would stay visible on both pages.
constexpr std::array<int, 9> kPage0Ids{100, 101, 102, 103, 104, 105, 106, 107, 108};
constexpr std::array<int, 9> kPage1Ids{200, 201, 202, 203, 204, 205, 206, 207, 299};
constexpr int kFrameSrcX[2] = {496, 760};

int32_t IconTex() { return cWinMan ? cWinMan->GetIconTex() : 0; }

}  // namespace

std::span<const int> BtlParaWin::PageIds(int page) {
  return page == kSkills ? std::span<const int>(kPage1Ids) : std::span<const int>(kPage0Ids);
}

int BtlParaWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  SetActivePolicy(ActivePolicy::FlagOnly);
  OpenFixed(kX, kY, kW, kH);
  // A mode other than kSkills opens the values page.
  page_ = p.mode == kSkills ? kSkills : kParams;
  // The frame and the highlight move with the parts, so that nothing is left behind after a move.
  SetMovePolicy(MovePolicy::SpritesAndParts);
  sheet_ = AdvBoukenTexture();
  frame_ = &AddSprite(1);

  const std::array<WinPartSpec, 3> layout{{
      {kCloseId, kPartCloseButton, 0, 0, 32, 32},
      {kParamsTab, kPartImageButton, 156, 0, 32, 32, WinSheet::Own, 808, 256, 848, 208, 928, 208, 888, 256},
      {kSkillsTab, kPartImageButton, 196, 0, 32, 32, WinSheet::Own, 848, 256, 888, 208, 968, 208, 928, 256},
  }};
  WMpartsList& parts = MakeParts();
  WinBuildParts(parts, layout, sheet_);

  if (cMusume) cMusume->UpdateBattleValues(0);
  for (int k = 0; k < kGauges; ++k)
    if (auto* g = parts.Add<WMparts_ParaGauge>(kFirstGauge + k, 16, 40 + 24 * k)) {
      g->SetParam(kGaugeCodes[static_cast<size_t>(k)]);
      g->SetEnable(0);
    }
  for (int k = 0; k < kSkillIcons; ++k) {
    const SkillPlace& s = kSkillTable[static_cast<size_t>(k)];
    if (auto* icon = parts.Add<WMparts_SkillIcon>(kFirstSkill + k, s.x, s.y)) {
      icon->SetTipGroup(s.tip_group);
      icon->SetSlot(s.code);
      icon->SetEnable(0);
    }
  }
  if (auto* t = parts.Add<WMparts_StaticText>(kCaptionId, 32, 48)) {
    t->AllocSize(256, 16);
    t->SetTextColor(kBlack);
  }
  DrawCaption();
  highlight_ = &AddSprite(1);
  // Comes last because it needs the parts, the frame and the highlight sprite to exist.
  ShowPage();
  return 0;
}

void BtlParaWin::DrawCaption() {
  if (auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kCaptionId) : nullptr) {
    t->Fill(nullptr);
    t->SetText(0, 0, B5("戰鬥中可使用的技能一覽表"));
  }
}

int BtlParaWin::ShowPage() {
  if (parts_) {
    // The tab of the page on show is disabled and the other one enabled.
    if (auto* b = parts_->Find<WMparts_ImageButton>(kParamsTab)) b->SetEnable(page_ != kParams ? 1 : 0);
    if (auto* b = parts_->Find<WMparts_ImageButton>(kSkillsTab)) b->SetEnable(page_ != kSkills ? 1 : 0);
    // With pages 0 and 1, 1 - page_ is the other page.
    for (int id : PageIds(1 - page_)) parts_->HideById(id, 1);
    for (int id : PageIds(page_)) parts_->HideById(id, 0);
  }
  if (frame_) frame_->Piece(0) = {0, 0, sheet_, kFrameSrcX[page_], 600, kW, kH};
  // Code 0 is not in the table, so this takes the highlight away; otherwise a skill's frame would
  // remain over the values page.
  Highlight(0);
  return 0;
}

int BtlParaWin::Highlight(int code) {
  if (!highlight_) return 0xFFFF;
  for (const SkillPlace& s : kSkillTable)
    if (s.code == code) {
      // The sprite piece takes the icon's own coordinates; 0xA05, for example, is framed at 160,
      // 96.
      highlight_->Piece(0) = {s.x, s.y, IconTex(), 448, 0, 32, 32};
      return 0;
    }
  // A piece of zero size hides the frame while the sprite itself stays in place for the next call.
  highlight_->Piece(0) = {0, 0, IconTex(), 448, 0, 0, 0};
  return 0xFFFF;
}

int BtlParaWin::Restore() {
  DrawCaption();
  if (parts_) parts_->RedrawAll();
  return 0;
}

void BtlParaWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClick && (in.value == kParamsTab || in.value == kSkillsTab)) {
    // The tab's id is reported before the page changes, so CurrentPage still gives the old page
    // during this call.
    Decide(in.value);
    page_ = in.value == kParamsTab ? kParams : kSkills;
    ShowPage();
    return;
  }
  if (in.event == kPartEvParam) {
    Decide(in.value);
  } else if (in.event == kPartEvSkill) {
    // The frame is set before the skill is reported, so it already marks the new skill when Decide
    // runs.
    Highlight(in.value);
    Decide(in.value);
  } else if (in.event == kPartEvClose || (PADgetMouse()->pressed & kPadMouseRight)) {
    Cancel();
  }
}
