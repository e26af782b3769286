// WinMan: slots, order, hover, raise, drag, the frame step, opening by kind, lookups and results.
#include "windows/win_man.h"

#include <cstdio>
#include <cstring>

#include "core/app.h"
#include "core/cursor.h"
#include "core/message.h"
#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "platform/big5.h"
#include "platform/device_trace.h"
#include "windows/base_win.h"
#include "windows/win_kinds.h"

// Keeps the open windows in slots and, separately, their handles in order_ from front to back.
// Main finds the window under the mouse, raises or drags it on a press, then gives the windows
// their input and acts on the event each leaves behind. Open fills a slot before it adds the
// handle to the order; Delete empties both. While windows are open, order changes go through
// AddOrder and RemoveOrder, which end in UpdateOrder so that depths and front_ follow.
WinMan* cWinMan = nullptr;
int32_t CalWinHandle = 0;
int32_t CmdBarWinHandle = 0;
int32_t CstWinHandle = 0;

namespace {

constexpr int kFaceKind = WinKindNumber(WinKind::FaceWin);     // never raised by a click
constexpr int kScheduleKind = WinKindNumber(WinKind::SchWin);  // stays in front
constexpr int kCstKind = WinKindNumber(WinKind::CstWin);
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// A handle follows from the slot number alone, so a window opened later in the same slot has the
// same handle.
static_assert(SlotTable<BaseWin, kWinSlots, kWinTag>::HandleOf(5) == WinMakeHandle(5));

}  // namespace

WinMan::WinMan() {
  TPXload(&parts_tex_, "winparts");
  TPXload(&tex_icon_, "icon");
  TPXload(&tex_cal_, "win_cal");
  if (TPXcreate(&tex_label_, 256, 256, "WinMan") != kTpxOk) tex_label_ = 0;
  DrawLabelAtlas();
  cst_block_ = CstDefaultBlock();
}

// Uses a texture lent by the caller; with owns_textures_ false the destructor releases none.
WinMan::WinMan(int32_t parts_tex) : parts_tex_(parts_tex), owns_textures_(false) { cst_block_ = CstDefaultBlock(); }

WinMan::~WinMan() {
  // The windows go first, while the textures still exist.
  windows_.Clear();
  order_.fill(0);
  if (!owns_textures_) return;
  if (parts_tex_) TPXrelease(parts_tex_);
  if (tex_icon_) TPXrelease(tex_icon_);
  if (tex_cal_) TPXrelease(tex_cal_);
}

