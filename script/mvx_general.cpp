// General commands that need only the script core: the timed wait, run-on and trace switches, the debug
// popup, random choices, number text, string comparison and work-area queries.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/app.h"
#include "core/message.h"
#include "core/pad.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"

namespace {
struct WaitState {
  int32_t skippable, resume, skipped;
  uint32_t ms, start;
};
}  // namespace

// Wait n [, skippable]: n fifteenths of a second on the frame clock; the left button or the fast-forward
// key ends it early when skippable is 1, and a skip by the button lasts until the button is released.
void MVX_cmd_Wait(Meve& m, MvxOps_Wait& ops) {
  MvxResume<WaitState> w(m);
  if (m.GetWait() == 0) {
    int64_t ms = int64_t{ops.Int<0>()} * 1000 / 15;
    w->ms = static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, 0x7FFFFFFF));  // a negative time is no wait
    w->skippable = ops.Has<1>() ? ops.Int<1>() : 1;
    w->resume = m.pos;
    w->skipped = 0;
    w->start = mev::NowMs();
    m.SetWait(1);
  }
  const bool left_held = PADgetMouse()->held & kPadMouseLeft;
  if (m.GetWait() == 1) {
    if (w->skippable == 1 && (left_held || (PADgetKeys()->held & kPadFast))) {
      w->skipped = 1;
      m.SetWait(2);
    } else if (mev::NowMs() - w->start >= w->ms) {
      m.SetWait(2);
    }
    m.SetYield();
    return;
  }
  if (w->skipped && left_held) {
    m.SetYield();
    return;
  }
  m.SetPos(w->resume);
  m.SetWait(0);
}

void MVX_cmd_GetGosubBank(Meve& m, MvxOps_GetGosubBank& ops) {
  ops.IntVar<0>().Store((m.depth > 0 ? m.returns[m.depth - 1].bank : 0) * 100);
}

void MVX_cmd_DbgGetMode(Meve&, MvxOps_DbgGetMode& ops) { ops.IntVar<0>().Store(App.DebugMode == 1 ? 100 : 0); }

void MVX_cmd_Popup(Meve& m, MvxOps_Popup& ops) {
  char caption[256];
  std::snprintf(caption, sizeof caption, "Popup : %s (bank%d)", m.GetBankName(), m.bank());
  ReportMessage(caption, ops.Text<0>().c_str());
}

void MVX_cmd_StrDiscard(Meve&, MvxOps_StrDiscard&) {}  // the reader evaluated the string

// ChoiceRnd width, mask, result: deals the choices 1..width out in random order, one per call; the
// mask variable holds raw bits of the choices already dealt.
void MVX_cmd_ChoiceRnd(Meve& m, MvxOps_ChoiceRnd& ops) {
  int32_t width = ops.Int<0>();
  MvxIntRef mask = ops.IntVar<1>(), result = ops.IntVar<2>();
  if (width > 15) {
    MEVEerror(&m, "ChoiceRnd", FormatMessage(B5("所指定的選擇範圍超出15(iWidth=%d)"), width));
    width = 15;
  }
  uint32_t bits = static_cast<uint32_t>(mask.Get());
  int free_ones[15], count = 0;
  for (int k = 1; k <= width; ++k)
    if (!(bits & (1u << (k - 1)))) free_ones[count++] = k;
  if (count == 0) {
    result.Store(0);
    MEVEerror(&m, "ChoiceRnd", B5("沒有任何ㄧ個可以選擇"));
    return;
  }
  int k = free_ones[plat::Rand() % count];
  result.Store(k * 100);
  mask.Store(static_cast<int32_t>(bits | (1u << (k - 1))));
}

void MVX_cmd_RunOn(Meve& m, MvxOps_RunOn&) { m.SetRunOn(); }
void MVX_cmd_RunOff(Meve& m, MvxOps_RunOff&) { m.ClearRunOn(); }
void MVX_cmd_TraceOn(Meve& m, MvxOps_TraceOn&) { m.owner->SetTrace(1); }
void MVX_cmd_TraceOff(Meve& m, MvxOps_TraceOff&) { m.owner->SetTrace(0); }

