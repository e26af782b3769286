// The test settings: environment values, the shot frame list, the CV5_INPUT script with every event
// kind, its bad lines and the messages each frame posts; the README's table of them and that no other
// code reads them.
#include "platform/test_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace {

using Env = std::map<std::string, std::string>;

// Feeds the reader from a map instead of the process environment, so tests cannot disturb one
// another. A name missing from the map gives nullptr and one mapped to "" gives an empty string,
// which keeps "unset" and "set but empty" apart. The pointers handed out point into env, which
// outlives the call.
bool Read(const Env& env, plat::TestSettings* out, std::string* error) {
  return plat::ReadTestSettings(
      [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      out, error);
}

TEST(TestSettings, NothingSetMeansAPlayersRun) {
  plat::TestSettings s;
  std::string error;
  ASSERT_TRUE(Read({}, &s, &error));
  EXPECT_FALSE(s.headless);
  EXPECT_FALSE(s.fixed_step);
  EXPECT_FALSE(s.seed);
  EXPECT_FALSE(s.max_frames);
  EXPECT_TRUE(s.shot_frames.empty());
  EXPECT_TRUE(s.input.Events().empty());
}

TEST(TestSettings, ReadsEveryValue) {
  plat::TestSettings s;
  std::string error;
  ASSERT_TRUE(Read({{"CV5_HEADLESS", "1"},
                    {"CV5_FIXED_STEP", "1"},
                    {"CV5_SEED", "4294967295"},
                    {"CV5_MAX_FRAMES", "60"},
                    {"CV5_SHOT", "/tmp/shots"},
                    {"CV5_SHOT_FRAMES", "30, 1,5-7"}},
                   &s, &error))
      << error;
  EXPECT_TRUE(s.headless);
  EXPECT_TRUE(s.fixed_step);
  // The largest seed that fits 32 bits; one more is refused in BadValuesAreRefusedWithTheirName.
  EXPECT_EQ(s.seed, 4294967295u);
  EXPECT_EQ(s.max_frames, 60);
  EXPECT_EQ(s.shot_dir, "/tmp/shots");
  // The list "30, 1,5-7" shows three rules at once: a space after a comma is skipped, a range
  // includes both its ends, and the order written does not matter because the result is a set.
  EXPECT_EQ(s.shot_frames, (std::set<long>{1, 5, 6, 7, 30}));
}

TEST(TestSettings, ReadsTheAnswersOverridesAndInstallerValues) {
  plat::TestSettings s;
  std::string error;
  ASSERT_TRUE(Read({{"CV5_MSGBOX", "ok,no"},
                    {"CV5_DIALOG", ""},
                    {"CV5_AUDIO_OUT", "/tmp/out.wav"},
                    {"CV5_CANCEL_AFTER", "6"},
                    {"CV5_FREE_BYTES", "9999999999"},
                    {"CV5_RASTER", "sse2"},
                    {"CV5_TRACE", "1"},
                    {"CV5_SETUP_SHOT", "/tmp/shot.png"}},
                   &s, &error))
      << error;
  EXPECT_EQ(s.msgbox, "ok,no");
  EXPECT_EQ(s.dialog, "");  // set but empty still scripts the dialogs
  EXPECT_EQ(s.audio_out, "/tmp/out.wav");
  EXPECT_EQ(s.cancel_after, 6);
  // This number needs more than 32 bits, so a narrower type on the way would change it.
  EXPECT_EQ(s.free_bytes, 9999999999ull);
  EXPECT_EQ(s.raster, "sse2");
  EXPECT_TRUE(s.trace);
  EXPECT_EQ(s.setup_shot, "/tmp/shot.png");
  // The same object is read into again on purpose: values left from the call above must be cleared
  // when their names are no longer set.
  ASSERT_TRUE(Read({}, &s, &error));
  EXPECT_FALSE(s.msgbox);  // unset: the player's boxes
  EXPECT_FALSE(s.dialog);
  EXPECT_FALSE(s.cancel_after);
  EXPECT_FALSE(s.free_bytes);
  EXPECT_FALSE(s.trace);
  ASSERT_TRUE(Read({{"CV5_TRACE", "yes"}}, &s, &error));
  EXPECT_FALSE(s.trace);  // only 1 prints the traces
}

TEST(TestSettings, FlagsOfZeroOrEmptyAreOff) {
  plat::TestSettings s;
  std::string error;
  ASSERT_TRUE(Read({{"CV5_HEADLESS", "0"}, {"CV5_FIXED_STEP", ""}}, &s, &error));
  EXPECT_FALSE(s.headless);
  EXPECT_FALSE(s.fixed_step);
}

TEST(TestSettings, BadValuesAreRefusedWithTheirName) {
  // Each environment is paired with a name its error must contain. 4294967296 is one past the
  // 32-bit range and the long CV5_FREE_BYTES value is past 64 bits. The minus signs matter because
  // the C library's unsigned parsers accept them and wrap around. "10x" and "12GB" begin with a
  // good number, so the whole text has to be consumed, and shot frames without a CV5_SHOT folder
  // are refused too.
  const std::vector<std::pair<Env, std::string>> cases = {
      {{{"CV5_SEED", "abc"}}, "CV5_SEED"},
      {{{"CV5_SEED", "-1"}}, "CV5_SEED"},
      {{{"CV5_SEED", "4294967296"}}, "CV5_SEED"},
      {{{"CV5_MAX_FRAMES", "10x"}}, "CV5_MAX_FRAMES"},
      {{{"CV5_MAX_FRAMES", "-5"}}, "CV5_MAX_FRAMES"},
      {{{"CV5_SHOT", "/tmp/s"}, {"CV5_SHOT_FRAMES", "3,x"}}, "CV5_SHOT_FRAMES"},
      {{{"CV5_SHOT", "/tmp/s"}, {"CV5_SHOT_FRAMES", "9-3"}}, "CV5_SHOT_FRAMES"},
      {{{"CV5_SHOT_FRAMES", "3"}}, "CV5_SHOT"},
      {{{"CV5_INPUT", "/nonexistent/input.txt"}}, "CV5_INPUT"},
      {{{"CV5_CANCEL_AFTER", "two"}}, "CV5_CANCEL_AFTER"},
      {{{"CV5_CANCEL_AFTER", "-1"}}, "CV5_CANCEL_AFTER"},
      {{{"CV5_FREE_BYTES", "12GB"}}, "CV5_FREE_BYTES"},
      {{{"CV5_FREE_BYTES", "-4"}}, "CV5_FREE_BYTES"},
      {{{"CV5_FREE_BYTES", "99999999999999999999999"}}, "CV5_FREE_BYTES"},
  };
  for (const auto& [env, name] : cases) {
    plat::TestSettings s;
    std::string error;
    EXPECT_FALSE(Read(env, &s, &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST(TestSettings, AnInputScriptFileIsReadAndABadOneNamesItsLine) {
  // mkstemp writes the final name over the X's, so this has to be a writable array and not a
  // string literal.
  char path[] = "/tmp/cv5inputXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The stream takes over the descriptor, so the fclose below closes both, and the text is flushed
  // to disk before the script is read.
  FILE* f = fdopen(fd, "w");
  std::fputs("# scripted\n5 close\n\n7 jump\n", f);
  std::fclose(f);
  plat::TestSettings s;
  std::string error;
  EXPECT_FALSE(Read({{"CV5_INPUT", path}}, &s, &error));
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;
  // Mode "w" empties the file first, so the bad line is gone. The new line also checks that a
  // comment may follow an event.
  f = std::fopen(path, "w");
  std::fputs("5 close # the system close\n", f);
  std::fclose(f);
  ASSERT_TRUE(Read({{"CV5_INPUT", path}}, &s, &error)) << error;
  ASSERT_EQ(s.input.Events().size(), 1u);
  EXPECT_EQ(s.input.Events()[0].kind, plat::InputEvent::Close);
  EXPECT_EQ(s.input.Events()[0].frame, 5);
  std::remove(path);
}

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string and no
// error, so callers have to notice that themselves, as the README test does by asserting that it
// found names.
std::string ReadSource(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  return text.str();
}

// The names in the first column of the README's table of test settings.
std::set<std::string> ReadmeSettingNames() {
  const std::string readme = ReadSource(std::filesystem::path(CV5_SOURCE_DIR) / "README.md");
  std::set<std::string> names;
  const size_t section = readme.find("## Test settings");
  if (section == std::string::npos) return names;
  std::istringstream lines(readme.substr(section));
  std::string line;
  // Without this the loop would meet the section's own "## " heading and stop before the table.
  std::getline(lines, line);  // the heading
  const std::regex name("CV5_[A-Z0-9_]+");
  // Ends at the next "## " heading or at the end of the file. A "### " heading does not match the
  // prefix, so subsections still belong to the section.
  while (std::getline(lines, line) && line.rfind("## ", 0) != 0) {
    if (line.rfind("| ", 0) != 0) continue;
    // Cuts out the first cell: in "| CV5_SEED | ..." the next " |" is at 10, so 8 characters from
    // position 2 are taken. Names mentioned in later columns are thereby left out.
    const std::string first = line.substr(2, line.find(" |", 2) - 2);
    // A cell may hold several names, and marks around them such as backticks are passed over. The
    // iterator refers to the cell's text, so that text must stay a named variable while it runs.
    for (std::sregex_iterator it(first.begin(), first.end(), name), end; it != end; ++it) names.insert(it->str());
  }
  return names;
}

TEST(TestSettings, TheReadmeTableListsExactlyTheSettingsRead) {
  std::set<std::string> asked;
  plat::TestSettings s;
  std::string error;
  // The lookup records the names asked for and answers that none is set. A setting must therefore
  // be asked for even when nothing else is set, or it will be missing from this list. Comparing
  // the two sets catches both an undocumented setting and a table row that nothing reads.
  ASSERT_TRUE(plat::ReadTestSettings(
      [&](const char* n) -> const char* {
        asked.insert(n);
        return nullptr;
      },
      &s, &error));
  const std::set<std::string> listed = ReadmeSettingNames();
  ASSERT_FALSE(listed.empty()) << "no table under \"## Test settings\" in README.md";
  EXPECT_EQ(listed, asked);
}

TEST(TestSettings, NoOtherCodeReadsThem) {
  std::vector<std::string> readers;
  for (const char* folder : {"app", "core", "installer", "model", "platform", "scenes", "script", "tools", "windows"}) {
    const std::filesystem::path root = std::filesystem::path(CV5_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".def") continue;
      // A plain text search, so a match inside a comment counts as well. The platform folder is
      // searched too: the settings reader itself must go through the lookup passed to it.
      if (ReadSource(entry.path()).find("getenv(\"CV5_") != std::string::npos) readers.push_back(entry.path().string());
    }
  }
  EXPECT_TRUE(readers.empty()) << "read CV5_ settings through TestSettings: " << testing::PrintToString(readers);
}

TEST(InputScript, EveryKeyNameHasItsScanCode) {
  // Keys that share a base code differ in the top bit: LCtrl is 0x1D and RCtrl is 0x1D | 0x80 =
  // 0x9D. AltEnter has the code of Return, so the code alone does not tell them apart.
  const std::vector<std::pair<const char*, int>> keys = {
      {"Up", 0xC8},    {"Down", 0xD0},  {"Left", 0xCB}, {"Right", 0xCD}, {"Space", 0x39},   {"Esc", 0x01},
      {"Tab", 0x0F},   {"F1", 0x3B},    {"F2", 0x3C},   {"F12", 0x58},   {"Return", 0x1C},  {"PageUp", 0xC9},
      {"LCtrl", 0x1D}, {"RCtrl", 0x9D}, {"End", 0xCF},  {"Home", 0xC7},  {"AltEnter", 0x1C}};
  for (const auto& [name, scan] : keys) EXPECT_EQ(plat::ScanCodeOfKeyName(name), scan) << name;
  EXPECT_EQ(plat::ScanCodeOfKeyName("up"), 0);  // names are case-sensitive
  EXPECT_EQ(plat::ScanCodeOfKeyName("A"), 0);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"close", "line 1"},             // no frame
      {"1 close\n2", "line 2"},        // no event
      {"-1 close", "line 1"},          // negative frame
      {"1 key press Up", "line 1"},    // not down/up
      {"1 key down Shift", "line 1"},  // unknown key
      {"1 key down", "line 1"},        // no name
      {"#\n\n3 move 10", "line 3"},    // one coordinate
      {"1 move a b", "line 1"},        //
      {"1 click 10 20 30", "line 1"},  //
      {"1 down left\n2 down centre", "line 2"},
      {"1 wheel 2", "line 1"},
      {"1 menu", "line 1"},
      {"1 menu 70000", "line 1"},
      {"1 close now", "line 1"},
      {"1 activate 2", "line 1"},
      {"1 app", "line 1"},
      {"1 app 20000", "line 1"},
      {"1 fly", "line 1"},
  };
  for (const auto& [text, where] : cases) {
    plat::InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(text, &error)) << text;
    EXPECT_EQ(error.rfind(where + ":", 0), 0u) << text << " -> " << error;
    // A failed parse keeps nothing, not even good lines before the bad one, as in "1 close\n2".
    EXPECT_TRUE(script.Events().empty());
  }
}

struct Posted {
  uint32_t id;
  uintptr_t wparam;
  intptr_t lparam;
  bool operator==(const Posted&) const = default;
};

// Empties the message queue and returns its contents in the order posted. The queue is shared by
// the whole process, so it has to be drained after each frame, or one frame's messages would be
// counted with the next.
std::vector<Posted> TakeAll() {
  std::vector<Posted> out;
  plat::Message m;
  while (plat::PeekMessage(&m)) out.push_back({m.id, m.wparam, m.lparam});
  return out;
}

TEST(InputScript, EachFramePostsItsEventsAsWindowMessages) {
  // Messages left by an earlier test would otherwise show up in the first frame's list.
  plat::ClearMessages();
  plat::InputScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("3 key down Esc\n"
                   "3 key up Esc\n"
                   "4 key down AltEnter\n"
                   "4 key up AltEnter\n"
                   "5 move 100 200\n"
                   "5 move 900 -3\n"
                   "6 down right\n"
                   "6 up middle\n"
                   "7 wheel -1\n"
                   "7 wheel +1\n"
                   "8 menu 40001\n"
                   "9 close\n"
                   "10 activate 0\n"
                   "10 activate 1\n"
                   "11 app 8\n"
                   "11 app 9\n",
                   &error))
      << error;
  using namespace plat;
  // The x of the second move, in the unsigned type of wparam. The y of -3 travels in lparam, which
  // is signed and keeps it as it is.
  const uintptr_t neg3 = static_cast<uintptr_t>(static_cast<intptr_t>(900));
  // The messages expected per frame, in the order of the script's lines. Pressing AltEnter posts
  // nothing and releasing it posts one system key message. A move is followed by a cursor message
  // that tells whether the point hit the client area: (100, 200) does, (900, -3) does not. For
  // buttons, wparam is the button and lparam is 1 for down and 0 for up. Frames 2 and 12 have no
  // lines and must post nothing.
  const std::vector<std::pair<long, std::vector<Posted>>> want = {
      {2, {}},
      {3, {{kMsgKeyDown, 0x01, 0}, {kMsgKeyUp, 0x01, 0}}},
      {4, {{kMsgSysKeyUp, kScanReturn, 0}}},
      {5,
       {{kMsgMouseMove, 100, 200},
        {kMsgSetCursor, kHitClient, 0},
        {kMsgMouseMove, neg3, -3},
        {kMsgSetCursor, kHitOther, 0}}},
      {6, {{kMsgMouseButton, 1, 1}, {kMsgMouseButton, 2, 0}}},
      {7, {{kMsgMouseWheel, 0, -1}, {kMsgMouseWheel, 0, 1}}},
      {8, {{kMsgCommand, 40001, 0}}},
      {9, {{kMsgSysCommand, kSysCmdClose, 0}}},
      {10, {{kMsgActivate, 0, 0}, {kMsgActivate, 1, 0}}},
      {11, {{kMsgApp + 8, 0, 0}, {kMsgApp + 9, 0, 0}}},
      {12, {}},
  };
  for (const auto& [frame, posted] : want) {
    script.PostFrame(frame);
    EXPECT_EQ(TakeAll(), posted) << "frame " << frame;
  }
}

TEST(InputScript, AClickIsAMoveAPressAndAReleaseOnThreeFrames) {
  plat::ClearMessages();
  plat::InputScript script;
  std::string error;
  // Lines out of frame order are sorted, keeping the order of a frame's own lines.
  ASSERT_TRUE(script.Parse("20 close\n10 click 400 300\n11 wheel 1\n", &error)) << error;
  using namespace plat;
  script.PostFrame(10);
  EXPECT_EQ(TakeAll(), (std::vector<Posted>{{kMsgMouseMove, 400, 300}, {kMsgSetCursor, kHitClient, 0}}));
  script.PostFrame(11);
  EXPECT_EQ(TakeAll(), (std::vector<Posted>{{kMsgMouseButton, 0, 1}, {kMsgMouseWheel, 0, 1}}));
  script.PostFrame(12);
  EXPECT_EQ(TakeAll(), (std::vector<Posted>{{kMsgMouseButton, 0, 0}}));
  // Frames 13 to 19 are never asked for: the script goes by the frame number it is given, not by
  // how often it is called.
  script.PostFrame(20);
  EXPECT_EQ(TakeAll(), (std::vector<Posted>{{kMsgSysCommand, kSysCmdClose, 0}}));
}

}  // namespace
