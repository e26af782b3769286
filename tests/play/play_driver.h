// The player of the whole-game replay: the game in-process on the sample game under a fixed seed with
// the fast-forward key held, driven the way a player would (clicks on the windows and parts as they
// show, the adventure as the shared adventure drive plays it), while every frame's input is written
// down as the program's scripted input, so that the program run headless on the same seed plays the
// same game from that file alone.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/grp_device.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "platform/device.h"
#include "platform/input.h"
#include "support/adventure_drive.h"
#include "support/daughter_point.h"
#include "support/registration_answers.h"
#include "support/sample_app.h"
#include "windows/base_win.h"
#include "windows/cmd_bar_win.h"
#include "windows/cmd_menu_win.h"
#include "windows/edu_win.h"
#include "windows/sel_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/wm_parts.h"

class PlayDriver : public AdventureDriving<SampleAppTest> {
 protected:
  static constexpr uint32_t kSeed = 1;
  static void SetUpTestSuite() { SampleCopy::Build(true); }

  void SetUp() override {
    SampleAppTest::SetUp();
    plat::TestSettings s = plat::GetTestSettings();
    s.seed = kSeed;
    plat::SetTestSettings(s);
    record = &input;
    held_keys = {plat::kKeyLCtrl};
  }

  // ---- what is on screen
  static BaseWin* Window(WinKind kind) {
    BaseWin* w = nullptr;
    return cWinMan && cWinMan->SearchKind(WinKindNumber(kind), &w) == 0 ? w : nullptr;
  }
  static bool Open(WinKind kind) { return Window(kind) && Window(kind)->GetState() == kWinActive; }
  static int TaskState(int code) {
    Tsks_task* t = nullptr;
    return cTsks && cTsks->Search(code, &t) == 0 ? t->GetState() : -1;
  }
  static bool Task(int code) { return cTsks && cTsks->IsExist(code); }
  // "YYYY-MM-DD" of the calendar.
  static std::string Date() {
    int y = 0, m = 0, d = 0;
    cCalendar->GetDate(&y, &m, &d);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
  }

  // ---- frames, with the windows that ask the player for something answered on the way
  // The policy screen of the first of a month opens by itself: it is closed as it stands.
  void Serve() {
    if (Task(0x1022) && Open(WinKind::EduWin) && !cWinMan->IsBusy()) ClickPart(WinKind::EduWin, EduWin::kCloseId);
  }
  bool Go(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Serve();
      Frame(mx_, my_);
      Undrawn();
    }
    return done();
  }
  // Past the opening movie (whose player switches drawing off and on itself), this player needs no
  // pictures except at the named points: its frame steps draw nothing there, while the program that
  // replays the input draws every frame.
  void Undrawn() {
    if (undrawn && GRPgetRenderEnable() == 1) GRPsetRenderEnable(0);
  }
  bool undrawn = false;
  void Rest(int frames) {
    Go([] { return false; }, frames);
  }
  bool UntilOpen(WinKind kind, int limit = 240) {
    return Go([kind] { return Open(kind) && !cWinMan->IsBusy(); }, limit);
  }

  // ---- input as a player gives it: the pointer rests on the spot for a frame, then a click
  void ClickAt(int x, int y, int button = 1) {
    mx_ = x, my_ = y;
    Frame(x, y);
    Click(x, y, button);
  }
  // The centre of a part of an open window.
  bool PartCentre(WinKind kind, int id, int* x, int* y) {
    BaseWin* w = Window(kind);
    WMparts* p = nullptr;
    int32_t handle = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!w || !w->Parts() || w->Parts()->FindPart(id, &p) != 0) return false;
    if (cWinMan->FindKind(WinKindNumber(kind), &handle) != 0) return false;
    cWinMan->GetRect(handle, &wx, &wy, &ww, &wh);
    *x = wx + p->X() + p->Width() / 2;
    *y = wy + p->Y() + p->Height() / 2;
    return true;
  }
  void ClickPart(WinKind kind, int id) {
    int x = 0, y = 0;
    ASSERT_TRUE(PartCentre(kind, id, &x, &y)) << WinKindNumber(kind) << " part " << id;
    Frame(x, y);
    ClickAt(x, y);
  }
  // A command of the bar at the right edge: the pointer on its strip until it has slid out, then a
  // click on the button.
  void Command(int command) {
    const int y = 32 * (command - 1) + 16 + 16;
    mx_ = 796, my_ = y;
    ASSERT_TRUE(Go(
        [] {
          int32_t h = 0;
          int x = 0, yy = 0, w = 0, hh = 0;
          return cWinMan->FindKind(WinKindNumber(WinKind::CmdBarWin), &h) == 0 &&
                 (cWinMan->GetRect(h, &x, &yy, &w, &hh), x <= CmdBarWin::kOutX);
        },
        60));
    ClickPart(WinKind::CmdBarWin, CmdBarWin::kButtonId + command - 1);
  }
  // A row (from 0) of the command menu once it has opened.
  void MenuRow(int row) {
    ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
    Rest(2);
    int32_t handle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(cWinMan->GetHandleOfKind(WinKindNumber(WinKind::CmdMenuWin), &handle), 0);
    cWinMan->GetRect(handle, &x, &y, &w, &h);
    ClickAt(x + 8 + 72, y + CmdMenuWin::kRowH * (row + 1) + 16);
  }
  // A row (from 0) of a script's choice at (x, y); the right click for the last, "no".
  void Choose(int x, int y, int row) {
    ASSERT_TRUE(UntilOpen(WinKind::SelWin));
    ClickAt(x + 24, y + 16 + SelWin::kRowH * row + 10);
  }

  // ---- registration
  RegistrationAnswers Answers() {
    return {[this](int x, int y) { Tap(x, y); }, [this](int frames) { Rest(frames); }};
  }
  void Name(std::initializer_list<const char*> chars) { Answers().Name(chars); }
  void Birthday(int month, int day) { Answers().Birthday(month, day); }
  void Blood(int type) { Answers().Blood(type); }
  void Tap(int x, int y) {
    ClickAt(x, y);
    Rest(2);
  }
  bool UntilRegistration(int state) {
    return Go([state] { return TaskState(0x1C) == state; }, 900);
  }

  // ---- named points: the frame shown at this tick, kept to be compared with the program's shot
  void Mark(const std::string& name) {
    GRPsetRenderEnable(1);
    Frame(mx_, my_);
    Undrawn();
    const plat::Surface f = GRPgetDevice()->FrontBuffer();
    marks[name] = {AppLoopTicks(), std::vector<uint32_t>(f.pixels, f.pixels + 800 * 600)};
  }
  struct Shown {
    long tick;
    std::vector<uint32_t> pixels;
  };

  std::string input;  // the scripted input written down so far
  std::map<std::string, Shown> marks;
  int mx_ = 0, my_ = 599;
};
