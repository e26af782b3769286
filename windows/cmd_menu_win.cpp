// The command menu.
#include "windows/cmd_menu_win.h"

#include <algorithm>

#include "core/pad.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_title_buttons.h"

namespace {
constexpr TpxColor kBlack{255, 0, 0, 0};
int32_t PartsTex() { return cWinMan ? cWinMan->GetPartsTex() : 0; }

struct TitleImage {
  int type, x, y;
};
constexpr TitleImage kTitles[] = {{1, 80, 288}, {2, 80, 320}, {3, 80, 256}, {4, 80, 352}, {5, 80, 384}};
constexpr int kOtherTitleX = 0, kOtherTitleY = 208;
}  // namespace

// An open block asking for more than 16 entries gets 16: the id table holds no more.
int CmdMenuWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  state_ = kWinOpening;
  // Only (0, 0) counts as no position given; a single zero coordinate is a real place.
  if (p.x == 0 && p.y == 0) {
    x_ = kDefaultX;
    y_ = kDefaultY;
  }
  max_ = std::clamp(p.count, 0, kMaxItems);
  w_ = kW;
  // Title bar, rows and bottom edge: with 3 entries the edge starts at 120, 8 pixels into the last
  // row, and is 16 high, so the window ends at 136.
  h_ = kRowH * max_ + 40;
  const int32_t tex = PartsTex();
  frame_ = &AddSprite(max_ + 2);
  for (int i = 0; i < max_; ++i) frame_->Piece(i) = {0, 32 + 32 * i, tex, 176, 192, kW, kRowH};
  frame_->Piece(max_) = {0, 0, tex, 176, 160, kW, 32};
  frame_->Piece(max_ + 1) = {0, 32 * max_ + 24, tex, 176, 248, kW, 16};

  WMpartsList& parts = MakeParts();
  if (auto* close = parts.Add<WMparts_CloseButton>(kCloseId, 0, 0)) {
    close->SetSize(40, 24);
    close->SetImages({176, 160, 176, 352, 176, 352, 176, 160});
  }
  if (auto* title = parts.Add<WMparts_ImageStrip>(kTitleId, 40, 4)) {
    title->SetCellCount(1);
    title->SetCell(0, {0, 0, tex, kOtherTitleX, kOtherTitleY, 76, 18});
  }
  return 0;
}

// Swaps the title picture for the given type. A type not in kTitles gets the fallback picture that
// Open also uses, and before Open has built the parts nothing happens.
int CmdMenuWin::SetTitle(int type) {
  int x = kOtherTitleX, y = kOtherTitleY;
  for (const TitleImage& t : kTitles)
    if (t.type == type) {
      x = t.x;
      y = t.y;
    }
  if (auto* title = parts_ ? parts_->Find<WMparts_ImageStrip>(kTitleId) : nullptr)
    title->SetCell(0, {0, 0, PartsTex(), x, y, 80, 24});
  return 0;
}

// max_ is 0 until Open has run, so entries can be added only afterwards. The limit also keeps ids_
// in bounds, since max_ is at most 16.
int CmdMenuWin::AddItem(int id, const char* text) {
  if (count_ >= max_) return 0xFFFF;
  // The first entry goes to y 32, just below the title bar, and each further one 32 lower.
  auto* b = MakeParts().Add<WMparts_Sel1Button>(id, 8, kRowH * (count_ + 1));
  if (!b) return 0xFFFF;
  // Counted only once the button exists, so a failed add leaves the menu as it was and the first
  // count_ ids all belong to real buttons.
  ids_[static_cast<size_t>(count_++)] = id;
  if (!text) text = "";
  const int len = WinBig5Cut(text, WMparts_Sel1Button::kMaxText);
  b->SetImages(PartsTex(), 184, 224, 184, 272, 184, 312, 144, 32);
  b->AllocTextSize(len * 16, 16);
  b->SetTextColor(kBlack);
  b->SetText(0, 0, text);
  return 0;
}

// Hands over only the filled part of ids_; the rest are zeros and not entries.
void CmdMenuWin::TellButtons() const {
  if (parts_) keys_.Tell<WMparts_Sel1Button>(*parts_, std::span<const int>(ids_.data(), static_cast<size_t>(count_)));
}

// Runs ahead of the parts' own step, so when the mouse takes over from the keyboard the buttons
// hear of it first.
bool CmdMenuWin::OnBeforeParts(WinInput& in) {
  if (keys_.EndOnMouse(in)) TellButtons();
  return true;
}

// The order decides when several things happen in one frame: a click on an entry wins over a right
// press, and both win over the keys.
void CmdMenuWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClick) {
    Decide(in.value);
    return;
  }
  if (in.event == kPartEvClose || (PADgetMouse()->pressed & kPadMouseRight)) {
    Cancel();
    return;
  }
  if (keys_.StepKeys(in, count_)) TellButtons();
}

CV5_WIN_FACTORY(CmdMenuWin)
