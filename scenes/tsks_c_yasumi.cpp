// The holiday hub's states: entry, the command loop with its close handshake and dispatch, the two
// menus, the holiday sub-tasks and the requests they leave, loading a save, back to the title, rest,
// today's planned event and the end of the day.
#include "scenes/tsks_c_yasumi.h"

#include "core/app.h"
#include "core/message.h"
#include "core/save_game.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "model/calendar.h"
#include "model/cvx_yotei.h"
#include "model/moe.h"
#include "model/oya.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "scenes/scene_script.h"
#include "scenes/sub_task_link.h"
#include "scenes/yasumi_day.h"
#include "script/task_link_policy.h"
#include "windows/win_man.h"

// Plays one Sunday as a state machine: a call of Main does one step and returns, and waiting
// states repeat until a fade, script, menu or task has ended. The day passes through its start,
// the policy when due and the check script into the command loop, and ends through the end-of-day
// rules or a jump to another scene. A command waits in pending_ and becomes current_ once the slot
// is free. Home tasks run beside the loop, while tasks in sub_code_ suspend it and report back
// through request_ and day_flags_, so these must be read only after the task has gone.
CV5_TASK_FACTORY(Tsks_c_yasumi)

namespace {

constexpr int kPolicyTask = 0x1022, kScheduleTask = 0x1023, kTownTask = 0x1024;
constexpr int kSysMenuTask = 0x1028, kScriptTask = 0x1029;
constexpr int kTalkTask = 0x102A, kOutingTask = 0x102B, kAdventureTask = 0x102C, kStageSelectTask = 0x102D;
constexpr int kFreeActionTask = 0x102E, kFriendsTask = 0x102F, kNoticeTask = 0x1F00;
constexpr int kDeclined = 9900, kPlannedEvent = 200;  // rest script answers (cell 0)

Moe* Figure() {
  Moe* m = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&m);
  return m;
}
void FigureNextAction() {
  if (Moe* m = Figure()) m->NextAction();
}
void CommandBarActive(int flag) {
  if (cWinMan) cWinMan->SetActive(CmdBarWinHandle, flag);
}
int Hour() { return cCalendar ? cCalendar->GetHour() : 0; }
// Code 0 never exists, so a command without a home task, for which CommandToTask gives 0, counts
// as already closed.
bool TaskExists(int code) { return cTsks && code != 0 && cTsks->IsExist(code); }

// The task just made by Create, or null.
Tsks_task* Created(int code) {
  // Create gives only a handle, which is then looked up. Callers may pass a null result straight
  // to dynamic_cast, which yields null again and skips their setup.
  uint32_t handle = 0;
  Tsks_task* task = nullptr;
  if (!cTsks || cTsks->Create(code, &handle) != 0 || cTsks->GetTask(handle, &task) != 0) return nullptr;
  return task;
}

}  // namespace

int Tsks_c_yasumi::CommandToTask(int command) {
  // Commands 3 and 4 share the schedule task and differ only in the mode it is given, 2 or 1. The
  // code alone therefore cannot tell which of them is open; current_ does.
  static constexpr int kTasks[] = {0x1021, kPolicyTask, kScheduleTask, kScheduleTask, kTownTask,
                                   0x1025, 0x1026,      0x1027,        kSysMenuTask,  kScriptTask};
  return command >= 1 && command <= 10 ? kTasks[command - 1] : 0;
}

int Tsks_c_yasumi::HotSpotCommand(int spot) {
  // Spot 3 reads kCommands[2], command 2, which CommandToTask turns into the policy task. A spot
  // outside 1 to 8 gives 0, which CommandLoop takes as no command.
  static constexpr int kCommands[] = {kCmdHolidayMenu, 7, 2, 8, 6, kCmdInfoMenu, 9, 1};
  return spot >= 1 && spot <= 8 ? kCommands[spot - 1] : 0;
}

int Tsks_c_yasumi::SeasonBgm() { return HubSeasonMusic(); }

