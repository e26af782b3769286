// The outing's steps: the script's decision, the room out and the map in, the requests of the place
// pointed at or clicked and of the buttons, the scroll between the screens, the room back and the day
// counted as an outing when the visits used time.
#include "scenes/tsks_sc_ode.h"

#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/room_scene.h"
#include "model/spot_man.h"
#include "scenes/hub_link.h"
#include "scenes/scene_script.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// The outing is a dialogue with the script: the task writes its arguments, sets the request cell
// to 100 and waits until the script clears it. The first such request decides whether to go at
// all. After that the room gives way to the map, and the choosing, hovering, visiting and
// scrolling states take turns until the script answers with a positive value. Close then takes the
// map down, and the states after kEnding, reached through Main's default case, bring the room
// back. A script that has stopped counts as having answered, so no wait on it can hang.
CV5_TASK_FACTORY(Tsks_sc_ode)

namespace {
constexpr int32_t kOn = 100;

int Hour() { return cCalendar ? cCalendar->GetHour() : 0; }

bool MoneyKindAt(int32_t handle) {
  return cWinMan && handle && cWinMan->GetKind(handle) == WinKindNumber(WinKind::MoneyWin);
}
}  // namespace

Tsks_sc_ode::~Tsks_sc_ode() {
  // The sprites go before the texture they draw from.
  if (buttons_) SPRrelease(&buttons_);
  if (plate_) SPRrelease(&plate_);
  if (parts_) TPXrelease(parts_);
}

int Tsks_sc_ode::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0: Begin(); return 0;
    case 1: Decide(); return state == kFinishing ? kFinished : 0;
    case 64: LeaveRoom(); return 0;
    case 65:
      // The room is switched off only once its fade-out has ended.
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      OpenMapView();
      return 0;
    case 66: FadeInPlate(); return 0;
    case 128:
      // Tells the script that the map stands; buttons and places start only after it has answered.
      ScenePoke(kRequestCell, kOn);
      state = 129;
      return 0;
    case 129:
      if (Answered()) state = 130;
      return 0;
    case 130:
      MakeButtons();
      SetPos(0, 0);
      if (cSpotMan) cSpotMan->Start();
      going_home_ = false;
      state = kChoosing;
      return 0;
    case kChoosing: Choose(); return 0;
    case kHovering:
      ButtonAction(UpdateButtons());
      // The state is tested again because a button may have just changed it; a scroll or a way
      // home then takes over from the hover request, answered or not.
      if (state == kHovering && Answered()) state = ScenePeek(kAnswerCell) > 0 || ScriptGone() ? kEnding : kChoosing;
      return 0;
    case kVisiting:
      if (!Answered()) return 0;
      if (ScenePeek(kAnswerCell) > 0 || ScriptGone()) {
        state = kEnding;
      } else {
        // Without this the place just visited would still be selected and would be visited again
        // on the next frame.
        if (cSpotMan) cSpotMan->ClearSelect();
        state = kChoosing;
      }
      return 0;
    case kToRight:
    case kToLeft: StartScroll(state == kToRight); return 0;
    case kToRight + 1:
    case kToLeft + 1: StepScroll(); return 0;
    case kEnding:
      if (Answered()) Close();
      return 0;
    default: return AfterClose();
  }
}

void Tsks_sc_ode::Begin() {
  // Kept for the end, where a later hour shows that the visits used time.
  start_hour_ = Hour();
  ScenePoke(kKeepMusicCell, 0);
  ScenePoke(kArgCell, 0);
  // Set before the script starts, since a cell of 0 would already read as an answer.
  ScenePoke(kRequestCell, kOn);
  SceneRunScript("sys\\ode", kBank);
  state = 1;
}

// A script that is gone (it did not load, or ended without answering) decides against the outing.
void Tsks_sc_ode::Decide() {
  if (!Answered()) return;
  const int32_t answer = ScenePeek(kArgCell);
  // The cell is still set although Answered was true, so the script stopped without replying.
  if (ScenePeek(kRequestCell) != 0) {
    state = kFinishing;
  } else if (answer <= 0) {
    state = 64;
  } else {
    if (answer == kFreeAction)
      if (HubLink* hub = FindHub()) hub->SetRequest(HubLink::kRequestFreeAction);
    state = kFinishing;
  }
}

void Tsks_sc_ode::LeaveRoom() {
  if (lpcSndMan) {
    saved_music_ = lpcSndMan->GetPlayingMusic();
    lpcSndMan->FadeOutMusic(500);
  }
  if (cWinMan && CstWinHandle) {
    int w = 0, h = 0;
    // The position is kept so that AfterClose can put the window back where it was.
    cWinMan->GetRect(CstWinHandle, &cst_x_, &cst_y_, &w, &h);
    cWinMan->Move(CstWinHandle, kAway, kAway);
  }
  if (cRoomScene) cRoomScene->RoomFadeOut(1000);
  state = 65;
}

