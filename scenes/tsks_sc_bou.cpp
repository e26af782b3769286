// The adventure's states: the room out and the adventure screen in, the walk and the status panel's
// buttons, the area events with their gains, the treasure scene, the question to go home, the end
// script with the totals and the way back into the room.
#include "scenes/tsks_sc_bou.h"

#include <algorithm>
#include <cstdio>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/moe.h"
#include "model/musume.h"
#include "model/room_scene.h"
#include "platform/big5.h"
#include "scenes/boumap_link.h"
#include "scenes/hub_link.h"
#include "scenes/sub_task_link.h"
#include "script/meve.h"
#include "windows/bou_sts_win.h"
#include "windows/msg_win.h"
#include "windows/win_man.h"

// Runs an adventure as a state machine: Main does one step per call and leaves the next step in
// state. The room fades out, a script and the adventure screen start, and the loop then turns
// between kWalk and kWalking until the walk reports an event or the player picks a panel button.
// Event scripts exchange values with the task through scene cells, mostly scaled by 100. Gains
// wait in pending_ and reach totals_ through AddGains, while battle totals are summed apart. The
// end passes the results to the exit script before the walk is ended, then restores the room, its
// music and the parked window.
CV5_TASK_FACTORY(Tsks_sc_bou)

namespace {

// Codes of the sub-screen tasks the panel opens; kEquip, kParams and kItems wait until the one in
// sub_code_ no longer exists.
constexpr int kEquipTask = 0x1052, kParamsTask = 0x1053, kItemTask = 0x1051;
constexpr int kAdventureDayFlag = 4;
constexpr int kPlateLayer = 179, kPlateX = 300, kPlateY = 40, kPlateSrcX = 800, kPlateW = 200, kPlateH = 40;
constexpr int kAway = 800;  // windows parked off screen
constexpr int kStatusX = 520, kStatusY = 352, kStatusUpY = 160;
constexpr int kTreasureX = 400, kTreasureY = 300, kTreasurePriority = 3;
constexpr int kHomeHour = 19;
constexpr int kYes = 10, kNo = 11;

// The values are labels, not a running order: kGoodbye, for one, comes before kGoingHome although
// its number is higher. kFinishing, set at the very end, is not among them and lands in Main's
// default branch.
enum : int32_t {
  kStart = 0,
  kRoomOut = 1,
  kInit = 2,
  kScreen = 16,
  kScreenIn = 17,
  kWalk = 256,
  kWalking = 257,
  kEquip = 2048,
  kParams = 2304,
  kItems = 2560,
  kAreaEvent = 4096,
  kAreaScript = 4097,
  kAreaResult = 4098,
  kSuccess = 6144,
  kSuccessWalk = 6145,
  kRetreat = 7168,
  kRetreatWalk = 7169,
  kTreasure = 8192,
  kTreasureOpen = 8194,
  kTreasureOpening = 8195,
  kTreasureScript = 8197,
  kTreasureEnd = 8198,
  kTreasureWalk = 8199,
  kFailed = 12288,
  kFailedScript = 12289,
  kEnded = 14336,
  kQuestion = 31744,
  kQuestionWait = 31745,
  kQuestionClosing = 31746,
  kGoingHome = 31747,
  kGoodbye = 31748,
  kEnd = 32000,
  kEndScript = 32001,
  kLeave = 32512,
  kLeaveWindows = 32513,
  kLeaveFade = 32514,
  kRoomIn = 32515,
  kMotionStart = 32516,
  kMotion = 32517,
};

// The walk is a task of its own that can be absent, so it is looked up at each use and callers
// test for null.
BouMapLink* Walker() { return FindBouMapLink(); }
bool TaskExists(int code) { return cTsks && cTsks->IsExist(code); }
// Without a window manager this answers idle, so a state waiting on it can still move on.
bool WindowsIdle() { return !cWinMan || !cWinMan->IsBusy(); }
bool MusicPlaying() { return lpcSndMan && lpcSndMan->IsMusicPlaying(); }

Moe* Figure() {
  Moe* m = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&m);
  return m;
}

