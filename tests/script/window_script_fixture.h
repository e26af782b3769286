// The fixture of scripts that drive the real windows: the window kinds' fixture (screen, windows,
// frame clock, faces and sheets) with the script system on top, a script assembled into bank 0, and a
// game frame that steps the windows and draws the screen, then runs the scripts.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/env.h"
#include "script/mev_asm.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/meve_sys.h"
#include "support/msgbox_recorder.h"
#include "windows/balloon_win.h"
#include "windows/face_win.h"
#include "windows/kind_fixture.h"
#include "windows/msg_win.h"

class WindowScriptTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("heijitu.bm", TpxWriteBm(TexelImage(800, 856)));  // start-up's weekday sheet
  }
  void SetUp() override {
    KindTest::SetUp();
    prev_load_ = mev::SetLoadHook([this](const char* path, std::vector<uint8_t>& out) {
      auto it = files_.find(path);
      if (it == files_.end()) return false;
      out = it->second;
      return true;
    });
    saved_env_ = EnvSettings;
    EnvSettings[kEnvVoice] = 1;
    EnvSettings[kEnvWaitTime] = 2;
    EnvSettings[kEnvEventAuto] = 0;
    EnvSettings[kEnvScheduleAuto] = 0;
    MEVEinit();
  }
  void TearDown() override {
    MEVEterm();
    EnvSettings = saved_env_;
    mev::SetLoadHook(prev_load_);
    KindTest::TearDown();
  }

  // Assembles the script into bank 0 and starts the main context.
  void Start(const std::string& src) {
    mev::AsmOptions o;
    o.file = "talk.mvs";
    mev::AsmResult r = mev::Assemble(src, o);
    ASSERT_TRUE(r.ok) << r.Report();
    files_["MEV\\t\\talk.BBN"] = r.bytes;
    ASSERT_EQ(cMeveSys->Load(0, "t\\talk"), 0);
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  // One game frame: the windows and the screen, then the scripts.
  void Frame(int x = 0, int y = 599, int buttons = 0, std::vector<uint8_t> keys = {}) {
    Tick(x, y, buttons, std::move(keys));
    cMeveSys->Exec();
  }
  // Frames until the script ends (at most max); the frames taken.
  int RunOut(int max = 300) {
    int n = 0;
    while (cMeveSys->IsRunning() && n < max) Frame(), ++n;
    return n;
  }
  int Var(const char* name) { return cMeveSys->GetVI(name)->value; }
  MsgWin* Msg() { return Find<MsgWin>(WinKind::MsgWin); }
  BalloonWin* Balloon() { return Find<BalloonWin>(WinKind::BalloonWin); }
  template <class W>
  W* Find(WinKind kind) {
    BaseWin* w = nullptr;
    cWinMan->SearchKind(WinKindNumber(kind), &w);
    return dynamic_cast<W*>(w);
  }
  std::vector<FaceWin*> Faces() {
    std::vector<FaceWin*> out;
    for (int slot = 0; slot < kWinSlots; ++slot) {
      BaseWin* w = nullptr;
      if (cWinMan->GetWindow(WinMakeHandle(slot), &w) == 0)
        if (auto* f = dynamic_cast<FaceWin*>(w)) out.push_back(f);
    }
    return out;
  }
  static bool WaitIconShown(TalkWin* w) { return w && w->Frame()->Rec() && w->Frame()->Rec()->part_count == 2; }
  static void StopMain() { cMeveSys->Context(0)->Stop(); }

  MsgBoxRecorder boxes;
  std::map<std::string, std::vector<uint8_t>> files_;
  mev::LoadHook prev_load_;
  EnvSettingsBlock saved_env_{};
};
