// Storage of the answers other folders install for the engine core.
#include "core/ui_queries.h"

#include "windows/win_man.h"

UiQueries gUiQueries;

int32_t UiPartsTexture() { return cWinMan ? cWinMan->GetPartsTex() : 0; }
