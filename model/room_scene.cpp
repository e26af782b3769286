// RoomScene and OdeMap: the room's owner with its background picture layer, and the outing map.
#include "model/room_scene.h"

#include <cstdio>

#include "core/tex_base.h"
#include "core/tex_man.h"
#include "core/tpx.h"
#include "model/calendar.h"
#include "model/moe.h"
#include "model/room.h"
#include "model/room_parts.h"

// Holds the room, a background picture in front of it and the outing map, and steps the latter two
// objects' machines from one place. RoomScene::Step makes the room on its first call, then
// advances the room and the map and drops the map once it has finished. In view_, bit 1 stands for
// the background and bit 2 for the room. The first Step has to come before SetBg and ActivateRoom,
// because both overwrite the state in which the room is made.
RoomScene* cRoomScene = nullptr;

// ---- outing map

OdeMap::OdeMap(int fade_in_ms, int scroll_x, int scroll_y) : fade_in_ms_(fade_in_ms), x_(scroll_x), y_(scroll_y) {}

OdeMap::~OdeMap() {
  if (!cTexMan) return;
  if (left_) cTexMan->DeleteTexBase(left_);
  if (right_) cTexMan->DeleteTexBase(right_);
}

// Hours up to 16 give h, 17 alone gives u, and from 18 on it is y.
char OdeMap::LetterOf(int hour) { return hour <= 16 ? 'h' : hour == 17 ? 'u' : 'y'; }

// The map is two pictures, each 800 wide, side by side. A scroll of 300 puts the left one at -300
// and the right one at 500; a scroll of 800 brings the right one to 0.
void OdeMap::Place() {
  if (!cTexMan) return;
  if (left_) cTexMan->SetXY(left_, -x_, -y_);
  if (right_) cTexMan->SetXY(right_, 800 - x_, -y_);
}

void OdeMap::Scroll(int x, int y) {
  x_ = x;
  y_ = y;
  Place();
}

// The map is made in 16, fades in during 17, rests at 256, changes its pictures through 512 to 514
// and leaves through 0x8000 and 0x8001. Without a texture manager the waits end at once, so the
// map can still finish.
void OdeMap::Step() {
  const int hour = cCalendar ? cCalendar->GetHour() : 10;
  char name[32];
  switch (state_) {
    case 0: state_ = 16; break;
    case 16:
      letter_ = LetterOf(hour);
      if (cTexMan) {
        std::snprintf(name, sizeof name, "ode\\maphi_%c", letter_);
        cTexMan->CreateTexBase(&left_, name, 0);
        std::snprintf(name, sizeof name, "ode\\mapha_%c", letter_);
        cTexMan->CreateTexBase(&right_, name, 0);
        Place();
        for (int32_t h : {left_, right_}) {
          cTexMan->SetSize(h, 800, 600);
          cTexMan->SetLayer(h, kLayer);
          cTexMan->FadeIn(h, fade_in_ms_);
        }
      }
      state_ = 17;
      break;
    case 17:
      if (!cTexMan || (!cTexMan->IsEffect(left_) && !cTexMan->IsEffect(right_))) state_ = 256;
      break;
    case 256:
      // close_ is read here alone, so closing during the fade-in or a picture change waits until
      // that is over. It goes before a change of letter.
      if (close_)
        state_ = 0x8000;
      else if (LetterOf(hour) != letter_)
        state_ = 512;
      break;
    case 512:
      letter_ = LetterOf(hour);
      if (cTexMan) {
        std::snprintf(name, sizeof name, "ode\\maphi_%c", letter_);
        cTexMan->LoadTextureNext(left_, name);
        std::snprintf(name, sizeof name, "ode\\mapha_%c", letter_);
        cTexMan->LoadTextureNext(right_, name);
        cTexMan->SetLayer(left_, kLayer);
        cTexMan->SetLayer(right_, kLayer);
      }
      // The next pictures are loaded in one step and the crossfade starts in the following one.
      state_ = 513;
      break;
    case 513:
      if (cTexMan) {
        cTexMan->CrossFade(left_, 500);
        cTexMan->CrossFade(right_, 500);
      }
      state_ = 514;
      break;
    case 514:
      // Both halves start their crossfade in the same step with the same 500, so the right one
      // stands for both.
      if (!cTexMan || !cTexMan->IsEffect(right_)) state_ = 256;
      break;
    case 0x8000:
      if (cTexMan) {
        cTexMan->FadeOut(left_, fade_out_ms_);
        cTexMan->FadeOut(right_, fade_out_ms_);
      }
      state_ = 0x8001;
      break;
    case 0x8001:
      if (!cTexMan || (!cTexMan->IsEffect(left_) && !cTexMan->IsEffect(right_))) state_ = kFinished;
      break;
    default: break;
  }
}

// ---- room scene

RoomScene::RoomScene() = default;

RoomScene::~RoomScene() {
  if (bg_ && cTexMan) cTexMan->DeleteTexBase(bg_);
  map_.reset();
  room_.reset();
}

void RoomScene::Step() {
  switch (state_) {
    case 0:
      room_ = std::make_unique<Room>();
      if (bg_ && cTexMan) cTexMan->Show(bg_, 0);
      state_ = 256;
      break;
    case 0x8000:
      if (!cTexMan || !cTexMan->IsEffect(bg_)) state_ = 256;
      break;
    case 0x8100: state_ = 256; break;
    default: break;
  }
  if (room_) room_->Step();
  if (map_) {
    // A finished map is dropped one Step after it reaches kFinished; until then IsBusy still
    // counts it as busy.
    if (map_->State() == OdeMap::kFinished)
      map_.reset();
    else
      map_->Step();
  }
}

