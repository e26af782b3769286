// The registry store, the shell's special folders and Desktop Entry shortcuts, the disk stand-in and
// the dialog stand-in's scripted modal loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "installer/test_util.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "platform/disk.h"
#include "platform/registry.h"
#include "platform/shell.h"

using namespace insttest;

namespace {

// In-process dialogs run without a display whatever the test runner's environment says.
const int kHeadless = setenv("CV5_HEADLESS", "1", 1);

using plat::RegRoot;

TEST(Registry, ValuesRoundTripEveryByteAndKeysIgnoreCase) {
  TempDir t;
  // Puts the store below a temporary folder, so the test neither reads nor changes the one of the
  // user who runs it.
  ScopedEnv cfg("XDG_CONFIG_HOME", t.path().string());
  std::string key = std::string("Software\\MORVEL\\") + B5("功能");  // a trail byte 0x5C inside a key name
  struct Case {
    const char* name;
    std::string value;
  } cases[] = {
      {"plain", "C:\\Games\\x"},
      {"big5", B5("請點桌面上的捷徑")},
      {"quotes and lines", "a \"quoted\"\nsecond\tline\\"},
      {"raw pair", std::string("\x81\x30 and \xFF", 8)},
      {"empty", ""},
  };
  // All values are written before the first one is read, so a write that damaged an earlier value
  // shows up in the second loop.
  for (const Case& c : cases) ASSERT_TRUE(plat::RegSetString(RegRoot::LocalMachine, key, c.name, c.value)) << c.name;
  for (const Case& c : cases) EXPECT_EQ(plat::RegGetString(RegRoot::LocalMachine, key, c.name), c.value) << c.name;

  // Only the ASCII letters change case. The Big5 bytes stay as they are, since folding a trail
  // byte as if it were a letter would name another key.
  std::string upper = std::string("SOFTWARE\\morvel\\") + B5("功能");
  EXPECT_TRUE(plat::RegKeyExists(RegRoot::LocalMachine, upper));
  EXPECT_EQ(plat::RegGetString(RegRoot::LocalMachine, upper, "PLAIN"), "C:\\Games\\x");
  // The two roots are separate: a key made under one does not appear under the other.
  EXPECT_FALSE(plat::RegKeyExists(RegRoot::CurrentUser, key));
  EXPECT_TRUE(plat::RegKeyExists(RegRoot::LocalMachine, "Software\\MORVEL")) << "parents are created";

  std::string file = ReadFile(plat::RegistryFilePath());
  EXPECT_NE(file.find("功能"), std::string::npos) << "the store is readable UTF-8";
  // Five lines for the values, three for the keys Software, MORVEL and the Big5 one, and one more.
  // The value holding a line feed would make it ten if that were written raw.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1 + 3 + 5) << "no raw line feed from a value";

  ASSERT_TRUE(plat::RegDeleteValue(RegRoot::LocalMachine, key, "BIG5"));
  EXPECT_FALSE(plat::RegGetString(RegRoot::LocalMachine, key, "big5"));
  ASSERT_TRUE(plat::RegDeleteKey(RegRoot::LocalMachine, "software\\morvel"));
  EXPECT_FALSE(plat::RegKeyExists(RegRoot::LocalMachine, key)) << "subkeys go with their key";
  EXPECT_TRUE(plat::RegKeyExists(RegRoot::LocalMachine, "Software"));
}

TEST(Registry, RefusesEmptyKeyComponents) {
  TempDir t;
  ScopedEnv cfg("XDG_CONFIG_HOME", t.path().string());
  EXPECT_FALSE(plat::RegCreateKey(RegRoot::LocalMachine, ""));
  // The doubled backslash leaves an empty component in the middle, and the trailing one in the
  // next call leaves it at the end. Both are refused, not collapsed.
  EXPECT_FALSE(plat::RegCreateKey(RegRoot::LocalMachine, "a\\\\b"));
  EXPECT_FALSE(plat::RegSetString(RegRoot::LocalMachine, "a\\", "x", "y"));
  bool created = false;
  EXPECT_TRUE(plat::RegCreateKey(RegRoot::LocalMachine, "a\\b", &created));
  EXPECT_TRUE(created);
  // Success means that the key exists afterwards; created tells whether this call made it. The
  // other letter case finds the existing key, so the flag goes from true to false.
  EXPECT_TRUE(plat::RegCreateKey(RegRoot::LocalMachine, "A\\B", &created));
  EXPECT_FALSE(created);
}

TEST(Shell, SpecialFoldersFollowXdg) {
  TempDir t;
  ScopedEnv home("HOME", "/home/someone");
  {
    ScopedEnv data("XDG_DATA_HOME", "/x/data");
    ScopedEnv config("XDG_CONFIG_HOME", t.path().string());
    ScopedEnv desk("XDG_DESKTOP_DIR", "/x/desk");
    // The file lies in the folder XDG_CONFIG_HOME names. The desktop is asked for three times with
    // the variable unchanged: an entry in the file wins over it, a file without the entry falls
    // back to it, and an entry naming the home folder itself gives an empty path.
    WriteFile(t.path() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::Programs), "/x/data/applications");
    EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::Desktop), "/home/someone/桌面") << "the file counts";
    WriteFile(t.path() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n");
    EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::Desktop), "/x/desk") << "no entry: the variable";
    WriteFile(t.path() / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n");
    EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::Desktop), "") << "the home folder: no desktop";
  }
  // Removed outright, so that values from the test runner's environment cannot decide the defaults
  // checked below.
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DESKTOP_DIR");
  // No user-dirs file below ~/.config: the usual name.
  EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::Programs), "/home/someone/.local/share/applications");
  EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::Desktop), "/home/someone/Desktop");
  EXPECT_EQ(plat::GetSpecialFolderPath(plat::SpecialFolder::ProgramFiles), "/home/someone/Games");
}

