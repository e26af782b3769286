// SelWin, the choice window (kind 18): a column of framed text buttons without a title. It reports
// the choice clicked, the cancel choice on a right press, a choice picked by itself after a set
// time, and (in hover style) the choice under the mouse; in hint mode the calendar window shows the
// hours of the choice under the mouse. Up and Down pick with the keyboard.
#pragma once
#include <array>
#include <cstdint>

#include "windows/base_win.h"
#include "windows/win_key_cursor.h"

class SelWin : public StdWin {
 public:
  static constexpr int kMaxChoices = 16;
  static constexpr int kRowH = 28;
  static constexpr int kDefaultX = 320, kDefaultY = 248, kDefaultW = 160;
  static constexpr uint32_t kPreviewMs = 1000;
  static constexpr int32_t kAutoWord2 = 100;

  ~SelWin() override;
  int Open(WinOpenParam& p) override;
  int SetActive(int) override { return 0; }

  // 0xFFFF when the window is full; otherwise the choice's button is added.
  int AddChoice(int id, const char* text);
  int SetCancelChoice(int id);
  int SetAutoSelect(int id, uint32_t ms);
  int SetChoiceStyle(int value);
  int EnableHints();
  int SetChoiceHint(int id, int span);

  int Count() const { return count_; }
  int Maximum() const { return max_; }
  const WinKeyCursor& Keys() const { return keys_; }

 protected:
  bool OnOpening() override;
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;
  bool OnClosing() override;

 private:
  void TellButtons() const;
  void ShowHourSpan(int span) const;
  int max_ = 0;
  int count_ = 0;
  int cancel_id_ = 0;
  std::array<int, kMaxChoices> ids_{};
  std::array<int, kMaxChoices> spans_{};
  int style_ = 0;
  int auto_id_ = 0;
  uint32_t auto_ms_ = 0;
  uint32_t stopwatch_ = 0;
  bool preview_shown_ = false;
  bool hints_ = false;
  int last_hover_ = 0;
  WinKeyCursor keys_;
};
