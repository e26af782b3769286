// The item selection: its owner lists up to 256 distinct item ids, a title and the window's mode,
// place and close switch, starts it, and reads the chosen id (or -1 for a cancel) from the owner-filled
// item window; after a decision the task waits for its owner to end it.
#pragma once
#include <array>
#include <cstdint>

#include "scenes/scene_task.h"
#include "scenes/scene_window.h"
#include "script/task_link_item_select.h"

class Tsks_sc_selitem : public SceneTask, public TaskLinkItemSelect {
 public:
  static constexpr int kMaxItems = 256;
  static constexpr int kMaxTitle = 80;
  static constexpr int kRefused = 0xFFFF;
  static constexpr int32_t kCancelled = -1;

  int GetCode() override { return 0x1F02; }
  int Main(Tsks* scheduler) override;

  // Appends an id unless it is listed already; with 256 listed it reports that no more fit and
  // refuses.
  int AddItem(int id) override;
  int Start() override;  // 0xFFFF when already started
  int SetTitle(const char* text) override;
  int SetParam1(int mode) override;
  int SetParam2(int x, int y) override;
  int SetParam3(int close_button) override;
  // 0 while undecided, the chosen item id, or -1 when cancelled.
  int GetResult() const override { return result_; }
  int Refresh() override;

  int Count() const { return count_; }
  int32_t Window() const { return window_.Handle(); }

 private:
  SceneWindow window_;
  int count_ = 0;
  std::array<int, kMaxItems> ids_{};
  int result_ = 0;
  char title_[kMaxTitle + 1] = {};
  int mode_ = 100;
  int x_ = 0, y_ = 0;
  int close_button_ = 1;
};
