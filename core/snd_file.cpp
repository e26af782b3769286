// Game-form path mapping and file reads for the sound manager and the movie player.
#include "core/snd_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/big5.h"

namespace {

// Turns a game path into one the disk knows, then opens or loads it. SndHostPath converts the
// separators, tries the path as written, and only then walks it component by component, asking
// FindEntry to search a folder where the exact spelling is absent. SndOpenFile goes through that
// mapping, and SndLoadFile through SndOpenFile.
bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool SameFolded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// The entry of folder matching name case-blind; name itself when none does.
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::string utf8 = plat::Big5ToUtf8(name);
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (SameFolded(entry, name) || SameFolded(entry, utf8)) {
      found = entry;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string SndHostPath(const std::string& path) {
  std::string p;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = path[i];
    // The second byte of a Big5 pair can be 0x5C, the code of a backslash, so the pair is copied
    // whole.
    if (plat::IsBig5Lead(c) && i + 1 < path.size()) {
      p += path[i];
      p += path[++i];
    } else {
      p += c == '\\' ? '/' : char(c);
    }
  }
  if (p.empty() || Exists(p)) return p;
  std::string out = p[0] == '/' ? "/" : "";
  size_t pos = out.size();
  while (pos <= p.size()) {
    size_t slash = p.find('/', pos);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(pos, slash - pos);
    if (!comp.empty()) {
      std::string candidate = out + comp;
      // out is empty or ends in a slash here, so it serves both as the prefix and as the folder to
      // search.
      if (!Exists(candidate)) candidate = out + FindEntry(out, comp);
      out = candidate;
      if (slash < p.size()) out += '/';
    }
    pos = slash + 1;
  }
  return out;
}

bool SndLoadFile(const std::string& path, std::vector<uint8_t>* out) {
  std::FILE* f = SndOpenFile(path);
  if (!f) return false;
  out->clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  // fread gives 0 at the end and on an error alike; ferror tells them apart. After an error, out
  // holds the bytes read so far.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::FILE* SndOpenFile(const std::string& path) { return std::fopen(SndHostPath(path).c_str(), "rb"); }
