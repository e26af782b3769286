// The map walk's set-up (strip pictures, girl animation, panel), its walking step with the encounter
// rolls, the event panel's opening and closing, and the position keeping the adventure drives.
#include "scenes/tsks_sc_boumap.h"

#include <cstdio>

#include "core/message.h"
#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/pad.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/bou_data.h"
#include "platform/big5.h"

// Runs the walk as a state machine, one step a frame. Main sets up once and comes to rest halted;
// position_ starts moving when Resume selects kWalking. Walk advances position_, derives both
// strips from it and, at a check point, may draw an event, which sends the state through the
// panel's load, delay and opening. The open panel then holds, with the event readable through
// GetEvent, until Resume slides it shut and walking goes on. The sprites are created over member
// parts that later code rewrites in place, so those parts must live as long as the sprites.
CV5_TASK_FACTORY(Tsks_sc_boumap)

namespace {

void MapPictureName(char (&name)[32], int map_number) {
  std::snprintf(name, sizeof name, "bou\\map\\map%03d", map_number);
}

int32_t CreateSprite(int layer, SprPart* parts, int count) {
  const SprRec desc = SPRdesc(layer, Tsks_sc_boumap::kViewX, Tsks_sc_boumap::kViewY, parts, count);
  int32_t handle = 0;
  SPRcreate(&handle, &desc);  // reports its own failure
  return handle;
}

}  // namespace

Tsks_sc_boumap::~Tsks_sc_boumap() {
  if (girl_ && cMimeCtrl) cMimeCtrl->DeleteMime(girl_);
  for (int32_t& t : strips_) {
    TPXrelease(t);
    t = 0;
  }
  SPRrelease(&strip_sprite_);
  TPXrelease(panel_texture_);
  SPRrelease(&panel_sprite_);
}

// Numbers a hundred apart share a slot: 203 and 303 both give 3, while 117 gives 17 and is
// refused.
int Tsks_sc_boumap::StripSlot(int map_number) {
  if (map_number < 0) return -1;
  const int slot = map_number % 100;
  return slot < kStripSlots ? slot : -1;
}

int32_t Tsks_sc_boumap::TextureOf(int map_number) const {
  const int slot = StripSlot(map_number);
  return slot < 0 ? 0 : strips_[slot];
}

void Tsks_sc_boumap::Setup() {
  if (cBouData) cBouData->GetMap(&map_);
  int numbers[kStripSlots] = {};
  const int count = map_ ? map_->GetLinks(numbers, kStripSlots) : 0;
  for (int i = 0; i < count; ++i) {
    if (numbers[i] == 0) continue;
    const int slot = StripSlot(numbers[i]);
    if (slot < 0) {
      // Only numbers ending in 00-09 have a slot: any other is refused and its screens stay empty.
      ReportMessage("Tsks_sc_boumap::Setup",
                    FormatMessage(B5("地圖%03d的編號無法使用(末兩位數必須是00-09)"), numbers[i]));
      continue;
    }
    // The first picture loaded into a slot keeps it, so a map linked twice is loaded once.
    if (strips_[slot]) continue;
    char name[32];
    MapPictureName(name, numbers[i]);
    TPXload(&strips_[slot], name);  // reports its own failure
  }
  strip_sprite_ = CreateSprite(kStripLayer, strip_parts_, 2);
  UpdateStrips();
  CreateGirl();
  panel_sprite_ = CreateSprite(kPanelLayer, &panel_part_, 1);
  SPRshow(panel_sprite_, 0);
}

