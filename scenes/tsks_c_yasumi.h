// The holiday hub: the Sunday in the daughter's room. It runs the start-of-day updates, the policy on
// the first of a month, the Sunday check script, then the command loop (the room's hot spots, the
// command bar, the main menu's requests, the holiday and information menus, the home sub-tasks one at
// a time), rest and today's planned event, and the end-of-day rules, and goes on to the week start,
// the weekdays or the ending.
#pragma once
#include <cstdint>

#include "scenes/hub_link.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_task.h"

class Tsks_c_yasumi : public SceneTask, public HubLink {
 public:
  static constexpr int kCode = 0x03;
  // Day flags (SetFlags).
  static constexpr int kTalked = 1, kOuting = 2, kAdventure = 4, kRested = 8;
  // Request words (SetRequest): 0x200 | slot loads a save, and these two.
  static constexpr int kRequestTitle = 0xF00, kRequestFreeAction = 0x400;
  // Commands of the command bar, the hot spots and the main menu that are not home sub-tasks.
  static constexpr int kCmdSave = 15, kCmdLoad = 16, kCmdDebug = 17, kCmdTitle = 18;
  static constexpr int kCmdHolidayMenu = 20, kCmdInfoMenu = 21;

  int GetCode() override { return kCode; }
  int Main(Tsks* scheduler) override;

  int SetRequest(int32_t request) override {
    request_ = request;
    return 0;
  }
  int SetFlags(int32_t bits) override {
    day_flags_ |= bits;
    return 0;
  }
  // Today's music: by season, or the music of her bad days.
  static int SeasonBgm();
  // The task code of commands 1-10, 0 for any other.
  static int CommandToTask(int command);
  // The command of a room hot spot 1-8, 0 for any other.
  static int HotSpotCommand(int spot);

  // For tests.
  int DayFlags() const { return day_flags_; }
  int Request() const { return request_; }
  int CurrentCommand() const { return current_; }

 private:
  int Entry();
  void StartOfDay();
  int CommandLoop();
  void CloseCurrent();
  void StartPending();
  void OpenHolidayMenu();
  void HolidayMenuResult(int value);
  void OpenInfoMenu();
  void InfoMenuResult(int value);
  void StartSubTask();
  void AfterSubTask();
  void LoadSlot();
  void EndOfDay();
  static void CreateWithMode(int code, int mode);
  static void HideForSubTask();

  SceneMenu menu_;
  int sub_code_ = 0;
  int menu_item_ = 0;
  int request_ = 0;
  int current_ = 0;
  int pending_ = 0;
  int32_t close_notify_ = 0;
  int keep_hour_ = 0;
  int day_index_ = 0;
  int day_flags_ = 0;
  int load_slot_ = 0;
};
