// The friends view (0x102F), a holiday command: over its own background it shows a gem for every
// friend the daughter has met, with the friend's face, name plate and friendship or love gauge, while
// the script "sys\kouyuu" talks about the friend whose gem is clicked; the close button (or the right
// button held) gives the room back.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"
#include "scenes/kouyuu_gem.h"
#include "scenes/scene_script.h"
#include "scenes/scene_task.h"

class Tsks_sc_kouyuu : public SceneTask {
 public:
  static constexpr int kCode = 0x102F;
  static constexpr int kGemSlots = 16;
  // Cell 1: the script opens the view with kOpen, the view answers kShown once the gems stand;
  // cell 0: friend id x 100 for a gem click, kClose for the close.
  static constexpr int kCellRequest = 0, kCellHandshake = 1;
  static constexpr int32_t kOpen = 100, kShown = 200, kClose = 100;
  static constexpr int kCloseX = 632, kCloseY = 368, kCloseW = 104, kCloseH = 40;
  static constexpr int kCloseLayer = 4;
  static constexpr int kFadeMs = 500;

  Tsks_sc_kouyuu();
  ~Tsks_sc_kouyuu() override;
  int GetCode() override { return kCode; }
  int Main(Tsks* scheduler) override;

  // For tests.
  const KouyuuGem* Gem(int slot) const;
  int32_t CloseButton() const { return close_; }
  int SavedMusic() const { return saved_music_; }

 private:
  void MakeGems();
  void DeleteGems();
  bool OverClose() const;

  int32_t bg_texture_ = 0;
  int32_t gem_texture_ = 0;
  int saved_music_ = 0;
  std::array<std::unique_ptr<KouyuuGem>, kGemSlots> gems_{};
  int32_t close_ = 0;
  SprPart close_part_{};
  SceneScriptWait script_;
};
