// The weekday task's states: the morning (date, music, caption, the policy on the first of a month,
// the before-school script), school by periods or the sick-day script, lunch, the after-school slots,
// the evening and the month end, and Saturday night up to the hub, the logo or a Saturday event.
#include "scenes/tsks_c_weekday.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "model/calendar.h"
#include "model/cvx_yotei.h"
#include "model/moe.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "script/task_link_policy.h"
#include "windows/msg_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// Main carries the week from Monday to Saturday as one state machine, a step a frame. Most steps
// start a script through Run and wait in the state named there; the calendar's hour, read after
// the script, then decides which part of the day comes next. A weekday ends in 4096 and loops to
// 128 for the next morning, while Saturday leaves the loop at 2304 for the settlements and the
// change of scene. Script cells pass decisions between the scripts and this task.
CV5_TASK_FACTORY(Tsks_c_weekday)

namespace {
constexpr int kSunday = 7, kMonday = 1, kSaturday = 6;
constexpr int kVacations = kDaySummer | kDayWinter | kDaySpring;
constexpr uint32_t kCaptionMs = 2000;
// Cells 97, 102 and 350 hold their values times 100: item code 12 is stored as 1200, and 200 in
// cell 102 reads as event 2. Cells 99 and 100 are only compared with zero.
constexpr int kCellSchedule = 97, kCellSkipEvening = 99, kCellSpecial = 100, kCellSaturday = 102, kCellMonthLimit = 350;
constexpr int kPolicyTask = 0x1022;

// Only the values 11 and 12 count; they keep her special motion going in the morning and turn the
// school day to the sick-day script.
bool BadlyIll() {
  const int c = DaughterParamValue(mp::kBadCondition);
  return c == 11 || c == 12;
}
Moe* Figure() {
  Moe* moe = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&moe);
  return moe;
}
// Ends the daughter's special motion while her figure shows one.
void EndSpecial() {
  if (Moe* moe = Figure(); moe && moe->State() == 1) moe->EndSpecial();
}
bool RoomIdle() { return !cRoomScene || cRoomScene->IsRoomBusy() == 0; }
bool WindowsBusy() { return cWinMan && cWinMan->IsBusy() == 1; }
int Hour() { return cCalendar ? cCalendar->GetHour() : 0; }
void SetHour(int h) {
  if (cCalendar) cCalendar->SetHour(h);
}
void Today(int* y, int* m, int* d, int* weekday = nullptr, int* flags = nullptr) {
  *y = 2001, *m = 4, *d = 8;
  if (weekday) *weekday = kSunday;
  if (flags) *flags = 0;
  if (cCalendar) cCalendar->GetDateEx(y, m, d, weekday, flags);
}
}  // namespace

bool Tsks_c_weekday::IsSettlementWeek(int week) {
  // The weeks are listed because they are no plain multiples of 52: 208 is followed by 261, so 260
  // gives false.
  for (int w : {52, 104, 156, 208, 261, 313, 365})
    if (week == w) return true;
  return false;
}

int Tsks_c_weekday::DayMusic() {
  const int stage = DaughterParamValue(mp::kSchoolStage);
  return stage == 1 ? 10 : stage == 2 ? 11 : 9;
}

Tsks_c_weekday::~Tsks_c_weekday() { CloseCaption(); }

void Tsks_c_weekday::CloseCaption() {
  // The kind is checked so that the handle closes nothing but a message window. Clearing the
  // handle afterwards makes a second call, such as the destructor's, do nothing.
  if (cWinMan && caption_ && cWinMan->GetKind(caption_) == WinKindNumber(WinKind::MsgWin)) cWinMan->Close(caption_);
  caption_ = 0;
}

// The wait state is entered whether or not the script started, so it has to be one that polls
// ScriptDone().
void Tsks_c_weekday::Run(const char* name, int32_t wait_state) {
  script_.Start(name);
  state = wait_state;
}

void Tsks_c_weekday::StartMusic() {
  if (!lpcSndMan) return;
  // A track already playing is left alone, so it does not start over each morning.
  if (lpcSndMan->GetMusicNumber() == music_ && lpcSndMan->IsMusicPlaying()) return;
  lpcSndMan->LoadPlayMusic(music_, 1);
}

void Tsks_c_weekday::MorningMotion(int flags) {
  if (flags & kVacations) {
    EndSpecial();
  } else if (Moe* moe = Figure()) {
    moe->PlayDefaultMotion();
  }
}

