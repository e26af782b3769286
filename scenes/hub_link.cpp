// Finding the holiday hub from a sub-task.
#include "scenes/hub_link.h"

#include "core/tsks_find.h"

HubLink* FindHub() { return FindTaskAs<HubLink>(HubLink::kHubCode); }
