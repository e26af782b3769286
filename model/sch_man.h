// SchMan: the schedule manager. It owns the schedule items built from "et\40.b", the school-day table
// of the current term ("et\%02d.b"), the week plan, the run plan and the repeat bookkeeping, and the
// appointment calendar; it answers the weekday periods and writes the schedule save block.
// One instance, reached through cSchMan.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cvx_schedule.h"
#include "model/cvx_yotei.h"

class ByteReader;
class ByteWriter;

class SchMan {
 public:
  static constexpr int kMaxItems = 72;
  static constexpr int kMaxDays = 376;
  static constexpr int kDayTexts = 11;
  static constexpr int kJobListSize = 22;
  static constexpr int kLessonListSize = 16;
  static constexpr int kNothing = 4000;
  static constexpr int kFreePeriod = 4001;
  static constexpr int kContinued = 3;
  static constexpr int kKeepCells = 6001;
  using Plan = std::array<std::array<int32_t, 8>, 6>;

  SchMan();
  SchMan(const SchMan& o);
  SchMan& operator=(const SchMan& o);

  // Items.
  int LoadItems();
  int ResetItems();
  int GetItem(int id, CvxSchedule** out) const;
  int ItemCount() const { return static_cast<int>(items_.size()); }
  // 0xffff when no item has the id.
  int IncCount(int id, int kind);
  int GetCount(int id, int kind) const;
  int ResetCount(int id, int kind);
  int GetItemHours(int id, int* hours) const;
  int GetItemPicturePos(int id, int* first, int* second) const;
  // Write at most capacity ids (after clearing them) and give the number available in *count.
  int GetLessonList(int* list, int* count, int capacity = kLessonListSize) const;
  int GetJobList(int* list, int* count, int capacity = kJobListSize) const;
  static int RoundItemId(int code) { return code >= 3000 && code <= 3999 ? code / 100 * 100 : code / 1000 * 1000; }

  // Plans.
  int ResetPlan();
  int GetPlan(int weekday, int* c0, int* c1, int* c2) const;
  int GetPlanInfo(int n, int* c0, int* c1, int* c2) const;
  int GetPlanOfOffset(int n, int* c0, int* c1, int* c2) const;
  int GetPlanOfDate(int year, int month, int day, int* c0, int* c1, int* c2) const;
  int SetPlanDay(int n, int c0, int c1, int c2);
  int FixPlan();
  int BuildRunPlan();
  int GetPeriodScript(char* name, size_t cap, int* code, int* hour) const;
  int CountRepeats();
  int PickRandomPlan(int* job, int* lesson);
  int GetLessonCost() const;
  int GetWeekJobPay() const;
  int SetClubPlan(int club);
  int EnterContestDays(int term, int club);
  int EnterLessonDays();
  int CancelPlan1203();
  const Plan& RunPlan() const { return run_; }
  const Plan& WeekPlan() const { return week_; }

  // The school-day table.
  int ClearEventTable();
  int LoadEventTable(int term);
  int SelectDay();
  int GetDayText(char* text, size_t cap);
  int GetDayScript(char* name, size_t cap) const;
  int DayCount() const { return day_count_; }
  int SelectedDay() const { return selected_; }
  int TextCursor() const { return cursor_; }

  int GetYotei(CvxYotei** out) {
    if (out) *out = yotei_.get();
    return 0;
  }
  CvxYotei& Yotei() const { return *yotei_; }

  int SaveExtra(ByteWriter& w) const;
  int LoadExtra(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  struct DayRecord {
    int32_t day = 0;
    std::string texts[kDayTexts];
    bool has[kDayTexts] = {};
  };
  static int Curfew();
  static int PeriodsAllowed();
  int HoursOf(int code) const;
  void ApplyClubAndCurfew(int row, int term, int* c) const;
  // Cell 0-2 of a plan row changed by the first appointment of a date.
  void ApplyAppointment(const YoteiEntry& e, int* c) const;
  void DateAfter(int n, int* year, int* month, int* day) const;
  int SumPay(int lo, int hi) const;

  int32_t loaded_term_ = 0;
  int32_t cursor_ = 0;
  int32_t day_count_ = 0;
  int32_t selected_ = 0;
  std::vector<DayRecord> days_;
  std::vector<CvxSchedule> items_;
  Plan run_{}, week_{}, last_{}, repeats_{};
  std::unique_ptr<CvxYotei> yotei_;
};

inline SchMan* cSchMan = nullptr;
