// Room: building the room on its first step, following the calendar and school stage, fading, tint
// and the clicks on the daughter and the hot spots.
#include "model/room.h"

#include <cstdio>

#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/moe.h"
#include "model/room_parts.h"
#include "windows/win_man.h"

namespace {

// Runs the room as a state machine that Room::Step advances. State 0 builds all parts; 256 is
// rest, where the calendar is compared with the month, band and picture index last applied; 512
// crossfades the scene; 768 and 1024 fade out and in; 1280 swaps the room picture. Calendar
// changes are looked at in state 256 alone, so one that arrives during a transition waits for its
// end. The flag live_ decides whether a change gets a transition or is applied at once. After the
// state work, the same Step advances the parts and then sorts out the click.
int CurrentMonth() {
  int y = 0, m = 0, d = 0;
  if (cCalendar) cCalendar->GetDate(&y, &m, &d);
  return m;
}

// Band 1 is folded into 2, so passing from 1 to 2 causes no scene change. With no calendar the
// band is 2 as well.
int CurrentBand() {
  const int band = cCalendar ? cCalendar->GetTimeBand() : 2;
  return band == 1 ? 2 : band;
}

int CurrentSeason() { return cCalendar ? cCalendar->GetSeason() : 1; }

int CurrentTerm() {
  int term = 1;
  if (cCalendar) cCalendar->GetTerm(&term);
  return term;
}

}  // namespace

Room::Room() = default;

Room::~Room() {
  main_bg_.reset();
  window_.reset();
  poster_.reset();
  symbols_.reset();
  figure_.reset();
  fade_.reset();
  if (sprite_) SPRrelease(&sprite_);
  if (texture_) TPXrelease(texture_);
}

int Room::RoomIndexOf(int term) { return term <= 2 ? 0 : term <= 5 ? 1 : 2; }

// On failure the handle becomes 0, and the loop writes that 0 into the parts so that none keeps
// the released handle. All five parts cut from the same texture.
void Room::LoadRoomPicture(int index) {
  if (texture_) TPXrelease(texture_);
  texture_ = 0;
  char name[32];
  std::snprintf(name, sizeof name, "room\\room%1d", index);
  if (TPXload(&texture_, name) != 0) texture_ = 0;
  for (SprPart& p : parts_) p.texture = texture_;
}

// Loads picture 0 to match the initial room_index_ of 0; a later term is noticed by the next Step
// in state 256, which then loads the right picture. The room comes out hidden and not live.
void Room::Build() {
  if (TPXload(&texture_, "room\\room0") != 0) texture_ = 0;
  parts_[0] = SprPart{0, 0, texture_, 0, 0, 800, 512};
  // The bottom 88 rows are stored as four strips to the right of the 800 by 512 main area. For k =
  // 2 the strip is drawn at (448, 512) and read from (800, 176).
  for (int k = 0; k < 4; ++k) parts_[size_t(k) + 1] = SprPart{224 * k, 512, texture_, 800, 88 * k, 224, 88};
  const SprRec desc = SPRdesc(kLayer, 0, 0, parts_.data(), 5);
  SPRcreate(&sprite_, &desc);
  fade_ = std::make_unique<ValueTrack>();
  figure_ = std::make_unique<Moe>();
  symbols_ = std::make_unique<RoomItemSymbols>();
  poster_ = std::make_unique<RoomPoster>();
  window_ = std::make_unique<RoomWindow>();
  clicked_ = 0;
  month_ = CurrentMonth();
  band_ = CurrentBand();
  window_->SetScene(CurrentSeason(), band_, 0);
  main_bg_ = std::make_unique<RoomMainBg>();
  main_bg_->SetScene(CurrentSeason(), band_, 0);
  figure_->SetMotion("n01fs");
  SetActive(0);
  state_ = 256;
}

void Room::ShowScene(int duration) {
  main_bg_->SetScene(CurrentSeason(), band_, duration);
  window_->SetScene(CurrentSeason(), band_, duration);
}

// Takes the parts without null checks, so Build must have run. The window and the view outside
// refuse a tint while their own crossfade runs.
void Room::Colour(int v) {
  if (sprite_) {
    SprRec* r = nullptr;
    if (SPRgetPtr(sprite_, &r) == 0 && r) r->red = r->green = r->blue = v;
  }
  window_->SetTint(v, v, v);
  main_bg_->SetTint(v, v, v);
  poster_->SetTint(v, v, v);
  symbols_->SetTint(v, v, v);
  figure_->SetTint(v, v, v);
}

