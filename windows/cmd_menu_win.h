// CmdMenuWin, the command menu (kind 16): a titled column of one-line text buttons with a close
// button in the title bar. It reports the entry clicked, or a cancel for the close button and a
// right press; Up and Down pick with the keyboard.
#pragma once
#include <array>

#include "windows/base_win.h"
#include "windows/win_key_cursor.h"

class CmdMenuWin : public StdWin {
 public:
  static constexpr int kMaxItems = 16;
  static constexpr int kW = 160, kRowH = 32;
  static constexpr int kDefaultX = 320, kDefaultY = 248;
  static constexpr int kCloseId = 1, kTitleId = 2;

  int Open(WinOpenParam& p) override;
  int SetActive(int) override { return 0; }

  // The title image of a menu type (1 system, 2 system page two, 3 and 4 holiday, 5 album).
  int SetTitle(int type);
  // 0xFFFF when the menu is full; otherwise the entry's button is added below the others.
  int AddItem(int id, const char* text);

  int Count() const { return count_; }
  int Maximum() const { return max_; }
  WinSprite* Frame() const { return frame_; }
  const WinKeyCursor& Keys() const { return keys_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void TellButtons() const;
  WinSprite* frame_ = nullptr;
  int max_ = 0;
  int count_ = 0;
  std::array<int, kMaxItems> ids_{};
  WinKeyCursor keys_;
};