void Tsks_c_yasumi::CreateWithMode(int code, int mode) {
  Tsks_task* task = Created(code);
  if (auto* link = dynamic_cast<SubTaskLinkMode*>(task)) link->SetMode(mode);
}

void Tsks_c_yasumi::HideForSubTask() {
  if (cRoomScene) cRoomScene->HideItemSymbols();
  CommandBarActive(0);
}

int Tsks_c_yasumi::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0: return Entry();
    case 1:
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      state = 768;
      return 0;
    case 128:
      // Clears the cell that made Entry choose this path, so that a later entry does not take the
      // same event as carried over again. The hour itself is kept by keep_hour_.
      ScenePoke(102, 0);
      state = 768;
      return 0;
    case 768:
      if (cWinMan) {
        cWinMan->SetActive(CalWinHandle, 1);
        cWinMan->ShowCstWin();
      }
      // LoadSlot sets this flag before it returns to state 0. It is used up here, and the loaded
      // day goes straight to the commands: StartOfDay would otherwise run its updates on it and
      // could put the hour back to 10.
      if (App.LoadResume == 1) {
        App.LoadResume = 0;
        if (lpcSndMan) lpcSndMan->LoadPlayMusic(SeasonBgm(), 1);
        state = 1520;
      } else {
        state = 256;
      }
      return 0;
    case 256: StartOfDay(); return 0;
    case 512: {
      // The policy for the new month (or school year), editable; the money line from the second week.
      Tsks_task* task = Created(kPolicyTask);
      if (auto* policy = dynamic_cast<TaskLinkPolicy*>(task)) {
        policy->SetMode(0);
        if (cCalendar && cCalendar->GetWeekCount() >= 2) policy->SetOption(1);
      }
      // If the task could not be made, state 513 finds none and moves on to state2 at once, so the
      // day does not hang here.
      state = 513;
      return 0;
    }
    case 513:
      if (!TaskExists(kPolicyTask)) state = state2;
      return 0;
    case 1024: {
      int y = 0, m = 0, d = 0;
      if (cCalendar) cCalendar->GetDate(&y, &m, &d);
      // The day is noted before the check script runs, because that script may move the date.
      // State 1025 compares the two and leaves for the weekdays when they differ.
      day_index_ = Calendar::GetDayIndex(y, m, d);
      SceneRunScript("sys\\07sun0ck");
      state = 1025;
      return 0;
    }
    case 1025: {
      if (SceneScriptRunning()) return 0;
      int y = 0, m = 0, d = 0;
      if (cCalendar) cCalendar->GetDate(&y, &m, &d);
      if (Calendar::GetDayIndex(y, m, d) != day_index_) return FinishTo(scheduler, 0x05);  // moved to a weekday
      state = Hour() < 21 ? 1520 : 7936;
      return 0;
    }
    case 1520:
      FigureNextAction();
      // Drops a request made before the commands open; CommandLoop would otherwise start the debug
      // script on its first pass.
      App.DebugEscape = 0;
      state = 1536;
      return 0;
    case 1536:
      // The common way back to the commands: no command is open, the bar is active again, and an
      // old click on the room is cleared so that it is not taken as a new command.
      current_ = 0;
      CommandBarActive(1);
      if (cRoomScene) {
        cRoomScene->ShowItemSymbols();
        cRoomScene->ClearMoeClick();
      }
      state = 1537;
      return 0;
    case 1537: return CommandLoop();
    case 1538: OpenHolidayMenu(); return 0;
    case 1539: {
      const int value = menu_.Poll();
      // -1 from an open menu means no choice yet. From a menu that did not open it goes on to
      // HolidayMenuResult, which leads back to the commands instead of waiting forever.
      if (value == -1 && menu_.IsOpen()) return 0;
      HolidayMenuResult(value);
      return 0;
    }
    case 1664: CloseCurrent(); return 0;
    case 1665:
      // Waits only while the answer is pending and the task still exists, so a task that ends
      // without answering also counts as closed.
      if (close_notify_ == Tsks_task::kNotifyPending && TaskExists(CommandToTask(current_))) return 0;
      if (close_notify_ == Tsks_task::kNotifyRefused) {
        // A refusal drops the new command. current_ stays, since its task is still open.
        pending_ = 0;
        state = 1537;
        return 0;
      }
      state = 1666;
      return 0;
    case 1666:
      // Agreeing to close is not yet being gone: the next command starts only after the task has
      // disappeared, which keeps home tasks to one at a time.
      if (TaskExists(CommandToTask(current_))) return 0;
      current_ = 0;
      state = 1696;
      return 0;
    case 1696: StartPending(); return 0;
    case 1792: OpenInfoMenu(); return 0;
    case 1793: {
      const int value = menu_.Poll();
      if (value == -1 && menu_.IsOpen()) return 0;
      InfoMenuResult(value);
      return 0;
    }
    case 2560:
      if (Moe* m = Figure()) m->Halt();
      state = 2576;
      return 0;
    case 2576: StartSubTask(); return 0;
    case 2561: state = 2562; return 0;
    case 2562: AfterSubTask(); return 0;
    case 2563:
      if (Moe* m = Figure()) m->PlayDefaultMotion();
      if (cOya) cOya->SetParam(3, 0);
      state = 7936;
      return 0;
    case 2816:
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      if (cWinMan) {
        cWinMan->SetActive(CalWinHandle, 0);
        cWinMan->HideCstWin();
      }
      if (cRoomScene) cRoomScene->RoomFadeOut(1000);
      state = 2817;
      return 0;
    case 2817:
      // The load waits for the end of the fade-out, so the room is not replaced while it is still
      // in view.
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      LoadSlot();
      return 0;
    case 2819:  // the load failed: the current game goes on, its room shown again
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      if (cWinMan) {
        cWinMan->SetActive(CalWinHandle, 1);
        cWinMan->ShowCstWin();
      }
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(SeasonBgm(), 1);
      state = 1520;
      return 0;
    case 3072:
      if (cWinMan) {
        cWinMan->SetActive(CalWinHandle, 0);
        cWinMan->HideCstWin();
      }
      if (cRoomScene) cRoomScene->RoomFadeOut(10);
      state = 3073;
      return 0;
    case 3073:
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      return FinishTo(scheduler, 0x02);
    case 4096:
      SceneRunScript("sys\\yukkuri");
      state = 4097;
      return 0;
    case 4097: {
      if (SceneScriptRunning()) return 0;
      const int32_t answer = ScenePeek(0);
      // A declined rest returns to the commands and leaves no flag. Any other answer marks the day
      // as rested; 200 plays today's planned event first, and state 6657 then sees the flag and
      // goes on to the end of the day.
      if (answer == kDeclined) {
        state = 1536;
        return 0;
      }
      day_flags_ |= kRested;
      state = answer == kPlannedEvent ? 6656 : 7936;
      return 0;
    }
    case 6656: {
      int y = 0, m = 0, d = 0, hour = 0, code = 0;
      // Each buffer is one byte longer than the entry's field, which leaves room for a terminator
      // after a full field.
      char name[sizeof(YoteiEntry::name) + 1] = {}, text[sizeof(YoteiEntry::text) + 1] = {};
      if (cCalendar) cCalendar->GetDate(&y, &m, &d);
      // A name beginning with '*' marks an entry that has no script of its own.
      if (cSchMan && cSchMan->Yotei().SearchEntry(1, y, m, d, &hour, name, text, &code) == 0 && name[0] != '*')
        SceneRunScript(name);
      // When no entry was found or its name begins with '*', no script was started here, and state
      // 6657 has nothing of this event to wait for.
      state = 6657;
      return 0;
    }
    case 6657:
      if (SceneScriptRunning()) return 0;
      state = (day_flags_ & kRested) ? 7936 : 1536;
      return 0;
    case 7936: EndOfDay(); return 0;
    case 7937:
      if (TaskExists(kNoticeTask)) return 0;
      state = 7952;
      return 0;
    case 7952: return FinishTo(scheduler, HubDayEndsGame() ? 0x07 : 0x04);
    case 16128:
      SceneRunScript("test\\setting");
      state = 16129;
      return 0;
    case 16129:
      if (SceneScriptRunning()) return 0;
      FigureNextAction();
      CommandBarActive(1);
      App.DebugEscape = 0;
      state = 1536;
      return 0;
    default: return FinishTo(scheduler, 0);
  }
}

