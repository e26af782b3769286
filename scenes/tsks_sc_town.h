// The town information sub-task (0x1024): the town news window with "sys\town" told of each entry
// opened (request 1 with a date, 2 without), each date picked (request 3, which the script may answer
// by asking for the event to be written into the appointment calendar through cell 4) and the close.
#pragma once
#include <array>
#include <cstdint>

#include "scenes/home_task.h"

class Tsks_sc_town : public HomeTask {
 public:
  static constexpr int kOpenedDated = 1, kOpenedPlain = 2, kDatePicked = 3, kUnmet = 4;
  static constexpr int kRegisterCell = 4;
  static constexpr int kEventKind = 6, kEventHour = 10, kEventCode = 8000;
  static constexpr int kSameName = 5;  // bytes of the name that make an event the same one

  int GetCode() override { return 0x1024; }
  int Main(Tsks* scheduler) override;

  enum State : int32_t { kStart = 0, kLoop, kWait, kDateWait };

 private:
  void PickDate(int32_t date);
  void Register();

  std::array<char, 256> name_{};  // the selection's text B: the event's name
  std::array<char, 256> text_{};  // its text A
  int32_t date_ = 0;              // the last date picked, yyyymmdd
};