// Creates a task and fetches it by its handle; nullptr if either step fails. The pointer is for
// immediate use and must not be deleted by the caller.
Tsks_task* Created(int code) {
  uint32_t handle = 0;
  Tsks_task* task = nullptr;
  if (!cTsks || cTsks->Create(code, &handle) != 0 || cTsks->GetTask(handle, &task) != 0) return nullptr;
  return task;
}

// If creation failed or the task has no mode interface, the cast gives null and no mode is set.
void CreateWithMode(int code, int mode) {
  if (auto* link = dynamic_cast<SubTaskLinkMode*>(Created(code))) link->SetMode(mode);
}

}  // namespace

Tsks_sc_bou::Tsks_sc_bou() { textures_.Install(); }

// The teardown comes first, so the plate, windows and walk are let go while the scene's textures
// are still installed.
Tsks_sc_bou::~Tsks_sc_bou() {
  Teardown();
  textures_.Uninstall();
}

// What a close in the middle leaves behind: the treasure animation, the name plate, the windows and
// the walk.
void Tsks_sc_bou::Teardown() {
  // Each handle is zeroed after its release. After a normal end the states have already done that,
  // so this finds nothing left to release twice.
  if (mime_ && cMimeCtrl) cMimeCtrl->DeleteMime(mime_);
  mime_ = 0;
  if (plate_) SPRrelease(&plate_);
  plate_ = 0;
  message_.Close();
  choices_.Close();
  status_.Close();
  if (cTsks) cTsks->End(kTaskCodeBouMap);
}

// Replaces the pending gains rather than adding to them; null leaves them as they are. They count
// only once AddGains runs.
int Tsks_sc_bou::SetBattleResult(const int32_t points[kGains]) {
  if (points) std::copy(points, points + kGains, pending_.begin());
  return 0;
}

// Sums in 64 bits and lets MeveWrap bring the result back to 32. Clearing pending_ afterwards
// makes a second call add nothing, which matters because both the task link and the event states
// can call this.
int Tsks_sc_bou::AddGains() {
  for (int i = 0; i < kGains; ++i) totals_[i] = MeveWrap(int64_t{totals_[i]} + pending_[i]);
  pending_.fill(0);
  return 0;
}

// Adds straight to the running battle totals, which TotalsShift reads at the end; null is ignored.
int Tsks_sc_bou::AddBattleTotals(const int32_t totals[kTotals]) {
  if (totals)
    for (int i = 0; i < kTotals; ++i) battle_[i] = MeveWrap(int64_t{battle_[i]} + totals[i]);
  return 0;
}

// Drops only the goal mark, so a success that follows is handled as an ordinary event: no doubled
// gains, no area count, and the walk goes on.
int Tsks_sc_bou::ClearEvent() {
  goal_ = 0;
  return 0;
}

// The totals form three pairs; both of a pair share a code, the even index giving +100 and the odd
// one -100. With {0, 0, 30, 50, 50, 0} the first largest is index 3, so the code is 76800 and the
// step -100.
void Tsks_sc_bou::TotalsShift(const std::array<int32_t, kTotals>& totals, int32_t* code, int32_t* step) {
  static constexpr int32_t kCodes[kTotals] = {76900, 76900, 76800, 76800, 77100, 77100};
  const int best = static_cast<int>(std::max_element(totals.begin(), totals.end()) - totals.begin());
  // When all totals are zero, max_element answers index 0, which would otherwise look like a win
  // for the first total.
  if (best == 0 && totals[0] == 0) {
    *code = *step = 0;
    return;
  }
  *code = kCodes[best];
  *step = best % 2 == 0 ? 100 : -100;
}

// A missing walk counts as walking, so the states that wait for it to move again do not wait
// forever.
bool Tsks_sc_bou::Walking() const {
  BouMapLink* walk = Walker();
  return !walk || walk->IsWalking() == 1;
}

// Likewise answers true without a walk, letting the event or treasure start at once.
bool Tsks_sc_bou::EventShown() const {
  BouMapLink* walk = Walker();
  return !walk || walk->IsEventShown() == 1;
}

void Tsks_sc_bou::ShowStatus(int x, int y, int active) {
  status_.SetActive(active);
  if (status_.IsOpen()) cWinMan->Move(status_.Handle(), x, y);
}

