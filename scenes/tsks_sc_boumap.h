// The adventure's map walk: a 640x240 view of the area's map screens scrolling as the walking girl
// advances, encounter rolls at the walk's check points with a chance rising since the last reset, and
// the event panel that slides open over the view for the adventure to run the drawn event.
#pragma once
#include <array>
#include <cstdint>

#include "core/spr.h"
#include "scenes/boumap_link.h"
#include "scenes/scene_task.h"

class BouMap;

class Tsks_sc_boumap : public SceneTask, public BouMapLink {
 public:
  static constexpr int kStripSlots = 10;
  static constexpr int kViewX = 80, kViewY = 104;
  static constexpr int kViewWidth = 640, kViewHeight = 240;
  static constexpr int kStripLayer = 179, kGirlLayer = 178, kPanelLayer = 177;
  static constexpr int kGirlX = 400, kGirlY = 300;
  static constexpr int kLimit = 99999;
  static constexpr int kPanelDelay = 30;  // frames before the panel starts to open
  static constexpr int kSlideStep = 48;   // panel pixels a frame, opening and closing
  // States; the sub-steps of one phase share its bits above the mask kPhaseMask.
  static constexpr int32_t kWalking = 256, kHalted = 512, kIdleHalted = 513;
  static constexpr int32_t kPanelLoad = 1024, kPanelDelaying = 1025, kPanelOpening = 1026, kPanelOpened = 1027;
  static constexpr int32_t kPanelHeld = 1280, kPanelClosing = 1536;
  static constexpr int32_t kPhaseMask = ~0xBF;
  static constexpr int kAlreadyWalking = 0xFFFF;

  Tsks_sc_boumap() = default;
  ~Tsks_sc_boumap() override;

  int GetCode() override { return kTaskCodeBouMap; }
  int Main(Tsks* scheduler) override;

  // One walking step: the event record is cleared, the position advances (1 pixel, or to the next
  // multiple of 8 while the fast-forward key is held), the strips follow, and a check point rolls an
  // encounter. 1 when the walk reached its limit and halted, else 0. Only in the walking state.
  int Walk();

  int Halt() override;
  int Resume() override;
  int ShowEvent() override;
  int IsEventShown() override { return (state & kPhaseMask) == kPanelHeld ? 1 : 0; }
  int IsWalking() override { return (state & kPhaseMask) == kWalking ? 1 : 0; }
  int GetEvent(BouMapEvent* out) override;
  int SavePos() override;
  int RestorePos() override;
  int UpdateStrips() override;
  int ResetEncounters() override;
  int GetProgress(int32_t* walked, int32_t* length) override;

  // The strip slot of a map number (its last two digits), or -1 for a number the ten slots cannot
  // hold (negative, or last two digits 10-99).
  static int StripSlot(int map_number);

  int Position() const { return position_; }
  int SlideHeight() const { return slide_; }
  int CheckPoints() const { return checks_; }
  const SprPart& StripPart(int i) const { return strip_parts_[i]; }
  const SprPart& PanelPart() const { return panel_part_; }
  int32_t StripTexture(int slot) const { return strips_[slot]; }
  int32_t PanelSprite() const { return panel_sprite_; }
  int32_t Girl() const { return girl_; }

 private:
  void Setup();
  void CreateGirl();
  int32_t TextureOf(int map_number) const;
  void StepPanel();
  void ShowGirlBank(int bank);

  BouMap* map_ = nullptr;
  std::array<int32_t, kStripSlots> strips_{};
  int32_t strip_sprite_ = 0;
  SprPart strip_parts_[2] = {};
  int32_t girl_ = 0;
  int32_t panel_texture_ = 0;
  int32_t panel_sprite_ = 0;
  SprPart panel_part_{};
  int slide_ = 0;
  int delay_ = 0;
  int position_ = 0;
  int last_saved_ = 0, earlier_saved_ = 0;
  int checks_ = 0;
  BouMapEvent event_{};
};
