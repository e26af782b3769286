// Flag commands: the daughter's event flags (flag 75 also enters the arts-lesson days) and the
// progress flags kept in the settings file, which outlive a play-through.
#include "core/env.h"
#include "core/flag_array.h"
#include "core/message.h"
#include "model/musume.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"

namespace {

constexpr int kArtsLessonFlag = 75;

// The daughter's flags, or null (with the command's box) when the number names no flag.
FlagArray* EventFlags(Meve& m, const char* command, int n, bool with_number) {
  FlagArray* flags = nullptr;
  if (cMusume) cMusume->GetFlags(&flags);
  if (n <= 0 || (flags && n >= flags->Size())) {
    MEVEerror(&m, command, with_number ? FormatMessage(B5("旗標編號異常(%d)"), n) : B5("旗標編號異常"));
    return nullptr;
  }
  return flags;
}

// The bit of a progress flag number: its low five bits, so that any number (also a negative one)
// names one of the 32.
uint32_t ProgressBit(int32_t n) { return 1u << (static_cast<uint32_t>(n) & 31u); }

}  // namespace

void MVX_cmd_FlgSet(Meve& m, MvxOps_FlgSet& ops) {
  const int n = ops.Int<0>();
  FlagArray* flags = EventFlags(m, "FlgSet", n, false);
  if (!flags) return;
  flags->Set(n);
  if (n == kArtsLessonFlag && cSchMan) cSchMan->EnterLessonDays();
}

void MVX_cmd_FlgClr(Meve& m, MvxOps_FlgClr& ops) {
  const int n = ops.Int<0>();
  if (FlagArray* flags = EventFlags(m, "FlgClr", n, false)) flags->Reset(n);
}

void MVX_cmd_FlgGet(Meve& m, MvxOps_FlgGet& ops) {
  const int n = ops.Int<0>();
  const FlagArray* flags = EventFlags(m, "FlgGet", n, true);
  ops.IntVar<1>().Store(flags && flags->Get(n) ? 100 : 0);
}

void MVX_cmd_FlgSetProgress(Meve&, MvxOps_FlgSetProgress& ops) {
  EnvSettings.progress = static_cast<int32_t>(static_cast<uint32_t>(EnvSettings.progress) | ProgressBit(ops.Int<0>()));
}

void MVX_cmd_FlgGetProgress(Meve&, MvxOps_FlgGetProgress& ops) {
  ops.IntVar<1>().Store(static_cast<uint32_t>(EnvSettings.progress) & ProgressBit(ops.Int<0>()) ? 100 : 0);
}
