// The adventure's item menu (0x1051): the items she carries that serve on an adventure in the item
// selection; a picked item is shown with its texts and used (its script runs), discarded (a count of
// it) or put back, and the list comes again until it is closed.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "scenes/scene_menu.h"
#include "scenes/scene_task.h"
#include "scenes/scene_window.h"

class Tsks_sc_bouitem : public SceneTask {
 public:
  static constexpr int kMaxItems = 32;
  static constexpr int kUse = 10, kDiscard = 11, kCancel = 12;
  static constexpr int kYes = 10, kNo = 11;

  ~Tsks_sc_bouitem() override;
  int GetCode() override { return 0x1051; }
  int Main(Tsks* scheduler) override;

  // For tests.
  int Count() const { return count_; }
  int32_t Chosen() const { return item_; }

 private:
  void List();
  void StartSelect();
  void ShowItem();
  void Decided(int value);
  void DiscardAnswer(int value);
  void Message(const std::string& text, bool wait);
  void DeletePicture();

  int32_t item_ = 0;
  std::array<int, kMaxItems> ids_{};
  int count_ = 0;
  int discard_ = 0;
  SceneWindow message_;
  SceneMenu choices_;
  SceneWindow discard_window_;
  int32_t picture_ = 0;
  std::string name_;
};