// The plates lie below one another in the background texture, kPlateH apart: area 3 reads from y =
// 80. layer_ must already hold that texture, so this runs after kScreen. On failure plate_ stays 0
// and later releases skip it.
void Tsks_sc_bou::CreatePlate() {
  plate_part_ = SprPart{0, 0, layer_, kPlateSrcX, (area_ - 1) * kPlateH, kPlateW, kPlateH};
  const SprRec desc = SPRdesc(kPlateLayer, kPlateX, kPlateY, &plate_part_);
  if (SPRcreate(&plate_, &desc) != 0) plate_ = 0;
}

// The walk goes on: from the step before the event (a retreat) or from where it stands, with the
// encounter chance from its start again.
void Tsks_sc_bou::ResumeWalk(bool restore) {
  BouMapLink* walk = Walker();
  if (!walk) return;
  if (restore)
    walk->RestorePos();
  else
    walk->UpdateStrips();
  walk->Resume();
  walk->ResetEncounters();
}

int Tsks_sc_bou::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case kStart:
      // The clamp keeps the area within 1 to kAreas, as the plate offset, the music number and
      // cell 98 are all derived from it.
      area_ = cBouData ? std::clamp(cBouData->GetArea(), 1, BouData::kAreas) : 1;
      if (cMusume) cMusume->RecalcBattleMax();
      if (cWinMan) {
        int w = 0, h = 0;
        // The position is kept before the window is parked off screen; kRoomIn puts it back there.
        cWinMan->GetRect(CstWinHandle, &cst_x_, &cst_y_, &w, &h);
        cWinMan->Move(CstWinHandle, kAway, kAway);
      }
      if (lpcSndMan) {
        // The playing piece must be asked for before the fade-out, since kLeaveFade starts it
        // again if the number is above 0.
        saved_music_ = lpcSndMan->GetPlayingMusic();
        lpcSndMan->FadeOutMusic(500);
      }
      if (cRoomScene) cRoomScene->RoomFadeOut(1000);
      state = kRoomOut;
      return 0;
    case kRoomOut:
      // The room is deactivated only when its fade has ended.
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      if (cRoomScene) cRoomScene->DeactivateRoom();
      if (HubLink* hub = FindHub()) hub->SetFlags(kAdventureDayFlag);
      script_.Start("bou\\bouinit");
      state = kInit;
      return 0;
    case kInit:
      if (!script_.Done()) return 0;
      started_ = ScenePeek(0) > 0 ? 1 : 0;
      state = kScreen;
      [[fallthrough]];
    case kScreen:
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(area_ + 15, 1);
      if (cRoomScene) {
        cRoomScene->SetBg("bou\\bouken", 500);
        layer_ = cRoomScene->GetBgTexture();
      }
      state = kScreenIn;
      return 0;
    case kScreenIn: {
      // Plate, walk and panel wait for the background to finish coming in.
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      CreatePlate();
      ScenePoke(98, (area_ - 1) * 100);
      if (cTsks) cTsks->Create(kTaskCodeBouMap);
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::BouStsWin);
      status_.Open(p);
      state = kWalk;
      return 0;
    }
    case kWalk:
      // The common way back from sub-screens, events and the question: the walk resumes and the
      // panel returns active and refreshed.
      if (BouMapLink* walk = Walker()) walk->Resume();
      ShowStatus(kStatusX, kStatusY, 1);
      if (auto* w = status_.As<BouStsWin>()) w->Refresh();
      state = kWalking;
      return 0;
    case kWalking:
      // A close request is looked at in this state alone; the destructor then cleans up what is
      // open.
      if (CloseRequested()) return FinishTo(scheduler, 0);
      Walk();
      return 0;
    case kEquip:
    case kParams:
    case kItems:
      // A sub-screen that could not be created does not exist either, so the walk simply goes on.
      if (!TaskExists(sub_code_)) state = kWalk;
      return 0;

    case kAreaEvent: {
      if (!EventShown()) return 0;
      // Gains and flags of the previous event must not leak into this one; the script or a battle
      // fills pending_ anew.
      pending_.fill(0);
      reached_goal_ = special_defeat_ = 0;
      ScenePoke(0, goal_ ? 100 : 0);
      ScenePoke(1, MeveWrap(int64_t{cBouData ? cBouData->GetDefeatCount(event_) : 0} * 100));
      // Event 7 puts 700 in cell 2 and runs "bou\m07". The cells are set before the script starts
      // so it can read them from its first line.
      ScenePoke(2, MeveWrap(int64_t{event_} * 100));
      char name[32];
      std::snprintf(name, sizeof name, "bou\\m%02d", static_cast<int>(event_));
      script_.Start(name);
      state = kAreaScript;
      return 0;
    }
    case kAreaScript:
      if (!script_.Done()) return 0;
      state = kAreaResult;
      [[fallthrough]];
    case kAreaResult: AreaEventResult(); return 0;
    case kSuccess: AfterSuccess(); return 0;
    case kRetreat:
      // A retreat keeps its pending gains in full, but the walk goes back to the step before the
      // event.
      AddGains();
      ResumeWalk(true);
      state = kRetreatWalk;
      return 0;
    case kSuccessWalk:
    case kRetreatWalk:
    case kTreasureWalk:
      // kWalk is entered only once the walk reports that it is moving again.
      if (Walking()) state = kWalk;
      return 0;
    case kFailed: FailedEvent(); return 0;
    case kFailedScript:
      if (script_.Done()) state = kEnd;
      return 0;
    case kEnded:
      // This ending takes the gains as they are, neither doubled nor halved, and leads straight to
      // the exit script.
      AddGains();
      state = kEnd;
      return 0;

    case kTreasure:
      if (EventShown()) StartTreasure();
      return 0;
    case kTreasureOpen:
      // The chest opens when the script says so; without a script there is nobody to say it.
      if (ScenePeek(1) == 0 && !script_.Done()) return 0;
      if (cMimeCtrl) {
        cMimeCtrl->Stop(mime_, 0);
        cMimeCtrl->ShowBank(mime_, 0, 0);
        cMimeCtrl->Play(mime_, 1);
      }
      state = kTreasureOpening;
      return 0;
    case kTreasureOpening:
      if (cMimeCtrl && cMimeCtrl->IsPlaying(mime_, 1) == 1) return 0;
      // Tells the script, through the same cell it used to ask for the opening, that the opening
      // animation has ended.
      ScenePoke(1, 200);
      state = kTreasureScript;
      return 0;
    case kTreasureScript:
      if (!script_.Done()) return 0;
      state = kTreasureEnd;
      [[fallthrough]];
    case kTreasureEnd:
      if (mime_ && cMimeCtrl) cMimeCtrl->DeleteMime(mime_);
      mime_ = 0;
      ResumeWalk(false);
      state = kTreasureWalk;
      return 0;

    case kQuestion: OpenQuestion(); return 0;
    case kQuestionWait: {
      // A negative value means no choice yet.
      const int value = choices_.Poll();
      if (value >= 0) QuestionResult(value);
      return 0;
    }
    case kQuestionClosing:
      if (WindowsIdle()) state = kWalk;
      return 0;
    case kGoodbye:
      if (WindowsIdle()) OpenGoodbye();
      return 0;
    case kGoingHome:
      if (!Released()) return 0;
      message_.Close();
      state = kEnd;
      return 0;

    case kEnd:
      // The cells are filled while the walk still exists, because EndCells asks it for the
      // progress; kLeave ends it later.
      EndCells();
      script_.Start("bou\\bouexit");
      state = kEndScript;
      return 0;
    case kEndScript:
      if (script_.Done()) state = kLeave;
      return 0;
    case kLeave:
      if (cTsks) cTsks->End(kTaskCodeBouMap);
      status_.Close();
      state = kLeaveWindows;
      return 0;
    case kLeaveWindows:
      if (!WindowsIdle()) return 0;
      if (plate_) SPRrelease(&plate_);
      plate_ = 0;
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      if (cRoomScene) cRoomScene->FadeBgOut(500);
      state = kLeaveFade;
      return 0;
    case kLeaveFade:
      if (MusicPlaying() || (cRoomScene && cRoomScene->IsBusy() == 1)) return 0;
      // The hour is set while the screen is faded out, before the room comes back in.
      if (cCalendar) cCalendar->SetHour(kHomeHour);
      if (lpcSndMan && saved_music_ > 0) lpcSndMan->LoadPlayMusic(saved_music_, 1);
      if (cRoomScene) cRoomScene->RoomFadeIn(1000);
      state = kRoomIn;
      return 0;
    case kRoomIn:
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      if (cWinMan) cWinMan->Move(CstWinHandle, cst_x_, cst_y_);
      if (Moe* m = Figure()) m->PlayO02bs();
      state = kMotionStart;
      return 0;
    case kMotionStart: state = kMotion; return 0;  // the motion is taken up in the figure's next step
    case kMotion:
      if (Moe* m = Figure(); m && m->IsPlaying() == 1) return 0;
      state = kFinishing;
      return 0;
    default: return FinishTo(scheduler, 0);
  }
}