void Tsks_sc_boumap::CreateGirl() {
  // A failed creation leaves girl_ at 0, which the later girl calls test, so the walk goes on
  // without her.
  if (!cMimeCtrl || cMimeCtrl->CreateMime(&girl_) != 0) {
    girl_ = 0;
    return;
  }
  cMimeCtrl->LoadTexture(girl_, "bou\\girlwalk");
  if (cMimeCtrl->Load(girl_, "bou\\girlwalk.mm") != 0)
    ReportMessage("Tsks_sc_boumap::Setup", FormatMessage(B5("'%s'的讀取失敗了"), "bou\\girlwalk.mm"));
  cMimeCtrl->SetPos(girl_, kGirlX, kGirlY);
  Mime* m = nullptr;
  if (cMimeCtrl->GetMime(girl_, &m) == 0 && m) {
    m->SetPriority(kGirlLayer);
    m->ApplyFrame(0, 0);
  }
  cMimeCtrl->ShowBank(girl_, 0, 1);
  cMimeCtrl->Play(girl_, 0);
}

// Stops and hides the other bank, then shows and plays this one.
void Tsks_sc_boumap::ShowGirlBank(int bank) {
  if (!girl_ || !cMimeCtrl) return;
  const int other = 1 - bank;
  cMimeCtrl->Stop(girl_, other);
  cMimeCtrl->ShowBank(girl_, other, 0);
  cMimeCtrl->ShowBank(girl_, bank, 1);
  cMimeCtrl->Play(girl_, bank);
}

int Tsks_sc_boumap::Main(Tsks* scheduler) {
  ReadInput();
  // A close ends the task in whichever state it is, even before Setup; the releasing is left to
  // the destructor.
  if (CloseRequested()) return kFinished;
  (void)scheduler;
  switch (state) {
    case 0:
      Setup();
      state = 1;
      return 0;
    case 1: state = kHalted; return 0;
    case kWalking: Walk(); return 0;
    case kHalted: state = kIdleHalted; return 0;
    case kIdleHalted:
    case kPanelHeld: return 0;
    default: StepPanel(); return 0;
  }
}

int Tsks_sc_boumap::Walk() {
  if (state != kWalking) return 0;
  event_ = BouMapEvent{};
  // The fast step lands strictly beyond the current position: 13 gives 21 / 8 * 8 = 16, and 16
  // gives 24, so it cannot stall on a multiple of 8.
  position_ = KeyHeld(kPadFast) ? (position_ + 8) / 8 * 8 : position_ + 1;
  if (position_ > kLimit) {
    position_ = kLimit;
    UpdateStrips();
    Halt();
    return 1;
  }
  UpdateStrips();
  int step = 0, goal = 0;
  if (!map_ || !map_->FindStep(position_, &step, &goal)) return 0;
  // Saved before the roll, so a check point counts even when nothing is drawn. After check points
  // at 300 and 620 the saved pair is 620 and 300, and RestorePos goes back to 300.
  SavePos();
  ++checks_;
  // A drawn event does not clear checks_, so the chance stays at 100 from the third check on until
  // ResetEncounters.
  const int chance = checks_ == 1 ? 20 : checks_ == 2 ? 50 : 100;
  int item = 0, enemy = 0;
  const int drawn = map_->RollEncounter(step, chance, &item, &enemy);
  if (!drawn) return 0;
  event_.present = drawn;
  event_.right = map_->GetRight(position_);
  if (enemy > 0) {
    event_.enemy = 1;
    event_.value = enemy;
  } else {
    event_.enemy = 0;
    // An item draw packs two values: 1203 gives value 12 and, its remainder 3 being above 0, find
    // 1; 1200 gives find 0.
    event_.value = item / 100;
    event_.find = item % 100 > 0 ? 1 : 0;
  }
  event_.goal = goal;
  ShowEvent();
  return 0;
}

