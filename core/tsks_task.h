// Tsks_task: the base of every scene and sub-task the scheduler runs. A task has a 16-bit code, a
// per-frame Main (16 = finished, delete me), a text argument and the close handshake with a notify word.
#pragma once
#include <cstdint>

class Tsks;

class Tsks_task {
 public:
  static constexpr int kFinished = 16;  // what Main returns when the task is to be deleted
  static constexpr int kArgSize = 64;   // argument buffer, so at most 63 characters
  // Values of a caller's notify word in the close handshake.
  static constexpr int32_t kNotifyPending = 1;
  static constexpr int32_t kNotifyAccepted = 2;
  static constexpr int32_t kNotifyRefused = 3;

  Tsks_task() = default;
  Tsks_task(const Tsks_task&) = delete;
  Tsks_task& operator=(const Tsks_task&) = delete;

  virtual void CloseOk();  // the task accepts a close: the notify word (if any) becomes 2
  virtual void CloseNg();  // the task refuses a close: the notify word (if any) becomes 3
  virtual ~Tsks_task();
  virtual int GetCode();  // the class's task code; 0 for the base
  // The per-frame step. The base finishes exactly when a close has been requested.
  virtual int Main(Tsks* scheduler);
  virtual int SetArg(const char* text);  // copies text, cut to 63 characters; 0
  virtual int Close(int32_t* notify);    // requests a close and remembers the notify word; 0

  int End();  // requests a close without touching the notify word; 0

  int32_t GetState() const { return state; }
  bool CloseRequested() const { return closeFlag == 1; }
  const char* GetArg() const { return arg; }

 protected:
  int32_t state = 0;      // the derived Main's state machine
  int32_t state2 = 0;     // free for the derived class (a return state in several scenes)
  int32_t work = 0;       // free for the derived class
  int32_t closeFlag = 0;  // 1 once Close or End was called
  char arg[kArgSize] = {};
  int32_t* notify = nullptr;  // the caller's word from the last Close
};
