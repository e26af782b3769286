// The item selection's list and states: waiting for the start, the window, the decision and the
// owner's end.
#include "scenes/tsks_sc_selitem.h"

#include <algorithm>
#include <cstring>

#include "core/message.h"
#include "core/task_registry.h"
#include "platform/big5.h"
#include "windows/uit_win.h"
#include "windows/win_sprite.h"

// The owner fills the list and window options while state is 0, then Start moves it to 16, where
// the next Main call opens the window and hands them over. State 32 polls that window and keeps
// the answer in result_. After an answer, state 256 holds the task until a close request, so the
// owner can still read GetResult.
CV5_TASK_FACTORY(Tsks_sc_selitem)

int Tsks_sc_selitem::AddItem(int id) {
  // The duplicate check comes before the limit, so adding a listed id again returns 0 even when
  // 256 are listed.
  if (std::find(ids_.begin(), ids_.begin() + count_, id) != ids_.begin() + count_) return 0;
  if (count_ >= kMaxItems) {
    ReportMessage("Tsks_sc_selitem::AddItem", B5("無法繼續增加道具了"));
    return kRefused;
  }
  ids_[static_cast<size_t>(count_++)] = id;
  return 0;
}

int Tsks_sc_selitem::Start() {
  if (state != 0) return kRefused;
  state = 16;
  return 0;
}

int Tsks_sc_selitem::SetTitle(const char* text) {
  // strncpy adds no terminator when text has 80 or more bytes; the zeroed 81st byte ends the
  // title.
  std::memset(title_, 0, sizeof title_);
  if (text) std::strncpy(title_, text, kMaxTitle);
  return 0;
}

int Tsks_sc_selitem::SetParam1(int mode) {
  mode_ = mode;
  return 0;
}

int Tsks_sc_selitem::SetParam2(int x, int y) {
  x_ = x;
  y_ = y;
  return 0;
}

int Tsks_sc_selitem::SetParam3(int close_button) {
  close_button_ = close_button;
  return 0;
}

int Tsks_sc_selitem::Refresh() {
  if (auto* w = window_.As<UitWin>()) return w->Refresh();
  return 0;
}

int Tsks_sc_selitem::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0: return 0;
    case 16: {
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::UitWin);
      p.mode = mode_;
      p.x = x_;
      p.y = y_;
      window_.Open(p);
      if (auto* w = window_.As<UitWin>()) {
        w->AddIds(count_, ids_.data(), 1);
        w->SetTitle(title_);
        w->EnableClose(close_button_);
      }
      result_ = 0;
      state = 32;
      return 0;
    }
    case 32: {
      // The close request is tested first, so a decision arriving in the same frame is dropped and
      // result_ stays 0.
      if (CloseRequested()) {
        window_.Close();
        return kFinished;
      }
      const WinResult r = window_.Result();
      if (r[0] == kWinResDecided) {
        window_.SetActive(0);
        result_ = r[1];
        state = 256;
      } else if (r[0] == kWinResCancelled) {
        result_ = kCancelled;
        state = 256;
      }
      return 0;
    }
    case 256:
      if (!CloseRequested()) return 0;
      window_.Close();
      return kFinished;
    default: return kFinished;
  }
}