int WinMan::Main() {
  const int shown_cursor = cMscsr ? cMscsr->GetType() : 1;
  cursor_request_ = 1;
  const PadMouse& m = *PADgetMouse();
  const int changed = App.ScreenChanged;
  if (changed) DrawLabelAtlas();

  hovered_ = 0;
  hover_kind_ = 0;
  drag_bar_ = 0;
  for (int32_t h : order_) {
    BaseWin* w = h ? Window(h) : nullptr;
    // Backmost windows take no part in the hover, so a press can't raise or drag them here.
    if (!w || w->IsBackmost()) continue;
    int x, y, ww, wh;
    w->GetRect(&x, &y, &ww, &wh);
    if (!IsMouseIn(x, y, ww, wh)) continue;
    hovered_ = h;
    hover_kind_ = w->GetKind();
    int bx, by, bw, bh;
    w->GetDragRect(&bx, &by, &bw, &bh);
    if (IsMouseIn(x + bx, y + by, bw, bh)) drag_bar_ = h;
    break;
  }

  switch (m.drag_state) {
    case 1: {
      BaseWin* front = Window(front_);
      // A locked order, a modal front window or a face window blocks the raise but not the drag
      // that follows.
      if (hovered_ && !top_lock_ && hovered_ != front_ && !(front && front->IsModal()) && hover_kind_ != kFaceKind)
        SetTopPrw(hovered_);
      BaseWin* bar = Window(drag_bar_);
      if (bar && bar->IsDraggable()) {
        press_x_ = m.x;
        press_y_ = m.y;
        bar->GetRect(&win_x_at_press_, &win_y_at_press_, &dragged_w_, &dragged_h_);
        dragged_ = drag_bar_;
      }
      break;
    }
    case 2:
      if (dragged_) {
        // Measured from the position at the press, not from the last frame, so rounding to the
        // edges doesn't add up: a window at 100 with the mouse moved 20 goes to 120.
        int nx = win_x_at_press_ + (m.x - m.drag_start_x);
        int ny = win_y_at_press_ + (m.y - m.drag_start_y);
        if (nx < 0) nx = 0;
        // The whole window is kept on screen: one 200 wide stops at x 600.
        if (nx > kScreenW - dragged_w_) nx = kScreenW - dragged_w_;
        if (ny < 0) ny = 0;
        if (ny > kScreenH - dragged_h_) ny = kScreenH - dragged_h_;
        Move(dragged_, nx, ny);
      }
      break;
    default: dragged_ = 0; break;
  }
  // While a window is being dragged, no window's Main runs and the cursor shape stays as it is.
  if (m.drag_state == 2 && dragged_) return 0;

  // A copy, because opening, raising or deleting a window inside the loop changes order_; each
  // handle is looked up again for the same reason.
  const std::array<int32_t, kWinSlots> pass = order_;
  for (int32_t h : pass) {
    BaseWin* w = h ? Window(h) : nullptr;
    if (!w) continue;
    if (changed) w->Restore();
    WinInput& in = input_;
    in.mouse_x = m.x;
    in.mouse_y = m.y;
    w->GetRect(&in.win_x, &in.win_y, nullptr, nullptr);
    // input_ is shared by the windows, so one window's event must not carry over to the next.
    in.spare = in.event = in.value = in.detail = 0;
    in.front = front_;
    in.hovered = hovered_;
    in.drag_bar = drag_bar_;
    w->Main(in);
    if (in.event == kWinEvFoldMe) ToggleFold(h);
    // Deleting waits until the window's Main has returned, so that a window is not destroyed while
    // its own code runs.
    if (in.event == kWinEvDeleteMe) Delete(h);
  }

  if (cursor_request_ != shown_cursor && cMscsr) cMscsr->SetType(cursor_request_);
  return 0;
}

int WinMan::Open(int32_t* handle, WinOpenParam* param) {
  if (handle) *handle = 0;
  if (!param) return kWinBadKind;
  const int kind = param->kind;
  const WinKindInfo* info = WinKindFind(kind);
  BaseWin* open = nullptr;
  if (!(info && info->multi) && SearchKind(kind, &open) == 0) {
    char name[64];
    GetKindName(kind, name, sizeof name);
    ReportMessage(B5("WinMan::Open"), FormatMessage(B5("%s(%Xh)無法重覆開啟"), name, kind));
    return kWinAlreadyOpen;
  }
  int32_t h = 0;
  if (FindKind(0, &h) != 0) return kWinNoSlot;
  WinFactory factory = WinKindFactory(kind);
  if (!factory) {
    ReportMessage(B5("WinMan::Open"), FormatMessage(B5("指定了無效的視窗種類(%04Xh)"), kind));
    return kWinBadKind;
  }
  std::unique_ptr<BaseWin> window = factory();
  if (!window) return kWinBadKind;
  const int slot = windows_.SlotOf(h);
  param->handle = h;
  BaseWin& opened = *window;
  // The window takes its slot before its Open runs, so another window opened from there gets a
  // different one. The reference stays valid, as only the pointer moves.
  windows_.Put(slot, std::move(window));
  // A window whose own Open fails is taken away again, so the caller's "not open" holds and the
  // kind can be opened later; its failure was reported by whatever failed.
  const int r = opened.Open(*param);
  const int order = r == 0 ? AddOrder(h) : 0;
  if (r != 0 || order != 0) {
    windows_.Take(slot).reset();
    param->handle = 0;
    return r != 0 ? r : order;
  }
  if (handle) *handle = h;
  return 0;
}

// The pass-through calls: a bad handle gives its answer, a good one the call's (or 0).
int WinMan::Close(int32_t handle) { return windows_.ForwardDone(handle, kWinOk, kWinBadHandle, &BaseWin::Close); }

int WinMan::CloseSelectTypeWindow(int kind) {
  char text[64];
  std::snprintf(text, sizeof text, "WinMan::CloseSelectTypeWindow(%2d):", kind);
  plat::DebugTrace(text);
  BaseWin* w = nullptr;
  if (SearchKind(kind, &w) != 0) {
    plat::DebugTrace(B5("因為指定的種類不存在所以無法關閉.\n"));
    return kWinNoSlot;
  }
  w->Close();
  return 0;
}

