// What scenes do with their scripts: start one on the main context and poll it, and exchange values
// with it through the work cells (raw values: a script sees a cell divided by 100).
#pragma once
#include <cstdint>

// Loads "MEV\<name>.BBN" into the bank and runs it on the main context (abandoning whatever that
// context ran). False when it did not load: the load has been reported and a wait on it passes at once.
bool SceneRunScript(const char* name, int bank = 0);
// Loads and runs it with ExecLabel from the label; false when it did not load or the label is missing.
bool SceneRunScriptAt(const char* name, const char* label, int bank = 0);
// Loads "MEV\<name>.BBN" into the bank without running it; false when it did not load (reported).
bool SceneLoadScript(const char* name, int bank = 0);
// Runs what the bank holds on the main context; false when it could not start.
bool SceneRunLoaded(int bank = 0);
// The main context is still running a script.
bool SceneScriptRunning();
// Loads it into the bank and runs it on a free sub-context, whose handle goes to *handle (0 when it did
// not load or no sub-context was free: then the waits on it pass at once).
bool SceneRunSub(const char* name, int bank, int* handle);
// The sub-context of the handle is still running (0 is never running).
bool SceneSubRunning(int handle);
// A work cell (0-1023); 0 for a cell outside.
int32_t ScenePeek(int cell);
void ScenePoke(int cell, int32_t value);

// A main-context script a scene waits for: Start loads and runs it, Done holds once it has ended, or at
// once when it did not load (the load has been reported; the wait is skipped).
class SceneScriptWait {
 public:
  bool Start(const char* name, int bank = 0) { return running_ = SceneRunScript(name, bank); }
  bool StartAt(const char* name, const char* label, int bank = 0) {
    return running_ = SceneRunScriptAt(name, label, bank);
  }
  // Runs what was loaded into the bank before (SceneLoadScript).
  bool StartLoaded(int bank = 0) { return running_ = SceneRunLoaded(bank); }
  bool Done() const { return !running_ || !SceneScriptRunning(); }

 private:
  bool running_ = false;
};
