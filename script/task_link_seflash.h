// The narrow link from the sound-with-shake command to its scene task: the command creates the task
// and hands it the two delays and the sound's name. The scene task implements this next to Tsks_task.
#pragma once

struct TaskLinkSeFlash {
  virtual ~TaskLinkSeFlash() = default;
  // The delays in ms before the sound (and the shake) and before the shake stops; the name of
  // "snd\<name>.wav".
  virtual int SetParam(int first_ms, int second_ms, const char* name) = 0;
};