int WinMan::Delete(int32_t handle) {
  // Out of the slot first, destroyed last: by then neither the order nor the drag names it.
  std::unique_ptr<BaseWin> gone = windows_.Take(windows_.SlotOf(handle));
  if (!gone) return kWinBadHandle;
  RemoveOrder(handle);
  if (dragged_ == handle) dragged_ = 0;
  gone.reset();
  return 0;
}

int WinMan::Move(int32_t handle, int x, int y) {
  return windows_.ForwardDone(handle, kWinOk, kWinBadHandle, &BaseWin::Move, x, y);
}
int WinMan::ToggleFold(int32_t handle) {
  return windows_.ForwardDone(handle, kWinOk, kWinBadHandle, &BaseWin::ToggleFold);
}
int WinMan::SetActive(int32_t handle, int flag) {
  return windows_.ForwardDone(handle, kWinOk, kWinBadHandle, &BaseWin::SetActive, flag);
}
int WinMan::GetResult(int32_t handle, WinResult* out) {
  return windows_.ForwardDone(handle, kWinOk, kWinBadHandle, &BaseWin::GetResult, out);
}

int WinMan::GetResultOfKind(int kind, WinResult* out) {
  BaseWin* w = nullptr;
  if (SearchKind(kind, &w) != 0) return kWinNoSlot;
  w->GetResult(out);
  return 0;
}

int WinMan::SetText(int32_t handle, const char* text) {
  return windows_.ForwardDone(handle, kWinOk, kWinBadHandle, &BaseWin::SetText, text);
}
int WinMan::SetDepth(int32_t handle, int depth) {
  return windows_.Forward(handle, kWinBadHandle, &BaseWin::SetDepth, depth);
}

int WinMan::IsActive(int32_t handle) const { return windows_.Forward(handle, 0, &BaseWin::IsActive); }
int WinMan::GetDepth(int32_t handle) const { return windows_.Forward(handle, 0, &BaseWin::GetDepth); }
int WinMan::GetKind(int32_t handle) const { return windows_.Forward(handle, 0, &BaseWin::GetKind); }
int WinMan::CanFold(int32_t handle) const { return windows_.Forward(handle, 0, &BaseWin::CanFold); }
int WinMan::IsFolded(int32_t handle) const { return windows_.Forward(handle, 0, &BaseWin::IsFolded); }

int WinMan::GetRect(int32_t handle, int* x, int* y, int* w, int* h) const {
  // Cleared up front so that a bad handle leaves zeros.
  for (int* p : {x, y, w, h})
    if (p) *p = 0;
  return windows_.Forward(handle, kWinBadHandle, &BaseWin::GetRect, x, y, w, h);
}

int WinMan::GetWindow(int32_t handle, BaseWin** out) const {
  BaseWin* w = Window(handle);
  if (!w) return kWinBadHandle;
  if (out) *out = w;
  return 0;
}

int WinMan::SearchKind(int kind, BaseWin** out) const {
  BaseWin* w = windows_.At(windows_.FindSlot([kind](const BaseWin& b) { return b.GetKind() == kind; }));
  if (out) *out = w;
  return w ? 0 : kWinNotFound;
}

int WinMan::GetHandleOfKind(int kind, int32_t* handle) const {
  if (handle) *handle = 0;
  BaseWin* w = nullptr;
  if (SearchKind(kind, &w) != 0) return kWinNotFound;
  if (handle) *handle = w->GetHandle();
  return 0;
}

int WinMan::FindKind(int kind, int32_t* handle) const {
  if (handle) *handle = 0;
  // Kind 0 asks for a free slot and gives the handle that a window put there will have.
  const int slot =
      kind == 0 ? windows_.FirstFree() : windows_.FindSlot([kind](const BaseWin& b) { return b.GetKind() == kind; });
  if (slot < 0) return kWinNoSlot;
  if (handle) *handle = windows_.HandleOf(slot);
  return 0;
}

int WinMan::GetKindName(int kind, char* buffer, int size) {
  const WinKindInfo* info = WinKindFind(kind);
  // A kind with a row but a null name, such as PictWin, is answered like an unknown one.
  const bool named = info && info->name;
  const char* name = named ? B5(info->name) : "(NONE)";
  if (buffer && size > 0) std::snprintf(buffer, static_cast<size_t>(size), "%s", name);
  return named ? 0 : kWinNotFound;
}

