// Tsks: the task scheduler. Twelve task slots run in slot order once a frame, plus one pending
// next-scene code through which a finishing top-level scene chains to its successor.
#pragma once
#include <cstdint>

#include "core/slot_table.h"

class Tsks_task;

class Tsks {
 public:
  static constexpr int kSlots = 12;
  static constexpr uint32_t kHandleTag = 0x7E;  // handle = 0x7E0000 | slot
  // Status codes besides 0 (success) and 0xFFFF (no slot, unknown code, no such task for Search/SetArg).
  static constexpr int kNoTaskWithCode = 0x1000;  // End, Close
  static constexpr int kBadHandle = 0x1001;
  static constexpr int kEmptySlot = 0x1002;

  Tsks();
  ~Tsks();  // deletes every live task, slot 0 first
  Tsks(const Tsks&) = delete;
  Tsks& operator=(const Tsks&) = delete;

  // Creates the task of `code` in the lowest free slot and writes its handle (0 on failure) when
  // `handle` is given. 0xFFFF when every slot is taken (silently) or the code has no task class
  // (reported with a message box).
  int Create(int code, uint32_t* handle = nullptr);
  int SetNext(int code);  // the pending code, replacing any earlier one; 0
  int GetNext() const { return next_; }
  // Once a frame: creates the pending task, then runs every live task's Main in slot order and
  // deletes those that return 16.
  void Main();
  int Delete(uint32_t handle);                     // 0, 0x1001, 0x1002
  int GetTask(uint32_t handle, Tsks_task** task);  // 0, 0x1001, 0x1002 (task null on failure)
  // By code: each acts on the live task of that code in the lowest slot.
  int Search(int code, Tsks_task** task);  // 0, or 0xFFFF with task null
  int IsExist(int code);                   // 1 or 0
  int End(int code);                       // 0, or 0x1000
  int Close(int code, int32_t* notify);    // 0, or 0x1000
  int SetArg(int code, const char* text);  // 0, or 0xFFFF

 private:
  using Slots = SlotTable<Tsks_task, kSlots, kHandleTag>;
  static uint32_t HandleOf(int slot) { return static_cast<uint32_t>(Slots::HandleOf(slot)); }
  int SlotOf(int code);  // lowest slot with a live task of that code, or -1
  int CheckHandle(uint32_t handle) const;

  Slots slots_;
  int32_t next_ = 0;
};

extern Tsks* cTsks;  // null until created at start-up