// The last `digits` decimal digits of the magnitude, leading zeros (but the last) as the filler.
static void NumberText(MvxStrRef var, int32_t number, int32_t digits, bool wide) {
  digits = std::min(digits, 10);
  if (!var) return;
  std::string out;
  if (digits >= 1) {
    int64_t mag = number < 0 ? -int64_t{number} : number;
    int d[10];
    for (int i = digits - 1; i >= 0; --i, mag /= 10) d[i] = static_cast<int>(mag % 10);
    bool leading = true;
    for (int i = 0; i < digits; ++i) {
      if (d[i] != 0 || i == digits - 1) leading = false;
      if (wide) {
        static const char* const kWide[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
        out += leading ? B5("　") : B5(kWide[d[i]]);
      } else {
        out += leading ? ' ' : static_cast<char>('0' + d[i]);
      }
    }
    if (!wide && number < 0) out[0] = '-';
  }
  var.Store(out);
}

void MVX_cmd_StrNumWide(Meve&, MvxOps_StrNumWide& ops) {
  NumberText(ops.StrVar<0>(), ops.Int<1>(), ops.Int<2>(), true);
}
void MVX_cmd_StrNum(Meve&, MvxOps_StrNum& ops) { NumberText(ops.StrVar<0>(), ops.Int<1>(), ops.Int<2>(), false); }

void MVX_cmd_StrCmp(Meve&, MvxOps_StrCmp& ops) {
  int c = std::strncmp(ops.Text<0>().c_str(), ops.Text<1>().c_str(), kMeveStrMax);
  ops.IntVar<2>().Store(c == 0 ? 0 : c > 0 ? 100 : -100);
}

// GetSelRnd range, count, then count result variables: count different numbers 1..range. Variables
// beyond the count do not belong to the command: the context then faults after it.
void MVX_cmd_GetSelRnd(Meve& m, MvxOps_GetSelRnd& ops) {
  constexpr int kMaxVars = 8, kMaxRange = 128;
  const int32_t range = ops.Int<0>(), count = ops.Int<1>();
  if (count > ops.Repeats()) {
    MEVEerror(&m, "GetSelRnd",
              FormatMessage(B5("取得變數的數目不足。請確認（選擇範圍=%d,選擇數=%d）\n"), range, count));
    return;
  }
  if (ops.Repeats() > std::max(count, 0)) m.Fault();
  if (range <= 0 || range < count || count > kMaxVars || range > kMaxRange) {
    MEVEerror(&m, "GetSelRnd",
              FormatMessage(B5("選擇範圍在0以下，或是選擇數比選擇範圍還大。請確認。（選擇範圍=%d,選擇數=%d）\n"), range,
                            count));
    return;
  }
  bool taken[kMaxRange] = {};
  for (int32_t i = 0; i < count; ++i) {
    int x = 0;
    for (int tries = 0; tries < 999; ++tries) {
      x = plat::Rand() % range;
      if (!taken[x]) break;
    }
    taken[x] = true;
    ops.IntVar<2>(i).Store((x + 1) * 100);
  }
}

// RndRange low, high, result: low..high in steps of 0.10, the sum of two draws.
void MVX_cmd_RndRange(Meve&, MvxOps_RndRange& ops) {
  int32_t low = ops.Value<0>(), high = ops.Value<1>();
  if (low > high) std::swap(low, high);  // the draws below need low <= high
  int32_t a = low / 10, b = high / 10;
  int32_t e = a >> 1;
  int32_t mod_x = (b >> 1) - e + 1;
  int32_t mod_y = (1 - (a & 1)) + (b & 1) + (b >> 1) - e;
  int32_t x = plat::Rand() % std::max(mod_x, 1);
  int32_t y = plat::Rand() % std::max(mod_y, 1);
  ops.IntVar<2>().Store(MeveWrap((int64_t{a} + x + y) * 10));
}

static void PeekBestCell(Meve& m, int32_t first, int32_t last, MvxIntRef v, bool greatest) {
  if (last < first) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, kMeveWorkCells - 1);
  if (first > last) {
    v.Store(0);  // no cell of the work area in the range
    return;
  }
  std::vector<int> best;
  int32_t best_value = 0;
  for (int c = first; c <= last; ++c) {
    int32_t x = 0;
    m.owner->Peek(c, &x);
    bool better = greatest ? x > best_value : x < best_value;
    if (best.empty() || better) {
      best.clear();
      best_value = x;
    }
    if (x == best_value) best.push_back(c);
  }
  v.Store(best[plat::Rand() % best.size()] * 100);
}

void MVX_cmd_PeekMaxCell(Meve& m, MvxOps_PeekMaxCell& ops) {
  PeekBestCell(m, ops.Int<0>(), ops.Int<1>(), ops.IntVar<2>(), true);
}
void MVX_cmd_PeekMinCell(Meve& m, MvxOps_PeekMinCell& ops) {
  PeekBestCell(m, ops.Int<0>(), ops.Int<1>(), ops.IntVar<2>(), false);
}