int RoomScene::SetBg(const char* name, int fade_ms) {
  // Lets ActivateRoom work again for the new background, even when this call fails for want of a
  // texture manager.
  activated_ = 0;
  if (!cTexMan) return 0xffff;
  if (bg_) cTexMan->DeleteTexBase(bg_);
  bg_ = 0;
  cTexMan->CreateTexBase(&bg_, name, 4);
  cTexMan->SetLayer(bg_, OdeMap::kLayer);
  cTexMan->FadeIn(bg_, fade_ms);
  state_ = 0x8000;
  view_ |= 1;
  return 0;
}

// The state is left alone, so IsBusy does not wait for this fade. The picture also stays
// allocated.
int RoomScene::FadeBgOut(int fade_ms) {
  if (!bg_ || !cTexMan) return 0xffff;
  cTexMan->FadeOut(bg_, fade_ms);
  return 0;
}

int RoomScene::IsRoomBusy() const { return room_ && room_->IsBusy() ? 1 : 0; }

int RoomScene::IsBusy() const {
  if (map_ && map_->State() != 256) return 1;
  if (IsRoomBusy()) return 1;
  // States 256 to 511 count as rest. Before the first Step the state is 0, so the scene reports
  // busy though there is no room yet.
  return state_ >= 256 && state_ <= 511 ? 0 : 1;
}

int RoomScene::StartShake() {
  if (!(view_ & 1) || !bg_ || !cTexMan) return 0;
  cTexMan->ShakeEx(bg_, 2, 0, 2, 0);
  return 0;
}

int RoomScene::StopShake() {
  if (bg_ && cTexMan) cTexMan->StopShake(bg_);
  return 0;
}

int RoomScene::ActivateRoom(int fade_ms) {
  // A repeated call changes nothing and returns 1 until SetBg clears the flag.
  if (activated_) return 1;
  activated_ = 1;
  if (room_) room_->SetActive(1);
  // This state lasts a single Step, so IsBusy does not cover the background's fade-out. The room
  // was made live first and is already there as the background fades away.
  state_ = 0x8100;
  if (bg_ && cTexMan) cTexMan->FadeOut(bg_, fade_ms);
  // Swaps the bits: a view_ of 1 becomes 2, after which StartShake has no effect.
  view_ = (view_ & ~1) | 2;
  return 0;
}

int RoomScene::DeactivateRoom() {
  if (room_) room_->SetActive(0);
  view_ &= ~2;
  return 0;
}

int RoomScene::RoomFadeIn(int fade_ms) {
  if (room_) room_->FadeIn(fade_ms);
  view_ |= 2;
  return 0;
}

int RoomScene::RoomFadeOut(int fade_ms) {
  if (!(view_ & 2)) return 0;
  if (room_) room_->FadeOut(fade_ms);
  // The bit is cleared as the fade starts, so a second call during the fade is ignored and does
  // not restart it.
  view_ &= ~2;
  return 0;
}

int RoomScene::UpdatePosters(int force) { return room_ ? room_->UpdatePosters(force) : 0; }
int RoomScene::UpdateItemSymbols() { return room_ ? room_->UpdateItemSymbols() : 0; }
int RoomScene::SetRoomTint(int red, int green, int blue) { return room_ ? room_->SetTint(red, green, blue) : 0; }
int32_t RoomScene::GetBgTexture() const { return cTexMan && bg_ ? cTexMan->GetTexture(bg_) : 0; }

int RoomScene::GetMoe(Moe** out) const {
  if (out) *out = room_ ? room_->Figure() : nullptr;
  return room_ ? 0 : 0xffff;
}

int RoomScene::ClearMoeClick() {
  if (!room_) return 0xffff;
  room_->ClearClick();
  return 0;
}

// Returns the raw click value, not a plain yes or no: 1 is the figure, 2 to 8 are hot spot ids and
// 0 is none.
int RoomScene::IsMoeClicked() const { return room_ ? room_->GetClick() : 0; }
int RoomScene::ShowItemSymbols() { return room_ ? room_->ShowItemSymbols() : 0; }
int RoomScene::HideItemSymbols() { return room_ ? room_->HideItemSymbols() : 0; }
int RoomScene::GetItemSymbolsMode() const { return room_ ? room_->GetItemSymbolsMode() : 0; }

int RoomScene::OpenMap(int fade_in_ms, int right) {
  // A map that is still there, even one about to close, is kept, and the new arguments are
  // ignored.
  if (!map_) map_ = std::make_unique<OdeMap>(fade_in_ms, right ? 800 : 0, 0);
  return 0;
}

int RoomScene::CloseMap(int fade_out_ms) {
  if (map_) map_->Close(fade_out_ms);
  return 0;
}

int RoomScene::ScrollMap(int x, int y) {
  if (map_) map_->Scroll(x, y);
  return 0;
}

// The colour comes from the left half alone. With no map all four values are 0, and the return
// value is 0 either way.
int RoomScene::GetMapColor(int* alpha, int* red, int* green, int* blue) const {
  TpxColor c{0, 0, 0, 0};
  if (map_ && map_->Left() && cTexMan) cTexMan->GetColor(map_->Left(), &c);
  if (alpha) *alpha = c.alpha;
  if (red) *red = c.red;
  if (green) *green = c.green;
  if (blue) *blue = c.blue;
  return 0;
}
