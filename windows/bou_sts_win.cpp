// The adventure status panel: its layout over the adventure sheet, the equipment images, the hover
// highlight and the button results.
#include "windows/bou_sts_win.h"

#include <array>

#include "core/tips.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "platform/big5.h"
#include "windows/adv_textures.h"
#include "windows/win_daughter.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

// Shows the daughter's state during the adventure and reports which button was clicked. Open
// builds the frame, name, gauges and buttons from the sheet and the icon picture, and Refresh sets
// the equipment images from cMusume; it has to be called again when her equipment changes. In
// active frames OnActive turns hovers into the highlight and clicks into a result. A click does
// not close the window: it goes on running while the result waits to be read.
CV5_WIN_FACTORY(BouStsWin)

namespace {

constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr int kButtonY = 120;
// Source x of the picture for a slot with nothing equipped, in the same icon row as the buttons'
// own pictures.
constexpr int kEmptySlotX = 96;

struct ButtonRow {
  int id, x, src_x;
  const char* tip;  // UTF-8 source
  int tip_group;
};
// The first three rows must stay in equipment slot order, because Refresh uses the slot number 0
// to 2 as the index into this table.
constexpr std::array<ButtonRow, 6> kButtons{{
    {BouStsWin::kWeapon, 16, 0, "武器", 20},
    {BouStsWin::kArmour, 52, 32, "防具", 21},
    {BouStsWin::kShield, 88, 64, "盾類", 22},
    {BouStsWin::kParams, 124, 128, "能力參數", 23},
    {BouStsWin::kSkills, 160, 160, "技能", 24},
    {BouStsWin::kItems, 196, 192, "道具", 25},
}};
constexpr std::array<int, BouStsWin::kGauges> kGaugeCodes{mp::kHp, mp::kMp, mp::kFightingSpirit};

int32_t IconTex() { return cWinMan ? cWinMan->GetIconTex() : 0; }

// All four looks get the same picture; hovering is marked by the separate highlight sprite
// instead.
void SetButtonImage(WMparts_ImageButton& b, int src_x) {
  const SprPart img{0, 0, IconTex(), src_x, 96, 32, 32};
  b.SetNormalImage(img);
  b.SetHoverImage(img);
  b.SetPressedImage(img);
  b.SetDisabledImage(img);
}

}  // namespace

int BouStsWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  OpenFixed(kX, kY, kW, kH);
  SetMovePolicy(MovePolicy::SpritesAndParts);
  sheet_ = AdvBoukenTexture();
  frame_ = &AddSprite(1);
  frame_->Piece(0) = {0, 0, sheet_, 0, 720, kW, kH};

  WMpartsList& parts = MakeParts();
  if (auto* name = parts.Add<WMparts_StaticText>(kNameId, 32, 8)) {
    name->SetHideable(0);
    name->AllocSize(128, 16);
    name->SetTextColor(kBlack);
  }
  DrawName();
  // The gauges stand at y 44, 66 and 88, in the order of kGaugeCodes.
  for (int k = 0; k < kGauges; ++k)
    if (auto* g = parts.Add<WMparts_ParaGauge>(kFirstGauge + k, 12, 44 + 22 * k)) {
      g->SetParam(kGaugeCodes[static_cast<size_t>(k)]);
      g->SetEnable(0);
    }
  for (const ButtonRow& r : kButtons)
    if (auto* b = parts.Add<WMparts_ImageButton>(r.id, r.x, kButtonY)) {
      b->SetHoverReport(1);
      b->SetSize(32, 32);
      SetButtonImage(*b, r.src_x);
      b->Unlatch();
      b->SetTip(r.tip_group, B5(r.tip));
    }
  // Runs after the loop because it finds the equipment buttons by id; the loop gave them their
  // filled pictures whether or not anything is equipped.
  Refresh();
  if (auto* end = parts.Add<WMparts_TandTButton>(kEndButton, 8, 168)) {
    const SprPart normal{0, 0, sheet_, 0, 928, 232, 32}, hover{0, 0, sheet_, 0, 960, 232, 32},
        pressed{0, 0, sheet_, 0, 992, 232, 32};
    end->SetHoverReport(1);
    end->SetSize(232, 32);
    end->AllocTextSize(128, 16);
    end->SetTextColor(kBlack);
    end->SetTextOffset(68, 8);
    end->SetText(0, 0, B5("結束冒險"));
    end->SetNormalImages(1, &normal);
    end->SetSpareImages(1, &normal);
    end->SetHoverImages(1, &hover);
    end->SetPressedImages(1, &pressed);
    end->SetSelected(0);
  }
  highlight_ = &AddSprite(1);
  // The end of the opening shows every owned sprite, so the highlight is kept out of sight by a
  // piece of zero size rather than by hiding the sprite.
  HideHighlight();
  return 0;
}

