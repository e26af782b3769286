// The game in-process with the start-up chain stopped after the boot task: the shared windows are open,
// the room shows the logo picture and no scene runs, so that a test creates one sub-task, feeds it
// scripts assembled at test time and steps it frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/tsks.h"
#include "core/tsks_task.h"
#include "script/mev_asm.h"
#include "support/sample_app.h"

class SubtaskApp : public SampleAppTest {
 protected:
  void StartQuiet() {
    Start();
    ASSERT_TRUE(UntilTask(0x01, 10));
    Delete(0x01);
    cTsks->SetNext(0);
    Frames(2);
  }
  // Deletes the live task of the code (its slot's handle).
  static void Delete(int code) {
    for (int slot = 0; slot < Tsks::kSlots; ++slot) {
      const uint32_t h = Tsks::kHandleTag << 16 | static_cast<uint32_t>(slot);
      Tsks_task* t = nullptr;
      if (cTsks->GetTask(h, &t) == 0 && t && t->GetCode() == code) cTsks->Delete(h);
    }
  }
  template <class T>
  static T* Create(int code) {
    uint32_t h = 0;
    Tsks_task* t = nullptr;
    if (cTsks->Create(code, &h) != 0 || cTsks->GetTask(h, &t) != 0) return nullptr;
    return dynamic_cast<T*>(t);
  }
  template <class T>
  static T* Find(int code) {
    Tsks_task* t = nullptr;
    return cTsks->Search(code, &t) == 0 ? dynamic_cast<T*>(t) : nullptr;
  }
  static bool Exists(int code) { return cTsks->IsExist(code) == 1; }
  // Assembles the source into "MEV\<name>.BBN" of the game folder (name with '/').
  void WriteScript(const std::string& name, const std::string& source) {
    const mev::AsmResult r = mev::Assemble(source);
    ASSERT_TRUE(r.ok) << r.Report();
    Write("MEV/" + name + ".BBN", std::string(r.bytes.begin(), r.bytes.end()));
  }
};