TEST(Shell, UserDirsEntriesAreReadAsTheUserDirsFileDefinesThem) {
  struct Case {
    const char* text;
    const char* desktop;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/h/Desktop"},
      {"  XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", "/h/My \"Desk\""},
      {"XDG_DESKTOP_DIR=\"/srv/desk/\"\n", "/srv/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/h"},
      {"# XDG_DESKTOP_DIR=\"$HOME/commented\"\n", ""},
      {"XDG_DESKTOP_DIR=\"relative/desk\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOMEdesk\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", ""},
      {"XDG_DESKTOP_DIR=$HOME/unquoted\n", ""},
      {"XDG_DESKTOP_DIRS=\"$HOME/other\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/first\"\nXDG_DESKTOP_DIR=\"$HOME/last\"\n", "/h/last"},
  };
  // The home folder is passed with a trailing slash, yet the results hold a single one, as in
  // /h/Desktop. An empty result stands for an entry that does not count: commented out, relative,
  // unquoted, unclosed, or with a longer name. Of two valid entries the last one wins.
  for (const Case& c : cases) EXPECT_EQ(plat::UserDirFromConfig(c.text, "XDG_DESKTOP_DIR", "/h/"), c.desktop) << c.text;
}

TEST(Shell, ExecQuotingFollowsTheDesktopEntryRules) {
  struct Case {
    const char* arg;
    const char* exec;
  } cases[] = {
      {"/a b/CV5", "\"/a b/CV5\""},
      {"/x/$HOME`id`", "\"/x/\\\\$HOME\\\\`id\\\\`\""},
      {"/x/100%", "\"/x/100%%\""},
      {"/x/\"q\"", "\"/x/\\\\\"q\\\\\"\""},
      {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
      {"/x/a;b", "\"/x/a;b\""},
  };
  // Two layers of escaping add up. Quoting puts a backslash before a quote, backtick, dollar sign
  // or backslash, and the desktop file's string rules then double every backslash. A dollar sign
  // thus gets two in the file, and a single backslash becomes four. A percent sign is doubled
  // because Exec uses it for field codes.
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(plat::DesktopExecQuote(c.arg, &out)) << c.arg;
    EXPECT_EQ(out, c.exec) << c.arg;
  }
  std::string out;
  // A line feed would end the Exec line and start another entry, so the argument is refused and
  // not escaped.
  EXPECT_FALSE(plat::DesktopExecQuote("/x/a\nExec=evil", &out));
}

