// The music room's list: its rows over the album's music entries, scrolling, and a title played
// through the album.
#include "windows/bgm_list_win.h"

#include <cstring>

#include "core/pad.h"
#include "windows/gal_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"
#include "windows/wm_title_buttons.h"

// Lets the player pick a music title from the open album. The album is looked up again at each
// use, so no pointer to it is kept that could outlive it; only its texture number is stored. The
// scroll position lives in the bar: Refresh reads it and copies twelve entries from there into
// rows_ and onto the buttons, and a click is mapped back through the same position. Playing a
// title ends in the same cancelled result as closing, so the result does not tell them apart.
CV5_WIN_FACTORY(BgmListWin)

GalWin* BgmListWin::Album() const {
  BaseWin* w = nullptr;
  if (!cWinMan || cWinMan->SearchKind(WinKindNumber(WinKind::GalWin), &w) != 0) return nullptr;
  return dynamic_cast<GalWin*>(w);
}

int BgmListWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  // SetActive then only stores the flag; OnBeforeParts is what stops an inactive list from
  // reacting.
  SetActivePolicy(ActivePolicy::FlagOnly);
  OpenFixed(kX, kY, kW, kH);
  GalWin* album = Album();
  tex_ = album ? album->GetTexture() : 0;

  sprite_ = &AddSprite(1);
  sprite_->Piece(0) = {0, 0, tex_, 544, 520, 400, 424};

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 0, 0)) c->SetSize(32, 32);
  if (auto* bar = parts.Add<WMparts_ScrollBar>(kScrollId, 376, 32)) {
    bar->SetLength(384);
    // The range ends at the last position that fills all rows: with 30 entries that is 18, showing
    // entries 18 to 29.
    bar->SetRange(0, (album ? album->GetBgmCount() : 0) - kRows);
    bar->SetPage(6);
  }
  const SprPart sets[3] = {{0, 0, tex_, 8, 560, 368, 32}, {0, 0, tex_, 8, 592, 368, 32}, {0, 0, tex_, 8, 624, 368, 32}};
  for (int k = 0; k < kRows; ++k)
    if (auto* b = parts.Add<WMparts_TandTButton>(kFirstRow + k, 8, 32 + 32 * k)) {
      b->SetSize(368, 32);
      b->SetNormalImages(1, &sets[0]);
      b->SetSpareImages(1, &sets[0]);
      b->SetHoverImages(1, &sets[1]);
      b->SetPressedImages(1, &sets[2]);
      b->AllocTextSize(368, 16);
      b->SetTextColor({255, 0, 0, 0});
      b->SetTextOffset(16, 8);
      b->SetSelected(0);
    }
  // Needs the bar and the row buttons in place, since it finds both by id.
  Refresh();
  return 0;
}

int BgmListWin::Move(int x, int y) {
  if (sprite_) sprite_->MoveTo(x, y);
  return 0;
}

int BgmListWin::ScrollPos() const {
  int p = 0;
  if (auto* bar = parts_ ? parts_->Find<WMparts_ScrollBar>(kScrollId) : nullptr) bar->GetPos(&p);
  return p;
}

int BgmListWin::Refresh() {
  GalWin* album = Album();
  const int pos = ScrollPos();
  for (int k = 0; k < kRows; ++k) {
    BgmEntry e;
    if (album) album->GetBgmEntry(pos + k, &e);
    // Copies all 48 bytes whatever the text's length, so BgmEntry's title must be at least that
    // large.
    std::memcpy(rows_[k], e.title, sizeof rows_[k]);
    if (auto* b = parts_ ? parts_->Find<WMparts_TandTButton>(kFirstRow + k) : nullptr) {
      b->ClearText();
      b->SetText(0, 0, rows_[k]);
    }
  }
  return 0;
}

const char* BgmListWin::RowText(int row) const { return row >= 0 && row < kRows ? rows_[row] : ""; }

// Once the close button has set backmost_ to 1, the parts are no longer stepped.
bool BgmListWin::OnBeforeParts(WinInput&) { return active_ && backmost_ != 1; }

void BgmListWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose) {
    backmost_ = 1;
    Cancel();
    return;
  }
  if (in.event == kPartEvScroll) Refresh();
  if (in.event == kPartEvClick && in.value >= kFirstRow && in.value < kFirstRow + kRows) {
    // At scroll position 5 a click on id 102, the third row, plays entry 7.
    if (GalWin* album = Album()) album->PlayBgm(ScrollPos() + in.value - kFirstRow);
    Cancel();
    return;
  }
  const PadMouse* m = PADgetMouse();
  if (m && (m->pressed & 2)) Cancel();
}
