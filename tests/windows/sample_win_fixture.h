// The windows over the sample game's own files: the sample mounted as the game folder, with the fonts,
// a stepped clock, the animation control, a calendar on 2001-04-09, a daughter named 小華 and the
// window manager in place, and helpers that open a window, step frames and look at the back buffer.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/fontset.h"
#include "core/mime_ctrl.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "support/input_script.h"
#include "support/plain_win.h"
#include "support/sample_game_fixture.h"
#include "support/test_clock.h"
#include "windows/win_man.h"

class SampleWinTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    input_ = std::make_unique<InputScript>();
    fonts_ = std::make_unique<FontSet>();
    cFontSet = fonts_.get();
    cCalendar = &calendar_;
    calendar_.SetDate(2001, 4, 9);
    cMusume = &musume_;
    musume_.SetGivenName(B5("小華"));
    clock_ = std::make_unique<TestClock>();
    cMimeCtrl = &mime_;
    cWinMan = new WinMan;
  }
  void TearDown() override {
    CloseWindows();
    cMimeCtrl = nullptr;
    clock_.reset();
    cMusume = nullptr;
    cCalendar = nullptr;
    cFontSet = nullptr;
    fonts_.reset();
    input_.reset();
    SampleGameTest::TearDown();
  }
  // Deletes the window manager with its windows; a suite calls it first when its own pieces must
  // outlive the windows.
  void CloseWindows() {
    delete cWinMan;
    cWinMan = nullptr;
  }

  // Opens a window from its block; the window as its class, or null.
  template <class W>
  W* OpenAs(WinOpenParam p) {
    int32_t h = 0;
    EXPECT_EQ(cWinMan->Open(&h, &p), 0);
    BaseWin* w = nullptr;
    cWinMan->GetWindow(h, &w);
    return dynamic_cast<W*>(w);
  }
  // A frame with the mouse at (x, y): the clock moves on 16 ms, the windows and animations step, the
  // scene is drawn.
  void Tick(int x = 0, int y = 599) {
    clock_->Advance(16);
    input_->Step({x, y, 0, 0, {}});
    cWinMan->Main();
    mime_.Main();
    Frame();
  }
  void Ticks(int n, int x = 0, int y = 599) {
    for (int i = 0; i < n; ++i) Tick(x, y);
  }
  // Something drawn at (x, y): not the cleared black.
  bool Drawn(int x, int y) { return At(x, y) != 0xFF000000u; }
  void ExpectNoBox() {
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size() << " boxes, the first: " << boxes.boxes[0].TextUtf8();
  }

  std::unique_ptr<InputScript> input_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TestClock> clock_;
  Calendar calendar_;
  Musume musume_;
  MimeCtrl mime_;
};
