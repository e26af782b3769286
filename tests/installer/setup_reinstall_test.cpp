// Installing over what is already there: a stopped reinstall puts every file, shortcut and registry
// value back as it was; the run bit and the shortcuts never reach through a link; the desktop folder
// is the user's own (user-dirs) and is never made; disc counts out of range are bad data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ios>
#include <set>

#include "installer/a_install/setup_disc.h"
#include "installer/a_install/setup_lib.h"
#include "installer/a_install/setup_undo.h"
#include "installer/a_lib/a_file.h"
#include "installer/engine_fixture.h"
#include "installer/test_util.h"
#include "platform/big5.h"
#include "platform/registry.h"
#include "support/msgbox_recorder.h"

using namespace insttest;

namespace {

const std::string kKey = std::string(kUninstallRoot) + "\\CV5KEY";

std::string FileRecords(const std::string& rel, const std::vector<std::string>& chunks) {
  std::string d = setup_disc_record(kOpFile, Path(rel));
  for (const std::string& c : chunks) d += setup_disc_record(kOpData, c);
  return d + setup_disc_record(kOpClose, "");
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class Reinstall : public Engine {
 protected:
  // Everything an installation may touch, outside the source discs.
  std::map<std::string, std::string> State() {
    std::map<std::string, std::string> all;
    for (const char* part : {"inst", "data", "desk", "cfg"})
      for (const auto& [rel, what] : Snapshot(t_.path() / part)) all[std::string(part) + "/" + rel] = what;
    return all;
  }

  // The first installation, then what its user did with it since.
  void FirstInstallAndUse() {
    progress_ = [](int) { return 1; };
    std::string d = setup_disc_record(kOpFolder, Path("\\sub")) + FileRecords("\\CV5", {"old program"}) +
                    FileRecords("\\uninstall.exe", {"old uninstaller"}) + FileRecords("\\sub\\a.txt", {"old a"});
    WriteDiscs({d}, 1000);
    ASSERT_EQ(Install(), 1);
    fs::path f = install_;
    WriteFile(f / "sub/user.txt", "the user's own file");
    chmod((f / "CV5").c_str(), 0700);
    WriteFile(t_.path() / "desk/Corvanta5.desktop", "[Desktop Entry]\nName=edited by the user\n");
    ASSERT_TRUE(plat::RegSetString(plat::RegRoot::LocalMachine, kKey, "DisplayName", "Corvanta5 1.0"));
    ASSERT_TRUE(plat::RegSetString(plat::RegRoot::LocalMachine, kKey, "note", "the user's value"));
  }

  // The second set: every earlier file written again (a longer program in several records), the
  // user's file of the same name, and new files and folders.
  std::string SecondSet() {
    return FileRecords("\\CV5", {"new program, part 1;", "part 2;", "part 3"}) +
           FileRecords("\\sub\\a.txt", {"new a"}) + FileRecords("\\sub\\user.txt", {"from the disc"}) +
           setup_disc_record(kOpFolder, Path("\\newdir")) + FileRecords("\\newdir\\n.txt", {"new"}) +
           FileRecords("\\uninstall.exe", {"new uninstaller"});
  }

  static int& stop_at() {
    static int n = 0;
    return n;
  }
};

TEST_F(Reinstall, AStoppedReinstallLeavesTheEarlierInstallationAsItWas) {
  struct Case {
    const char* how;
    int cancel_at;    // the progress report that cancels; 0 for none
    bool bad_end;     // the set ends in a broken record
    bool later_step;  // the engine succeeds and a later step of the front end fails
  } cases[] = {
      {"cancelled inside the program file", 3, false, false},
      {"cancelled in the last file", 17, false, false},
      {"bad data after every file", 0, true, false},
      {"a step after the engine failed", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove_all(t_.path() / "inst");
    fs::remove_all(t_.path() / "cfg/cv5");
    FirstInstallAndUse();
    std::map<std::string, std::string> before = State();
    ASSERT_EQ(before.at("inst/Game/CV5"), "file 700 old program");

    WriteDiscs({SecondSet() + (c.bad_end ? "\x03\x10" : "")}, 1000);
    stop_at() = c.cancel_at;
    progress_ = [](int) { return --stop_at() != 0 ? 1 : 0; };
    MsgBoxRecorder boxes;
    int r = InstallOpen();
    if (c.later_step) {
      ASSERT_EQ(r, 1);
      EXPECT_EQ(ReadFile(fs::path(install_) / "CV5"), "new program, part 1;part 2;part 3");
      setup_undo_rollback();
    } else {
      EXPECT_EQ(r, 0);
    }
    EXPECT_FALSE(setup_undo_active());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(a_file_open_count(), 0);
  }
}

TEST_F(Reinstall, AKeptReinstallLeavesNoOldCopies) {
  FirstInstallAndUse();
  WriteDiscs({SecondSet()}, 1000);
  ASSERT_EQ(Install(), 1);
  fs::path f = install_;
  EXPECT_EQ(ReadFile(f / "CV5"), "new program, part 1;part 2;part 3");
  EXPECT_EQ(ReadFile(f / "sub/user.txt"), "from the disc");
  for (const auto& [rel, what] : State()) EXPECT_EQ(rel.find(".cv5-"), std::string::npos) << rel;
  EXPECT_EQ(plat::RegGetString(plat::RegRoot::LocalMachine, kKey, "DisplayName"), "Corvanta5");
}

// A link in the install folder that leads outside: the program file named by the header lies behind
// it, and no disc writes it. Its mode stays; the files the install writes get their run bits.
TEST_F(Engine, TheRunBitIsSetOnlyOnFilesTheInstallWrote) {
  program_ = "bin\\CV5";
  WriteFile(t_.path() / "outside/CV5", "not ours");
  chmod((t_.path() / "outside/CV5").c_str(), 0644);
  fs::create_directories(install_);
  fs::create_directory_symlink(t_.path() / "outside", fs::path(install_) / "bin");
  WriteDiscs({FileRecords("\\uninstall.exe", {"u"}) + FileRecords("\\data.txt", {"d"})}, 100);
  ASSERT_EQ(Install(), 1);
  EXPECT_EQ(ModeOf(t_.path() / "outside/CV5"), 0644u);
  EXPECT_TRUE(ModeOf(fs::path(install_) / "uninstall.exe") & S_IXUSR);
  EXPECT_FALSE(ModeOf(fs::path(install_) / "data.txt") & S_IXUSR);

  program_ = "bin2\\CV5";
  WriteDiscs({FileRecords("\\bin2\\CV5", {"#!/bin/sh\n"})}, 100);
  ASSERT_EQ(Install(), 1);
  mode_t m = ModeOf(fs::path(install_) / "bin2/CV5");
  EXPECT_EQ(m & 0111, (m & 0444) >> 2) << "runnable by whoever may read it: " << std::oct << m;
}

// A link planted where a shortcut goes: its target is never written or made runnable; the link is
// replaced by the shortcut, and a rollback puts the link back.
TEST_F(Engine, ShortcutsReplaceALinkWithoutWritingThroughIt) {
  fs::path target = t_.path() / "outside/target.txt";
  WriteFile(target, "precious");
  chmod(target.c_str(), 0644);
  fs::path links[] = {t_.path() / "desk/Corvanta5.desktop",
                      t_.path() / "data/applications/MORVEL/Corvanta5/Corvanta5.desktop"};
  for (const fs::path& l : links) {
    fs::create_directories(l.parent_path());
    fs::create_symlink(target, l);
  }
  WriteDiscs({FileRecords("\\CV5", {"p"})}, 100);

  ASSERT_EQ(InstallOpen(), 1);
  setup_undo_rollback();
  for (const fs::path& l : links) {
    EXPECT_TRUE(fs::is_symlink(l)) << l;
    EXPECT_EQ(fs::read_symlink(l), target);
  }
  EXPECT_EQ(ReadFile(target), "precious");

  ASSERT_EQ(Install(), 1);
  EXPECT_EQ(ReadFile(target), "precious");
  EXPECT_EQ(ModeOf(target), 0644u);
  for (const fs::path& l : links) {
    EXPECT_FALSE(fs::is_symlink(l)) << l;
    EXPECT_EQ(ReadFile(l).rfind("[Desktop Entry]\n", 0), 0u) << l;
    EXPECT_EQ(ModeOf(l), 0755u);
  }
}

TEST_F(Engine, TheDesktopShortcutGoesToTheUserDirsDesktopOnly) {
  struct Case {
    const char* config;  // the user-dirs file; null for none
    const char* made;    // the folder made before the install; null for none
    const char* link;    // where the desktop shortcut must be; null for nowhere
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "桌面", "桌面/Corvanta5.desktop"},
      {"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", nullptr, nullptr},
      {nullptr, "Desktop", "Desktop/Corvanta5.desktop"},
      {nullptr, nullptr, nullptr},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "Desktop", nullptr},
  };
  WriteDiscs({FileRecords("\\CV5", {"p"})}, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config ? c.config : "no user-dirs file");
    for (const char* d : {"desk", "桌面", "Schreibtisch", "Desktop"}) fs::remove_all(t_.path() / d);
    fs::remove(t_.path() / "cfg/user-dirs.dirs");
    if (c.config) WriteFile(t_.path() / "cfg/user-dirs.dirs", c.config);
    if (c.made) fs::create_directories(t_.path() / c.made);
    ASSERT_EQ(Install(), 1);
    std::set<std::string> links;
    for (const char* d : {"desk", "桌面", "Schreibtisch", "Desktop"})
      for (const auto& [rel, what] : Snapshot(t_.path() / d)) links.insert(std::string(d) + "/" + rel);
    EXPECT_EQ(links, c.link ? std::set<std::string>{c.link} : std::set<std::string>{});
    EXPECT_TRUE(fs::exists(t_.path() / "data/applications/MORVEL/Corvanta5/Corvanta5.desktop"));
  }
}

TEST_F(Engine, DiscCountsOutsideTheFormatAreBadData) {
  for (int64_t count : {int64_t{0}, int64_t{kDiscMaxCount} + 1, int64_t{0x80000000}, int64_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(count);
    WriteDiscs({FileRecords("\\CV5", {"p"}) + setup_disc_record(kOpEnd, "")}, 100, count);
    MsgBoxRecorder boxes;
    EXPECT_EQ(Install([](int) { return 0; }), 0) << "refused before any disc is asked for";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "data error");
    EXPECT_FALSE(fs::exists(t_.path() / "inst"));
    EXPECT_FALSE(plat::RegKeyExists(plat::RegRoot::LocalMachine, kKey));
    EXPECT_TRUE(fs::is_empty(t_.path() / "desk"));
  }
}

}  // namespace
