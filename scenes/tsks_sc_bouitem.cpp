// The adventure item menu's states: the list, the item selection, the chosen item's picture and texts
// with use, discard and cancel, the item script, the discard count and its answer, and back.
#include "scenes/tsks_sc_bouitem.h"

#include <algorithm>
#include <cstdio>

#include "core/message.h"
#include "core/task_registry.h"
#include "core/tex_man.h"
#include "core/tsks.h"
#include "model/item_man.h"
#include "platform/big5.h"
#include "script/task_link_item_select.h"
#include "windows/discard_win.h"
#include "windows/msg_win.h"
#include "windows/win_man.h"

// Lets the player use or discard items during an adventure, looping until the selection is
// cancelled or no usable item is left. Each round lists the flagged items, hands them to a
// separate selection task and polls it for an item number. The chosen item is shown with its
// picture and a menu; use runs its script, discard asks for a number and a confirmation.
// Afterwards the selection task is ended and the list built anew, so changed counts show. One
// message window and one choice menu are shared by all the steps.
CV5_TASK_FACTORY(Tsks_sc_bouitem)

namespace {

constexpr int kSelectTask = 0x1F02;

enum : int32_t {
  kList = 256,
  kNoneShown = 257,
  kNoneClosing = 258,
  kSelect = 272,
  kSelectWait = 273,
  kSelectEnding = 274,
  kItem = 512,
  kItemWait = 513,
  kUseShown = 520,
  kUseScript = 521,
  kDiscardWait = 530,
  kDiscardShown = 531,
  kBackToList = 768,
  kBackWait = 769,
};

// Looked up by code at each use; null if the task is gone or lacks the selection interface.
TaskLinkItemSelect* SelectTask() {
  Tsks_task* t = nullptr;
  if (!cTsks || cTsks->Search(kSelectTask, &t) != 0) return nullptr;
  return dynamic_cast<TaskLinkItemSelect*>(t);
}

bool WindowsIdle() { return !cWinMan || !cWinMan->IsBusy(); }

}  // namespace

Tsks_sc_bouitem::~Tsks_sc_bouitem() {
  DeletePicture();
  if (cTsks) cTsks->End(kSelectTask);
}

// May be called repeatedly, as the handle is cleared; the use path does so before the script and
// again in kBackToList.
void Tsks_sc_bouitem::DeletePicture() {
  if (picture_ && cTexMan) cTexMan->DeleteTexBase(picture_);
  picture_ = 0;
}

// Reuses the open window if there is one. The old text is cleared first so the new one replaces
// it.
void Tsks_sc_bouitem::Message(const std::string& text, bool wait) {
  if (!message_.IsOpen()) {
    WinOpenParam p;
    p.kind = WinKindNumber(WinKind::MsgWin);
    message_.Open(p);
  }
  if (auto* msg = message_.As<MsgWin>()) {
    msg->Clear();
    msg->SetText(text.c_str());
    msg->SetWait(wait ? 1 : 0);
  }
}

void Tsks_sc_bouitem::List() {
  count_ = 0;
  // The count is capped at kMaxItems, the limit given for ids_, because StartSelect reads that
  // many entries.
  if (cItemMan) count_ = std::min(cItemMan->ListFlagged(ids_.data(), kMaxItems), kMaxItems);
  if (count_ > 0) {
    state = kSelect;
    return;
  }
  Message(B5("身上沒有在冒險中可以使用的道具。"), false);
  state = kNoneShown;
}

void Tsks_sc_bouitem::StartSelect() {
  if (cTsks) cTsks->Create(kSelectTask);
  // Items and title are handed over before Start. If the task could not be created, kSelectWait
  // finds none and treats it as a cancel.
  if (TaskLinkItemSelect* sel = SelectTask()) {
    sel->SetParam2(184, 64);
    for (int i = 0; i < count_; ++i) sel->AddItem(ids_[static_cast<size_t>(i)]);
    sel->SetTitle(B5("道具"));
    sel->SetParam1(0);
    sel->Start();
  }
  state = kSelectWait;
}

void Tsks_sc_bouitem::ShowItem() {
  const ItemRecord* r = nullptr;
  // name_ is a member because the later use and discard messages repeat it; without a record it
  // and the texts stay empty.
  name_.clear();
  std::string text[2];
  if (cItemMan && cItemMan->GetRecord(item_, &r) == 0 && r) {
    name_ = r->name;
    text[0] = r->text[0];
    text[1] = r->text[1];
  }
  char picture[32];
  // Four digits with leading zeros: item 12 gives "item\i0012l".
  std::snprintf(picture, sizeof picture, "item\\i%04dl", static_cast<int>(item_));
  if (cTexMan && cTexMan->CreateTexBase(&picture_, picture, 0) == 0) {
    cTexMan->SetXY(picture_, 352, 344);
    cTexMan->SetSize(picture_, 96, 96);
    cTexMan->SetLayer(picture_, 3);
    cTexMan->FadeIn(picture_, 500);
  } else {
    picture_ = 0;
  }
  Message(name_ + "\n\n" + text[0] + "\n" + text[1], false);
  if (choices_.OpenChoices(472, 368, 112, 3)) {
    choices_.Add(kUse, B5("使用"));
    choices_.Add(kDiscard, B5("丟棄"));
    choices_.Add(kCancel, B5("取消"));
    choices_.SetCancel(kCancel);
  }
  state = kItemWait;
}

