// The disk stand-in: free space of a folder and the drive letters of the mounted file systems.
// Promises: free space is that of the nearest existing ancestor of the folder (the folder need not exist
// yet), all free blocks counted; CV5_FREE_BYTES overrides it for tests. Drive C is the root file system;
// mounted iso9660/udf file systems are CD-ROM drives, lettered from D in mount order. Nothing is cached.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Free bytes for the native path (UTF-8; relative to the current folder when relative); 0 on failure.
uint64_t DiskFreeBytes(std::string_view native_path);

enum class DriveType { NoRootDir, Fixed, CdRom };
struct Drive {
  char letter;
  DriveType type;
  std::string root;  // native mount point
};

std::vector<Drive> ListDrives();
DriveType GetDriveType(char letter);
// A path that begins with a drive letter and a colon ("D:\x", "d:") gets that drive's root in place of
// the letter; any other path comes back unchanged. Separators are left as they are.
std::string MapDrivePath(std::string_view path);

// Mount points from a mounts table in the /proc/self/mounts form, decoding its octal escapes; only the
// file system types a CD-ROM drive carries. Exposed for tests.
std::vector<std::string> CdMountPoints(std::string_view mounts_table);

}  // namespace plat