void Tsks_sc_ode::OpenMapView() {
  if (cRoomScene) cRoomScene->DeactivateRoom();
  TPXload(&parts_, "ode\\odeparts");
  if (cSpotMan) cSpotMan->SetIconTexture(parts_);
  plate_part_ = SprPart{0, 0, parts_, kPlateSrcX, kPlateLeftY, 128, 40};
  SprRec desc = SPRdesc(kPlateLayer, kPlateX, kPlateY, &plate_part_);
  // Starts invisible; FadeInPlate then copies the map's own colour to it each frame, so both
  // appear together.
  desc.alpha = 0;
  SPRcreate(&plate_, &desc);
  if (cRoomScene) cRoomScene->OpenMap(500, 0);
  if (lpcSndMan) lpcSndMan->LoadPlayMusic(kMusic, 1);
  state = 66;
}

// The plate fades in with the map, then the money corner opens beside it.
void Tsks_sc_ode::FadeInPlate() {
  SprRec* p = nullptr;
  if (SPRgetPtr(plate_, &p) != 0) p = nullptr;
  if (cRoomScene && cRoomScene->IsBusy() == 1) {
    if (p) cRoomScene->GetMapColor(&p->alpha, &p->red, &p->green, &p->blue);
    return;
  }
  if (cWinMan) {
    WinOpenParam param;
    param.kind = WinKindNumber(WinKind::MoneyWin);
    param.x = kMoneyX;
    param.y = kMoneyY;
    if (cWinMan->Open(&money_, &param) != kWinOk) money_ = 0;
  }
  // Set to full at the end, as the last colour copied may fall short of it.
  if (p) p->alpha = p->red = p->green = p->blue = 255;
  state = 128;
}

// UpdateButtons changes the pictures by writing to button_parts_ alone, so the array has to live
// as long as the sprite.
void Tsks_sc_ode::MakeButtons() {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const Button& b = kButtons[i];
    button_parts_[i] = SprPart{b.x, b.y, parts_, b.src_x, b.src_y, b.w, b.h};
  }
  const SprRec desc = SPRdesc(kButtonLayer, 0, 0, button_parts_.data(), static_cast<int>(button_parts_.size()));
  if (buttons_) SPRrelease(&buttons_);
  SPRcreate(&buttons_, &desc);
  buttons_shown_ = buttons_ != 0;
}

// Map, buttons and places must share one offset, so every scroll goes through here; the button
// sprite moves by the negative, as its parts are placed in map coordinates.
int Tsks_sc_ode::SetPos(int x, int y) {
  scroll_x_ = x;
  scroll_y_ = y;
  if (cRoomScene) cRoomScene->ScrollMap(x, y);
  if (buttons_) SPRsetXY(buttons_, -x, -y);
  if (cSpotMan) cSpotMan->SetScroll(x, y);
  return 0;
}

int Tsks_sc_ode::UpdateLayout() {
  plate_part_.src_y = scroll_x_ == 0 ? kPlateLeftY : kPlateRightY;
  return 0;
}

int Tsks_sc_ode::UpdateButtons() {
  if (!buttons_ || !mouse_) return 0;
  // The mouse is turned into map coordinates: at scroll kScreen, a mouse x of 10 tests as kScreen
  // + 10.
  const int mx = mouse_->x + scroll_x_, my = mouse_->y + scroll_y_;
  int released = 0;
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const Button& b = kButtons[i];
    const bool over = mx >= b.x && mx < b.x + b.w && my >= b.y && my < b.y + b.h;
    button_parts_[i].src_x = over ? b.hover_x : b.src_x;
    button_parts_[i].src_y = over ? b.hover_y : b.src_y;
    // Needs the release over the button; should two overlap, the later in the table wins.
    if (over && Released()) released = b.id;
  }
  return released;
}

bool Tsks_sc_ode::ButtonAction(int id) {
  switch (id) {
    case kScrollRight: state = kToRight; return true;
    case kScrollLeft: state = kToLeft; return true;
    case kHomeLeft:
    case kHomeRight:
      going_home_ = true;
      Request(kHomePlace, 1, kVisiting);
      return true;
    default: return false;
  }
}

void Tsks_sc_ode::Choose() {
  const int button = UpdateButtons();
  const int selected = cSpotMan ? cSpotMan->GetSelectSpot() : 0;
  // A clicked place comes before a button, and a button before mere hovering.
  if (selected > 0) return Request(selected, 1, kVisiting);
  const int hovered = cSpotMan ? cSpotMan->GetHoverSpot() : 0;
  // Sent even with no place under the mouse, as place 0, so the script also learns that the
  // pointer has left.
  if (!ButtonAction(button)) Request(hovered, 0, kHovering);
}

