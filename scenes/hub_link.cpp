// Finding the holiday hub from a sub-task.
#include "scenes/hub_link.h"

#include "core/tsks.h"
#include "core/tsks_task.h"

HubLink* FindHub() {
  Tsks_task* t = nullptr;
  if (!cTsks || cTsks->Search(HubLink::kHubCode, &t) != 0) return nullptr;
  return dynamic_cast<HubLink*>(t);
}
