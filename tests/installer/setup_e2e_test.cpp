// End to end: cvtool disc writes the discs of a staging folder, the built setup installs them headless
// in a temporary workplace with scripted answers; the installed files, registry store, shortcuts and
// messages are checked, and every failure must leave nothing behind.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/stat.h>

#include <set>

#include "installer/test_util.h"
#include "platform/big5.h"
#include "platform/registry.h"

using namespace insttest;

namespace {

// Relative to the LocalMachine root. Its last part is the --key value that Disc passes to cvtool,
// so the two must change together.
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CV5KEY";

// An uncompressed, top-down 24-bit picture of one grey. Each side is written to a single byte, so
// width and height must stay below 256.
std::string Tga(int w, int h, uint8_t shade) {
  std::string hd(18, '\0');
  hd[2] = 2;
  hd[12] = static_cast<char>(w);
  hd[14] = static_cast<char>(h);
  hd[16] = 24;
  hd[17] = 0x20;
  return hd + std::string(static_cast<size_t>(w * h * 3), static_cast<char>(shade));
}

// Lists paths relative to root, with a slash after folder names. A missing root gives the same
// empty set as an empty folder, so callers that care about the difference must check for existence
// themselves.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  if (!fs::exists(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
    out.insert(fs::relative(it->path(), root).string() + (it->is_directory() ? "/" : ""));
  return out;
}

// The newline in front of the key makes it match only at the start of a line, so Name cannot be
// found inside a longer key. It also means a key on the very first line is not found. The 2 added
// to the key's length steps over that newline and the equals sign.
std::string DesktopValue(const std::string& text, const std::string& key) {
  size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  at += key.size() + 2;
  return text.substr(at, text.find('\n', at) - at);
}

