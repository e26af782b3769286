// The shell stand-in: special folders by the XDG conventions and shortcuts as Desktop Entry files.
// Promises: the programs menu is $XDG_DATA_HOME/applications (~/.local/share/applications), the desktop
// the XDG_DESKTOP_DIR entry of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config), else the variable of that
// name, else ~/Desktop ("" when it is the home folder itself), Program Files ~/Games; an unknown folder
// is "" (never a
// guess; the folder need not exist). A shortcut is a .desktop file (a ".lnk" link name becomes
// ".desktop"), written as a new file that replaces whatever is at its name (a link is replaced, never
// followed), whose Exec line quotes the target and its arguments by the Desktop Entry rules and whose
// Path is the working folder. All paths are native UTF-8; descriptions are UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace plat {

enum class SpecialFolder { Programs, Desktop, ProgramFiles };

std::string GetSpecialFolderPath(SpecialFolder folder);

// The folder of one entry (such as "XDG_DESKTOP_DIR") of a user-dirs file's text: a line
// NAME="$HOME/path" (home joined with the path) or NAME="/path", backslash escapes undone; the last
// such line wins. "" when there is none. Exposed for tests.
std::string UserDirFromConfig(std::string_view text, std::string_view name, const std::string& home);

struct ShortcutInfo {
  std::string target;       // the program to start
  std::string arguments;    // one argument, quoted as a whole; empty for none
  std::string working_dir;  // empty for none
  std::string description;  // the Name; empty takes the link's file name
  std::string icon;         // empty for none
  int icon_index = 0;
  int show_cmd = -1;  // kept as a comment; a launcher has no minimised start
  int hotkey = 0;     // not expressible in a Desktop Entry; ignored
};

// Result codes of CreateShortcut.
constexpr int kShortcutOk = 0;
constexpr int kShortcutBadArgument = 87;  // target or link missing, or a control character in a field
constexpr int kShortcutWriteFailed = 5;

int CreateShortcut(const ShortcutInfo& info, std::string_view link_path);
// The file CreateShortcut writes for a link path.
std::string ShortcutFilePath(std::string_view link_path);

// One argument of an Exec line: double quotes, with '"', '`', '$' and '\' escaped and '%' doubled,
// then the string-value escape of the backslash. Returns false for control characters.
bool DesktopExecQuote(std::string_view arg, std::string* out);

}  // namespace plat
