// The task scheduler: slots, creation through the task-code registry, the frame pass and lookups.
#include "core/tsks.h"

#include "core/message.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "platform/big5.h"

Tsks* cTsks = nullptr;

Tsks::~Tsks() {
  for (int i = 0; i < kSlots; ++i) {
    // The slot is cleared before the task goes, so a destructor that searches the scheduler never
    // finds the half-destroyed task itself.
    Tsks_task* task = slots_[i];
    slots_[i] = nullptr;
    delete task;
  }
}

int Tsks::Create(int code, uint32_t* handle) {
  if (handle) *handle = 0;
  int slot = 0;
  while (slot < kSlots && slots_[slot]) ++slot;
  if (slot == kSlots) return 0xFFFF;

  TaskFactory factory = FindTaskFactory(code);
  if (!factory) {
    FormatMessage(B5("所指定的任務代碼無效(%04Xh)"), static_cast<unsigned>(code));
    ReportMessage("Tsks::Create", MessageBuffer);
    return 0xFFFF;
  }
  Tsks_task* task = factory();
  if (!task) return 0xFFFF;  // out of memory: nothing is created
  // The constructor may itself have created tasks; take the lowest slot that is free now.
  slot = 0;
  while (slot < kSlots && slots_[slot]) ++slot;
  if (slot == kSlots) {
    delete task;
    return 0xFFFF;
  }
  slots_[slot] = task;
  if (handle) *handle = HandleOf(slot);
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
    Tsks_task* task = slots_[i];
    if (!task) continue;
    // Delete only the task that ran: its Main may have deleted itself or refilled the slot.
    if (task->Main(this) == Tsks_task::kFinished && slots_[i] == task) Delete(HandleOf(i));
  }
}

int Tsks::CheckHandle(uint32_t handle) const {
  if ((handle >> 16) != kHandleTag || (handle & 0xFFFF) >= kSlots) return kBadHandle;
  if (!slots_[handle & 0xFFFF]) return kEmptySlot;
  return 0;
}

int Tsks::Delete(uint32_t handle) {
  if (int status = CheckHandle(handle)) return status;
  Tsks_task* task = slots_[handle & 0xFFFF];
  slots_[handle & 0xFFFF] = nullptr;
  delete task;
  return 0;
}

int Tsks::GetTask(uint32_t handle, Tsks_task** task) {
  int status = CheckHandle(handle);
  if (task) *task = status ? nullptr : slots_[handle & 0xFFFF];
  return status;
}

int Tsks::SlotOf(int code) {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i] && slots_[i]->GetCode() == code) return i;
  return -1;
}

int Tsks::Search(int code, Tsks_task** task) {
  int slot = SlotOf(code);
  if (task) *task = slot < 0 ? nullptr : slots_[slot];
  return slot < 0 ? 0xFFFF : 0;
}

int Tsks::IsExist(int code) { return SlotOf(code) < 0 ? 0 : 1; }

int Tsks::End(int code) {
  int slot = SlotOf(code);
  if (slot < 0) return kNoTaskWithCode;
  return slots_[slot]->End();
}

int Tsks::Close(int code, int32_t* notify) {
  int slot = SlotOf(code);
  if (slot < 0) return kNoTaskWithCode;
  return slots_[slot]->Close(notify);
}

int Tsks::SetArg(int code, const char* text) {
  int slot = SlotOf(code);
  if (slot < 0) return 0xFFFF;
  return slots_[slot]->SetArg(text);
}