TEST(Shell, ShortcutIsADesktopFile) {
  TempDir t;
  plat::ShortcutInfo s;
  s.target = "/opt/My Game/CV5";
  s.working_dir = "/opt/My Game";
  s.description = "遊戲";
  s.show_cmd = 2;
  std::string link = t / "遊戲.lnk";
  // Callers keep passing the .lnk name; the file that is written has the extension .desktop in its
  // place.
  EXPECT_EQ(plat::ShortcutFilePath(link), t / "遊戲.desktop");
  ASSERT_EQ(plat::CreateShortcut(s, link), plat::kShortcutOk);
  std::string text = ReadFile(t / "遊戲.desktop");
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=遊戲\n"), std::string::npos) << text;
  // The line feed at the front ties the match to the start of a line. Exec is quoted because of
  // the space in the path, while Path takes the folder as it is.
  EXPECT_NE(text.find("\nExec=\"/opt/My Game/CV5\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nPath=/opt/My Game\n"), std::string::npos) << text;

  plat::ShortcutInfo bad = s;
  bad.target.clear();
  EXPECT_EQ(plat::CreateShortcut(bad, link), plat::kShortcutBadArgument);
  EXPECT_EQ(plat::CreateShortcut(s, ""), plat::kShortcutBadArgument);
  bad = s;
  // Written as it stands, this folder would open a second group in the file. The call is refused
  // before a file is created, as the last check shows.
  bad.working_dir = "/x\n[Desktop Entry]";
  EXPECT_EQ(plat::CreateShortcut(bad, t / "other.lnk"), plat::kShortcutBadArgument);
  EXPECT_FALSE(fs::exists(t / "other.desktop"));
}