void Tsks_c_weekday::EveningDecision() {
  const int32_t skip = ScenePeek(kCellSkipEvening);
  // Cleared on reading, so a request to skip the evening script holds for one evening only.
  ScenePoke(kCellSkipEvening, 0);
  state = skip != 0 ? 2048 : 1024;
}

// One after-school slot: the planned item of this hour starts (true), or the after-school part is over.
bool Tsks_c_weekday::AfterSchoolSlot() {
  code_ = 0;
  hour_ = Hour();
  if (hour_ >= 20) return false;
  if (hour_ == 16 || hour_ == 18) SetHour(++hour_);
  char name[32] = {};
  if (appointment_) {
    if (hour_ == 17) {
      state = 768;
      return true;
    }
    if (hour_ == 15 && cSchMan) {
      int h = hour_;
      cSchMan->GetPeriodScript(name, sizeof name, &code_, &h);
      int hours = 0;
      cSchMan->GetItemHours(code_, &hours);
      // The appointment at 17 o'clock must stay free.
      if (hours >= 4) {
        std::snprintf(name, sizeof name, "sch\\sc%4d", kEmptyItem);
        code_ = kEmptyItem;
      }
    }
  }
  // Still 0 when there is no appointment or the lookup above gave no code. The plan may move the
  // hour, and the calendar then follows; an empty name ends the after-school part.
  if (code_ == 0) {
    int h = hour_;
    if (cSchMan) cSchMan->GetPeriodScript(name, sizeof name, &code_, &h);
    if (h != hour_) SetHour(hour_ = h);
    if (!name[0]) return false;
  }
  if (script_.Start(name)) ScenePoke(kCellSchedule, code_ * 100);
  // The state is the same if the start failed; code_ is kept because state 386 looks up the item's
  // hours by it.
  state = 386;
  return true;
}

