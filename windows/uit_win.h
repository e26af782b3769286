// UitWin, the item window its owner fills (kind 23): the ids it is given as item rows under a title,
// each with its price at a rate when the owner asks for prices, and a close button the owner can
// disable (the right button then no longer cancels either).
#pragma once
#include "windows/item_list_win.h"

class UitWin : public ItemListWin {
 public:
  static constexpr int kX = 232, kY = 64;
  static constexpr int kFirstRowId = 10, kScrollId = 7, kTitleId = 8;
  static constexpr int kMaxTitle = 62;

  UitWin();
  int Open(WinOpenParam& param) override;
  int Restore() override;

  // Keeps at most 62 bytes of the text and draws it into the title label.
  int SetTitle(const char* text);
  // Appends n ids while the list holds fewer than 130; refresh 1 then redraws the window.
  int AddIds(int n, const int* ids, int refresh);
  // 0 disables the close button, 1 enables it; the flag is kept either way.
  int EnableClose(int flag);

  const char* Title() const { return title_; }
  int PriceRate() const { return rate_; }
  int CloseEnabled() const { return close_enabled_; }

 protected:
  bool RightCancels() const override { return close_enabled_ != 0; }

 private:
  char title_[kMaxTitle + 1] = {};
  int rate_ = 0;
  int close_enabled_ = 1;
};