// A link at the shortcut's file: the link is replaced by the entry; its target is neither written
// nor made runnable.
TEST(Shell, AShortcutReplacesALinkAndNeverWritesThroughIt) {
  TempDir t;
  WriteFile(t.path() / "target.txt", "not a shortcut");
  // Mode 0600 differs from the 0755 that a shortcut gets, so a chmod that went through the link
  // would show on the target.
  chmod((t / "target.txt").c_str(), 0600);
  fs::create_symlink(t.path() / "target.txt", t.path() / "Game.desktop");
  plat::ShortcutInfo s;
  s.target = "/opt/CV5";
  ASSERT_EQ(plat::CreateShortcut(s, t / "Game.lnk"), plat::kShortcutOk);
  EXPECT_EQ(ReadFile(t.path() / "target.txt"), "not a shortcut");
  struct stat st {};
  ASSERT_EQ(stat((t / "target.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // lstat looks at the name itself. Plain stat would follow a link that was left in place and
  // report on its target.
  ASSERT_EQ(lstat((t / "Game.desktop").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_NE(ReadFile(t.path() / "Game.desktop").find("\nExec=\"/opt/CV5\"\n"), std::string::npos);
  std::set<std::string> names;
  // A shortcut written under another name and then moved into place must leave nothing else
  // behind, so the whole folder is listed.
  for (const auto& e : fs::directory_iterator(t.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"Game.desktop", "target.txt"})) << "no temporary file is left";

  // A folder at the name cannot be replaced: the shortcut fails and the folder stays.
  fs::create_directory(t.path() / "Dir.desktop");
  // The arguments are valid here, so the result is the write error and not kShortcutBadArgument.
  EXPECT_EQ(plat::CreateShortcut(s, t / "Dir.lnk"), plat::kShortcutWriteFailed);
  EXPECT_TRUE(fs::is_directory(t.path() / "Dir.desktop"));
}

TEST(Disk, FreeSpaceOfTheNearestExistingAncestor) {
  TempDir t;
  // An override set outside the test would hide the real reading, so it is removed and the test
  // settings are loaded again.
  unsetenv("CV5_FREE_BYTES");
  plat::ReloadTestSettings();
  uint64_t here = plat::DiskFreeBytes(t.path().string());
  EXPECT_GT(here, 0u);
  // None of the three folders exists, so the figure has to come from the temporary folder above
  // them. Both readings are unsigned, which is why the check subtracts the smaller from the
  // larger.
  uint64_t below = plat::DiskFreeBytes((t.path() / "not/yet/made").string());
  // Same file system: the two readings differ only by what others wrote in between.
  EXPECT_LT(below > here ? below - here : here - below, 64ull << 20);
  // The number is above 4294967296, so it would not survive being held in 32 bits. It is returned
  // even for a path that does not exist.
  ScopedEnv forced("CV5_FREE_BYTES", "4621312000");
  EXPECT_EQ(plat::DiskFreeBytes("/nowhere"), 4621312000ull);
}

TEST(Disk, CdRomMountsAndDriveLetters) {
  std::string table =
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sr0 /media/cd\\040one iso9660 ro 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "/dev/sr1 /media/dvd udf ro 0 0\n";
  // Only the iso9660 and udf lines count as discs. The mount table writes a space as the octal
  // escape \040, which has to be decoded before the path can be used.
  std::vector<std::string> points = plat::CdMountPoints(table);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], "/media/cd one");
  EXPECT_EQ(points[1], "/media/dvd");
  EXPECT_EQ(plat::GetDriveType('C'), plat::DriveType::Fixed);
  EXPECT_EQ(plat::GetDriveType('Z'), plat::DriveType::NoRootDir);
  // The drive prefix is dropped and the backslashes turn into slashes, so C: stands for the root
  // folder. A path without a drive letter passes through unchanged.
  EXPECT_EQ(plat::MapDrivePath("c:\\x"), "/x");
  EXPECT_EQ(plat::MapDrivePath("relative"), "relative");
}

// The drop-down list keeps its items sorted without regard to letter case, an equal item after the
// ones there; selecting an item makes it the text, which a script may still replace.
TEST(Dialog, DropDownListsKeepTheirItemsSorted) {
  // One step that presses button 1. Init fills the list before that press arrives, and the Command
  // branch then reads the result and ends the dialog.
  ASSERT_TRUE(plat::SetDialogScript("press 1"));
  plat::DialogTemplate t;
  t.id = 43;
  t.controls = {{5, plat::ControlKind::ComboList, "", {1, 1, 50, 10}},
                {6, plat::ControlKind::Edit, "", {1, 12, 50, 10}},
                {1, plat::ControlKind::DefaultButton, "OK", {1, 20, 20, 10}}};
  std::vector<int> indexes;
  std::vector<std::string> items;
  std::string text;
  auto proc = [&](plat::Window* w, plat::WinMsg msg, int id, plat::Painter*) {
    if (msg == plat::WinMsg::Init) {
      // Each index is the place at the time of insertion. The first three items each go to 0,
      // pushing the earlier ones down. The fourth equals b:\Save01 apart from case and lands after
      // it at 3, and C goes to 4.
      for (const char* s : {"b:\\Save01", "B:\\save00", "a", "b:\\save01", "C"})
        indexes.push_back(plat::ListAddItem(w, 5, s));
      // Control 6 is an edit field, so the list calls on it report failure: -1 for adding, false
      // for selecting and 0 for the count.
      indexes.push_back(plat::ListAddItem(w, 6, "not a list"));
      // At this point index 2 holds b:\Save01, which becomes the control's text and is read back
      // when button 1 is pressed. With five items the valid indexes are 0 to 4, so selecting 5
      // fails.
      EXPECT_TRUE(plat::ListSelectItem(w, 5, 2));
      EXPECT_FALSE(plat::ListSelectItem(w, 5, 5));
      EXPECT_FALSE(plat::ListSelectItem(w, 6, 0));
      EXPECT_EQ(plat::ListItemCount(w, 6), 0);
      EXPECT_EQ(plat::ListItemText(w, 5, -1), "");
    }
    if (msg == plat::WinMsg::Command && id == 1) {
      for (int i = 0; i < plat::ListItemCount(w, 5); ++i) items.push_back(plat::ListItemText(w, 5, i));
      text = plat::GetItemText(w, 5);
      plat::EndDialog(w, 1);
    }
    return true;
  };
  EXPECT_EQ(plat::RunModalDialog(t, nullptr, proc), 1);
  EXPECT_EQ(indexes, (std::vector<int>{0, 0, 0, 3, 4, -1}));
  EXPECT_EQ(items, (std::vector<std::string>{"a", "B:\\save00", "b:\\Save01", "b:\\save01", "C"}));
  EXPECT_EQ(text, "b:\\Save01");
}

TEST(Dialog, ScriptStepsDriveModalDialogsInOrder) {
  // Semicolons separate the steps and commas the actions within a step. The dialog takes a step
  // each time it waits for input, and a press hands control back to the dialog procedure.
  ASSERT_TRUE(plat::SetDialogScript("10=first text,press 1;press 7,press 1;20=ignored"));
  plat::DialogTemplate t;
  t.id = 42;
  t.title = "Test";
  t.width = 100;
  t.height = 50;
  t.controls = {{10, plat::ControlKind::Edit, "start", {1, 1, 50, 10}},
                {1, plat::ControlKind::DefaultButton, "OK", {1, 20, 20, 10}}};
  std::vector<std::string> seen;
  int presses = 0;
  auto proc = [&](plat::Window* w, plat::WinMsg msg, int id, plat::Painter*) {
    if (msg == plat::WinMsg::Init) seen.push_back("init " + plat::GetItemText(w, 10));
    if (msg == plat::WinMsg::Command) {
      seen.push_back("press " + std::to_string(id) + " " + plat::GetItemText(w, 10));
      // The first press of button 1 leaves the dialog open, so the second step can run. A result
      // of 5 would mean that button 1 had been pressed twice.
      if (id == 1 && ++presses == 2) plat::EndDialog(w, 5);
    }
    // Reached once the script has no steps left. Without this close, a dialog that nothing answers
    // would wait for ever.
    if (msg == plat::WinMsg::Close) {
      seen.push_back("close");
      plat::EndDialog(w, 0);
    }
    return true;
  };
  EXPECT_EQ(plat::RunModalDialog(t, nullptr, proc), 0) << "closed when the steps ran out";
  // "press 7" ends its step: the "press 1" after it in the same step is not used.
  std::vector<std::string> want = {"init start", "press 1 first text", "press 7 first text"};
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3), want);
  ASSERT_EQ(seen.size(), 4u) << "the last step only sets a text, then the steps run out";
  EXPECT_EQ(seen[3], "close");

  std::string error;
  // The first script names a button that is not a number, and the second is neither an assignment
  // nor a press. Both are rejected when the script is set, before a dialog runs.
  EXPECT_FALSE(plat::SetDialogScript("press x", &error));
  EXPECT_FALSE(plat::SetDialogScript("hello", &error));
}

