// The selection-menu commands: four menus, each a choice window with its position, auto-choice time
// and hour hints, opened with a list of choice texts and either waited on until the player decides or
// polled for the hovered and the clicked choice. The four menu records are shared by every context.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/message.h"
#include "core/pad.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "windows/discard_win.h"
#include "windows/sel_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
constexpr int kMenus = 4;
constexpr int kHints = 16;
constexpr int kDefaultX = 632, kDefaultY = 456;

struct Menu {
  int32_t handle;
  int32_t x, y;
  uint32_t auto_ms;
  bool hints_on;
  int32_t hints[kHints];
  bool count_on;
  int32_t count_max;
};
Menu g_menus[kMenus];

void SelInit() { std::memset(g_menus, 0, sizeof g_menus); }
void SelTerm() {
  for (Menu& menu : g_menus)
    if (menu.handle && cWinMan) cWinMan->Close(menu.handle);
  SelInit();
}

// The menu of a number 1-4; another number is reported when `report` and gives menu 1, or null when
// `fallback` is false.
Menu* MenuOf(Meve& m, const char* command, int32_t number, bool report, bool fallback = true) {
  if (number >= 1 && number <= kMenus) return &g_menus[number - 1];
  if (report) {
    const std::string fmt = std::string(B5("選項編號請指定從1到%d之間的數值\n")) + "\x81\x69" + B5("(被指定的編號=%d)");
    MEVEerror(&m, command, FormatMessage(fmt.c_str(), kMenus, number));
  }
  return fallback ? &g_menus[0] : nullptr;
}

SelWin* WindowOf(const Menu& menu) {
  BaseWin* w = nullptr;
  if (!menu.handle || !cWinMan || cWinMan->GetWindow(menu.handle, &w) != 0) return nullptr;
  return dynamic_cast<SelWin*>(w);
}

// Opens the menu's choice window for the listed choices (the first at repeat `first` of place P) and
// adds them: '~' marks the cancel choice, '*' (when `auto_marks`) the auto choice, an empty text only
// takes its id. Only the first 16 choices fit the window; the rest are stepped over.
template <int P, class Ops>
SelWin* OpenMenu(Menu& menu, const Ops& ops, bool auto_marks, int style) {
  const int listed = ops.Repeats();
  const int kept = std::min(listed, SelWin::kMaxChoices);
  size_t longest = 0;
  for (int i = 0; i < kept; ++i) longest = std::max(longest, ops.template Text<P>(i).size());
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::SelWin);
  const bool placed = menu.x != 0 || menu.y != 0;
  p.x = placed ? menu.x : kDefaultX;
  p.y = placed ? menu.y : kDefaultY;
  p.width = static_cast<int32_t>(longest) * 8 + 48;
  p.modal = 1;
  p.count = kept;
  int32_t h = 0;
  if (!cWinMan || cWinMan->Open(&h, &p) != 0) return nullptr;
  menu.handle = h;
  SelWin* w = WindowOf(menu);
  if (!w) return nullptr;
  if (style) w->SetChoiceStyle(style);
  if (menu.hints_on) w->EnableHints();
  int cancel_id = 0, auto_id = 0;
  for (int i = 0; i < kept; ++i) {
    const char* text = ops.template Text<P>(i).c_str();
    const int id = i + 1;
    if (text[0] == '~') {
      cancel_id = id;
      ++text;
    } else if (auto_marks && text[0] == '*') {
      auto_id = id;
      ++text;
    } else if (text[0] == '\0') {
      continue;
    }
    if (text[0]) w->AddChoice(id, text);
  }
  if (menu.hints_on)
    for (int i = 0; i < kHints; ++i)
      if (menu.hints[i] > 0) w->SetChoiceHint(i + 1, menu.hints[i]);
  if (cancel_id) w->SetCancelChoice(cancel_id);
  if (auto_id) w->SetAutoSelect(auto_id, menu.auto_ms);
  if (menu.count_on) {
    WinOpenParam c;
    c.kind = WinKindNumber(WinKind::DiscardWin);
    int32_t ch = 0;
    BaseWin* picker = nullptr;
    if (cWinMan->Open(&ch, &c) == 0 && cWinMan->GetWindow(ch, &picker) == 0)
      if (auto* d = dynamic_cast<DiscardWin*>(picker)) d->SetMax(menu.count_max);
  }
  return w;
}
}  // namespace

