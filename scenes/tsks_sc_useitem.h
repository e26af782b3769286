// The use-item sub-task (0x1026) and the change-of-dress sub-task (0x1027): the item window (kind 13,
// tabs) or the dress window (kind 14) with "sys\useitem" or "sys\kise" told of each list (request 1)
// and each pick (request 2), which the script carries out; request 99999 when the window closes.
#pragma once
#include <cstdint>

#include "scenes/home_task.h"

class ItemListTask : public HomeTask {
 public:
  static constexpr int kRequestList = 1, kRequestPick = 2;
  int Main(Tsks* scheduler) override;
  int32_t Chosen() const { return item_; }

  enum State : int32_t { kStart = 0, kList, kListWait, kLoop, kPickWait, kEndWait };

 protected:
  ItemListTask(const char* script, WinKind kind, bool tabs) : script_(script), list_kind_(kind), tabs_(tabs) {}

 private:
  int ListCount() const;
  int Tab() const;

  const char* script_;
  WinKind list_kind_;
  bool tabs_;
  int32_t item_ = 0;
};

class Tsks_sc_useitem : public ItemListTask {
 public:
  Tsks_sc_useitem() : ItemListTask("sys\\useitem", WinKind::ItemWin, true) {}
  int GetCode() override { return 0x1026; }
};

class Tsks_sc_kise : public ItemListTask {
 public:
  Tsks_sc_kise() : ItemListTask("sys\\kise", WinKind::KiseWin, false) {}
  int GetCode() override { return 0x1027; }
};