void Tsks_sc_bou::Walk() {
  BouMapLink* walk = Walker();
  BouMapEvent ev{};
  // A walk event is looked at before the panel, so when both come in one step the event wins.
  if (walk && walk->GetEvent(&ev) == 1) {
    ShowStatus(kAway, kAway, 0);
    event_ = ev.value;
    goal_ = ev.goal;
    treasure_ = ev.find;
    state = ev.enemy == 1 ? kAreaEvent : kTreasure;
    return;
  }
  const WinResult r = status_.Result();
  if (r[0] != kWinResDecided) return;
  const int value = r[1];
  // The walk stands still while a sub-screen or the question is open; each of those paths returns
  // to kWalk, which resumes it.
  if (walk) walk->Halt();
  ShowStatus(kStatusX, kStatusUpY, 0);
  if (value >= BouStsWin::kWeapon && value <= BouStsWin::kShield) {
    sub_code_ = kEquipTask;
    // The mode is the button's distance from kWeapon, so the weapon button gives 0.
    CreateWithMode(kEquipTask, value - BouStsWin::kWeapon);
    state = kEquip;
  } else if (value == BouStsWin::kParams || value == BouStsWin::kSkills) {
    sub_code_ = kParamsTask;
    CreateWithMode(kParamsTask, value - BouStsWin::kParams);
    state = kParams;
  } else if (value == BouStsWin::kItems) {
    sub_code_ = kItemTask;
    Created(kItemTask);
    state = kItems;
  } else if (value == BouStsWin::kEndButton) {
    state = kQuestion;
  } else {
    // An unknown value still passes through kWalk, as the walk has just been halted.
    state = kWalk;
  }
}

