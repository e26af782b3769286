// The window kinds: for each of 1-37 (no 8) its Big5 name, the class that stands for it, whether it
// may be open several times and whether it can fold. A kind whose class is not built yet is refused
// like a bad kind.
//
// Adding a window class takes one line in each of two files:
//   - in the class's .cpp:          CV5_WIN_FACTORY(MsgWin)
//     (defines MsgWin_New(), which makes the window);
//   - in win_kinds.cpp, its row:    CV5_WIN_UNBUILT(MsgWin, ...)
//                       becomes     CV5_WIN_BUILT(MsgWin, ...)
// The table names the factory itself, so a row marked built without its class fails at link time.
// The kind then joins the window contract test with one line (tests/windows/win_kind_contract_test.cpp).
#pragma once
#include <memory>
#include <span>
#include <vector>

class BaseWin;

// Every window kind, by its class.
enum class WinKind : int {
  MsgWin = 1,
  CstWin = 2,
  CalWin = 3,
  CmdBarWin = 4,
  StsWin = 5,
  EduWin = 6,
  SchWin = 7,
  Info1Win = 9,
  Info2Win = 10,
  TownInfoWin = 11,
  GntWin = 12,
  ItemWin = 13,
  KiseWin = 14,
  BalloonWin = 15,
  CmdMenuWin = 16,
  FaceWin = 17,
  SelWin = 18,
  TeikiEventWin = 19,
  DiscardWin = 20,
  ParaChangeWin = 21,
  FileWin = 22,
  UitWin = 23,
  MoneyWin = 24,
  BouStsWin = 25,
  BtlParaWin = 26,
  StgWin = 27,
  BtlCmdWin = 28,
  ConfDispWin = 29,
  ConfSndWin = 30,
  BtlEnemyWin = 31,
  FullWin = 32,
  GalWin = 33,
  BgmListWin = 34,
  BtlActWin = 35,
  BtlSubSelWin = 36,
  PictWin = 37,
};
constexpr int WinKindNumber(WinKind kind) { return static_cast<int>(kind); }

using WinFactory = std::unique_ptr<BaseWin> (*)();

struct WinKindInfo {
  WinKind kind;
  const char* className;
  const char* name;    // UTF-8 source of the Big5 name; null for a kind without a name row
  bool multi;          // may be open several times at once
  bool canFold;        // its title bar's fold button folds it
  WinFactory factory;  // null while the class is not built
};

// Every kind, in ascending order.
std::span<const WinKindInfo> WinKinds();
// The row of a valid kind, or null for 8 and numbers outside 1-37.
const WinKindInfo* WinKindFind(int kind);
// The class that stands for a kind now (null: none).
WinFactory WinKindFactory(int kind);
// The class names of the kinds whose class is not built yet (test stand-ins aside), in kind order.
std::vector<const char*> WinKindsUnbuilt();
// Test hook: lets a test stand a class of its own in for a valid kind (null puts the table's back).
// Invalid kinds are left alone. Returns the factory the kind had.
WinFactory WinKindSetFactoryForTest(int kind, WinFactory factory);

#define CV5_WIN_FACTORY(Class) \
  std::unique_ptr<BaseWin> Class##_New() { return std::make_unique<Class>(); }