int Tsks_c_yasumi::Entry() {
  HubEnterDay();
  if (ScenePeek(102) > 0) {  // an event carried over from Saturday has set the hour
    keep_hour_ = 1;
    state = 128;
    return 0;
  }
  // The fade-in is skipped when bit 2 of the room's state is set. State 1 waits for the room in
  // both cases.
  if (cRoomScene && !(cRoomScene->GetState() & 2)) cRoomScene->RoomFadeIn(1000);
  state = 1;
  return 0;
}

// The day starts at 10 o'clock unless an event carried over has set the hour; keep_hour_ holds for
// one start only. The hour matters later, because the holiday menu offers the adventure and free
// action only at exactly 10. The test for the game's last day comes before the policy test, so no
// policy is opened on that day.
void Tsks_c_yasumi::StartOfDay() {
  HubStartOfDay();
  day_flags_ = 0;
  if (lpcSndMan) lpcSndMan->LoadPlayMusic(SeasonBgm(), 1);
  if (keep_hour_)
    keep_hour_ = 0;
  else if (cCalendar)
    cCalendar->SetHour(10);
  if (HubDayEndsGame()) {
    state = 1024;
  } else if (HubPolicyDay()) {
    state = 512;
    state2 = 1024;
  } else {
    state = 1024;
  }
}

