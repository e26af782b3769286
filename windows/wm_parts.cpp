// The part base (slots, tooltip, sprite helpers) and the parts list.
#include "windows/wm_parts.h"

#include "core/hit_area.h"
#include "core/tips.h"
#include "platform/big5.h"
#include "platform/device_trace.h"
#include "windows/base_win.h"
#include "windows/win_man.h"

// Gives window controls their common state and default behaviour, and keeps a window's controls in
// a fixed array that passes calls on to them. A part stores its offset from the window and the
// owner's handle, and looks the owner up through the window manager whenever it needs a position,
// depth or texture. The list takes a part in by running Init, then Setup, and afterwards steps its
// parts in the order they were added. Sprite, tooltip and hit area belong to the part and are
// released with it; the last two exist only once SetTip has made them.
WMparts::~WMparts() {
  sprite_.Release();
  if (tip_)
    if (cTips) cTips->Delete(&tip_);
  if (hit_)
    if (cHitAreaMan) cHitAreaMan->Delete(&hit_);
}

// Reached only by a class that does not override it, and then traces on each step.
int WMparts::Main(WinInput&) {
  plat::DebugTrace(B5("基準零件的主要部分！\n"));
  return 0;
}

int WMparts::Move(int win_x, int win_y) {
  sprite_.MoveTo(win_x + x_, win_y + y_);
  UpdateHitArea(win_x, win_y);
  return 0;
}

// Only stores the offset; the sprite follows at the next Move. PlaceSprite is the form that moves
// sprite and hit area at once.
int WMparts::SetPos(int x, int y) {
  x_ = x;
  y_ = y;
  return 0;
}

int WMparts::SetPriority(int) { return 0; }

int WMparts::SetEnable(int flag) {
  enabled_ = flag;
  return 0;
}

int WMparts::SetHidden(int) { return 0; }

void WMparts::ApplyLayout(const WinPartSpec&, int32_t, int w, int h) { SetSize(w, h); }

int WMparts::SetSize(int w, int h) {
  w_ = w;
  h_ = h;
  return 0;
}

int WMparts::RedrawText() { return 0; }

// Clears the size, so it has to run before Setup, where a class sets its own.
int WMparts::Init(int id, int x, int y, int32_t owner) {
  id_ = id;
  x_ = x;
  y_ = y;
  owner_ = owner;
  w_ = h_ = 0;
  pressed_ = 0;
  return 0;
}

int WMparts::SetHideable(int flag) {
  hideable_ = flag;
  return 0;
}

int WMparts::SetRightClick(int flag) {
  right_click_ = flag;
  return 0;
}

int WMparts::GetId(int* id) const {
  if (id) *id = id_;
  return 0;
}

int WMparts::GetPos(int* x, int* y) const {
  if (x) *x = x_;
  if (y) *y = y_;
  return 0;
}

int WMparts::SetTip(int group, const char* text) {
  Tips* tips = cTips;
  HitAreaMan* hits = cHitAreaMan;
  if (!tips || !hits) return 0xFFFF;  // no tooltip service: the part goes without a tip
  // Tip and hit area are made on first use and kept, so a later call with another group does not
  // change the group. If one creation fails, the other handle stays and the next call retries just
  // the missing one.
  if (!tip_ && tips->Create(&tip_, group) != 0) tip_ = 0;
  if (!hit_ && hits->Create(&hit_) != 0) hit_ = 0;
  if (!tip_ || !hit_) return 0xFFFF;
  int wx = 0, wy = 0;
  OwnerPos(&wx, &wy);
  // A fresh hit area has no rectangle yet, and an existing one may be out of date, so it is set
  // before the text is tied to it.
  UpdateHitArea(wx, wy);
  tips->Clear(tip_);
  // Null text leaves the tip in place but empty.
  if (text) tips->AddItem(tip_, hit_, text);
  return 0;
}

// Refused until SetTip has made a tip, so a flag given earlier is not remembered.
int WMparts::ShowTip(int flag) {
  Tips* tips = cTips;
  if (!tip_ || !tips) return 0xFFFF;
  tips->SetEnable(tip_, flag);
  return 0;
}

int WMparts::SetTipAbove(int flag) {
  Tips* tips = cTips;
  if (!tip_ || !tips) return 0xFFFF;
  tips->SetUpper(tip_, flag);
  return 0;
}

// Unlike Move, leaves the hit area where it was; a part with a tooltip must update that itself.
int WMparts::MoveSprite(int win_x, int win_y) {
  sprite_.MoveTo(win_x + x_, win_y + y_);
  return 0;
}

int WMparts::PlaceSprite(int x, int y) {
  x_ = x;
  y_ = y;
  int wx, wy;
  OwnerPos(&wx, &wy);
  sprite_.MoveTo(wx + x_, wy + y_);
  UpdateHitArea(wx, wy);
  return 0;
}