void BouStsWin::DrawName() { DrawDaughterGivenName(parts_.get(), kNameId); }

int BouStsWin::Refresh() {
  if (!parts_) return 0;
  for (int slot = 0; slot < 3; ++slot) {
    const ButtonRow& r = kButtons[static_cast<size_t>(slot)];
    auto* b = parts_->Find<WMparts_ImageButton>(r.id);
    if (!b) continue;
    // Without a daughter all three slots show as empty.
    const bool held = cMusume && cMusume->GetEquipItem(slot) != 0;
    SetButtonImage(*b, held ? r.src_x : kEmptySlotX);
    b->Unlatch();
  }
  return 0;
}

// Leaves the parts' enabled state alone, since OnBeforeParts already holds back clicks while
// inactive. Only a flag of exactly 1 resets the end button, though any nonzero value counts as
// active.
int BouStsWin::SetActive(int flag) {
  active_ = flag;
  if (flag == 1)
    if (auto* end = parts_ ? parts_->Find<WMparts_TandTButton>(kEndButton) : nullptr) end->SetState(0);
  return 0;
}

int BouStsWin::Move(int x, int y) {
  // A tip shown for the old position would otherwise stay behind.
  if (cTips) cTips->Hide();
  return StdWin::Move(x, y);
}

int BouStsWin::Restore() {
  DrawName();
  if (parts_) parts_->RedrawAll();
  return 0;
}

void BouStsWin::ShowHighlightAt(int id) {
  int px = 0, py = 0;
  // When the part's position cannot be had, the highlight stays as it was.
  if (!highlight_ || !parts_ || parts_->GetPartPos(id, &px, &py) != 0) return;
  // The part's position serves as the piece's offset inside a sprite that stands at the window's
  // own position, so the highlight follows when the window moves.
  highlight_->Piece(0) = {px, py, IconTex(), 448, 0, 32, 32};
}

void BouStsWin::HideHighlight() {
  if (highlight_) highlight_->Piece(0) = {0, 0, IconTex(), 448, 0, 0, 0};
}

bool BouStsWin::OnBeforeParts(WinInput& in) {
  // Tested before the active flag, so after a close even the gauges stand still.
  if (backmost_ == 1) return false;
  if (active_) return true;
  // Inactive: the gauges alone keep up with her values.
  for (int k = 0; k < kGauges; ++k)
    if (auto* g = parts_ ? parts_->Find<WMparts_ParaGauge>(kFirstGauge + k) : nullptr) g->Main(in);
  return false;
}

void BouStsWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose) {
    backmost_ = 1;
    Cancel();
    return;
  }
  // Cleared in each active frame and set again only by an event, so the highlight goes as soon as
  // hover events stop.
  HideHighlight();
  if (in.event == kPartEvHover) {
    ShowHighlightAt(in.value);
  } else if (in.event == kPartEvClick) {
    Decide(in.value);
    // Ids 10 to 22 cover the six icon buttons; the end button, 30, gets no highlight from a click.
    if (in.value >= kWeapon && in.value <= kItems) ShowHighlightAt(in.value);
  }
}
