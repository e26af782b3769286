// Special folders from the environment and the user-dirs file, and Desktop Entry files for shortcuts.
#include "platform/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool HasControl(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The string-value escape of Desktop Entry keys (only the backslash can occur: no control characters).
std::string EscapeString(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Writes the whole text to a new file beside path and renames it over path: a link at path is
// replaced, never written through, and a reader never sees half an entry.
bool WriteNewFile(const std::string& path, const std::string& text, mode_t mode) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  static unsigned count = 0;
  std::string tmp;
  int fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; ++tries) {
    tmp = folder + ".cv5-new-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = fchmod(fd, mode) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace

std::string UserDirFromConfig(std::string_view text, std::string_view name, const std::string& home) {
  std::string result;
  std::istringstream in{std::string(text)};
  std::string line;
  const std::string key = std::string(name) + "=";
  std::string base = home;
  while (!base.empty() && base.back() == '/') base.pop_back();
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
    i += key.size();
    if (i >= line.size() || line[i] != '"') continue;
    ++i;
    std::string path;
    if (line.compare(i, 5, "$HOME") == 0) {
      i += 5;
      if (i < line.size() && line[i] != '/' && line[i] != '"') continue;  // "$HOMEX" is no home path
      path = base;
    } else if (i >= line.size() || line[i] != '/') {
      continue;  // only "$HOME/..." and absolute paths are allowed
    }
    bool closed = false;
    for (; i < line.size(); ++i) {
      if (line[i] == '"') {
        closed = true;
        break;
      }
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      path += line[i];
    }
    if (!closed) continue;
    while (path.size() > 1 && path.back() == '/') path.pop_back();  // "$HOME/" is the home folder
    result = path;  // the last entry wins, as when the file is read by a shell
  }
  return result;
}

std::string GetSpecialFolderPath(SpecialFolder folder) {
  std::string home = Env("HOME");
  switch (folder) {
    case SpecialFolder::Programs: {
      std::string data = Env("XDG_DATA_HOME");
      if (!data.empty()) return data + "/applications";
      return home.empty() ? std::string() : home + "/.local/share/applications";
    }
    case SpecialFolder::Desktop: {
      if (home.empty()) return std::string();
      std::string config = Env("XDG_CONFIG_HOME");
      if (config.empty()) config = home + "/.config";
      std::ifstream f(config + "/user-dirs.dirs", std::ios::binary);
      std::stringstream text;
      if (f) text << f.rdbuf();
      // As the user-dirs tools read it: the file's entry, else the variable of that name, else ~/Desktop.
      std::string desk = UserDirFromConfig(text.str(), "XDG_DESKTOP_DIR", home);
      if (desk.empty()) desk = Env("XDG_DESKTOP_DIR");
      if (desk.empty()) return home + "/Desktop";
      // The home folder itself marks a desktop the user switched off.
      std::string h = home;
      while (!h.empty() && h.back() == '/') h.pop_back();
      return desk == h || desk == h + "/" ? std::string() : desk;
    }
    case SpecialFolder::ProgramFiles: return home.empty() ? std::string() : home + "/Games";
  }
  return std::string();
}

bool DesktopExecQuote(std::string_view arg, std::string* out) {
  if (HasControl(arg)) return false;
  std::string q = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    if (c == '%') q += '%';
    q += c;
  }
  q += '"';
  *out = EscapeString(q);
  return true;
}

std::string ShortcutFilePath(std::string_view link_path) {
  std::string p(link_path);
  if (p.size() >= 4) {
    std::string ext = p.substr(p.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == ".lnk") p.erase(p.size() - 4);
  }
  return p + ".desktop";
}

int CreateShortcut(const ShortcutInfo& info, std::string_view link_path) {
  if (info.target.empty() || link_path.empty()) return kShortcutBadArgument;
  std::string exec, arg;
  if (!DesktopExecQuote(info.target, &exec)) return kShortcutBadArgument;
  if (!info.arguments.empty()) {
    if (!DesktopExecQuote(info.arguments, &arg)) return kShortcutBadArgument;
    exec += ' ' + arg;
  }
  if (HasControl(info.working_dir) || HasControl(info.description) || HasControl(info.icon))
    return kShortcutBadArgument;
  std::string file = ShortcutFilePath(link_path);
  std::string name = info.description;
  if (name.empty()) {
    size_t slash = file.rfind('/');
    name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    name.erase(name.size() - 8);
  }
  std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapeString(name) + "\nExec=" + exec + "\n";
  if (!info.working_dir.empty()) text += "Path=" + EscapeString(info.working_dir) + "\n";
  if (!info.icon.empty()) text += "Icon=" + EscapeString(info.icon) + "\n";
  if (info.show_cmd == 2 || info.show_cmd == 7) text += "X-CV5-ShowCommand=minimized\n";
  text += "Terminal=false\n";
  return WriteNewFile(file, text, 0755) ? kShortcutOk : kShortcutWriteFailed;
}

}  // namespace plat
