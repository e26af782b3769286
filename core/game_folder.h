// The game folder: the folder of the program file with its trailing separator, or empty when the
// search failed (every data path is then relative to the working folder). Start-up fills it.
#pragma once

constexpr int kGameFolderSize = 1024;
extern char GameFolder[kGameFolderSize];
