// The registration's state machine: the fade-in, one state group per step (present the step to the
// script, run its panel, take the answer), the review with its changes, the refused names, the commit
// and the fade-out.
#include "scenes/tsks_c_inpcube.h"

#include <algorithm>
#include <cstring>

#include "core/app.h"
#include "core/save_game.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/moe.h"
#include "model/room_scene.h"
#include "platform/big5.h"
#include "scenes/scene_script.h"
#include "script/meve_sys.h"
#include "windows/cst_win.h"
#include "windows/inp_sel_birthday.h"
#include "windows/inp_sel_check.h"
#include "windows/inp_sel_choice.h"
#include "windows/inp_sel_strings.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// Leads the player through the registration in step with a script. Present writes a step number
// into a work cell, the script clears the cell when it is done, and the states wait for that zero.
// A question's states open a panel, step it until it decides, keep the answer in a member and go
// on. The review then lets single answers be changed by jumping back to their states, and Commit
// writes everything to the characters and the calendar before the fade-out. A panel that could not
// be made counts as decided, so the sequence still advances.
CV5_TASK_FACTORY(Tsks_c_inpcube)

namespace {
constexpr int kFade = 8;  // overlay alpha a frame
constexpr int kCellStep = 0, kCellPass = 1, kCellReview = 3, kCellTalk = 8;
// ScenePeek also gives 0 without a script system, so such a wait passes at once.
bool CellClear(int cell) { return ScenePeek(cell) == 0; }

// Makes a panel on the sheet texture; the panel is dropped when it could not be made.
template <class Panel, class... Args>
std::unique_ptr<Panel> MakePanel(int32_t texture, Args... args) {
  auto p = std::make_unique<Panel>();
  if (p->Create(texture, args...) != 0) return nullptr;
  return p;
}

// Steps a panel until it decides, its answers going to `out`; the panel goes then. A missing panel
// counts as decided at once.
template <class Panel, class... Out>
bool Decided(std::unique_ptr<Panel>& panel, Out*... out) {
  // Main is called once a frame and writes the answers; the panel is destroyed in the same call
  // that reports the decision.
  if (panel && panel->Main(out...) != kInpSelDecided) return false;
  panel.reset();
  return true;
}

// Decided for a panel with one answer: the answer goes to `out`, or `missing` without a panel.
template <class Panel>
bool Chosen(std::unique_ptr<Panel>& panel, int* out, int missing) {
  int value = 0;
  // Noted before Decided resets the pointer, since afterwards a finished panel and a missing one
  // both look null.
  const bool present = panel != nullptr;
  if (!Decided(panel, &value)) return false;
  *out = present ? value : missing;
  return true;
}
}  // namespace

Tsks_c_inpcube::Tsks_c_inpcube() = default;

Tsks_c_inpcube::~Tsks_c_inpcube() {
  // The panels were created on panel_tex_, so they go before the texture is released.
  sex_panel_.reset();
  blood_panel_.reset();
  job_panel_.reset();
  birthday_panel_.reset();
  strings_panel_.reset();
  check_panel_.reset();
  SPRrelease(&overlay_);
  if (panel_tex_) TPXrelease(panel_tex_);
}

// The pass cell tells the script whether this is the first round (100, while state2 is -1) or a
// later one (200). It is written first, so it is in place when the step number appears.
void Tsks_c_inpcube::Present(int32_t step) {
  ScenePoke(kCellPass, state2 == -1 ? 100 : 200);
  ScenePoke(kCellStep, step);
}

// State 10240 presents the refusal and waits for the script, then 10241 returns to the retry
// state, which asks again.
void Tsks_c_inpcube::Refuse(int32_t step, int32_t retry) {
  error_step_ = step;
  retry_state_ = retry;
  state = 10240;
}

// Moves to the next state number even when the panel could not be made, so the state that waits
// for the panel must be numbered one higher: 1281 opens, 1282 waits.
template <class Panel, class... Args>
void Tsks_c_inpcube::OpenPanel(std::unique_ptr<Panel>& panel, Args... args) {
  panel = MakePanel<Panel>(panel_tex_, args...);
  ++state;
}

template <class Panel, class... Args>
void Tsks_c_inpcube::Ask(int32_t step, std::unique_ptr<Panel>& panel, Args... args) {
  Present(step);
  OpenPanel(panel, args...);
}

