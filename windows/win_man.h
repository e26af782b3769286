// WinMan, the window manager: 16 window slots reached by handles, opening by kind, the front-to-back
// order that decides depth and which window takes the mouse, raising, dragging by the drag bar,
// folding, the per-frame step, result blocks, the four shared textures with the label atlas, and
// the custom status window's save block, and the handles of the three windows every scene shares.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/slot_table.h"
#include "windows/win_types.h"

class BaseWin;
class ByteReader;
class ByteWriter;

class WinMan {
 public:
  WinMan();
  ~WinMan();
  WinMan(const WinMan&) = delete;
  WinMan& operator=(const WinMan&) = delete;

  int Main();
  int Open(int32_t* handle, WinOpenParam* param);
  int Close(int32_t handle);
  int CloseSelectTypeWindow(int kind);
  int Delete(int32_t handle);
  int Move(int32_t handle, int x, int y);
  int ToggleFold(int32_t handle);
  int SetActive(int32_t handle, int flag);
  int GetResult(int32_t handle, WinResult* out);
  int SetText(int32_t handle, const char* text);
  int SetDepth(int32_t handle, int depth);
  int IsActive(int32_t handle) const;
  int GetDepth(int32_t handle) const;
  int GetKind(int32_t handle) const;
  int CanFold(int32_t handle) const;
  int IsFolded(int32_t handle) const;
  int GetRect(int32_t handle, int* x, int* y, int* w, int* h) const;
  int GetWindow(int32_t handle, BaseWin** out) const;
  int SearchKind(int kind, BaseWin** out) const;
  int GetHandleOfKind(int kind, int32_t* handle) const;
  int FindKind(int kind, int32_t* handle) const;
  // Result of a window found by kind (the lowest slot holding it); kWinNoSlot when none is open.
  int GetResultOfKind(int kind, WinResult* out);
  static int GetKindName(int kind, char* buffer, int size);
  int GetHoverKind() const { return hover_kind_; }
  int IsBusy() const;
  int HitTest(int32_t* handle, int x, int y) const;
  static int IsMouseIn(int x, int y, int w, int h);
  int SetCursor(int shape);
  int SetTopPrw(int32_t handle);
  int AddOrder(int32_t handle);
  int RemoveOrder(int32_t handle);
  int UpdateOrder();
  void LockTop() { top_lock_ = 1; }
  void UnlockTop() { top_lock_ = 0; }
  int32_t GetPartsTex() const { return parts_tex_; }
  int32_t GetIconTex() const { return tex_icon_; }
  int32_t GetLabelTex() const { return tex_label_; }
  int32_t GetCalTex() const { return tex_cal_; }
  int DrawLabelAtlas();
  static int GetLabelPos(int code, int* x, int* y);
  int SaveCstWin(ByteWriter& w);
  int LoadCstWin(ByteReader& r);
  // After a load: the open custom status window redraws the daughter's name and icons (none open:
  // nothing to draw).
  int RefreshCstWin();
  // A new game: the open custom status window takes the new-game layout, and so does the kept block.
  int ResetCstWin();
  int ShowCstWin();
  int HideCstWin();
  // The block kept while no custom status window is open (the one last loaded, else the new-game
  // layout); the custom status window starts from it.
  const std::array<int32_t, 17>& CstBlock() const { return cst_block_; }

  // The order list, front first (0 for free entries), and the frame's hover fields.
  const std::array<int32_t, kWinSlots>& Order() const { return order_; }
  int32_t Front() const { return front_; }
  int32_t Hovered() const { return hovered_; }
  int32_t DragBar() const { return drag_bar_; }
  int32_t Dragged() const { return dragged_; }

 protected:
  // A manager that loads and makes nothing and borrows the given window-parts texture (for tests
  // of code that only reads the shared sheets).
  explicit WinMan(int32_t parts_tex);
  int32_t parts_tex_ = 0;  // "winparts"; 0 while not loaded

 private:
  BaseWin* Window(int32_t handle) const { return windows_.Get(handle); }  // null for a bad handle

  SlotTable<BaseWin, kWinSlots, kWinTag> windows_;
  std::array<int32_t, kWinSlots> order_{};
  WinInput input_{};
  int cursor_request_ = 1;
  int top_lock_ = 0;
  int32_t dragged_ = 0;
  int press_x_ = 0, press_y_ = 0;
  int dragged_w_ = 0, dragged_h_ = 0;
  int win_x_at_press_ = 0, win_y_at_press_ = 0;
  int32_t front_ = 0;
  int32_t hovered_ = 0;
  int hover_kind_ = 0;
  int32_t drag_bar_ = 0;
  int32_t tex_icon_ = 0, tex_label_ = 0, tex_cal_ = 0;
  bool owns_textures_ = true;
  // The custom status block kept while no custom status window is open (the new-game layout until
  // a game is loaded), so that saving and loading always move exactly 68 bytes.
  std::array<int32_t, 17> cst_block_{};
};

extern WinMan* cWinMan;  // null until created at start-up

// The three windows that live across scenes (calendar, command bar, custom status): opened once by the
// boot scene, then activated, moved and hidden by the scenes, never closed. 0 until opened.
extern int32_t CalWinHandle;
extern int32_t CmdBarWinHandle;
extern int32_t CstWinHandle;

// The custom status window's side of its save block, and the refresh and reset that loading and a new
// game ask of it (the window of kind 2 implements it).
class CstSaveBlock {
 public:
  static constexpr int kWords = 17;  // 68 bytes
  virtual ~CstSaveBlock() = default;
  virtual int Save(ByteWriter& w) = 0;  // writes exactly 68 bytes
  virtual int Load(ByteReader& r) = 0;  // reads exactly 68 bytes
  virtual int ShowAtRemembered() = 0;
  virtual int HideOffScreen() = 0;
  virtual int RefreshIcons() = 0;
  virtual int Reset() = 0;
};
// The new-game layout of that block.
std::array<int32_t, CstSaveBlock::kWords> CstDefaultBlock();

// The calendar window's side of the choice window's hour hints (the window of kind 3 implements it):
// the hours a choice would take, highlighted on the clock; 0 clears them.
class CalHourSpan {
 public:
  virtual ~CalHourSpan() = default;
  virtual int SetHourSpan(int span) = 0;
};
