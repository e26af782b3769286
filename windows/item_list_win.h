// ItemListWin, the body the item list windows share (the home item window, the dress window and the
// item window its owner fills): a frame of a top, up to ten middle strips and a bottom cut from the
// window's sheet, ten item rows beside a scroll bar, a resize handle that sets how many rows show, and
// the results of a row click and of the cancel.
#pragma once
#include <array>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WinSprite;
class WMparts_ItemPanel;

class ItemListWin : public StdWin {
 public:
  static constexpr int kW = 328, kRowH = 32;
  static constexpr int kMinRows = 2, kMaxRows = 10, kOpenRows = 8;
  static constexpr int kMaxIds = 130;
  static constexpr int kCloseId = 1;
  static constexpr int kRowX = 8, kScrollX = 304;
  static constexpr int kHandleX = 304, kHandleSize = 16;

  int32_t GetTexture() const override { return tex_; }
  int Restore() override { return Refresh(); }

  // Redraws the frame, the scroll bar and the rows from the list (read again first where the kind
  // reads its own).
  int Refresh();

  int Rows() const { return rows_; }
  int Count() const { return count_; }
  int Capacity() const { return shape_.capacity; }
  // List entry i (0 outside the list).
  int ListAt(int i) const { return i >= 0 && i < count_ ? list_[static_cast<size_t>(i)] : 0; }
  int ScrollPos() const;
  bool Resizing() const { return resizing_ != 0; }
  // The resize handle's top edge, relative to the window.
  int HandleY() const { return rows_ * kRowH + 37; }
  WinSprite* Frame() const { return frame_; }
  int FirstRowId() const { return shape_.first_row_id; }
  int ScrollId() const { return shape_.scroll_id; }

 protected:
  // What tells the kinds apart.
  struct Shape {
    const char* sheet;  // the window's picture
    int top_src_y;      // the source row of the frame's top strip
    int capacity;       // ids the list holds
    int first_row_id;   // the ten item rows' first part id
    int scroll_id;
    bool page_by_rows;  // a click on the scroll bar's track moves by the visible rows
  };
  explicit ItemListWin(const Shape& shape) : shape_(shape) {}

  // The shared opening at (x, y): the picture, the frame, the close button, the rows and the scroll
  // bar. The kind adds its own parts after.
  void OpenList(WinOpenParam& p, int x, int y);
  // The kind's own step of a refresh, before the frame and rows are drawn: it may read the list again
  // (ReadGroup) and send the scroll position back to the top.
  virtual void BeforeRefresh(int* pos) { (void)pos; }
  // Lists the owned items of a group, as many as the list holds.
  void ReadGroup(int group);
  // A part event of the kind's own parts.
  virtual void OnKindEvent(WinInput& in) { (void)in; }
  // Whether a right press in this frame cancels.
  virtual bool RightCancels() const { return true; }
  WMparts_ItemPanel* Row(int i) const;

  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

  WinOwnedSheet tex_;
  std::array<int, kMaxIds> list_{};
  int count_ = 0;

 private:
  // The frame for the visible rows, the scroll bar's length and range, and the rows from list entry pos.
  void Layout(int pos);

  const Shape shape_;
  WinSprite* frame_ = nullptr;
  int rows_ = kOpenRows;
  int resizing_ = 0;
};
