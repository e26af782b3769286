// The schedule manager as the daughter's club setting, the save container and the new game reach it:
// only what they call. To be completed by the schedule work (plans, items, appointments, save block);
// the global pointer stays null until that manager is created, and a club change then updates no plan.
#pragma once

class ByteReader;
class ByteWriter;
class CvxYotei;

class SchMan {
 public:
  int SetClubPlan(int club);
  int EnterContestDays(int term, int club);
  int ResetItems();
  int ClearEventTable();
  int ResetPlan();
  int GetYotei(CvxYotei** out);
  int SaveExtra(ByteWriter& w) const;
  int LoadExtra(ByteReader& r);
};

inline SchMan* cSchMan = nullptr;
