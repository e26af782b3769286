// Town information's states: the window's results passed on to the script with the window held
// inactive until the script has answered, and the picked event written into the appointments.
#include "scenes/tsks_sc_town.h"

#include <cstring>

#include "core/task_registry.h"
#include "model/calendar.h"
#include "model/cvx_yotei.h"
#include "model/sch_man.h"
#include "scenes/scene_script.h"
#include "windows/town_info_win.h"
#include "windows/win_sprite.h"

// Runs the town news window as a small state machine, one step of Main per call. The first call
// starts the script and opens the window; later calls poll the window, pass its result on as a
// request and wait until that request is no longer pending. A picked date also goes through
// PickDate, which keeps date, name and text in members so that Register can use them once the
// script has answered.
CV5_TASK_FACTORY(Tsks_sc_town)

namespace {
CvxYotei* Appointments() {
  CvxYotei* y = nullptr;
  if (cSchMan) cSchMan->GetYotei(&y);
  return y;
}
}  // namespace

// Splits yyyymmdd by division: 20090405 gives year 2009, month 4, day 5. The request tells the
// script one of three cases: -1s for a day before today, 0s for an event already entered, or
// month, day and year. Today itself passes, as the comparison is strict.
void Tsks_sc_town::PickDate(int32_t date) {
  date_ = date;
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  int ty = 0, tm = 0, td = 0;
  if (cCalendar) cCalendar->GetDate(&ty, &tm, &td);
  if (Calendar::GetDayIndex(year, month, day) < Calendar::GetDayIndex(ty, tm, td)) {
    HomeRequest::Send(kDatePicked, -1, -1, -1);
    return;
  }
  // Cleared first, so a failed cast leaves empty texts and not those of the pick before.
  name_.fill(0);
  text_.fill(0);
  if (auto* w = dynamic_cast<TownInfoWin*>(Window())) w->GetSelection(name_.data(), text_.data(), name_.size());
  int kind = 0;
  char name[64] = {};
  CvxYotei* y = Appointments();
  const bool known = y && y->GetEntryAt(year, month, day, kEventHour, &kind, nullptr, name, nullptr) == 0 &&
                     kind == kEventKind && std::strncmp(name, name_.data(), kSameName) == 0;
  if (known)
    HomeRequest::Send(kDatePicked, 0, 0, 0);
  else
    HomeRequest::Send(kDatePicked, month, day, year);
}

void Tsks_sc_town::Register() {
  CvxYotei* y = Appointments();
  // Has to run after the request is answered, since cell 4 carries the script's decision.
  if (!y || ScenePeek(kRegisterCell) == 0) return;
  y->SetEntryYotei(kEventKind, date_ / 10000, date_ / 100 % 100, date_ % 100, kEventHour, name_.data(), text_.data(),
                   kEventCode);
  if (auto* w = dynamic_cast<TownInfoWin*>(Window())) w->RefreshCalendar();
}

int Tsks_sc_town::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case kStart:
      BeginHome();
      for (int cell = 0; cell < 4; ++cell) ScenePoke(cell, 0);
      SceneRunScript("sys\\town");
      OpenWindow(WinKind::TownInfoWin);
      state = kLoop;
      return 0;
    case kLoop: {
      WinResult r{};
      const int32_t code = PollWindowOrClose(&r);
      if (code == kWinResCancelled) {
        CloseWindow();
        HomeRequest::Send(HomeRequest::kClosed);
        return EndHome();
      }
      if (code == kWinResDecided) {
        SetWindowActive(0);
        PickDate(r[1]);
        state = kDateWait;
      } else if (code == kWinResPicked) {
        HomeRequest::Send(r[1] != 0 ? kOpenedDated : kOpenedPlain);
        state = kWait;
      } else if (code == kWinResPickedUnmet) {
        SetWindowActive(0);
        HomeRequest::Send(kUnmet);
        state = kWait;
      }
      return 0;
    }
    case kDateWait:
      if (HomeRequest::Pending()) return 0;
      Register();
      SetWindowActive(1);
      state = kLoop;
      return 0;
    default:
      if (HomeRequest::Pending()) return 0;
      SetWindowActive(1);
      state = kLoop;
      return 0;
  }
}
