// Placeholder bodies of the schedule calls used so far; replaced when the manager is built.
// Nothing creates a SchMan yet, so these are never reached.
#include "model/sch_man.h"

int SchMan::SetClubPlan(int) { return 0xffff; }
int SchMan::EnterContestDays(int, int) { return 0xffff; }
int SchMan::ResetItems() { return 0xffff; }
int SchMan::ClearEventTable() { return 0xffff; }
int SchMan::ResetPlan() { return 0xffff; }
int SchMan::GetYotei(CvxYotei** out) {
  if (out) *out = nullptr;
  return 0xffff;
}
int SchMan::SaveExtra(ByteWriter&) const { return 0xffff; }
int SchMan::LoadExtra(ByteReader&) { return 0xffff; }