// The panel's states: load and delay, the slide open to the full height, and the slide closed.
void Tsks_sc_boumap::StepPanel() {
  switch (state) {
    case kPanelLoad: {
      // Closing the panel keeps its texture loaded; it is released here, before the handle is
      // reused.
      TPXrelease(panel_texture_);
      panel_texture_ = 0;
      char name[32];
      MapPictureName(name, event_.right);
      TPXload(&panel_texture_, name);  // reports its own failure; the panel then stays empty
      slide_ = 0;
      panel_part_ = SprPart{0, 0, panel_texture_, 0, 0, kViewWidth, slide_};
      SPRshow(panel_sprite_, 1);
      delay_ = kPanelDelay;
      state = kPanelDelaying;
      return;
    }
    case kPanelDelaying:
      if (--delay_ <= 0) state = kPanelOpening;
      return;
    case kPanelOpening:
      slide_ += kSlideStep;
      // At 48 a frame the height goes 48, 96, 144, 192, and the fifth frame reaches 240 and falls
      // through to the held state at once.
      if (slide_ < kViewHeight) {
        panel_part_.height = slide_;
        return;
      }
      slide_ = panel_part_.height = kViewHeight;
      if (girl_ && cMimeCtrl) {
        // Her event bank stops but stays visible while the panel is held.
        cMimeCtrl->Stop(girl_, 1);
        cMimeCtrl->ShowBank(girl_, 1, 1);
      }
      state = kPanelOpened;
      [[fallthrough]];
    case kPanelOpened: state = kPanelHeld; return;
    case kPanelClosing:
      slide_ -= kSlideStep;
      if (slide_ > 0) {
        panel_part_.height = slide_;
        return;
      }
      slide_ = 0;
      panel_part_.width = panel_part_.height = 0;
      panel_part_.texture = 0;
      SPRshow(panel_sprite_, 0);
      state = kWalking;
      return;
    default: return;
  }
}

int Tsks_sc_boumap::Halt() {
  state = kHalted;
  if (girl_ && cMimeCtrl) cMimeCtrl->Stop(girl_, 0);
  return 0;
}

int Tsks_sc_boumap::Resume() {
  if (IsWalking()) return kAlreadyWalking;
  event_.present = 0;
  event_.value = 0;
  // From a held panel the closing slide comes first: her walking bank already plays, but position_
  // does not move until the slide ends in kWalking.
  state = (state & kPhaseMask) == kPanelHeld ? kPanelClosing : kWalking;
  ShowGirlBank(0);
  return 0;
}

int Tsks_sc_boumap::ShowEvent() {
  state = kPanelLoad;
  ShowGirlBank(1);
  return 0;
}

int Tsks_sc_boumap::GetEvent(BouMapEvent* out) {
  if (out) *out = event_;
  return event_.present ? 1 : 0;
}

int Tsks_sc_boumap::SavePos() {
  earlier_saved_ = last_saved_;
  last_saved_ = position_;
  return 0;
}

int Tsks_sc_boumap::RestorePos() {
  // The earlier position is used up here, so a second restore with no save between goes back to 0.
  position_ = last_saved_ = earlier_saved_;
  earlier_saved_ = 0;
  UpdateStrips();
  return 0;
}

int Tsks_sc_boumap::UpdateStrips() {
  // At position 700 the offset is 60: the left screen shows from its column 60, 580 wide, and the
  // next screen's first 60 columns follow at x 580. On a multiple of 640 the second part has width
  // 0.
  const int offset = position_ % kViewWidth;
  const int left = map_ ? map_->GetLeft(position_) : 0;
  const int next = map_ ? map_->GetLeft(position_ + kViewWidth) : 0;
  strip_parts_[0] = SprPart{0, 0, TextureOf(left), offset, 0, kViewWidth - offset, kViewHeight};
  strip_parts_[1] = SprPart{kViewWidth - offset, 0, TextureOf(next), 0, 0, offset, kViewHeight};
  return 0;
}

int Tsks_sc_boumap::ResetEncounters() {
  checks_ = 0;
  return 0;
}

int Tsks_sc_boumap::GetProgress(int32_t* walked, int32_t* length) {
  if (walked) *walked = map_ ? map_->GetStepIndex(position_) : 0;
  if (length) *length = map_ ? map_->GetStepCount() : 0;
  return 0;
}
