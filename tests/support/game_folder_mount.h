// The game folder of a test: points the file layer at a temporary folder in loose-file mode, and back.
#pragma once
#include <cstdio>
#include <string>

#include "core/game_folder.h"
#include "core/pkgf.h"

inline void MountTestGameFolder(const std::string& folder_with_slash) {
  std::snprintf(GameFolder, kGameFolderSize, "%s", folder_with_slash.c_str());
  PKGFinit();
  PKGFmount(nullptr);
}

inline void UnmountTestGameFolder() {
  PKGFterm();
  GameFolder[0] = '\0';
}