extern const MvxFamily MVX_family_Sel = {SelInit, SelTerm, nullptr};

// SelOpen menu, result, choices...: the result is (id, +100 when the auto choice fired)·100 once the
// player decided and let go of the mouse buttons. The window stays open until SelClose.
void MVX_cmd_SelOpen(Meve& m, MvxOps_SelOpen& ops) {
  if (m.GetWait() != 0 && !ops.Read(m)) return;  // the menu number is read on every entry
  Menu* menu = MenuOf(m, "SelOpen", ops.Int<0>(), m.GetWait() == 0);
  switch (m.GetWait()) {
    case 0:
      OpenMenu<2>(*menu, ops, true, 0);
      m.SetWait(1);
      return m.SetYield();
    case 1: {
      WinResult r{};
      if (!menu->handle || cWinMan->GetResult(menu->handle, &r) != 0) {
        m.SetWait(2);  // the window went without a decision
      } else if (r[0] == kWinResDecided) {
        ops.IntVar<1>().Store(MeveWrap((int64_t{r[1]} + r[2]) * 100));
        m.SetWait(2);
      }
      return m.SetYield();
    }
    case 2:
      if (!(PADgetMouse()->held & (kPadMouseLeft | kPadMouseRight))) m.SetWait(3);
      return m.SetYield();
    default: m.SetWait(0);  // the position stands behind the choice list
  }
}

void MVX_cmd_SelStart(Meve& m, MvxOps_SelStart& ops) {
  Menu* menu = MenuOf(m, "SelStart", ops.Int<0>(), true);
  OpenMenu<1>(*menu, ops, false, 1);
}

void MVX_cmd_SelClose(Meve& m, MvxOps_SelClose& ops) {
  if (cWinMan && cWinMan->IsBusy()) return m.SetYield();
  Menu* menu = MenuOf(m, "SelClose", ops.Int<0>(), true, false);
  if (!menu) return;
  if (WindowOf(*menu)) cWinMan->Close(menu->handle);
  *menu = Menu{};
}

void MVX_cmd_SelSetXY(Meve& m, MvxOps_SelSetXY& ops) {
  if (Menu* menu = MenuOf(m, "SelSetXY", ops.Int<0>(), true, false)) {
    menu->x = ops.Int<1>();
    menu->y = ops.Int<2>();
  }
}

void MVX_cmd_SelSetTimer(Meve& m, MvxOps_SelSetTimer& ops) {
  if (Menu* menu = MenuOf(m, "SelSetTimer", ops.Int<0>(), true, false))
    menu->auto_ms = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{ops.Int<1>()} * 1000, 0, 0x7FFFFFFF));
}

void MVX_cmd_SelGetResult(Meve& m, MvxOps_SelGetResult& ops) {
  Menu* menu = MenuOf(m, "SelGetResult", ops.Int<0>(), false);
  WinResult r{};
  int32_t value = 0, decided = 0;
  if (menu->handle && cWinMan && cWinMan->GetResult(menu->handle, &r) == 0) {
    if (r[0] == kWinResHover || r[0] == kWinResDecided) value = r[1];
    if (r[0] == kWinResDecided) decided = 1;
  }
  ops.IntVar<1>().Store(MeveWrap(int64_t{value} * 100));
  ops.IntVar<2>().Store(decided * 100);
}

// SelSetHint menu, choice, hours: a choice outside 1-16 has no hint place; it is reported and ignored.
void MVX_cmd_SelSetHint(Meve& m, MvxOps_SelSetHint& ops) {
  Menu* menu = MenuOf(m, "SelSetHint", ops.Int<0>(), false);
  const int32_t choice = ops.Int<1>(), hours = ops.Int<2>();
  if (choice < 1 || choice > kHints) {
    MEVEerror(&m, "SelSetHint", FormatMessage(B5("選項編號請指定從1到%d之間的數值(被指定的編號=%d)"), kHints, choice));
    return;
  }
  menu->hints[choice - 1] = hours;
  if (hours > 0) menu->hints_on = true;
}

void MVX_cmd_SelSetCount(Meve& m, MvxOps_SelSetCount& ops) {
  Menu* menu = MenuOf(m, "SelSetCount", ops.Int<0>(), false);
  menu->count_on = true;
  menu->count_max = std::clamp(ops.Int<1>(), 1, 99);
}
