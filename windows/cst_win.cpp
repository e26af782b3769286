// The custom status window: its rows and slots, drop and take-out, fold, compact mode, the save
// block and the new-game reset.
#include "windows/cst_win.h"

#include <algorithm>

#include "core/pad.h"
#include "core/save_transfer.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/musume.h"
#include "windows/win_daughter.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

namespace {
constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr int kEmptySlotSorted = 2659;  // an empty slot sorts after every skill
}  // namespace

// Builds frame and parts, then fills them from the kept block. The gauges and skill icons must
// exist before TakeBlock, which hands them their codes. The earlier Reset runs without parts and
// only sets up the arrays, the place and the frame.
int CstWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  tex_.Load("win_cst");  // reported by the pool; the panel goes without its frame
  state_ = kWinOpening;
  x_ = kHomeX;
  y_ = kHomeY;
  w_ = kW;
  h_ = 200;
  draggable_ = can_fold_ = 1;
  rem_x_ = kHomeX;
  rem_y_ = kHomeY;
  SetMovePolicy(MovePolicy::StoreAndMoveAll);
  frame_ = &AddSprite(6);
  const int32_t icon = cWinMan ? cWinMan->GetIconTex() : 0;
  frame_->Piece(0) = {0, 0, tex_, 0, 0, kW, 32};
  // The three icons at x 156, 180 and 204 get their real pictures from SetProfileIcons at the end
  // of Open.
  for (int i = 1; i <= 3; ++i) frame_->Piece(i) = {132 + 24 * i, 4, icon, 0, 0, 24, 24};
  frame_->Piece(4) = {0, 32, tex_, 0, 32, kW, 122};
  frame_->Piece(5) = {0, 154, tex_, 0, 154, kW, 46};
  Reset();
  drag_x_ = 32;
  drag_y_ = 0;
  // Dragging works on the title bar right of the fold button. The height of this area is also the
  // window height while folded.
  drag_w_ = kW - 32;
  drag_h_ = 32;
  WMpartsList& parts = MakeParts();
  parts.AddPart(kFoldId, 0, 0, kPartFoldButton);
  if (auto* name = parts.Add<WMparts_StaticText>(kNameId, 32, 8)) {
    name->AllocSize(128, 16);
    name->SetTextColor(kBlack);
    name->SetHideable(0);
  }
  for (int i = 0; i < kRows; ++i) parts.Add<WMparts_ParaGauge>(kFirstRow + i, 12, 44 + 22 * i);
  for (int j = 0; j < kSlots; ++j) parts.Add<WMparts_SkillIcon>(kFirstSlot + j, 10 + 34 * j, 22 * kRows + 46);
  // The layout of the game in progress (the new-game one until a game is loaded).
  std::array<int32_t, kWords> kept = cWinMan ? cWinMan->CstBlock() : CstDefaultBlock();
  TakeBlock(kept);
  DrawName();
  SetProfileIcons();
  return 0;
}

int CstWin::RowsUsed() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](int c) { return c != kEmptyRow; }));
}

// Sorting closes the gap a removed row leaves and puts the rows in order of code, not of dropping.
// The frame, slots and window height then follow the rows used: with 3 rows the middle piece is 78
// high, the lower piece starts at 110, the slots at 112, and the window is 156 high.
void CstWin::LayOutRows() {
  std::sort(rows_.begin(), rows_.end());  // the empty code 0xffff sorts last
  const int n = RowsUsed();
  if (parts_)
    for (int i = 0; i < kRows; ++i)
      if (auto* g = parts_->Find<WMparts_ParaGauge>(kFirstRow + i)) {
        g->SetParam(rows_[static_cast<size_t>(i)]);
        // Keeps a folded panel to its title bar when a row changes meanwhile.
        if (folded_) g->SetHidden(1);
      }
  if (frame_) {
    frame_->Piece(4).height = 22 * n + 12;
    frame_->Piece(5).y = 22 * n + 44;
  }
  if (parts_)
    for (int j = 0; j < kSlots; ++j)
      if (WMparts* s = nullptr; parts_->FindPart(kFirstSlot + j, &s) == 0 && s) s->SetPos(10 + 34 * j, 22 * n + 46);
  if (!folded_) h_ = 22 * n + 90;
}

void CstWin::LayOutIcons() {
  // The empty code does not sort last by its own value, so it is compared as a larger one; the
  // stored code stays as it is.
  auto key = [](int c) { return c == kEmptySlot ? kEmptySlotSorted : c; };
  std::sort(slots_.begin(), slots_.end(), [&](int a, int b) { return key(a) < key(b); });
  if (!parts_) return;
  for (int j = 0; j < kSlots; ++j)
    if (auto* s = parts_->Find<WMparts_SkillIcon>(kFirstSlot + j)) {
      s->SetSlot(slots_[static_cast<size_t>(j)]);
      if (folded_) s->SetHidden(1);
    }
}

