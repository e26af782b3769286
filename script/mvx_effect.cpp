// The effect commands: EffectRun starts an effect task and waits until it has gone (or one frame for the
// two held effects), EffectStop ends the held effects. One EffectRun runs at a time in the whole system.
#include <cstdint>

#include "core/tsks.h"
#include "core/tsks_task.h"
#include "script/mvx_commands.h"

namespace {
constexpr int kFirstEffect = 0x1100, kLastEffect = 0x116C;
constexpr int kHeldA = 0x113C, kHeldB = 0x113D;
constexpr int kWaitTask = 1, kWaitFrame = 16, kWaitDone = 0xFFFF;

// The running EffectRun's task code and where its script goes on, shared by every context.
struct EffectRunState {
  int32_t code = 0;
  int32_t resume = 0;
};
EffectRunState g_effect;
}  // namespace

// EffectRun code [, argument]: an effect code creates its task with the argument (empty when absent)
// and waits until no task of the code is left; another code only takes a frame.
void MVX_cmd_EffectRun(Meve& m, MvxOps_EffectRun& ops) {
  switch (m.GetWait()) {
    case 0: {
      g_effect.code = ops.Int<0>();
      g_effect.resume = m.pos;
      const int code = g_effect.code;
      if (code < kFirstEffect || code > kLastEffect) {
        m.SetWait(kWaitDone);
        return m.SetYield();
      }
      uint32_t handle = 0;
      Tsks_task* task = nullptr;
      if (cTsks && cTsks->Create(code, &handle) == 0 && cTsks->GetTask(handle, &task) == 0 && task)
        task->SetArg(ops.Text<1>().c_str());
      m.SetWait(code == kHeldA || code == kHeldB ? kWaitFrame : kWaitTask);
      return m.SetYield();
    }
    case kWaitTask:
      if (cTsks && cTsks->IsExist(g_effect.code) == 1) return m.SetYield();
      m.SetWait(kWaitDone);
      return m.SetYield();
    case kWaitFrame: m.SetWait(kWaitDone); return m.SetYield();
    default:
      m.SetPos(g_effect.resume);
      m.SetWait(0);
      return;
  }
}

// EffectStop: asks both held effects to close, every frame until neither is left.
void MVX_cmd_EffectStop(Meve& m, MvxOps_EffectStop&) {
  if (m.GetWait() == kWaitDone) {
    m.SetWait(0);
    return;
  }
  bool none = true;
  if (cTsks) {
    const int a = cTsks->End(kHeldA), b = cTsks->End(kHeldB);  // both asked every time
    none = a == Tsks::kNoTaskWithCode && b == Tsks::kNoTaskWithCode;
  }
  m.SetWait(none ? kWaitDone : 1);
  m.SetYield();
}