int Tsks_c_weekday::Main(Tsks* scheduler) {
  ReadInput();
  int y = 0, m = 0, d = 0, weekday = 0, flags = 0;
  switch (state) {
    case 0:
      // Only a Sunday opens a new week; NextDay below then makes it Monday.
      Today(&y, &m, &d, &weekday);
      // The hub ended early on a weekday: that day's evening.
      if (weekday != kSunday) {
        state = 2048;
        return 0;
      }
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      music_ = DayMusic();
      if (cCalendar) cCalendar->NextDay();
      if (cRoomScene) cRoomScene->RoomFadeIn(1000);
      state = 1;
      return 0;
    case 1:
      if (!RoomIdle()) return 0;
      // Health, run plan and morning motion are handled here once a week, since later mornings
      // enter at 128 and pass this state by.
      if (cMusume) cMusume->RefreshHealth();
      if (cSchMan) cSchMan->BuildRunPlan();
      Today(&y, &m, &d, nullptr, &flags);
      MorningMotion(flags);
      state = 2;
      return 0;
    case 2:
      StartMusic();
      SetHour(8);
      state = 129;
      return 0;
    case 128:
      StartMusic();
      if (cCalendar) cCalendar->NextDay();
      SetHour(8);
      state = 129;
      return 0;
    case 129: {
      Today(&y, &m, &d, &weekday, &flags);
      char name[64] = {};
      if (cCalendar) cCalendar->FindSpecialDay(y, m, d, name, sizeof name);
      // A substitute day counts as a holiday, so it gets the caption too, with a second line
      // added.
      if (flags & kDaySubstitute) flags |= kDayHoliday;
      if (flags & kVacations) EndSpecial();
      if (flags & kDayHoliday) {
        WinOpenParam p{};
        p.kind = WinKindNumber(WinKind::MsgWin);
        if (cWinMan && cWinMan->Open(&caption_, &p) == kWinOk) {
          BaseWin* w = nullptr;
          cWinMan->GetWindow(caption_, &w);
          if (auto* msg = dynamic_cast<MsgWin*>(w)) {
            msg->SetText(name);
            if (flags & kDaySubstitute) msg->SetText(B5("（轉帳假日）"));
            msg->SetWait(1);
          }
        } else {
          caption_ = 0;
        }
        caption_start_ = Now();
        state = 130;
        return 0;
      }
      // On an ordinary Monday, or while she is badly ill, a special motion is left running.
      if (weekday != kMonday && !BadlyIll()) EndSpecial();
      state = 136;
      return 0;
    }
    case 130: {
      WinResult r{};
      const bool clicked = cWinMan && caption_ && cWinMan->GetResult(caption_, &r) == kWinOk && r[0] == kWinResDecided;
      // The wait ends on a click, after two seconds, or at once when no caption window could be
      // opened.
      if (!clicked && Now() - caption_start_ < kCaptionMs && caption_) return 0;
      state = 131;
      [[fallthrough]];
    }
    case 131:
      CloseCaption();
      state = 136;
      [[fallthrough]];
    case 136:
      if (WindowsBusy()) return 0;
      state = 192;
      return 0;
    case 192:
      Today(&y, &m, &d);
      // If the policy task cannot be created, the day goes on without it; otherwise state 193
      // holds the day until the task is gone.
      if (d == 1 && scheduler && scheduler->Create(kPolicyTask) == 0) {
        Tsks_task* t = nullptr;
        scheduler->Search(kPolicyTask, &t);
        if (auto* policy = dynamic_cast<TaskLinkPolicy*>(t)) {
          policy->SetMode(0);
          policy->SetOption(1);
        }
        state = 193;
        return 0;
      }
      state = 196;
      return 0;
    case 193:
      if (scheduler && scheduler->IsExist(kPolicyTask)) return 0;
      state = 196;
      [[fallthrough]];
    case 196: Run("sys\\toukomae", 197); return 0;
    case 197: {
      if (!ScriptDone()) return 0;
      // Only exactly 12 and 15 jump to lunch and after-school. Any other hour below 21, such as 8
      // or 13, goes to school, and from 21 the day is already at its evening.
      const int h = Hour();
      if (h == 12) {
        state = 352;
      } else if (h == 15) {
        state = 384;
      } else if (h < 21) {
        state = 256;
      } else {
        EveningDecision();
      }
      return 0;
    }
    case 256:
      if (cSchMan) cSchMan->SelectDay();
      state = 257;
      [[fallthrough]];
    case 257: {
      if (!cSchMan) {
        state = 352;
        return 0;
      }
      const int period = cSchMan->TextCursor();
      // Tested only at period 4. The sick-day script leads straight to 1024, so lunch and the
      // after-school slots are left out.
      if (period == 4 && (BadlyIll() || ScenePeek(kCellSpecial) > 0)) {
        state = 320;
        return 0;
      }
      char name[32] = {};
      if (cSchMan->GetDayText(name, sizeof name) == 0) {
        Run(name, 258);
        return 0;
      }
      // A day without a record (or past its last text) gives no text and does not move the period:
      // school is over.
      if (cSchMan->TextCursor() == period) {
        state = 352;
        return 0;
      }
      state = 259;
      [[fallthrough]];
    }
    // Comes round again until the cursor reaches 10; a period that gave no text but moved the
    // cursor is simply passed over.
    case 259: state = cSchMan && cSchMan->TextCursor() < 10 ? 257 : 352; return 0;
    case 258:
      if (!ScriptDone() || WindowsBusy()) return 0;
      state = 259;
      return 0;
    case 320: {
      char name[32] = {};
      if (cSchMan) cSchMan->GetDayScript(name, sizeof name);
      Run(name, 321);
      return 0;
    }
    case 321:
      if (!ScriptDone() || WindowsBusy()) return 0;
      state = 1024;
      return 0;
    case 352: Run("sys\\hiru", 353); return 0;
    case 353:
      if (!ScriptDone()) return 0;
      if (Hour() < 21) {
        state = 384;
      } else {
        EveningDecision();
      }
      return 0;
    case 384:
      Today(&y, &m, &d);
      // The first three days of January have no after-school part and no appointment check.
      if (m == 1 && d <= 3) {
        state = 1024;
        return 0;
      }
      appointment_ = spare_ = 0;
      appointment_script_[0] = appointment_text_[0] = '\0';
      if (cSchMan) {
        CvxYotei* yotei = nullptr;
        cSchMan->GetYotei(&yotei);
        int type = 0, code = 0;
        // Only an entry at 17 o'clock counts, and one whose script name begins with an asterisk is
        // not treated as an appointment.
        if (yotei && yotei->GetEntryAt(y, m, d, 17, &type, &code, appointment_script_, appointment_text_) == 0 &&
            appointment_script_[0] != '*')
          appointment_ = 1;
      }
      // The hour is only ever raised here; a later one left by the scripts stands.
      if (Hour() < 15) SetHour(15);
      state = 385;
      [[fallthrough]];
    case 385:
      if (!AfterSchoolSlot()) state = 1024;
      return 0;
    case 386: {
      if (!ScriptDone()) return 0;
      int hours = 0;
      if (cSchMan) cSchMan->GetItemHours(code_, &hours);
      if (hours == 0) {
        char text[96];
        std::snprintf(text, sizeof text, B5("行程表代碼%04Xh的經過時間發生異常"), static_cast<unsigned>(code_));
        ReportMessage(B5("平日處理"), text);
        // An item without hours would be asked for again at the same hour for ever: the after-school
        // part ends here.
        state = 1024;
        return 0;
      }
      SetHour(Hour() + hours);
      state = 387;
      [[fallthrough]];
    }
    case 387: Run("sys\\houkago", 388); return 0;
    case 388:
      if (!ScriptDone()) return 0;
      state = 385;
      return 0;
    case 768: Run(appointment_script_, 769); return 0;
    case 769:
      if (!ScriptDone()) return 0;
      // An appointment closes the after-school part: no slot at 19 follows it.
      EveningDecision();
      return 0;
    case 1024: Run("sys\\ktzengo", 1025); return 0;
    case 1025:
      if (!ScriptDone()) return 0;
      state = 2048;
      [[fallthrough]];
    case 2048:
      if (Hour() < 21) SetHour(21);
      Today(&y, &m, &d, &weekday);
      if (weekday == kSaturday) {
        state = 2304;
        return 0;
      }
      // A month end on a Saturday does not come here; state 2305 settles it after the weekly
      // script.
      if (cCalendar && cCalendar->IsMonthEnd()) {
        Run("sys\\m_seisan", 2049);
        return 0;
      }
      state = 4096;
      return 0;
    case 2049:
      if (!ScriptDone()) return 0;
      state = 4096;
      [[fallthrough]];
    case 4096: state = 128; return 0;
    case 2304: {
      if (cRoomScene && (cRoomScene->GetState() & 1)) cRoomScene->FadeBgOut(500);
      SetHour(21);
      saturday_event_ = ScenePeek(kCellSaturday) / 100;
      // Events 1 and 2, or a set special cell, leave her figure as it is; event 3 does not hold
      // the motion back.
      if (saturday_event_ != 1 && saturday_event_ != 2 && ScenePeek(kCellSpecial) == 0)
        if (Moe* moe = Figure()) moe->PlayO02bs();
      Run("sys\\w_seisan", 2305);
      return 0;
    }
    case 2305:
      if (!ScriptDone()) return 0;
      // One condition is enough, and when both hold the monthly script still runs once.
      if (cCalendar && (IsSettlementWeek(cCalendar->GetWeekCount()) || cCalendar->IsMonthEnd())) {
        Run("sys\\m_seisan", 2306);
        return 0;
      }
      state = 2336;
      return 0;
    case 2306:
      if (!ScriptDone()) return 0;
      state = 2336;
      [[fallthrough]];
    case 2336: {
      // Read again, so that a value the settlement scripts leave in the cell decides the event.
      saturday_event_ = ScenePeek(kCellSaturday) / 100;
      if (saturday_event_ != 1 && saturday_event_ != 2 && ScenePeek(kCellSpecial) == 0)
        if (Moe* moe = Figure()) moe->SetMotion("n05fn");
      static constexpr const char* kEvents[] = {"ef026", "ef054", "ec280"};
      if (saturday_event_ >= 1 && saturday_event_ <= 3) {
        // The event's script leaves the date where the hub takes it up.
        script_.StartAt(kEvents[saturday_event_ - 1], "TOP2");
        state = 2433;
        return 0;
      }
      state = 496;
      [[fallthrough]];
    }
    case 496: {
      const int limit = ScenePeek(kCellMonthLimit) / 100;
      // The ending script needs a positive limit at least two below the month count: a cell of
      // 1200 gives 12, which is met from a count of 14.
      if (limit > 0 && cCalendar && limit <= cCalendar->GetMonthCount() - 2) {
        Run("ep200", 8193);
        return 0;
      }
      // Moves Saturday on to Sunday, the day from which state 0 can start the next week.
      if (cCalendar) cCalendar->NextDay();
      return FinishTo(scheduler, 0x03);
    }
    case 2433:
      if (!ScriptDone()) return 0;
      return FinishTo(scheduler, 0x03);
    case 8193:
      if (!ScriptDone()) return 0;
      if (cWinMan) {
        cWinMan->SetActive(CalWinHandle, 0);
        cWinMan->HideCstWin();
      }
      return FinishTo(scheduler, 0x01);
    default: return FinishTo(scheduler, 0x03);
  }
}