void Room::Step() {
  double v = 0;
  switch (state_) {
    case 0: Build(); break;
    case 256: {
      const int month = CurrentMonth(), band = CurrentBand();
      bool scene = false;
      // The season is not compared by itself; ShowScene reads it afresh when the month or band has
      // changed.
      if (month != month_ || band != band_) {
        previous_month_ = month_;
        previous_band_ = band_;
        month_ = month;
        band_ = band;
        if (live_) {
          state_ = 512;
          step_ = 0;
          scene = true;
        } else {
          ShowScene(0);
        }
      }
      const int index = RoomIndexOf(CurrentTerm());
      // Moving from term 2 to 3 changes the index from 0 to 1 and swaps the picture; moving from 3
      // to 4 leaves it at 1 and does nothing.
      if (index != room_index_) {
        previous_room_index_ = room_index_;
        room_index_ = index;
        if (live_) {
          // The scene change found in this step is not lost: it runs once the picture is in.
          if (scene) scene_pending_ = 1;
          state_ = 1280;
        } else {
          LoadRoomPicture(room_index_);
        }
      }
      break;
    }
    case 512:
      if (step_ == 0) {
        ShowScene(500);
        // ShowScene starts two independent crossfades, and rest is resumed after both the view
        // outside and the window have finished.
        step_ = 1;
      } else if (!main_bg_->IsBusy() && window_->State() == 256) {
        state_ = 256;
      }
      break;
    case 768:
      if (step_ == 0) {
        fade_->SetCount(2);
        fade_->SetKey(0, 0.0, 255.0);
        fade_->SetKey(1, 1.0, 0.0);
        // A negative duration is raised to 0 before the cast, since -1 would turn into 4294967295
        // as unsigned.
        fade_->SetDuration(static_cast<uint32_t>(fade_ms_ > 0 ? fade_ms_ : 0));
        fade_->Start();
        step_ = 1;
      } else if (step_ == 1) {
        const int done = fade_->GetValue(&v);
        Colour(static_cast<int>(v));
        if (done) {
          SetActive(0);
          step_ = 2;
        }
      } else if (step_ == 2) {
        // The room is hidden by now, so full colour can return unseen. Without it, a later
        // SetActive(1) would show a black room.
        Colour(255);
        step_ = 3;
      } else {
        state_ = 256;
      }
      break;
    case 1024:
      if (step_ == 0) {
        SetActive(1);
        Colour(0);
        fade_->SetCount(2);
        fade_->SetKey(0, 0.0, 0.0);
        fade_->SetKey(1, 1.0, 255.0);
        fade_->SetDuration(static_cast<uint32_t>(fade_ms_ > 0 ? fade_ms_ : 0));
        fade_->Start();
        step_ = 1;
      } else if (step_ == 1) {
        const int done = fade_->GetValue(&v);
        // The last value is forced to 255, so the room ends at full brightness whatever the track
        // returned.
        Colour(done ? 255 : static_cast<int>(v));
        if (done) step_ = 2;
      } else {
        state_ = 256;
      }
      break;
    case 1280:
      LoadRoomPicture(room_index_);
      state_ = 256;
      if (scene_pending_) {
        scene_pending_ = 0;
        state_ = 512;
        step_ = 0;
      }
      break;
    default: break;
  }
  if (state_ == 0) return;
  main_bg_->Step();
  window_->Step();
  // This must come before StepClicks, which can replace the hot spot's id with the figure's 1 or
  // clear it when a window was hit.
  symbols_->HitTest(&clicked_);
  figure_->Step();
  StepClicks();
}

void Room::StepClicks() {
  const PadMouse* mouse = PADgetMouse();
  if (!mouse || !(mouse->pressed & kPadMouseLeft)) return;
  int32_t handle = 0;
  // A result of 0 means a window took the click, so the click is dropped, together with an earlier
  // one not yet read.
  if (cWinMan && cWinMan->HitTest(&handle, mouse->x, mouse->y) == 0) {
    clicked_ = 0;
    return;
  }
  // Only the live room takes clicks: the frozen figure is hidden.
  if (live_ && symbols_->Shown() && figure_->HitTest(mouse->x, mouse->y)) clicked_ = 1;
}

// Sets only the state; the work starts in the next Step. The first Step must have run before,
// because this overwrites state 0, which does the building. step_ is shared by the transitions and
// has to restart at 0.
int Room::FadeIn(int duration) {
  state_ = 1024;
  fade_ms_ = duration;
  step_ = 0;
  return 0;
}

int Room::FadeOut(int duration) {
  state_ = 768;
  fade_ms_ = duration;
  step_ = 0;
  return 0;
}

int Room::SetActive(int flag) {
  live_ = flag;
  if (sprite_) SPRshow(sprite_, flag);
  if (window_) window_->SetActive(flag);
  if (figure_) figure_->SetActive(flag);
  if (symbols_) symbols_->SetActive(flag);
  if (main_bg_) main_bg_->SetShow(flag);
  if (poster_) poster_->SetActive(flag);
  return 0;
}

// The view outside is asked too, because a fade can replace state 512 before the crossfade has
// ended.
int Room::IsBusy() const { return state_ == 256 && main_bg_ && !main_bg_->IsBusy() ? 0 : 1; }

int Room::UpdatePosters(int force) { return poster_ ? poster_->Update(force) : 0; }

int Room::UpdateItemSymbols() { return symbols_ ? symbols_->Update() : 0; }

int Room::SetTint(int red, int green, int blue) {
  if (sprite_) {
    SprRec* r = nullptr;
    if (SPRgetPtr(sprite_, &r) == 0 && r) {
      r->red = red;
      r->green = green;
      r->blue = blue;
    }
  }
  // Build makes all parts together, so a window stands for the others being there too.
  if (!window_) return 0;
  window_->SetTint(red, green, blue);
  main_bg_->SetTint(red, green, blue);
  poster_->SetTint(red, green, blue);
  symbols_->SetTint(red, green, blue);
  figure_->SetTint(red, green, blue);
  return 0;
}

int Room::ShowItemSymbols() { return symbols_ ? symbols_->SetShow(1) : 0; }
int Room::HideItemSymbols() { return symbols_ ? symbols_->SetShow(0) : 0; }
int Room::GetItemSymbolsMode() const { return symbols_ ? symbols_->Shown() : 0; }

int Room::GetMoe(Moe** out) const {
  if (out) *out = figure_.get();
  return figure_ ? 0 : 0xffff;
}
