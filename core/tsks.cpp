// The task scheduler: slots, creation through the task-code registry, the frame pass and lookups.
#include "core/tsks.h"

#include <cstdio>

#include "core/message.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "platform/big5.h"
#include "platform/device_trace.h"

Tsks* cTsks = nullptr;

Tsks::Tsks() = default;

// Each slot is cleared before its task goes, so a destructor that searches the scheduler never finds
// the half-destroyed task itself.
Tsks::~Tsks() { slots_.Clear(); }

int Tsks::Create(int code, uint32_t* handle) {
  if (handle) *handle = 0;
  if (slots_.FirstFree() < 0) return 0xFFFF;

  TaskFactory factory = FindTaskFactory(code);
  if (!factory) {
    FormatMessage(B5("所指定的任務代碼無效(%04Xh)"), static_cast<unsigned>(code));
    ReportMessage("Tsks::Create", MessageBuffer);
    return 0xFFFF;
  }
  std::unique_ptr<Tsks_task> task(factory());
  if (!task) return 0xFFFF;  // out of memory: nothing is created
  // The constructor may itself have created tasks; take the lowest slot that is free now.
  const int slot = slots_.FirstFree();
  if (slot < 0) return 0xFFFF;
  const uint32_t h = static_cast<uint32_t>(slots_.Put(slot, std::move(task)));
  if (handle) *handle = h;
  // The task log: every task made, in order (shown with the traces).
  char line[80];
  std::snprintf(line, sizeof line, "Tsks::Create %04Xh %s", static_cast<unsigned>(code), FindTaskCode(code)->className);
  plat::DebugTrace(line);
  return 0;
}

int Tsks::SetNext(int code) {
  next_ = code;
  return 0;
}

void Tsks::Main() {
  if (next_ != 0) {
    Create(next_);
    next_ = 0;
  }
  for (int i = 0; i < kSlots; ++i) {
    Tsks_task* task = slots_.At(i);
    if (!task) continue;
    // Delete only the task that ran: its Main may have deleted itself or refilled the slot.
    if (task->Main(this) == Tsks_task::kFinished && slots_.At(i) == task) Delete(HandleOf(i));
  }
}

int Tsks::CheckHandle(uint32_t handle) const {
  const int slot = Slots::SlotOf(handle);
  if (slot < 0) return kBadHandle;
  return slots_.At(slot) ? 0 : kEmptySlot;
}

int Tsks::Delete(uint32_t handle) {
  if (int status = CheckHandle(handle)) return status;
  slots_.Take(Slots::SlotOf(handle)).reset();  // the slot is empty before the task goes
  return 0;
}

int Tsks::GetTask(uint32_t handle, Tsks_task** task) {
  int status = CheckHandle(handle);
  if (task) *task = status ? nullptr : slots_.Get(handle);
  return status;
}

int Tsks::SlotOf(int code) {
  return slots_.FindSlot([code](Tsks_task& t) { return t.GetCode() == code; });
}

int Tsks::Search(int code, Tsks_task** task) {
  int slot = SlotOf(code);
  if (task) *task = slots_.At(slot);
  return slot < 0 ? 0xFFFF : 0;
}

int Tsks::IsExist(int code) { return SlotOf(code) < 0 ? 0 : 1; }

int Tsks::End(int code) {
  int slot = SlotOf(code);
  if (slot < 0) return kNoTaskWithCode;
  return slots_.At(slot)->End();
}

int Tsks::Close(int code, int32_t* notify) {
  int slot = SlotOf(code);
  if (slot < 0) return kNoTaskWithCode;
  return slots_.At(slot)->Close(notify);
}

int Tsks::SetArg(int code, const char* text) {
  int slot = SlotOf(code);
  if (slot < 0) return 0xFFFF;
  return slots_.At(slot)->SetArg(text);
}