void Tsks_sc_bou::AreaEventResult() {
  // The script answers in cell 0 scaled by 100: 1000 gives 10, a defeat of the enemy, and 2100
  // gives 21, a retreat. Retreats return before events_ is raised, so they are not counted as
  // events.
  const int32_t r = ScenePeek(0) / 100;
  if (r == 16 || r == 21) {
    state = kRetreat;
    return;
  }
  ++events_;
  if (r == kDefeated) {
    if (cBouData) cBouData->CountDefeat(event_);
    // Event kNoDefeatCount is counted in the adventure data but left out of this adventure's own
    // defeats.
    if (event_ != kNoDefeatCount) ++defeats_;
  }
  // 10 to 13 are successes, 14 and 15 end the adventure, and anything else is a failure. A script
  // that leaves cell 0 as it was set, 0 or 100, therefore counts as failed.
  if (r >= kDefeated && r <= 13) {
    state = kSuccess;
  } else if (r == 14 || r == 15) {
    state = kEnded;
  } else {
    if (r == kSpecialDefeat) special_defeat_ = 1;
    state = kFailed;
  }
}

void Tsks_sc_bou::AfterSuccess() {
  if (cMusume) cMusume->StudyEnemy(event_);
  if (goal_) {
    // Reaching the goal doubles this event's gains only, not the sums collected before; the
    // doubling must precede AddGains, which clears them.
    for (int32_t& g : pending_) g = MeveWrap(int64_t{g} * 2);
    AddGains();
    if (cBouData) cBouData->CountArea(area_);
    reached_goal_ = 1;
    state = kEnd;
    return;
  }
  AddGains();
  ResumeWalk(false);
  state = kSuccessWalk;
}

