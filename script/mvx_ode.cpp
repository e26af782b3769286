// The outing commands: the places' visit counters, names and hour values, the place picture, the
// slide of the upbringing-money window and the outing view's pan between the map's two halves.
#include <cstdio>
#include <string>

#include "core/message.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/spot_man.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/mvx_commands.h"
#include "script/task_link_ode.h"
#include "windows/base_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
constexpr int kSlideMs = 200;
constexpr int kPanRight = 800;

struct ResumeAt {
  int32_t resume;
};

// The place of an id; an unknown id is reported under the command and gives null.
BaseSpot* Place(Meve& m, const char* command, int id) {
  BaseSpot* s = nullptr;
  if (cSpotMan && cSpotMan->SearchSpot(id, &s) == 0 && s) return s;
  MEVEerror(&m, command, FormatMessage(B5("指定地點的編號(%d)不存在"), id));
  return nullptr;
}
}  // namespace

void MVX_cmd_OdeIncRaiten(Meve& m, MvxOps_OdeIncRaiten& ops) {
  if (BaseSpot* s = Place(m, "OdeIncRaiten", ops.Int<0>())) s->IncRaiten();
}

// OdeGetRaiten place, visits [, level]: the level is 1 above 10 visits and 2 above 20.
void MVX_cmd_OdeGetRaiten(Meve& m, MvxOps_OdeGetRaiten& ops) {
  BaseSpot* s = Place(m, "OdeGetRaiten", ops.Int<0>());
  if (!s) return ops.IntVar<1>().Store(0);
  const int visits = s->GetRaiten();
  ops.IntVar<1>().Store(MeveWrap(int64_t{visits} * 100));
  ops.IntVar<2>().Store(visits > 20 ? 200 : visits > 10 ? 100 : 0);
}

void MVX_cmd_OdeIncComeIn(Meve& m, MvxOps_OdeIncComeIn& ops) {
  if (BaseSpot* s = Place(m, "OdeIncComeIn", ops.Int<0>())) s->IncComeIn();
}

void MVX_cmd_OdeGetComeIn(Meve& m, MvxOps_OdeGetComeIn& ops) {
  if (BaseSpot* s = Place(m, "OdeGetComeIn", ops.Int<0>()))
    ops.IntVar<1>().Store(MeveWrap(int64_t{s->GetComeIn()} * 100));
}

// OdeGetSpot place, text, area: the text is the place's name and comment on two lines.
void MVX_cmd_OdeGetSpot(Meve& m, MvxOps_OdeGetSpot& ops) {
  BaseSpot* s = Place(m, "OdeGetSpot", ops.Int<0>());
  if (!s) return;
  ops.StrVar<1>().Store(std::string(s->Name()) + "\n" + s->Comment());
  ops.IntVar<2>().Store(MeveWrap(int64_t{s->GetArea()} * 100));
}

// OdeSlideWin where: slides the upbringing-money window down (where not 0) or back up, and waits
// while windows move.
void MVX_cmd_OdeSlideWin(Meve& m, MvxOps_OdeSlideWin& ops) {
  MvxResume<ResumeAt> w(m);
  if (m.GetWait() == 0) {
    int32_t h = 0;
    BaseWin* win = nullptr;
    if (!cWinMan || cWinMan->GetHandleOfKind(WinKindNumber(WinKind::MoneyWin), &h) != 0 ||
        cWinMan->GetWindow(h, &win) != 0 || !win) {
      MEVEerror(&m, "OdeSlideWin", B5("因為養育費視窗沒有打開\n滑桿的處理失敗了"));
      return;
    }
    if (ops.Int<0>() != 0)
      win->SlideTo(600, 344, kSlideMs);
    else
      win->SlideTo(624, 56, kSlideMs);
    w->resume = m.pos;
    m.SetWait(1);
    return m.SetYield();
  }
  if (cWinMan && cWinMan->IsBusy()) return m.SetYield();
  m.SetPos(w->resume);
  m.SetWait(0);
}

// OdePan side: the outing view shows the map's right half for an odd side, else its left half, and
// the place picture closes; the script goes on in the next frame.
void MVX_cmd_OdePan(Meve& m, MvxOps_OdePan& ops) {
  MvxResume<ResumeAt> w(m);
  if (m.GetWait() != 0) {
    m.SetPos(w->resume);
    m.SetWait(0);
    return;
  }
  Tsks_task* task = nullptr;
  if (cTsks && cTsks->Search(kTaskCodeOde, &task) == 0)
    if (auto* ode = dynamic_cast<TaskLinkOde*>(task)) {
      ode->SetPos(ops.Int<0>() % 2 != 0 ? kPanRight : 0);
      ode->UpdateLayout();
      if (cSpotMan) cSpotMan->ClosePicture();
    }
  w->resume = m.pos;
  m.SetWait(1);
  m.SetYield();
}

void MVX_cmd_OdeResetSpots(Meve&, MvxOps_OdeResetSpots&) {
  if (cSpotMan) cSpotMan->ResetAll();
}

// OdeGetHourValue place, value: one of the place's values for this hour, drawn at random among those
// set, 0 when none is.
void MVX_cmd_OdeGetHourValue(Meve&, MvxOps_OdeGetHourValue& ops) {
  int32_t values[4] = {};
  int32_t set[4] = {};
  int n = 0;
  if (cSpotMan && cSpotMan->GetSpotHour(ops.Int<0>(), values) > 0)
    for (int32_t v : values)
      if (v != 0) set[n++] = v;
  ops.IntVar<1>().Store(n ? MeveWrap(int64_t{set[plat::Rand() % n]} * 100) : 0);
}

void MVX_cmd_OdePicClose(Meve&, MvxOps_OdePicClose&) {
  if (cSpotMan) cSpotMan->ClosePicture();
}

void MVX_cmd_OdePicOpen(Meve&, MvxOps_OdePicOpen& ops) {
  if (cSpotMan) cSpotMan->OpenPicture(ops.Int<0>());
}

void MVX_cmd_OdePicSlide(Meve&, MvxOps_OdePicSlide&) {
  if (cSpotMan) cSpotMan->SlidePicture(0);
}
