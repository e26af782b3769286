// The appointment calendar as the new game reaches it: only what it calls.
// To be completed by the appointments work; the schedule manager owns the one instance.
#pragma once

class CvxYotei {
 public:
  int Setup();
};