void Tsks_sc_bou::FailedEvent() {
  // Halves by shifting, which rounds down: 7 becomes 3 and -7 becomes -4.
  for (int32_t& g : pending_) g >>= 1;
  AddGains();
  ScenePoke(0, goal_ ? 100 : 0);
  ScenePoke(1, MeveWrap(int64_t{events_} * 100));
  ScenePoke(2, MeveWrap(int64_t{event_} * 100));
  ScenePoke(3, special_defeat_ ? 100 : 0);
  last_event_ = event_;
  if (event_ == kSpiritEvent) {
    if (cMusume) cMusume->SetParam(0x401, DaughterParamValue(0x401) + 100);
    // No failure script runs for this event, so script_ is replaced by a fresh one and the
    // finished area script is forgotten.
    script_ = SceneScriptWait{};
  } else {
    script_.Start("er040");
  }
  state = kFailedScript;
}

void Tsks_sc_bou::StartTreasure() {
  // Loading and starting are kept apart: the script starts only at the end of this method, after
  // its cells are set.
  const bool loaded = SceneLoadScript("bou\\takara");
  if (cMimeCtrl && cMimeCtrl->CreateMime(&mime_) == 0) {
    cMimeCtrl->LoadTexture(mime_, "bou\\takara");
    cMimeCtrl->Load(mime_, "bou\\takara.mm");
    cMimeCtrl->SetPos(mime_, kTreasureX, kTreasureY);
    Mime* m = nullptr;
    if (cMimeCtrl->GetMime(mime_, &m) == 0 && m) m->SetPriority(kTreasurePriority);
    cMimeCtrl->Play(mime_, 0);
  } else {
    mime_ = 0;
  }
  ScenePoke(0, MeveWrap(int64_t{event_} * 100));
  // Cell 1 must begin at 0, since kTreasureOpen takes a nonzero value as the signal to open the
  // chest.
  ScenePoke(1, 0);
  ScenePoke(2, treasure_ ? 100 : 0);
  script_ = SceneScriptWait{};
  if (loaded) script_.StartLoaded();
  state = kTreasureOpen;
}

void Tsks_sc_bou::EndCells() {
  // The gains go into cells 0 to 7 unscaled, unlike the event and defeat numbers below.
  for (int i = 0; i < kGains; ++i) ScenePoke(i, totals_[i]);
  ScenePoke(8, reached_goal_ ? MeveWrap(int64_t{event_} * 100) : 0);
  int32_t walked = 0, length = 0;
  if (BouMapLink* walk = Walker()) walk->GetProgress(&walked, &length);
  // Progress is a whole percentage: 30 of 120 gives 25. A length below 1, also the case without a
  // walk, gives 0 and avoids the division.
  ScenePoke(9, length < 1 ? 0 : MeveWrap(int64_t{walked} * 100 / length));
  int32_t code = 0, step = 0;
  TotalsShift(battle_, &code, &step);
  ScenePoke(10, code);
  ScenePoke(11, step);
  ScenePoke(12, MeveWrap(int64_t{defeats_} * 100));
  ScenePoke(13, MeveWrap(int64_t{last_event_} * 100));
}

void Tsks_sc_bou::OpenQuestion() {
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::MsgWin);
  if (message_.Open(p))
    if (auto* msg = message_.As<MsgWin>()) msg->SetText(B5("要中斷冒險，返回家裡嗎？"));
  if (choices_.OpenChoices(632, 456, 112, 2)) {
    choices_.Add(kYes, B5("是"));
    choices_.Add(kNo, B5("不是"));
    choices_.SetCancel(kNo);
  }
  // If the choices did not open there would be nothing to answer, so the state goes on to close up
  // and walk again.
  state = choices_.IsOpen() ? kQuestionWait : kQuestionClosing;
}

void Tsks_sc_bou::QuestionResult(int value) {
  choices_.Close();
  message_.Close();
  // Any answer other than yes, cancel included, returns to the walk once the windows are idle.
  state = value == kYes ? kGoodbye : kQuestionClosing;
}

// The goodbye opens once the question's message window has gone: one of that kind is open at a time.
void Tsks_sc_bou::OpenGoodbye() {
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::MsgWin);
  if (message_.Open(p))
    if (auto* msg = message_.As<MsgWin>()) {
      msg->SetText(B5("%女兒的名字%結束冒險回家了。"));
      msg->SetWait(1);
    }
  state = kGoingHome;
}
