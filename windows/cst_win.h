// CstWin (kind 2): the small panel that stays open for the whole game with five parameter rows and
// seven skill slots of the player's choosing (dragged in and out), the daughter's name and her age,
// blood-type and zodiac icons; foldable, draggable by its title, compact beside the status window,
// and saved with the game through the window manager's 68-byte block.
#pragma once
#include <array>

#include "windows/base_win.h"
#include "windows/sts_win.h"
#include "windows/win_man.h"
#include "windows/win_owned_sheet.h"
#include "windows/wm_para_gauge.h"

class CstWin : public StdWin, public CstSaveBlock, public CstDropTarget, public CstCompactMode {
 public:
  static constexpr int kRows = 5, kSlots = 7;
  static constexpr int kEmptyRow = 0xFFFF, kEmptySlot = 0;
  static constexpr int kFoldId = 1, kNameId = 2, kFirstRow = 10, kFirstSlot = 100;
  static constexpr int kHomeX = 512, kHomeY = 40, kCompactX = 512, kCompactY = 104;
  static constexpr int kW = 256;

  int Open(WinOpenParam& p) override;
  int Move(int x, int y) override;
  int ToggleFold() override;
  int Restore() override;
  int32_t GetTexture() const override { return tex_; }

  int DropParam(int code) override;
  int RemoveParam(int code) override;
  int DropIcon(int code) override;
  int RemoveIcon(int code) override;
  int SetCompact(int on) override;

  int Save(ByteWriter& w) override;
  int Load(ByteReader& r) override;
  int ShowAtRemembered() override { return Move(rem_x_, rem_y_); }
  int HideOffScreen() override;
  int RefreshIcons() override;
  int Reset() override;

  const std::array<int, kRows>& Rows() const { return rows_; }
  const std::array<int, kSlots>& Slots() const { return slots_; }
  int RememberedX() const { return rem_x_; }
  int RememberedY() const { return rem_y_; }
  bool Compact() const { return compact_ != 0; }
  WinSprite* Frame() const { return frame_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;

 private:
  // The block's words: rows, slots, position, remembered position, folded.
  std::array<int32_t, kWords> Block() const;
  void TakeBlock(const std::array<int32_t, kWords>& b);
  void LayOutRows();
  void LayOutIcons();
  void SetProfileIcons();
  void SetAgeIcon();
  void DrawName();
  int RowsUsed() const;

  WinOwnedSheet tex_;
  WinSprite* frame_ = nullptr;
  std::array<int, kRows> rows_{};
  std::array<int, kSlots> slots_{};
  int compact_ = 0;
  int pre_x_ = 0, pre_y_ = 0;
  int rem_x_ = kHomeX, rem_y_ = kHomeY;
};
