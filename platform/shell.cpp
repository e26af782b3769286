// Special folders from the environment and Desktop Entry files for shortcuts.
#include "platform/shell.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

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

}  // namespace

std::string GetSpecialFolderPath(SpecialFolder folder) {
  std::string home = Env("HOME");
  switch (folder) {
    case SpecialFolder::Programs: {
      std::string data = Env("XDG_DATA_HOME");
      if (!data.empty()) return data + "/applications";
      return home.empty() ? std::string() : home + "/.local/share/applications";
    }
    case SpecialFolder::Desktop: {
      std::string desk = Env("XDG_DESKTOP_DIR");
      if (!desk.empty()) return desk;
      return home.empty() ? std::string() : home + "/Desktop";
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
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return kShortcutWriteFailed;
  f << text;
  f.close();
  if (!f) return kShortcutWriteFailed;
  chmod(file.c_str(), 0755);
  return kShortcutOk;
}

}  // namespace plat
