// Storage of the answers other folders install for the engine core.
#include "core/ui_queries.h"

UiQueries gUiQueries;