// The slot or row under the mouse: index of the rectangle (x, y + step * i, w, h) holding it, or -1.
static int Under(int win_x, int win_y, int x0, int y0, int dx, int dy, int w, int h, int n) {
  const PadMouse& m = *PADgetMouse();
  for (int i = 0; i < n; ++i) {
    const int x = win_x + x0 + dx * i, y = win_y + y0 + dy * i;
    // The right and lower edges are outside. Parameter rows are 16 high at steps of 22, so the 6
    // pixels between two rows hit neither.
    if (m.x >= x && m.x < x + w && m.y >= y && m.y < y + h) return i;
  }
  return -1;
}

// A code already shown is refused with 0xFFFF, so no parameter appears twice. Otherwise it takes
// an empty row, and only a full panel lets it replace the row under the mouse. A drop beside the
// rows of a full panel changes nothing and still returns 0.
int CstWin::DropParam(int code) {
  if (std::find(rows_.begin(), rows_.end(), code) != rows_.end()) return 0xFFFF;
  auto empty = std::find(rows_.begin(), rows_.end(), kEmptyRow);
  if (empty != rows_.end()) {
    *empty = code;
  } else if (const int i = Under(x_, y_, 12, 44, 0, 22, 224, 16, kRows); i >= 0) {
    rows_[static_cast<size_t>(i)] = code;
  }
  LayOutRows();
  return 0;
}

// A code that is not shown changes no row; the layout is redone either way.
int CstWin::RemoveParam(int code) {
  if (auto it = std::find(rows_.begin(), rows_.end(), code); it != rows_.end()) *it = kEmptyRow;
  LayOutRows();
  return 0;
}

// Works as DropParam does, with the slots. Their hit area is computed from the rows in use,
// because the slots move up and down with them.
int CstWin::DropIcon(int code) {
  if (std::find(slots_.begin(), slots_.end(), code) != slots_.end()) return 0xFFFF;
  auto empty = std::find(slots_.begin(), slots_.end(), kEmptySlot);
  if (empty != slots_.end()) {
    *empty = code;
  } else if (const int j = Under(x_, y_, 10, 22 * RowsUsed() + 46, 34, 0, 32, 32, kSlots); j >= 0) {
    slots_[static_cast<size_t>(j)] = code;
  }
  LayOutIcons();
  return 0;
}

int CstWin::RemoveIcon(int code) {
  if (auto it = std::find(slots_.begin(), slots_.end(), code); it != slots_.end()) *it = kEmptySlot;
  LayOutIcons();
  return 0;
}

// Remembers only places on the 800 by 600 screen, so parking the panel outside does not lose the
// place to come back to.
int CstWin::Move(int x, int y) {
  StdWin::Move(x, y);
  if (x >= 0 && x <= 799 && y >= 0 && y <= 599) {
    rem_x_ = x;
    rem_y_ = y;
  }
  return 0;
}

int CstWin::HideOffScreen() {
  // Out of sight; the remembered place stays.
  const int rx = rem_x_, ry = rem_y_;
  // The remembered pair is put back afterwards, so it holds whatever Move does with it.
  Move(800, 800);
  rem_x_ = rx;
  rem_y_ = ry;
  return 0;
}

int CstWin::SetCompact(int on) {
  on = on ? 1 : 0;
  // A repeated call must stop here: a second switch to compact would store the compact place as
  // the one to return to.
  if (on == compact_) return 0;
  compact_ = on;
  int nx = pre_x_, ny = pre_y_;
  if (on) {
    pre_x_ = x_;
    pre_y_ = y_;
    draggable_ = 0;
    nx = kCompactX;
    ny = kCompactY;
    // The compact panel is shown unfolded and cannot be folded. Leaving compact mode restores the
    // former place but does not fold the panel again.
    if (folded_) ToggleFold();
    can_fold_ = 0;
  } else {
    draggable_ = can_fold_ = 1;
  }
  return Move(nx, ny);
}

int CstWin::ToggleFold() {
  // Only folding needs permission; a folded panel can be opened even while can_fold_ is 0.
  if (!can_fold_ && !folded_) return 0;
  if (folded_) {
    // Cleared before the layout calls, since they hide the parts and leave the height alone while
    // it is set. The height of 200 is provisional: LayOutRows replaces it to suit the rows used.
    folded_ = 0;
    h_ = 200;
    if (parts_) parts_->HideAll(0);
    LayOutRows();
    if (frame_) {
      frame_->Piece(0).src_y = 0;
      frame_->SetDrawCount(6);
    }
    LayOutIcons();
  } else {
    folded_ = 1;
    h_ = drag_h_;
    if (parts_) parts_->HideAll(1);  // the name is not hideable and stays
    if (frame_) {
      frame_->Piece(0).src_y = 200;
      // The first four pieces are the title bar and the three profile icons; the two lower frame
      // pieces are left out.
      frame_->SetDrawCount(4);
    }
  }
  return 0;
}

