// Storage of the game folder.
#include "core/game_folder.h"

char GameFolder[kGameFolderSize];