class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string big;
    // Repeatable data without a simple pattern. With the 100000-byte chunks that Disc asks for,
    // the file needs several data records and runs on from disc 1 to disc 2.
    for (uint32_t i = 0; i < 300000; ++i) big += static_cast<char>((i * 7919u) >> 3);
    // In Big5 the characters 許, 功 and 蓋 each end in the byte 0x5C, the backslash, so these names
    // break if a path is cut byte by byte. The empty file covers a file with no content at all.
    staged_ = {{"CV5", "#!/bin/sh\necho started in \"$PWD\"\n"},
               {"uninstall.exe", "#!/bin/sh\n"},
               {"empty.txt", ""},
               {"sub/功能.txt", "trail byte 0x5C"},
               {"sub/big.bin", big},
               {"許功蓋/深/x.txt", "deep"}};
    for (const auto& [rel, data] : staged_) WriteFile(t_.path() / "stage" / rel, data);
    // This file is not part of the staging folder: it lies beside the discs in their data folder,
    // and setup is expected to copy it into the install folder as extra/readme.txt.
    WriteFile(t_.path() / "discs/data/extra/readme.txt", "from the data folder");
    WriteFile(t_.path() / "run/pic/01.tga", Tga(4, 3, 0x40));
    WriteFile(t_.path() / "run/pic/02.tga", Tga(4, 3, 0x80));
    WriteFile(t_.path() / "run/Talmora官方網頁.url", "[InternetShortcut]\n");
    // The desktop as a desktop session names it: a localized folder in the user-dirs file.
    WriteFile(t_.path() / "cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    fs::create_directories(desk_);
    // These variables replace everything the run would take from the machine or a user: folders,
    // display, free space and answers. The dialog script puts the folder into control 1000 and
    // presses button 1. Tests may change the map until they call Install, which reads it at that
    // moment.
    env_ = {{"XDG_CONFIG_HOME", t_ / "cfg"},
            {"XDG_DATA_HOME", t_ / "data"},
            {"HOME", t_ / "home"},
            {"CV5_HEADLESS", "1"},
            {"CV5_FREE_BYTES", "10000000000"},
            {"CV5_DIALOG", "1000=" + folder_ + ",press 1"}};
  }

  // The extra text goes into the command unquoted, so it can hold several options, such as --fault
  // with its value.
  RunResult Disc(const std::string& out, const std::string& extra = "") {
    return RunIn(t_.path(), {},
                 Tool("cvtool") + " disc stage " + ShellQuote(out) +
                     " --company MORVEL --product Corvanta5 --key CV5KEY --program CV5 --discs 2 --chunk 100000 " +
                     extra);
  }
  RunResult Install(const std::string& source) {
    return RunIn(t_.path() / "run", env_, Tool("setup") + " " + ShellQuote(source));
  }

  // Nothing of a failed or cancelled installation may remain, outside the folder or in it.
  void ExpectNothingLeft(const RunResult& r) {
    // The parent folder inst must be gone too, since setup had to create it. A test that put its
    // own files there has to check and remove them before calling this.
    EXPECT_FALSE(fs::exists(t_.path() / "inst")) << r.err;
    EXPECT_TRUE(Tree(t_.path() / "data").empty());
    EXPECT_TRUE(Tree(desk_).empty());
    for (const std::string& p : Tree(t_.path())) EXPECT_EQ(p.find("cv5-"), std::string::npos) << p;
    // The registry is read in the test's own process, which would otherwise look in its own
    // configuration folder instead of the one the setup process used.
    ScopedEnv cfg("XDG_CONFIG_HOME", t_ / "cfg");
    EXPECT_FALSE(plat::RegKeyExists(plat::RegRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(plat::RegKeyExists(plat::RegRoot::LocalMachine, "Software\\MORVEL"));
    EXPECT_EQ(r.err.find("Some file is not close"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("alloc_"), std::string::npos) << r.err;
  }

  // Everything an installation may touch: the install folder, the menu, the home folder (with the
  // desktop) and the configuration (with the registry store).
  std::map<std::string, std::string> State() {
    std::map<std::string, std::string> all;
    for (const char* part : {"inst", "data", "home", "cfg"})
      for (const auto& [rel, what] : Snapshot(t_.path() / part)) all[std::string(part) + "/" + rel] = what;
    return all;
  }

  // Must stay the first member: desk_ and folder_ are initialized from it, and members are built
  // in the order of their declaration.
  TempDir t_;
  fs::path desk_ = t_.path() / "home/桌面";
  std::string folder_ = t_ / "inst/Corvanta5";
  std::map<std::string, std::string> staged_;
  std::map<std::string, std::string> env_;
};

TEST_F(Setup, TwoDiscInstallLeavesFilesRegistryAndShortcuts) {
  RunResult d = Disc("discs");
  ASSERT_EQ(d.code, 0) << d.err;
  EXPECT_NE(d.out.find("cd2 continues sub/big.bin"), std::string::npos) << "a file continues on disc 2: " << d.out;
  RunResult r = Install(t_ / "discs");
  ASSERT_EQ(r.code, 0) << r.err;

  fs::path f = folder_;
  // These are the entries that do not come from the staged files, which the loop below adds.
  // Comparing the whole set also catches files that should not be there.
  std::set<std::string> want = {"uninstall.dat", "extra/", "extra/readme.txt", "sub/", "許功蓋/", "許功蓋/深/"};
  for (const auto& [rel, data] : staged_) {
    want.insert(rel);
    // Compared inside EXPECT_TRUE, so a mismatch in the 300000-byte file prints its name and not
    // its content.
    EXPECT_TRUE(ReadFile(f / rel) == data) << rel;
  }
  EXPECT_EQ(Tree(f), want);
  EXPECT_EQ(ReadFile(f / "extra/readme.txt"), "from the data folder");
  // The uninstall key fills a fixed field of 40 bytes: 6 characters and 34 zeros.
  EXPECT_EQ(ReadFile(f / "uninstall.dat"), std::string("CV5KEY") + std::string(34, '\0'));
  struct stat st {};
  ASSERT_EQ(stat((f / "CV5").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR) << "the program file gets its run bit";

  {
    ScopedEnv cfg("XDG_CONFIG_HOME", t_ / "cfg");
    auto get = [](const char* key, const char* name) {
      // The marker text keeps a missing value distinct from one that is present but empty.
      return plat::RegGetString(plat::RegRoot::LocalMachine, key, name).value_or("<none>");
    };
    EXPECT_EQ(get(kUninstallKey, "DisplayName"), "Corvanta5");
    EXPECT_EQ(get(kUninstallKey, "company"), "MORVEL");
    EXPECT_EQ(get(kUninstallKey, "path"), folder_);
    EXPECT_EQ(get(kUninstallKey, "UninstallString"), "\"" + folder_ + "/uninstall.exe\"");
    EXPECT_EQ(get("Software\\MORVEL\\Corvanta5", "INSTALLDIR"), folder_);
    EXPECT_TRUE(plat::RegKeyExists(plat::RegRoot::LocalMachine, "Software\\MORVEL\\Corvanta5\\1.00.0000"));
  }

  fs::path group = t_.path() / "data/applications/MORVEL/Corvanta5";
  EXPECT_EQ(Tree(group), (std::set<std::string>{"Corvanta5.desktop", "解除安裝.desktop", "Talmora官方網頁.url"}));
  EXPECT_EQ(Tree(desk_), (std::set<std::string>{"Corvanta5.desktop"}));
  for (const fs::path& link : {group / "Corvanta5.desktop", desk_ / "Corvanta5.desktop"}) {
    std::string text = ReadFile(link);
    EXPECT_EQ(DesktopValue(text, "Exec"), "\"" + folder_ + "/CV5\"") << text;
    EXPECT_EQ(DesktopValue(text, "Path"), folder_);
    EXPECT_EQ(DesktopValue(text, "Name"), "Corvanta5");
  }
  std::string un = ReadFile(group / "解除安裝.desktop");
  EXPECT_EQ(DesktopValue(un, "Exec"), "\"" + folder_ + "/uninstall.exe\"");
  EXPECT_EQ(DesktopValue(un, "Name"), "解除安裝");

  // The shortcut's command starts the installed program in the install folder.
  std::string link = ReadFile(group / "Corvanta5.desktop");
  // Exec is passed on with its quotes and Path becomes the working folder, much as a desktop would
  // do it. The installed script prints $PWD, so the output proves the quoting, the run bit and the
  // folder together.
  RunResult game = RunIn(DesktopValue(link, "Path"), {}, DesktopValue(link, "Exec"));
  EXPECT_EQ(game.out, "started in " + folder_ + "\n");

  EXPECT_NE(r.err.find("dialog: 101 請選擇安裝路徑"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("msgbox: 安裝成功 !!: 請點桌面上的 Corvanta5 捷徑進入遊戲 -> ok"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Some file is not close"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("alloc_"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(t_.path() / "run/log.txt")) << "a sound install logs nothing";
}

TEST_F(Setup, InstallsFromAPackageBesideTheSourceFolder) {
  ASSERT_EQ(Disc("pkgdiscs", "--apkg").code, 0);
  ASSERT_TRUE(fs::exists(t_.path() / "pkgdiscs.apkg"));
  ASSERT_FALSE(fs::exists(t_.path() / "pkgdiscs"));
  // No folder has this name, only pkgdiscs.apkg, so cd1 can be opened only through the package
  // fallback. The trailing backslash must not get in the way.
  RunResult r = Install(t_ / "pkgdiscs\\");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(ReadFile(fs::path(folder_) / "sub/big.bin") == staged_["sub/big.bin"]);
}

TEST_F(Setup, NotEnoughSpaceKeepsTheDialog) {
  ASSERT_EQ(Disc("discs").code, 0);
  // The 4513Mb in the message are 4513 x 1000 x 1024 = 4621312000 bytes, and this is one byte
  // less.
  env_["CV5_FREE_BYTES"] = "4621311999";
  // The semicolon separates two steps: the first press of button 1 is refused for lack of space,
  // then button 2 cancels the dialog that is still open.
  env_["CV5_DIALOG"] = "1000=" + folder_ + ",press 1;press 2";
  RunResult r = Install(t_ / "discs");
  EXPECT_EQ(r.code, 0) << "cancelled at the dialog: nothing was attempted";
  EXPECT_NE(r.err.find("msgbox: 硬碟空間不足: 需要 4513Mb 的磁碟空間 -> ok"), std::string::npos) << r.err;
  size_t first = r.err.find("dialog: 101");
  EXPECT_EQ(r.err.find("dialog: 101", first + 1), std::string::npos) << "the same dialog stays open";
  ExpectNothingLeft(r);
}

TEST_F(Setup, CancelInTheMiddleRemovesOnlyWhatItCreated) {
  ASSERT_EQ(Disc("discs").code, 0);
  // The install folder exists before the run, so the clean-up may not simply delete it: the folder
  // and this file have to stay while everything setup added goes.
  WriteFile(fs::path(folder_) / "keep.txt", "was here before");
  env_["CV5_CANCEL_AFTER"] = "6";
  env_["CV5_MSGBOX"] = "=yes";
  RunResult r = Install(t_ / "discs");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("msgbox: : 確定取消嗎 ? -> yes"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("安裝失敗"), std::string::npos) << "no failure message after a cancel";
  EXPECT_EQ(Tree(t_.path() / "inst"), (std::set<std::string>{"Corvanta5/", "Corvanta5/keep.txt"}));
  EXPECT_EQ(ReadFile(fs::path(folder_) / "keep.txt"), "was here before");
  // ExpectNothingLeft demands that inst is gone, so what the test itself put there is removed once
  // it has been checked.
  fs::remove_all(t_.path() / "inst");
  ExpectNothingLeft(r);
}

// Running setup again into the folder of an installed game and stopping it part way, by a cancel
// answered Yes or by a broken disc of the new set, leaves the earlier installation as it was: every
// file (the program with its bytes and mode), the shortcuts and the registry store.
TEST_F(Setup, AStoppedReinstallLeavesTheInstalledGameAsItWas) {
  ASSERT_EQ(Disc("discs").code, 0);
  ASSERT_EQ(Install(t_ / "discs").code, 0);
  // The undo has to bring back the file as it was found, not as the first installation wrote it.
  WriteFile(fs::path(folder_) / "sub/功能.txt", "the user's own text under a name the discs use");
  const std::map<std::string, std::string> before = State();
  // The program's entry has to contain its mode, or the comparisons below could not notice a lost
  // run bit.
  ASSERT_NE(before.at("inst/Corvanta5/CV5").find("file 7"), std::string::npos) << before.at("inst/Corvanta5/CV5");

  // The new version: other bytes in every file.
  for (auto& [rel, data] : staged_) WriteFile(t_.path() / "stage" / rel, data + "; version 2");
  struct Case {
    const char* name;
    const char* fault;  // null: cancelled
    const char* cancel_after;
  } cases[] = {{"cancel early", nullptr, "2"}, {"cancel late", nullptr, "9"}, {"broken disc", "corrupt", nullptr}};
  // The cases run one after another on the same installed game, and the state is recorded only
  // once, so damage left by one case would also fail the later ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string discs = std::string("v2-") + (c.fault ? c.fault : "discs");
    ASSERT_EQ(Disc(discs, c.fault ? std::string("--fault ") + c.fault : "").code, 0);
    // A copy for each case, so the cancel settings do not carry over into the broken disc case,
    // which has to fail by itself.
    std::map<std::string, std::string> env = env_;
    if (c.cancel_after) {
      env["CV5_CANCEL_AFTER"] = c.cancel_after;
      env["CV5_MSGBOX"] = "=yes";
    }
    RunResult r = RunIn(t_.path() / "run", env, Tool("setup") + " " + ShellQuote(t_ / discs));
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(State(), before) << r.err;
    EXPECT_EQ(r.err.find("Some file is not close"), std::string::npos) << r.err;
  }
}

// A header whose disc count does not fit a signed number: refused as bad data, nothing installed.
TEST_F(Setup, AHugeDiscCountIsBadData) {
  ASSERT_EQ(Disc("discs").code, 0);
  std::string cd1 = ReadFile(t_.path() / "discs/cd1");
  ASSERT_GT(cd1.size(), 168u);
  // Offset 160 holds the disc count in little-endian order: 00 00 00 80 is 2147483648, one more
  // than a signed 32-bit number can hold. The length 4 is given because the text starts with a
  // zero byte.
  cd1.replace(160, 4, std::string("\x00\x00\x00\x80", 4));
  WriteFile(t_.path() / "discs/cd1", cd1);
  RunResult r = Install(t_ / "discs");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("msgbox: error: data error -> ok"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("安裝成功"), std::string::npos) << r.err;
  ExpectNothingLeft(r);
}

TEST_F(Setup, MissingSecondDiscAnsweredWithCancel) {
  ASSERT_EQ(Disc("discs").code, 0);
  fs::remove(t_.path() / "discs/cd2");
  // The text before the equals sign picks the box by its caption, and the rest is the answer.
  // Cancel here counts as a failed installation, so the failure message follows, unlike after a
  // cancel that the user confirmed with yes.
  env_["CV5_MSGBOX"] = "Next Disc=cancel";
  RunResult r = Install(t_ / "discs");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("msgbox: Next Disc: Please Insert Disc #2 -> cancel"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("msgbox: 安裝失敗 !!: 請重新安裝 -> ok"), std::string::npos) << r.err;
  ExpectNothingLeft(r);
}

TEST_F(Setup, AFileThatCannotBeCreatedFailsTheInstall) {
  ASSERT_EQ(Disc("discs").code, 0);
  // The discs hold files below sub, and no folder can be made where a file of that name stands.
  // Setup must fail without replacing or deleting it.
  WriteFile(fs::path(folder_) / "sub", "a file where the discs want a folder");
  RunResult r = Install(t_ / "discs");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("msgbox: Error: Create File Fail -> ok"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("msgbox: 安裝失敗 !!: 請重新安裝 -> ok"), std::string::npos) << r.err;
  EXPECT_EQ(Tree(t_.path() / "inst"), (std::set<std::string>{"Corvanta5/", "Corvanta5/sub"}));
  fs::remove_all(t_.path() / "inst");
  ExpectNothingLeft(r);
}

TEST_F(Setup, BadDiscsAreRefusedWithNothingLeft) {
  for (const char* fault : {"traversal", "traversal-deep", "no-slash", "colon", "no-nul", "long-record", "big-payload",
                            "long-path", "corrupt", "total0", "discs0"}) {
    SCOPED_TRACE(fault);
    std::string out = std::string("bad-") + fault;
    // cvtool itself succeeds in writing the damaged discs, so the refusal has to come from setup.
    // Each fault gets its own output folder, so no disc of an earlier case is picked up.
    ASSERT_EQ(Disc(out, std::string("--fault ") + fault).code, 0);
    RunResult r = Install(t_ / out);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("msgbox: error: data error -> ok"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("msgbox: 安裝失敗 !!: 請重新安裝 -> ok"), std::string::npos) << r.err;
    // Checked inside the loop because all faults share one workplace, and leftovers of one would
    // be blamed on the next.
    ExpectNothingLeft(r);
  }
}

TEST_F(Setup, UnknownOpcodesAreSkipped) {
  ASSERT_EQ(Disc("discs", "--fault unknown-opcode").code, 0);
  RunResult r = Install(t_ / "discs");
  ASSERT_EQ(r.code, 0) << r.err;
  // The file that spans both discs arrives whole only if the reader finds the next record again
  // after the opcode it does not know.
  EXPECT_TRUE(ReadFile(fs::path(folder_) / "sub/big.bin") == staged_["sub/big.bin"]);
}

TEST_F(Setup, CommandLines) {
  ASSERT_EQ(Disc("discs").code, 0);
  RunResult empty = Install("");
  EXPECT_EQ(empty.code, 0);
  EXPECT_EQ(empty.err.find("dialog:"), std::string::npos);
  // ShellQuote passes the inner quotes on to setup as part of the argument, so it looks for a
  // folder whose name contains them.
  RunResult quoted = Install("\"" + (t_ / "discs") + "\"");
  EXPECT_EQ(quoted.code, 0);
  EXPECT_EQ(quoted.err.find("dialog:"), std::string::npos) << "quotes are kept, so no cd1 is found";
  // An argument of 300 characters gives code 2, apart from the 1 of an installation that failed.
  // An empty argument or a source without discs ends quietly with 0.
  RunResult too_long = Install(std::string(300, 'x'));
  EXPECT_EQ(too_long.code, 2);
  ExpectNothingLeft(quoted);
}

// With a display (SDL's dummy driver here) the same run draws its windows: the slideshow picture is
// stretched over the whole screen under the strip and the dialogs.
TEST_F(Setup, OnScreenFormDrawsTheSlideshow) {
  ASSERT_EQ(Disc("discs").code, 0);
  env_.erase("CV5_HEADLESS");
  env_["SDL_VIDEODRIVER"] = "dummy";
  env_["CV5_MSGBOX"] = "ok";
  env_["CV5_SETUP_SHOT"] = t_ / "shot.png";
  // Erasing the variable from the map only stops the test from setting it; env -u also drops one
  // inherited from the test process.
  RunResult r = RunIn(t_.path() / "run", env_, "env -u CV5_HEADLESS " + Tool("setup") + " " + ShellQuote(t_ / "discs"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(ReadFile(fs::path(folder_) / "sub/big.bin") == staged_["sub/big.bin"]);
  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds, so the pixel offset below
  // can count 4 bytes per pixel.
  unsigned char* px = stbi_load((t_ / "shot.png").c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << "no frame was drawn";
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  // Picture 02 (grey 0x80) is the last one the slideshow shows; corners and centre are all picture.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{w - 2, h / 3}, std::pair{w / 2, h / 2}}) {
    unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
    EXPECT_EQ(p[0], 0x80) << x << "," << y;
    EXPECT_EQ(p[1], 0x80);
    EXPECT_EQ(p[2], 0x80);
  }
  stbi_image_free(px);
}

TEST(DiscTool, RefusesBadArguments) {
  TempDir t;
  fs::create_directories(t.path() / "stage");
  // Wrong arguments are a usage error (2), input that cannot be made into discs a failure (1).
  struct Case {
    const char* args;
    int code;
  } cases[] = {{"stage out --product P --key K --program X", 2},
               {"stage out --company C --product P --key K --program X --fault nonsense", 2},
               {"stage out --company C --product P --key K --program X --discs 0", 2},
               {"stage out --company C --product P --key K --program X --discs 2x", 2},
               {"missing out --company C --product P --key K --program X", 1},
               {"stage out --company 0123456789012345678901234567890123456789 --product P --key K --program X", 1}};
  // The usage text has to appear exactly when the code is 2. The value 2x shows that a number with
  // trailing text is refused. The company name in the last case has 40 characters, which leaves no
  // room for a closing zero in its 40-byte header field, so it fails as input and not as usage.
  for (const Case& c : cases) {
    RunResult r = RunIn(t.path(), {}, Tool("cvtool") + " disc " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.err.rfind("cvtool disc: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("usage: cvtool disc ") != std::string::npos, c.code == 2) << r.err;
  }
}

}  // namespace