void CstWin::DrawName() { DrawDaughterGivenName(parts_.get(), kNameId); }

void CstWin::SetAgeIcon() {
  int age = 0;
  if (cMusume) cMusume->GetAge(&age);
  if (frame_) {
    // The age pictures are 24 wide and start at age 10: age 10 reads from x 0, age 12 from x 48.
    frame_->Piece(1).src_x = age * 24 - 240;
    frame_->Piece(1).src_y = 192;
  }
}

void CstWin::SetProfileIcons() {
  SetAgeIcon();
  int blood = 0, seiza = 0;
  if (cMusume) {
    cMusume->GetBlood(&blood);
    cMusume->GetSeiza(&seiza);
  }
  if (!frame_) return;
  // Blood pictures share the row of the ages and start at x 240, after the ten cells for ages 10
  // to 19. The seiza row below counts from 1, so 1 reads from x 0 and 12 from x 264.
  frame_->Piece(2).src_x = blood * 24 + 240;
  frame_->Piece(2).src_y = 192;
  frame_->Piece(3).src_x = seiza * 24 - 24;
  frame_->Piece(3).src_y = 216;
}

int CstWin::RefreshIcons() {
  DrawName();
  SetProfileIcons();
  return 0;
}

bool CstWin::OnBeforeParts(WinInput&) {
  // Read again on each call, so the icon follows a birthday without anyone having to announce it.
  SetAgeIcon();
  return true;
}

int CstWin::Restore() {
  if (parts_) parts_->RedrawAll();
  DrawName();
  return 0;
}

// The word order is the saved layout: rows, slots, then place, remembered place and fold state at
// the fixed positions 12 to 16. Rows and slots together must therefore not outgrow 12 words.
// Compact mode is not part of it.
std::array<int32_t, CstSaveBlock::kWords> CstWin::Block() const {
  std::array<int32_t, kWords> b{};
  std::copy(rows_.begin(), rows_.end(), b.begin());
  std::copy(slots_.begin(), slots_.end(), b.begin() + kRows);
  b[12] = x_;
  b[13] = y_;
  b[14] = rem_x_;
  b[15] = rem_y_;
  b[16] = folded_;
  return b;
}

void CstWin::TakeBlock(const std::array<int32_t, kWords>& b) {
  std::copy(b.begin(), b.begin() + kRows, rows_.begin());
  std::copy(b.begin() + kRows, b.begin() + kRows + kSlots, slots_.begin());
  LayOutIcons();
  // The stored place is taken without moving the sprites: the owner places the panel afterwards.
  x_ = b[12];
  y_ = b[13];
  rem_x_ = b[14];
  rem_y_ = b[15];
  LayOutRows();
  // Any stored value other than 1 means unfolded.
  const int folded = b[16] == 1 ? 1 : 0;
  // ToggleFold would refuse to fold while folding is barred, so the permission is granted for the
  // two calls and then put back.
  const int keep = can_fold_;
  can_fold_ = 1;
  // Folding twice when already as saved redoes the layout and ends as saved.
  if (folded_ == folded) ToggleFold();
  ToggleFold();
  can_fold_ = keep;
}

int CstWin::Save(ByteWriter& w) { return SaveCells(Block(), w); }

int CstWin::Load(ByteReader& r) {
  // Reading goes into a copy, so a failed load leaves the panel as it was and only returns the
  // error.
  std::array<int32_t, kWords> b = Block();
  const int result = LoadCells(b, r, 0xFFFF);
  if (result == 0) TakeBlock(b);
  return result;
}

// Back to the new-game layout: default rows, empty slots, the home place remembered, and the panel
// parked at (800, 800). The place is set without calling Move, so no sprite moves here.
int CstWin::Reset() {
  x_ = y_ = 800;
  rem_x_ = kHomeX;
  rem_y_ = kHomeY;
  const std::array<int32_t, kWords> def = CstDefaultBlock();
  std::copy(def.begin(), def.begin() + kRows, rows_.begin());
  slots_.fill(kEmptySlot);
  if (parts_)
    for (int i = 0; i < kRows; ++i)
      if (auto* g = parts_->Find<WMparts_ParaGauge>(kFirstRow + i)) g->SetParam(rows_[static_cast<size_t>(i)]);
  if (parts_)
    for (int j = 0; j < kSlots; ++j)
      if (auto* s = parts_->Find<WMparts_SkillIcon>(kFirstSlot + j)) s->SetSlot(kEmptySlot);
  if (frame_) {
    // The measures for five rows: 22 * 5 + 12 and 22 * 5 + 44, as in LayOutRows.
    frame_->Piece(4).height = 122;
    frame_->Piece(5).y = 154;
  }
  // Comes last, so that unfolding lays out the default rows and not the old ones.
  if (folded_) ToggleFold();
  return 0;
}

CV5_WIN_FACTORY(CstWin)
