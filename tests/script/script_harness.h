// A test harness for the script engine: an in-memory game folder behind the loader hook, a settable
// clock, input fed each frame through the input layer, captured boxes and trace lines, and the script
// system created for the test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/big5.h"
#include "platform/random.h"
#include "script/mev_asm.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/meve_sys.h"
#include "support/input_script.h"
#include "support/msgbox_recorder.h"

class ScriptHarness {
 public:
  ScriptHarness() {
    prev_load_ = mev::SetLoadHook([this](const char* path, std::vector<uint8_t>& out) {
      auto it = files.find(path);
      if (it == files.end()) return false;
      out = it->second;
      return true;
    });
    prev_clock_ = mev::SetClockHook([this] { return now; });
    prev_trace_ = mev::SetTraceSink([this](std::string_view s) { trace.emplace_back(s); });
    plat::SeedRand(12345);
    MEVEinit();
  }
  ~ScriptHarness() {
    MEVEterm();
    mev::SetLoadHook(prev_load_);
    mev::SetClockHook(prev_clock_);
    mev::SetTraceSink(prev_trace_);
  }
  ScriptHarness(const ScriptHarness&) = delete;
  ScriptHarness& operator=(const ScriptHarness&) = delete;

  static std::vector<uint8_t> Compile(const std::string& src, bool mex = false) {
    mev::AsmOptions o;
    o.mex = mex;
    o.file = "test.mvs";
    mev::AsmResult r = mev::Assemble(src, o);
    EXPECT_TRUE(r.ok) << r.Report() << "\nsource:\n" << src;
    return r.bytes;
  }
  void Install(const std::string& name, std::vector<uint8_t> bytes) {
    files["MEV\\" + name + ".BBN"] = std::move(bytes);
  }
  // Assembles, installs under the name, loads into the bank; true on success.
  bool LoadSource(int bank, const std::string& name, const std::string& src, bool mex = false) {
    Install(name, Compile(src, mex));
    return cMeveSys->Load(bank, name.c_str()) == 0;
  }
  // Loads src into bank 0 and runs the main context for up to max_frames frames or until it ends.
  int RunMain(const std::string& src, int max_frames = 100) {
    EXPECT_TRUE(LoadSource(0, "t\\main", src));
    EXPECT_EQ(cMeveSys->Run(0), 0);
    int n = 0;
    while (cMeveSys->IsRunning() && n < max_frames) Frame(), ++n;
    return n;
  }
  // One frame: this frame's input, then the script system.
  void Frame() {
    inputs_.Step(input);
    cMeveSys->Exec();
    now += 16;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int32_t Peek(int cell) const {
    int32_t v = -999999;
    cMeveSys->Peek(cell, &v);
    return v;
  }
  int32_t Var(const char* name) const { return cMeveSys->GetVI(name)->value; }
  std::string StrVar(const char* name) const { return cMeveSys->GetVS(B5(name))->value; }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const RecordedBox& b : boxes.boxes) out.push_back(b.TextUtf8());
    return out;
  }
  std::string BoxLog() const {
    std::string out;
    for (const RecordedBox& b : boxes.boxes) out += b.CaptionUtf8() + " | " + b.TextUtf8() + "\n";
    return out;
  }

  MsgBoxRecorder boxes;
  std::map<std::string, std::vector<uint8_t>> files;
  uint32_t now = 1000;
  RawInput input;  // held through the following frames
  std::vector<std::string> trace;

 private:
  mev::LoadHook prev_load_;
  mev::ClockHook prev_clock_;
  InputScript inputs_;
  mev::TraceSink prev_trace_;
};