int WinMan::IsBusy() const {
  // One window in any state but kWinActive is enough; with none open the answer is 0.
  return windows_.FindSlot([](const BaseWin& b) { return b.GetState() != kWinActive; }) >= 0 ? 1 : 0;
}

int WinMan::HitTest(int32_t* handle, int x, int y) const {
  if (handle) *handle = 0;
  // Front to back like the hover search in Main, but backmost windows count here.
  for (int32_t h : order_) {
    BaseWin* w = h ? Window(h) : nullptr;
    if (!w) continue;
    int wx, wy, ww, wh;
    w->GetRect(&wx, &wy, &ww, &wh);
    if (x >= wx && x < wx + ww && y >= wy && y < wy + wh) {
      if (handle) *handle = h;
      return 0;
    }
  }
  return kWinNotFound;
}

int WinMan::IsMouseIn(int x, int y, int w, int h) {
  const PadMouse& m = *PADgetMouse();
  return m.x >= x && m.x < x + w && m.y >= y && m.y < y + h ? 1 : 0;
}

int WinMan::SetCursor(int shape) {
  // A request for 1 is ignored so that a later window can't undo an earlier one's shape; among
  // other shapes the last wins.
  if (shape != 1) cursor_request_ = shape;
  return 0;
}

int WinMan::SetTopPrw(int32_t handle) {
  char text[96];
  std::snprintf(text, sizeof text, "WinMan::SetTopPrw(%08Xh)---------------------------\n",
                static_cast<unsigned>(handle));
  plat::DebugTrace(text);
  if (handle == front_) return 0;
  // Removing first frees the last entry, so the AddOrder below doesn't find the order full.
  int r = RemoveOrder(handle);
  if (r != 0) return r;
  r = AddOrder(handle);
  if (r != 0) return r;
  UpdateOrder();
  return 0;
}

int WinMan::AddOrder(int32_t handle) {
  // Entries are packed with the zeros at the end, so a used last entry means a full table.
  if (order_[kWinSlots - 1] != 0) return kWinOrderFull;
  BaseWin* w = Window(handle);
  if (w && w->IsBackmost()) {
    for (int32_t& e : order_) {
      if (e == 0) {
        e = handle;
        break;
      }
    }
  } else {
    BaseWin* front = Window(order_[0]);
    // A schedule window in front keeps its place: with the order schedule, A, a new C gives
    // schedule, C, A; otherwise C goes first.
    const int at = front && front->GetKind() == kScheduleKind ? 1 : 0;
    for (int i = kWinSlots - 1; i > at; --i) order_[static_cast<size_t>(i)] = order_[static_cast<size_t>(i - 1)];
    order_[static_cast<size_t>(at)] = handle;
  }
  UpdateOrder();
  return 0;
}

int WinMan::RemoveOrder(int32_t handle) {
  int at = -1;
  for (int i = 0; i < kWinSlots; ++i)
    if (handle != 0 && order_[static_cast<size_t>(i)] == handle) at = i;
  if (at < 0) return kWinNoSlot;
  // Closes the gap: A, B, C without A becomes B, C, 0.
  for (int i = at; i < kWinSlots - 1; ++i) order_[static_cast<size_t>(i)] = order_[static_cast<size_t>(i + 1)];
  order_[kWinSlots - 1] = 0;
  UpdateOrder();
  return 0;
}

int WinMan::UpdateOrder() {
  // The front window gets kWinFirstDepth and each one behind it 1 more.
  for (int i = 0; i < kWinSlots; ++i)
    if (BaseWin* w = Window(order_[static_cast<size_t>(i)])) w->SetDepth(i + kWinFirstDepth);
  front_ = order_[0];
  return 0;
}

int WinMan::ShowCstWin() {
  BaseWin* w = nullptr;
  if (SearchKind(kCstKind, &w) != 0) return 0;
  // The cast looks for the CstSaveBlock side of the window; a class that lacks it is left alone.
  if (auto* c = dynamic_cast<CstSaveBlock*>(w)) c->ShowAtRemembered();
  return 0;
}

int WinMan::HideCstWin() {
  BaseWin* w = nullptr;
  if (SearchKind(kCstKind, &w) != 0) return 0;
  if (auto* c = dynamic_cast<CstSaveBlock*>(w)) c->HideOffScreen();
  return 0;
}