TEST(Dialog, TheFolderBrowserSpeaksTheProgramsLanguage) {
  plat::DialogTemplate t = plat::FolderBrowserTemplate(B5("請選擇資料夾"));
  EXPECT_EQ(plat::Big5ToUtf8(t.title), "請選擇資料夾");
  std::map<int, std::string> labels;
  // Only the push buttons are collected, keyed by their ID. The comparison of whole maps therefore
  // also fails on an extra button or a missing one.
  for (const plat::Control& c : t.controls)
    if (c.kind == plat::ControlKind::Button || c.kind == plat::ControlKind::DefaultButton)
      labels[c.id] = plat::Big5ToUtf8(c.text);
  EXPECT_EQ(labels, (std::map<int, std::string>{{plat::kFolderUpId, "上一層"}, {1, "確定"}, {2, "取消"}}));
}

TEST(Dialog, FolderBrowserTakesAnExistingFolderOnly) {
  TempDir t;
  fs::create_directory(t.path() / "chosen");
  // Control 100 takes the path and button 1 accepts it. The first step names a folder that does
  // not exist, so the browser has to stay open for the second step to supply the real one.
  ASSERT_TRUE(plat::SetDialogScript("100=" + (t / "missing") + ",press 1;100=" + (t / "chosen") + ",press 1"));
  std::string path;
  EXPECT_TRUE(plat::BrowseForFolder(nullptr, "Please choose a folder", &path));
  EXPECT_EQ(path, t / "chosen");
  ASSERT_TRUE(plat::SetDialogScript("press 2"));
  // Cancelling must leave the caller's string alone, so it starts with a value that would show an
  // overwrite or a clear.
  std::string keep = "unchanged";
  EXPECT_FALSE(plat::BrowseForFolder(nullptr, "x", &keep));
  EXPECT_EQ(keep, "unchanged");
}

TEST(Dialog, PaintHappensOnPumpForInvalidatedWindows) {
  int paints = 0;
  plat::Window* w = plat::CreateMainWindow("setup", [&](plat::Window*, plat::WinMsg msg, int, plat::Painter* p) {
    if (msg == plat::WinMsg::Paint) {
      ++paints;
      // Two pixels of 32 bits in a single row of 8 bytes. Each is stored as blue, green, red and
      // an unused byte of 0, which the recorded picture replaces with an alpha of 255.
      uint8_t px[8] = {1, 2, 3, 0, 4, 5, 6, 0};
      p->DrawImage(p->Client(), 2, 1, 32, 8, px);
    }
    return true;
  });
  EXPECT_EQ(paints, 1) << "shown and updated at creation";
  // Nothing has been invalidated since creation, so pumping must not paint again. The next pump
  // follows InvalidateWindow and paints exactly once.
  plat::PumpMessages();
  EXPECT_EQ(paints, 1);
  plat::InvalidateWindow(w, false);
  plat::PumpMessages();
  EXPECT_EQ(paints, 2);
  // The list holds the drawing calls of the latest paint only: two paints have happened, yet there
  // is one operation.
  const auto& ops = plat::LastPaint(w);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].rect.right, plat::ScreenRect().Width()) << "stretched to the whole window";
  EXPECT_EQ(ops[0].rgba, (std::vector<uint8_t>{3, 2, 1, 255, 6, 5, 4, 255})) << "B, G, R becomes R, G, B, A";
  plat::DestroyWindow(w);
}

}  // namespace