// The arguments are written before the request cell, which is the signal to read them. Place 7
// clicked gives 700 and 100; merely pointed at, 700 and 0.
void Tsks_sc_ode::Request(int place, int click, int32_t next) {
  ScenePoke(kArgCell, place * 100);
  ScenePoke(kArg2Cell, click * 100);
  ScenePoke(kRequestCell, kOn);
  state = next;
}

bool Tsks_sc_ode::ScriptGone() { return !SceneScriptRunning(); }

bool Tsks_sc_ode::Answered() { return ScenePeek(kRequestCell) == 0 || ScriptGone(); }

// The kind is checked first, so that a handle that no longer stands for a money window is left
// alone.
void Tsks_sc_ode::MoveMoney(int x, int y) {
  if (MoneyKindAt(money_)) cWinMan->Move(money_, x, y);
}

void Tsks_sc_ode::ShowPlate(bool show) {
  if (plate_) SPRshow(plate_, show ? 1 : 0);
}

void Tsks_sc_ode::StartScroll(bool right) {
  if (buttons_) SPRshow(buttons_, 0);
  buttons_shown_ = false;
  ShowPlate(false);
  // No place can be picked while the map moves under the pointer; StepScroll turns this on again.
  if (cSpotMan) cSpotMan->SetEnable(0);
  MoveMoney(kAway, kAway);
  track_ = std::make_unique<ValueTrack>();
  track_->SetCount(2);
  track_->SetKey(0, 0.0, right ? 0.0 : kScreen);
  track_->SetKey(1, 1.0, right ? kScreen : 0.0);
  track_->SetLoop(0);
  track_->SetDuration(kScrollMs);
  track_->Start();
  state = (right ? kToRight : kToLeft) + 1;
}

void Tsks_sc_ode::StepScroll() {
  const bool right = state == kToRight + 1;
  double v = 0;
  // A result of 0 means the track is still running; a missing track ends the scroll at once.
  if (track_ && !track_->GetValue(&v)) {
    SetPos(static_cast<int>(v), scroll_y_);
    return;
  }
  // Lands on the exact end, whatever value the last step had.
  SetPos(right ? kScreen : 0, scroll_y_);
  track_.reset();
  if (buttons_) SPRshow(buttons_, 1);
  buttons_shown_ = buttons_ != 0;
  plate_part_.src_y = right ? kPlateRightY : kPlateLeftY;
  ShowPlate(true);
  if (cSpotMan) cSpotMan->SetEnable(1);
  MoveMoney(kMoneyX, kMoneyY);
  state = kChoosing;
}

void Tsks_sc_ode::Close() {
  if (cSpotMan) {
    cSpotMan->ResetAll();
    cSpotMan->Close();
  }
  if (MoneyKindAt(money_)) cWinMan->Close(money_);
  money_ = 0;
  if (buttons_) SPRrelease(&buttons_);
  buttons_shown_ = false;
  ShowPlate(false);
  if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
  if (cRoomScene) cRoomScene->CloseMap(500);
  state = kEnding + 1;
}

int Tsks_sc_ode::AfterClose() {
  switch (state) {
    case kEnding + 1:
      // Both fades must end before the old music is loaded and the room comes back.
      if ((cRoomScene && cRoomScene->IsBusy() == 1) || (lpcSndMan && lpcSndMan->IsMusicPlaying())) return 0;
      // The script can set this cell to 100 to stop the room's music from returning, for instance
      // when it has chosen its own.
      if (ScenePeek(kKeepMusicCell) != kOn && saved_music_ > 0 && lpcSndMan) lpcSndMan->LoadPlayMusic(saved_music_, 1);
      if (cRoomScene) cRoomScene->RoomFadeIn(1000);
      state = kEnding + 2;
      return 0;
    case kEnding + 2:
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      if (cWinMan && CstWinHandle) cWinMan->Move(CstWinHandle, cst_x_, cst_y_);
      // Tells the script that the room is back, so it can say its last words; the task then waits
      // for it to end.
      ScenePoke(kRequestCell, kOn);
      state = kEnding + 3;
      return 0;
    case kEnding + 3:
      if (SceneScriptRunning()) return 0;
      // Leaving at 10 and returning at 13 marks the day as an outing; returning still at 10 does
      // not.
      if (Hour() > start_hour_) {
        if (HubLink* hub = FindHub()) hub->SetFlags(kOutingDayFlag);
        ScenePoke(kUsedTimeCell, kOn);
      }
      return kFinished;
    default: return kFinished;
  }
}
