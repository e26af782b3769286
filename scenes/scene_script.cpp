// The scene side of the script system: main-context runs and the work cells.
#include "scenes/scene_script.h"

#include "script/meve_sys.h"

// Guards the script system behind plain functions: a start loads the bank and runs it only after
// that load returned 0. Without cMeveSys, starts and running tests answer false and reads give 0,
// so scenes go on instead of waiting.
bool SceneRunScript(const char* name, int bank) {
  if (!cMeveSys || cMeveSys->Load(bank, name) != 0) return false;
  return cMeveSys->Run(bank) == 0;
}

bool SceneRunScriptAt(const char* name, const char* label, int bank) {
  if (!cMeveSys || cMeveSys->Load(bank, name) != 0) return false;
  return cMeveSys->ExecLabel(bank, label) == 0;
}

bool SceneLoadScript(const char* name, int bank) { return cMeveSys && cMeveSys->Load(bank, name) == 0; }

bool SceneRunLoaded(int bank) { return cMeveSys && cMeveSys->Run(bank) == 0; }

bool SceneScriptRunning() { return cMeveSys && cMeveSys->IsRunning(); }

// The handle is zeroed before anything can fail, so SceneSubRunning answers false after a failed
// load.
bool SceneRunSub(const char* name, int bank, int* handle) {
  *handle = 0;
  if (!cMeveSys || cMeveSys->Load(bank, name) != 0) return false;
  return cMeveSys->RunSub(handle, bank) == 0;
}

bool SceneSubRunning(int handle) { return handle != 0 && cMeveSys && cMeveSys->IsRunningSub(handle); }

int32_t ScenePeek(int cell) {
  int32_t v = 0;
  if (cMeveSys) cMeveSys->Peek(cell, &v);
  return v;
}

void ScenePoke(int cell, int32_t value) {
  if (cMeveSys) cMeveSys->Poke(cell, value);
}
