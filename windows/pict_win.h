// PictWin, the album's picture viewer (kind 37): one unlocked collection picture centred on the
// screen; a left click shows the next unlocked picture of its category, a right click cancels.
#pragma once
#include <cstdint>

#include "windows/base_win.h"

class WinSprite;

class PictWin : public StdWin {
 public:
  static constexpr int kFirstId = 1001, kLastId = 3099;

  ~PictWin() override;

  int Open(WinOpenParam& param) override;
  int Move(int, int) override { return 0; }
  int SetDepth(int depth) override;
  int Restore() override { return Update(); }

  int Update();
  int ShownId() const { return shown_; }
  const WinSprite* Sprite() const { return sprite_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  int requested_ = 0;
  int shown_ = 0;
  int32_t tex_ = 0;
  WinSprite* sprite_ = nullptr;
};
