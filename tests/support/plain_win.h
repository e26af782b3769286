// Windows for tests: the open block of a kind over a rectangle, and a plain window for code that asks
// the window manager about its windows (any kind, over its rectangle, no sprites or parts, active from
// the start) with a helper that opens one.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "windows/base_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// The open block of a kind over (x, y, w, h); mode 1 makes a backmost window.
inline WinOpenParam WinOpenBlock(int kind, int x, int y, int w, int h, int mode = 0) {
  WinOpenParam p;
  p.kind = kind;
  p.x = x;
  p.y = y;
  p.width = w;
  p.height = h;
  p.mode = mode;
  return p;
}

class PlainWin : public BaseWin {
 public:
  int Open(WinOpenParam& p) override {
    SetOpenParam(p);
    w_ = p.width;
    h_ = p.height;
    backmost_ = p.mode == 1;
    state_ = kWinActive;
    return 0;
  }
};

// Opens a plain window of the kind over (x, y, w, h) in cWinMan (mode 1: backmost); its handle, 0 when
// it did not open. The kind's own class is put back afterwards.
inline int32_t OpenPlainWin(int kind, int x, int y, int w, int h, int mode = 0) {
  const WinFactory previous =
      WinKindSetFactoryForTest(kind, []() -> std::unique_ptr<BaseWin> { return std::make_unique<PlainWin>(); });
  WinOpenParam p = WinOpenBlock(kind, x, y, w, h, mode);
  int32_t handle = 0;
  EXPECT_EQ(cWinMan->Open(&handle, &p), 0) << kind;
  WinKindSetFactoryForTest(kind, previous);
  return handle;
}