// Takes the name once the entry panel has decided; the panel goes. A missing panel gives an empty name.
bool Tsks_c_inpcube::NameStep(char* out) {
  if (strings_panel_ && strings_panel_->Main() != kInpSelDecided) return false;
  // Zeroed, so a missing panel yields an empty name. All 32 bytes are copied, so `out` must have
  // room for 32; the last one is forced to zero to end a full name.
  char buffer[32] = {};
  if (strings_panel_) strings_panel_->GetText(buffer);
  std::memcpy(out, buffer, sizeof buffer);
  out[31] = '\0';
  // Kept for the next state, which decides between refusing the name and going on.
  reserved_ = InpSelIsReservedName(out);
  strings_panel_.reset();
  return true;
}

// Clamps to 0 to 255, and does nothing when the overlay does not exist.
void Tsks_c_inpcube::FadeOverlay(int delta) {
  SprRec* s = nullptr;
  if (SPRgetPtr(overlay_, &s) != 0 || !s) return;
  s->alpha = std::clamp(s->alpha + delta, 0, 255);
}

// True once the fade has reached its end. With +8 from 0, 31 calls reach 248; the next would give
// 256, so it sets 255 and returns true. A missing overlay counts as finished, which keeps the fade
// states from waiting for it.
bool Tsks_c_inpcube::FadeStep(int delta) {
  SprRec* s = nullptr;
  if (SPRgetPtr(overlay_, &s) == 0 && s && (delta > 0 ? s->alpha + delta < 255 : s->alpha + delta > 0)) {
    s->alpha += delta;
    return false;
  }
  FadeOverlay(delta > 0 ? 255 : -255);
  return true;
}

// Sets the talk cell to 100 for the script to bring down; the following state holds the panel back
// until TalkOver.
void Tsks_c_inpcube::PresentWithTalk(int32_t step) {
  Present(step);
  ScenePoke(kCellTalk, 100);
  ++state;
}

bool Tsks_c_inpcube::TalkOver() const { return ScenePeek(kCellTalk) <= 0; }

void Tsks_c_inpcube::OpenReview() {
  // An existing sheet is kept when the review is asked again without a change. After a change it
  // has been dropped, so a new one is built from the current answers.
  if (check_panel_) return;
  check_panel_ = MakePanel<InpSelCheck>(panel_tex_);
  if (!check_panel_) return;
  check_panel_->SetData({family_, daughter_, daughter_month_, daughter_day_, daughter_blood_, parent_, parent_month_,
                         parent_day_, parent_blood_, parent_sex_, job_, job_name_});
}

// Stores the collected answers and resets the game for a new start. The order matters: the answers
// go in before the daughter's starting values are set up from the job, and the step cells are
// written after the work cells have been cleared.
void Tsks_c_inpcube::Commit() {
  if (cCharaMan) {
    Musume& d = cCharaMan->Daughter();
    d.SetSex(1);
    d.SetFamilyName(family_);
    d.SetGivenName(daughter_);
    d.SetBirthday(daughter_month_, daughter_day_);
    d.SetBlood(daughter_blood_);
    Oya& o = cCharaMan->Parent();
    o.SetSex(parent_sex_);
    o.SetFamilyName(family_);
    o.SetGivenName(parent_);
    o.SetBirthday(parent_month_, parent_day_);
    o.SetBlood(parent_blood_);
    o.SetJobCategory(job_);
    o.SetJobName(job_name_);
    // Sex 0 is the father, any other value the mother.
    o.SetTitleText(parent_sex_ == 0 ? B5("父親") : B5("母親"));
  }
  if (cCalendar) {
    cCalendar->SetDate(2001, 4, 8);
    cCalendar->SetHour(10);
  }
  if (cMeveSys) cMeveSys->ClearWork();
  if (cCharaMan) cCharaMan->Daughter().SetupInitParam(job_);
  BaseWin* cst = nullptr;
  if (cWinMan) cWinMan->SearchKind(WinKindNumber(WinKind::CstWin), &cst);
  NewGameReset();
  // Done after the reset, so the icons are refreshed from the new game's state; without the window
  // the cast gives null and this is skipped.
  if (auto* w = dynamic_cast<CstWin*>(cst)) w->RefreshIcons();
  Moe* moe = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&moe);
  if (moe) {
    moe->PlayDefaultMotion();
    moe->SetActive(0);
  }
  EnvSettings.progress |= kProgressNewGame;
  // Written after ClearWork, so the script finds the committed step.
  ScenePoke(kCellPass, 200);
  ScenePoke(kCellStep, kCommitted);
  check_panel_.reset();
  if (lpcSndMan) lpcSndMan->FadeOutMusic(300);
}