int Tsks_c_yasumi::CommandLoop() {
  // A home task may end by itself; its slot is freed here so that the next command need not ask it
  // to close.
  if (current_ && !TaskExists(CommandToTask(current_))) current_ = 0;
  int command = 0;
  if (cRoomScene) {
    command = HotSpotCommand(cRoomScene->IsMoeClicked());
    if (command) cRoomScene->ClearMoeClick();
  }
  // The main window's menu items, each taken once.
  int32_t* requests[] = {&App.MenuSaveRequest, &App.MenuLoadRequest, &App.DebugEscape, &App.MenuTitleRequest};
  // The order matches requests[]. With several requests set, all are cleared and the last one
  // wins: save and title together give title. A request also replaces a hot spot's command.
  constexpr int kRequestCommands[] = {kCmdSave, kCmdLoad, kCmdDebug, kCmdTitle};
  for (int i = 0; i < 4; ++i)
    if (*requests[i]) {
      *requests[i] = 0;
      command = kRequestCommands[i];
    }
  WinResult r{};
  if (cWinMan) cWinMan->GetResult(CmdBarWinHandle, &r);
  // A decided choice on the command bar takes precedence over a hot spot or menu request.
  if (command == 0 || r[0] != 0) {
    if (r[0] != kWinResDecided) return 0;
    command = r[1];
  }
  // With the slot free the command starts directly. A different command first closes the open task
  // through state 1664, and choosing the open one again does nothing.
  if (current_ == 0) {
    pending_ = command;
    state = 1696;
  } else if (command != current_) {
    pending_ = command;
    state = 1664;
  }
  return 0;
}

// Asks the running home command's task to close. A task that has already gone (Close finds no task of
// its code) counts as closed: nothing would ever answer the notify word.
void Tsks_c_yasumi::CloseCurrent() {
  // Close receives the address of this word for the task's answer. It must be set to pending
  // first, as setting it afterwards could overwrite an answer already given.
  close_notify_ = Tsks_task::kNotifyPending;
  if (!cTsks || cTsks->Close(CommandToTask(current_), &close_notify_) == Tsks::kNoTaskWithCode) {
    current_ = 0;
    state = 1696;
    return;
  }
  state = 1665;
}