int WMparts::SetSpritePriority(int layer) {
  sprite_.SetLayer(layer);
  return 0;
}

// With hideable_ at 0 the call is ignored both ways: it neither hides nor shows.
int WMparts::HideSprite(int flag) {
  if (hideable_) sprite_.Show(flag != 1);
  return 0;
}

void WMparts::OwnerPos(int* x, int* y) const {
  *x = *y = 0;
  if (cWinMan) cWinMan->GetRect(owner_, x, y, nullptr, nullptr);
}

int WMparts::OwnerDepth() const { return cWinMan ? cWinMan->GetDepth(owner_) : kWinFirstDepth; }

int32_t WMparts::OwnerTexture() const {
  BaseWin* w = nullptr;
  return cWinMan && cWinMan->GetWindow(owner_, &w) == 0 && w ? w->GetTexture() : 0;
}

// Needs owner_ and the offset from Init, since the sprite is placed right away.
int WMparts::CreateSprite(int pieces) {
  int wx, wy;
  OwnerPos(&wx, &wy);
  return sprite_.Create(OwnerDepth(), wx + x_, wy + y_, pieces);
}

bool WMparts::MouseIn(const WinInput& in) const { return MouseIn(in, 0, 0, w_, h_); }

bool WMparts::MouseIn(const WinInput& in, int dx, int dy, int w, int h) const {
  // dx and dy count from the part's corner: window 100, part 20 and dx 5 test from x 125.
  return WinMan::IsMouseIn(in.win_x + x_ + dx, in.win_y + y_ + dy, w, h) != 0;
}

void WMparts::UpdateHitArea(int win_x, int win_y) {
  HitAreaMan* hits = cHitAreaMan;
  if (!hit_ || !hits) return;
  // Cleared first so that the area holds just the current rectangle and not the earlier ones too.
  hits->Clear(hit_);
  hits->AddRect(hit_, win_x + x_, win_y + y_, w_, h_);
}

// ---- WMpartsList

int WMpartsList::AddPart(int id, int x, int y, int type) {
  if (count_ >= kMaxParts) return 0xFFFF;
  WMpartsFactory make = WMpartsFactoryFor(type);
  // Unknown types and types without a class both end here, before a slot is used.
  if (!make) return 0xFFFF;
  Adopt(make(), id, x, y);
  return 0;
}

// Does not check for room: callers must have tested count_ against kMaxParts. Init comes before
// Setup because Setup may create the sprite from the owner and offset. A null part still takes a
// slot, which is why the loops below test each pointer.
void WMpartsList::Adopt(std::unique_ptr<WMparts> part, int id, int x, int y) {
  if (part) {
    part->Init(id, x, y, owner_);
    part->Setup();
  }
  parts_[static_cast<size_t>(count_++)] = std::move(part);
}

int WMpartsList::DeleteAll() {
  for (auto& p : parts_) p.reset();
  return 0;
}

int WMpartsList::MainAll(WinInput& in) {
  // The parts share one input record, so when two report in the same frame the later one's event
  // replaces the earlier one's.
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get()) p->Main(in);
  return 0;
}

int WMpartsList::MoveAll(int win_x, int win_y) {
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get()) p->Move(win_x, win_y);
  return 0;
}

int WMpartsList::HideAll(int flag) {
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get()) p->SetHidden(flag);
  return 0;
}

// Acts on every part with this id, whereas FindPart stops at the first.
int WMpartsList::HideById(int id, int flag) {
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get(); p && p->Id() == id) p->SetHidden(flag);
  return 0;
}

int WMpartsList::SetPriorityAll(int layer) {
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get()) p->SetPriority(layer);
  return 0;
}

int WMpartsList::EnableAll(int flag) {
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get()) p->SetEnable(flag);
  return 0;
}

int WMpartsList::FindPart(int id, WMparts** out) const {
  for (int i = 0; i < count_; ++i) {
    WMparts* p = parts_[static_cast<size_t>(i)].get();
    if (p && p->Id() == id) {
      if (out) *out = p;
      return 0;
    }
  }
  if (out) *out = nullptr;
  return 0xFFFF;
}

int WMpartsList::GetPartPos(int id, int* x, int* y) const {
  WMparts* p = nullptr;
  // A missing id gives 0, 0 as well as the error code, so the outputs are set either way.
  if (FindPart(id, &p) != 0) {
    if (x) *x = 0;
    if (y) *y = 0;
    return 0xFFFF;
  }
  return p->GetPos(x, y);
}

int WMpartsList::RedrawAll() {
  for (int i = 0; i < count_; ++i)
    if (WMparts* p = parts_[static_cast<size_t>(i)].get()) p->RedrawText();
  // The number of slots in use, empty ones included, not of parts redrawn.
  return count_;
}