int Tsks_c_inpcube::Main(Tsks* scheduler) {
  ReadInput();
  // A device restore redraws the review sheet while it shows.
  if (App.ScreenChanged && check_panel_ && (state == 4097 || state == 4098 || state == 4352 || state == 4354))
    check_panel_->Draw();
  switch (state) {
    case 0: {
      // Marks the first round: Present sends 100 until the review sets another value.
      state2 = -1;
      const bool loaded = cMeveSys && cMeveSys->Load(0, "sys\\inpcube") == 0;
      // Cleared before the script runs, so it cannot act on values left by an earlier scene.
      for (int cell : {kCellStep, kCellPass, kCellTalk}) ScenePoke(cell, 0);
      if (loaded) cMeveSys->Run(0);
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(3, 1);
      if (cRoomScene) cRoomScene->SetBg("in01", 2000);
      const int32_t bg = cRoomScene ? cRoomScene->GetBgTexture() : 0;
      TPXload(&panel_tex_, "in02");
      // Four strips at x 0, 200, 400 and 600 cover the screen's 800 pixels, all repeating one 200
      // by 600 piece of the background texture taken from x 800.
      for (int i = 0; i < 4; ++i) overlay_parts_[static_cast<size_t>(i)] = SprPart{200 * i, 0, bg, 800, 0, 200, 600};
      SprRec desc = SPRdesc(128, 0, 0, overlay_parts_.data(), 4);
      desc.alpha = 0;  // faded in
      SPRcreate(&overlay_, &desc);
      state = 16;
      return 0;
    }
    case 16:
      // The overlay starts to appear only when the background's own fade has ended.
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      state = 17;
      [[fallthrough]];
    case 17:
      if (FadeStep(kFade)) state = 240;
      return 0;

    case 240:
      Present(kIntro);
      state = 241;
      return 0;
    case 241:
      if (CellClear(kCellStep)) state = 256;
      return 0;

    case 256: Ask(kSex, sex_panel_); return 0;
    case 257:
      if (Chosen(sex_panel_, &parent_sex_, 0)) state = 258;
      return 0;
    case 258: Next(512); return 0;

    case 512: Ask(kFamily, strings_panel_, InpSelStrings::kFamilyName); return 0;
    case 513:
      if (NameStep(family_)) state = 514;
      return 0;
    case 514:
      if (reserved_) {
        Refuse(kFamilyRefused, 512);
        return 0;
      }
      // Both characters get the family name here already; Commit stores it again with the rest.
      if (cCharaMan) {
        cCharaMan->Daughter().SetFamilyName(family_);
        cCharaMan->Parent().SetFamilyName(family_);
      }
      Next(768);
      return 0;

    case 768: Ask(kParentName, strings_panel_, InpSelStrings::kGivenName); return 0;
    case 769:
      if (NameStep(parent_)) state = 770;
      return 0;
    case 770:
      if (reserved_)
        Refuse(kParentNameRefused, 768);
      else
        Next(1024);
      return 0;

    case 1024: Ask(kParentBirthday, birthday_panel_); return 0;
    case 1025:
      if (Decided(birthday_panel_, &parent_month_, &parent_day_)) state = 1026;
      return 0;
    case 1026: Next(1280); return 0;

    case 1280: PresentWithTalk(kParentBlood); return 0;
    // The talk must be over before the panel opens; OpenPanel then moves to 1282.
    case 1281:
      if (TalkOver()) OpenPanel(blood_panel_);
      return 0;
    case 1282:
      if (Chosen(blood_panel_, &parent_blood_, 0)) state = 1283;
      return 0;
    case 1283: Next(1536); return 0;

    case 1536: Ask(kDaughterName, strings_panel_, InpSelStrings::kGivenName); return 0;
    case 1537:
      if (NameStep(daughter_)) state = 1538;
      return 0;
    case 1538:
      if (reserved_)
        Refuse(kDaughterNameRefused, 1536);
      else
        state = 1539;
      return 0;
    case 1539:
      Present(kDaughterNamed);
      state = 1540;
      return 0;
    case 1540:
      if (CellClear(kCellStep)) Next(1792);
      return 0;

    case 1792: Ask(kDaughterBirthday, birthday_panel_); return 0;
    case 1793:
      if (Decided(birthday_panel_, &daughter_month_, &daughter_day_)) state = 1794;
      return 0;
    case 1794: Next(2048); return 0;

    case 2048: PresentWithTalk(kDaughterBlood); return 0;
    case 2049:
      if (TalkOver()) OpenPanel(blood_panel_);
      return 0;
    case 2050:
      if (Chosen(blood_panel_, &daughter_blood_, 0)) state = 2051;
      return 0;
    case 2051:
      if (cWinMan && cWinMan->IsBusy() == 1) return 0;
      Next(2304);
      return 0;

    case 2304: Ask(kJob, job_panel_); return 0;
    case 2305:
      // The job panel exists from the step before but is enabled only once the script has cleared
      // the step.
      if (!CellClear(kCellStep)) return 0;
      if (job_panel_) job_panel_->enabled = 1;
      state = 2306;
      return 0;
    case 2306:
      // Without a panel the job falls back to 1, where the other choices fall back to 0.
      if (Chosen(job_panel_, &job_, 1)) state = 2307;
      return 0;
    case 2307:
      if (cCharaMan) cCharaMan->Parent().SetJobCategory(job_);
      Next(2560);
      return 0;

    case 2560: Ask(kJobName, strings_panel_, InpSelStrings::kJobName); return 0;
    case 2561:  // the job name is not tested for refused words
      if (NameStep(job_name_)) state = 2562;
      return 0;
    case 2562:
      if (cCharaMan) cCharaMan->Parent().SetJobName(job_name_);
      state = 2563;
      return 0;
    case 2563:
      Present(kJobNamed);
      state = 2564;
      return 0;
    case 2564:
      if (CellClear(kCellStep)) state = kReviewState;
      return 0;

    case kReviewState:
      OpenReview();
      state = 4097;
      return 0;
    case 4097:
      Present(kReview);
      state = 4098;
      return 0;
    case 4098:
      if (!CellClear(kCellStep)) return 0;
      // A nonzero answer in the review cell goes to the changes, zero to the commit. state2 takes
      // the same value, so it is no longer -1 and later steps are presented as repeats.
      state = state2 = ScenePeek(kCellReview) != 0 ? 4352 : 8192;
      return 0;

    case 4352:
      Present(kChange);
      if (check_panel_) check_panel_->Clear();
      state = 4353;
      return 0;
    case 4353:
      // Unlike the question panels, the sheet is not destroyed on a decision: it is still needed
      // if the player chose to finish.
      if (check_panel_ && check_panel_->Main(&chosen_) != kInpSelDecided) return 0;
      // Without a sheet nothing can be picked, so this counts as done and the review is asked
      // again.
      if (!check_panel_) chosen_ = InpSelCheck::kDone;
      state = 4354;
      return 0;
    case 4354: {
      if (!CellClear(kCellStep)) return 0;
      if (chosen_ == InpSelCheck::kDone) {
        state = kReviewState;
        return 0;
      }
      state2 = kReviewState;
      // Dropped so that OpenReview builds a fresh sheet with the changed answer.
      check_panel_.reset();
      // Indexed by the chosen row, in the order the answers were given to the sheet: row 3, the
      // daughter's birthday, leads to 1792. Entry 0 is a filler that the range test below keeps
      // from being read; a choice outside 1 to 9 other than done leads to the job name at 2560.
      static constexpr int32_t kEntryState[] = {0, 512, 1536, 1792, 2048, 768, 1024, 1280, 256, 2304};
      state = chosen_ >= 1 && chosen_ <= 9 ? kEntryState[chosen_] : 2560;
      return 0;
    }

    case 10240:
      Present(error_step_);
      state = 10241;
      return 0;
    case 10241:
      // Back to the state that asks, which makes a new entry panel because NameStep dropped the
      // old one.
      if (CellClear(kCellStep)) state = retry_state_;
      return 0;

    case 8192:
      // Everything is stored before the fade-out begins, so the next scene finds the finished
      // characters.
      Commit();
      state = 32;
      return 0;
    case 32:
      if (FadeStep(-kFade)) state = 33;
      return 0;
    case 33: state = kFinishing; return 0;
    // kFinishing has no case of its own and lands here, which chains to the game start.
    default: return FinishTo(scheduler, 0x1D);
  }
}
