// The task base: close handshake, argument and the default Main.
#include "core/tsks_task.h"

#include <cstring>

void Tsks_task::CloseOk() {
  if (notify) *notify = kNotifyAccepted;
}

void Tsks_task::CloseNg() {
  if (notify) *notify = kNotifyRefused;
}

Tsks_task::~Tsks_task() = default;

int Tsks_task::GetCode() { return 0; }

// Tsks::Main deletes a task that returns kFinished, so a base task goes at its next step after
// Close or End.
int Tsks_task::Main(Tsks*) { return closeFlag == 1 ? kFinished : 0; }

int Tsks_task::SetArg(const char* text) {
  if (!text) text = "";
  const size_t n = strnlen(text, kArgSize - 1);
  std::memcpy(arg, text, n);
  arg[n] = '\0';
  return 0;
}

// Only the pointer is kept, so the word must stay alive until CloseOk or CloseNg has written it.
int Tsks_task::Close(int32_t* notify_word) {
  closeFlag = 1;
  notify = notify_word;
  return 0;
}

int Tsks_task::End() {
  closeFlag = 1;
  return 0;
}
