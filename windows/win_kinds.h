// The window kinds: for each of 1-37 (no 8) its Big5 name, whether it may be open several times,
// and the class that stands for it. A kind whose class is not built yet is refused like a bad kind.
#pragma once
#include <memory>

class BaseWin;

using WinFactory = std::unique_ptr<BaseWin> (*)();

struct WinKindInfo {
  int kind;
  const char* name;  // UTF-8 source of the Big5 name; null for a kind without a name row
  bool multi;
  WinFactory factory;
};

// The row of a valid kind, or null for 8 and numbers outside 1-37.
const WinKindInfo* WinKindFind(int kind);
// The class that stands for a kind now (null: none).
WinFactory WinKindFactory(int kind);
// Test hook: lets a test stand a class of its own in for a valid kind (null puts the table's back).
// Invalid kinds are left alone. Returns the factory the kind had.
WinFactory WinKindSetFactoryForTest(int kind, WinFactory factory);
