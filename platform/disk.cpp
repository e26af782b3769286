// Free space by statvfs of the nearest existing ancestor, and drive letters from /proc/self/mounts.
#include "platform/disk.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/test_settings.h"

namespace plat {
namespace {

// Turns a backslash and three octal digits into one byte: \040 is 0 * 64 + 4 * 8 + 0 = 32, a
// space. A first digit of at most 3 keeps the value within 255.
std::string DecodeMountField(std::string_view f) {
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\\' && i + 3 < f.size() + 0 && f[i + 1] >= '0' && f[i + 1] <= '3') {
      out += static_cast<char>((f[i + 1] - '0') * 64 + (f[i + 2] - '0') * 8 + (f[i + 3] - '0'));
      // With the loop's own increment this passes all four characters.
      i += 3;
    } else {
      out += f[i];
    }
  }
  return out;
}

}  // namespace

uint64_t DiskFreeBytes(std::string_view native_path) {
  if (const std::optional<uint64_t> forced = GetTestSettings().free_bytes) return *forced;
  std::error_code ec;
  std::filesystem::path p =
      native_path.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(native_path);
  // An absolute path guarantees that the upward walk reaches the root.
  p = std::filesystem::absolute(p, ec).lexically_normal();
  while (true) {
    struct statvfs st {};
    // If only /opt exists, "/opt/new/app" is measured at /opt. A failed statvfs also moves on to
    // the parent.
    if (std::filesystem::exists(p, ec) && statvfs(p.c_str(), &st) == 0)
      return static_cast<uint64_t>(st.f_bfree) * static_cast<uint64_t>(st.f_frsize);
    // The root is its own parent, which ends the walk.
    if (!p.has_parent_path() || p.parent_path() == p) return 0;
    p = p.parent_path();
  }
}

std::vector<std::string> CdMountPoints(std::string_view table) {
  std::vector<std::string> points;
  std::istringstream in{std::string(table)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string dev, dir, type;
    if (!(fields >> dev >> dir >> type)) continue;
    // Decoding comes after the split, since a decoded space would break the field apart.
    if (type == "iso9660" || type == "udf") points.push_back(DecodeMountField(dir));
  }
  return points;
}

std::vector<Drive> ListDrives() {
  std::vector<Drive> drives{{'C', DriveType::Fixed, "/"}};
  std::ifstream f("/proc/self/mounts");
  std::stringstream ss;
  ss << f.rdbuf();
  char letter = 'D';
  for (const std::string& p : CdMountPoints(ss.str())) {
    // D to Z leaves room for 23 CD-ROM drives; further mounts get no letter.
    if (letter > 'Z') break;
    drives.push_back({letter++, DriveType::CdRom, p});
  }
  return drives;
}

DriveType GetDriveType(char letter) {
  // Lower case is 32 above upper case in ASCII: 'd' (100) becomes 'D' (68).
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  for (const Drive& d : ListDrives())
    if (d.letter == letter) return d.type;
  return DriveType::NoRootDir;
}

std::string MapDrivePath(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return std::string(path);
  char letter = path[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return std::string(path);
  for (const Drive& d : ListDrives()) {
    if (d.letter != letter) continue;
    // Leading separators are dropped so that exactly one slash joins root and rest: with D at
    // /media/cd, "d:\x" becomes "/media/cd/x", and "C:" becomes "/".
    std::string rest(path.substr(2));
    while (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.erase(0, 1);
    std::string root = d.root;
    if (root.empty() || root.back() != '/') root += '/';
    return root + rest;
  }
  return std::string(path);
}

}  // namespace plat