void Tsks_c_yasumi::StartPending() {
  current_ = pending_;
  pending_ = 0;
  // The default is to return to the loop while the home task runs. Commands that need the screen
  // to themselves set another state below.
  state = 1537;
  switch (current_) {
    case 1:
    case 5:
    case 6:
    case 7:
    case 8: Created(CommandToTask(current_)); return;
    case 2: {
      Tsks_task* task = Created(kPolicyTask);
      if (auto* policy = dynamic_cast<TaskLinkPolicy*>(task)) policy->SetMode(1);
      return;
    }
    case 3: CreateWithMode(kScheduleTask, 2); return;
    case 4: CreateWithMode(kScheduleTask, 1); return;
    case 9:
    case 10:
    case kCmdSave:
    case kCmdLoad:
    case kCmdTitle:
      HideForSubTask();
      sub_code_ = current_ == 10 ? kScriptTask : kSysMenuTask;
      // The item tells the system menu task which entry was asked for. Command 9 leaves it 0, and
      // StartSubTask then passes none.
      menu_item_ = current_ == kCmdSave ? 40015 : current_ == kCmdLoad ? 40016 : current_ == kCmdTitle ? 40019 : 0;
      state = 2560;
      return;
    case kCmdDebug:
      HideForSubTask();
      state = 16128;
      return;
    case kCmdHolidayMenu:
      HideForSubTask();
      state = 1538;
      return;
    case kCmdInfoMenu: state = 1792; return;
    default:
      FormatMessage(B5("有問題的要求(%d)"), current_);
      ReportMessage("Tsks_c_yasumi::Main", MessageBuffer);
      // The state is already 1537, and the next pass of CommandLoop clears the unknown command,
      // since it has no task.
      return;
  }
}

void Tsks_c_yasumi::OpenHolidayMenu() {
  const int hour = Hour();
  const int condition = HubBadCondition();
  const bool adventure = HubAdventureOpen();
  // The row count must match the Add calls below. At 10 o'clock with the adventure open and a
  // condition other than 12 it is 3 + 1 + 2 = 6; from 19 o'clock on only talk, rest and friends
  // remain, 3 rows.
  int rows = 3 + (hour < 19 ? 1 : 0);
  if (hour == 10) rows += (condition != 12 ? 1 : 0) + (adventure ? 1 : 0);
  state = 1539;
  if (!menu_.OpenCommands(0, 0, rows, 3)) return;
  menu_.Add(10, B5("跟女兒對話"));
  if (hour < 19) menu_.Add(11, B5("跟女兒外出"));
  if (hour == 10) {
    if (adventure) menu_.Add(12, B5("冒險"));
    if (condition != 12) menu_.Add(13, B5("自由行動"));
  }
  menu_.Add(14, hour == 10 ? B5("在家休息") : hour < 19 ? B5("休息到晚上") : B5("晚安"));
  menu_.Add(15, B5("調查交友情形"));
}

void Tsks_c_yasumi::HolidayMenuResult(int value) {
  // The result is read before the menu is closed. Anything but a decision returns to the commands,
  // whatever value was polled.
  const bool decided = menu_.LastResult() == kWinResDecided;
  menu_.Close();
  if (!decided) {
    CommandBarActive(1);
    state = 1536;
    return;
  }
  switch (value) {
    case 10:
      // Choosing to talk sets the flag at once, before the talk task runs; EndOfDay hands it to
      // the day's rules.
      day_flags_ |= kTalked;
      sub_code_ = kTalkTask;
      break;
    case 11: sub_code_ = kOutingTask; break;
    case 12: sub_code_ = kStageSelectTask; break;
    case 13: sub_code_ = kFreeActionTask; break;
    case 15: sub_code_ = kFriendsTask; break;
    case 14: state = 4096; return;
    default:
      CommandBarActive(1);
      state = 1536;
      return;
  }
  menu_item_ = 0;
  state = 2560;
}

