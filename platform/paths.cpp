// The path resolver: Big5-aware splitting, CP950 names on disk, ASCII case folding and clash reports.
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/big5.h"

namespace plat {
namespace {

// Turns a game path into a host path by walking it one component at a time. ResolvePath splits the
// path, converts each name to UTF-8 and looks for an exact entry, then for one that differs only
// in ASCII case. The name found on disk becomes part of the directory searched for the next
// component. OpenGameFile opens the result.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Checks lead and continuation bit patterns. The Big5 pair A4 A4 fails at once, since A4 cannot
// start a UTF-8 character.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<uint8_t>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Case folding of a name: a UTF-8 name folds its ASCII bytes (no ASCII byte is part of a multi-byte
// character there); any other name is taken as Big5 and folded stepping over double-byte characters.
std::string FoldName(std::string_view name) {
  if (!IsUtf8(name)) return FoldBig5Case(name);
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

void ReportClash(const std::string& dir, const std::string& wanted, const std::vector<std::string>& names) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> guard(lock);
  // The zero byte cannot occur in a path, so it keeps directory and name apart; each such pair is
  // reported once.
  std::string key = dir + '\0' + FoldName(wanted);
  if (!reported.insert(key).second) return;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  std::fprintf(stderr, "paths: '%s' in '%s' matches several names (%s); using '%s'\n", Big5ToUtf8(wanted).c_str(),
               dir.empty() ? "." : dir.c_str(), list.c_str(), names.front().c_str());
}

// The entry of dir that matches one of the candidates with case folded; empty when none.
std::string FindFolded(const std::string& dir, const std::vector<std::string>& candidates, const std::string& wanted) {
  // A directory that cannot be opened counts as having no match.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::vector<std::string> folded;
  for (const std::string& c : candidates) folded.push_back(FoldName(c));
  std::vector<std::string> hits;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string f = FoldName(name);
    if (std::find(folded.begin(), folded.end(), f) != folded.end()) hits.push_back(name);
  }
  ::closedir(d);
  if (hits.empty()) return {};
  // readdir gives no fixed order; sorting makes the choice repeatable, with "DATA" taken before
  // "data".
  std::sort(hits.begin(), hits.end());
  if (hits.size() > 1) ReportClash(dir, wanted, hits);
  return hits.front();
}

}  // namespace

// The second byte of a Big5 character can lie in the a-z range, such as 0x61, and must stay
// unchanged.
std::string FoldBig5Case(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size();) {
    size_t n = Big5CharLen(out, i);
    if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    i += n;
  }
  return out;
}

// A Big5 character may end in 0x5C, the backslash code, as A5 5C does, and is not split there.
// Empty and "." parts vanish but ".." stays: "a\.\b//..\c" gives a, b, "..", c.
std::vector<std::string> SplitGamePath(std::string_view path, bool* absolute) {
  std::vector<std::string> parts;
  if (absolute) *absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::string cur;
  auto flush = [&] {
    if (!cur.empty() && cur != ".") parts.push_back(cur);
    cur.clear();
  };
  for (size_t i = 0; i < path.size();) {
    // Only real pairs are stepped over, so host UTF-8 names (whose continuation bytes are never '/')
    // split correctly too.
    size_t n = Big5CharLen(path, i);
    if (n == 1 && (path[i] == '\\' || path[i] == '/')) {
      flush();
    } else {
      cur.append(path.substr(i, n));
    }
    i += n;
  }
  flush();
  return parts;
}

bool Big5NameToUtf8(std::string_view big5, std::string& out) {
  if (IsAscii(big5)) {
    out.assign(big5);
    return true;
  }
  return plat::ConvertStrict("UTF-8", "CP950", big5, out);
}

bool Utf8NameToBig5(std::string_view utf8, std::string& out) {
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  return plat::ConvertStrict("CP950", "UTF-8", utf8, out);
}

std::string ResolvePath(std::string_view game_path, std::string_view base) {
  bool absolute = false;
  std::vector<std::string> parts = SplitGamePath(game_path, &absolute);
  std::string dir = absolute ? "/" : std::string(base);
  bool missing = false;  // once a component is missing, the rest cannot exist either
  for (const std::string& part : parts) {
    std::string utf8;
    bool converts = Big5NameToUtf8(part, utf8);
    const std::string& preferred = converts ? utf8 : part;
    // A ".." is joined as it stands, with no lookup.
    if (missing || part == "..") {
      dir = Join(dir, preferred);
      continue;
    }
    std::vector<std::string> candidates{preferred};
    // The name may be stored on disk in its original Big5 bytes, so these are tried after the
    // UTF-8 form.
    if (converts && utf8 != part) candidates.push_back(part);
    std::string found;
    // An exact name wins without a directory scan or clash report, even if "Data" and "DATA" both
    // exist.
    for (const std::string& c : candidates) {
      if (Exists(Join(dir, c))) {
        found = c;
        break;
      }
    }
    if (found.empty()) found = FindFolded(dir, candidates, part);
    if (found.empty()) {
      // The path is still completed with the preferred spelling, so a caller can use it to create
      // a new file.
      missing = true;
      found = preferred;
    }
    dir = Join(dir, found);
  }
  if (dir.empty()) dir = ".";
  return dir;
}

// With a writing mode, an existing file whose name differs only in case is reused. Returns null
// when fopen fails; otherwise the caller closes the file.
std::FILE* OpenGameFile(std::string_view game_path, const char* mode) {
  return std::fopen(ResolvePath(game_path).c_str(), mode);
}

}  // namespace plat