void Tsks_sc_bouitem::Decided(int value) {
  // The item menu has to close first, as the yes/no question opens in the same choices_.
  choices_.Close();
  if (value == kUse) {
    Message(std::string(B5("%女兒的名字%，使用")) + name_ + B5("看看。"), true);
    state = kUseShown;
  } else if (value == kDiscard) {
    Message(name_ + B5("要丟棄嗎？"), false);
    if (choices_.OpenChoices(632, 456, 112, 2)) {
      choices_.Add(kYes, B5("是"));
      choices_.Add(kNo, B5("不是"));
    }
    WinOpenParam p;
    p.kind = WinKindNumber(WinKind::DiscardWin);
    // The number that can be discarded is limited to how many are held.
    if (discard_window_.Open(p))
      if (auto* w = discard_window_.As<DiscardWin>()) w->SetMax(cItemMan ? cItemMan->GetCount(item_) : 1);
    state = kDiscardWait;
  } else {
    message_.Close();
    state = kBackToList;
  }
}

void Tsks_sc_bouitem::DiscardAnswer(int value) {
  auto* w = discard_window_.As<DiscardWin>();
  // The number is read while the window is still open, before the Close below.
  discard_ = w ? w->GetValue() : 0;
  choices_.Close();
  discard_window_.Close();
  if (value == kYes) {
    Message(name_ + B5("將") + "\n" + B5("丟棄了"), true);
    // Nothing is taken away for a count of 0 or a negative one, though the message is shown either
    // way.
    if (cItemMan && discard_ > 0) cItemMan->SubItem(item_, discard_);
  } else {
    Message(name_ + B5("將") + "\n" + B5("的丟棄取消了"), true);
  }
  state = kDiscardShown;
}

int Tsks_sc_bouitem::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0: state = kList; [[fallthrough]];
    case kList: List(); return 0;
    case kNoneShown:
      if (!Clicked()) return 0;
      message_.Close();
      state = kNoneClosing;
      return 0;
    case kNoneClosing: return WindowsIdle() ? FinishTo(scheduler, 0) : 0;
    case kSelect: StartSelect(); return 0;
    case kSelectWait: {
      TaskLinkItemSelect* sel = SelectTask();
      // 0 means still choosing, a positive value is the item number and a negative one a cancel. A
      // missing task reads as -1, so the menu ends instead of waiting.
      const int r = sel ? sel->GetResult() : -1;
      if (r == 0) return 0;
      if (r < 0) {
        if (cTsks) cTsks->End(kSelectTask);
        state = kSelectEnding;
        return 0;
      }
      item_ = r;
      state = kItem;
      ShowItem();
      return 0;
    }
    case kSelectEnding:
      // Finishes only after the selection task has really gone and the windows are idle.
      if ((cTsks && cTsks->IsExist(kSelectTask)) || !WindowsIdle()) return 0;
      return FinishTo(scheduler, 0);
    case kItemWait: {
      const int value = choices_.Poll();
      if (value >= 0) Decided(value);
      return 0;
    }
    case kUseShown:
      if (!Clicked()) return 0;
      // Picture and message are removed before the item's script starts. If it does not start, the
      // failure is reported and the list returns.
      DeletePicture();
      message_.Close();
      if (!cItemMan || cItemMan->RunItemScript(item_) != 0) {
        ReportMessage("ts_boitm", FormatMessage(B5("道具%04d的劇本啟動失敗"), static_cast<int>(item_)));
        state = kBackToList;
        return 0;
      }
      state = kUseScript;
      return 0;
    case kUseScript:
      if (cItemMan && cItemMan->IsItemScriptRunning()) return 0;
      state = kBackToList;
      return 0;
    case kDiscardWait: {
      const int value = choices_.Poll();
      if (value >= 0) DiscardAnswer(value);
      return 0;
    }
    case kDiscardShown:
      if (!Clicked()) return 0;
      message_.Close();
      state = kBackToList;
      return 0;
    case kBackToList:
      DeletePicture();
      if (cTsks) cTsks->End(kSelectTask);
      state = kBackWait;
      return 0;
    case kBackWait:
      // The old selection task must be gone before a new one is created, since SelectTask searches
      // by code and could find the old one with its old result.
      if ((cTsks && cTsks->IsExist(kSelectTask)) || !WindowsIdle()) return 0;
      state = kList;
      return 0;
    default: return FinishTo(scheduler, 0);
  }
}