void Tsks_c_yasumi::OpenInfoMenu() {
  int y = 0, m = 0, d = 0;
  if (cCalendar) cCalendar->GetDate(&y, &m, &d);
  const bool first_sunday = y == 2001 && m == 4 && d == 8;  // the town is not open yet
  state = 1793;
  // The state is set before opening, so a menu that fails to open is still handled by state 1793
  // and ends up back at the commands.
  if (!menu_.OpenCommands(0, 0, first_sunday ? 2 : 3, 4)) return;
  menu_.Add(10, B5("打工資訊"));
  menu_.Add(11, B5("才藝班資訊"));
  if (!first_sunday) menu_.Add(12, B5("都市資訊"));
}

void Tsks_c_yasumi::InfoMenuResult(int value) {
  const bool decided = menu_.LastResult() == kWinResDecided;
  menu_.Close();
  if (!decided || value < 10 || value > 12) {
    CommandBarActive(1);
    state = 1536;
    return;
  }
  menu_item_ = 0;
  const int code = value == 12 ? kTownTask : kScheduleTask;
  if (!TaskExists(code)) {
    if (value == 12) {
      Created(kTownTask);
    } else {
      CreateWithMode(kScheduleTask, value == 10 ? 2 : 1);
    }
    // The task was made here and not by StartPending, so current_ is set to the matching command
    // by hand. Value 11 opens the schedule in mode 1 and becomes command 4, just as from the
    // command bar; the loop can then close it like any home task.
    current_ = value == 10 ? 3 : value == 11 ? 4 : 5;
  }
  state = 1537;
}

void Tsks_c_yasumi::StartSubTask() {
  // Cleared before the task is made, so that AfterSubTask sees only a request left by this task
  // and not one from an earlier task.
  request_ = 0;
  Tsks_task* task = Created(sub_code_);
  if (sub_code_ == kSysMenuTask && menu_item_ != 0)
    if (auto* link = dynamic_cast<SubTaskLinkMenuItem*>(task)) link->SetMenuItem(menu_item_);
  state = 2561;
}

void Tsks_c_yasumi::AfterSubTask() {
  // Stage selection can be followed by the adventure task, so the hub stays suspended until both
  // have gone.
  if (TaskExists(sub_code_) || (sub_code_ == kStageSelectTask && TaskExists(kAdventureTask))) return;
  // The order of the tests decides: a free action request starts that task without returning to
  // the commands, and from 21 o'clock the day ends before a load or title request is looked at. A
  // load request carries its slot in the low byte: 0x203 loads slot 3, while 0x2FF is not
  // accepted.
  if (request_ == kRequestFreeAction) {
    sub_code_ = kFreeActionTask;
    state = 2576;
  } else if (Hour() >= 21) {
    state = 2563;
  } else if ((request_ & ~0xFF) == 0x200 && (request_ & 0xFF) < 255) {
    load_slot_ = request_ & 0xFF;
    state = 2816;
  } else if (request_ == kRequestTitle) {
    state = 3072;
  } else {
    FigureNextAction();
    CommandBarActive(1);
    state = 1536;
  }
}

// A failed load leaves the game as it was (the loader changes nothing then): the hub stays on it
// instead of starting over as if a game had been loaded.
void Tsks_c_yasumi::LoadSlot() {
  if (LoadGame(load_slot_) != 0) {
    // The room was faded out for the load, so it is faded in again; state 2819 then restores the
    // calendar, the window and the music.
    if (cRoomScene) cRoomScene->RoomFadeIn(1000);
    state = 2819;
    return;
  }
  if (Moe* m = Figure()) {
    m->PlayDefaultMotion();
    m->SetActive(0);
  }
  // Going back to state 0 enters the hub again with the loaded game, and the flag makes state 768
  // resume the day instead of starting it.
  App.LoadResume = 1;
  state = 0;
}

void Tsks_c_yasumi::EndOfDay() {
  // The day's flags go to the end-of-day rules, whose answer decides whether the notice task is
  // shown. State 7937 waits for it, and passes at once if it could not be made.
  if (HubEndOfDay(day_flags_)) {
    Created(kNoticeTask);
    state = 7937;
  } else {
    state = 7952;
  }
}
