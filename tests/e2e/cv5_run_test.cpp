// End-to-end runs of the built game program, headless, each in a temporary game folder of its own with
// a hard link (or copy) of the program: exit codes, the message-box log, shots, the managers started,
// the mixer's output, scripted input, bad input, and the single-instance check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_read.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

class GameFolder {
 public:
  GameFolder() {
    char tmpl[] = "/tmp/cv5e2eXXXXXX";
    dir_ = mkdtemp(tmpl);
    const fs::path program = fs::path(CV5_BUILD_DIR) / "CV5";
    std::error_code ec;
    fs::create_hard_link(program, dir_ / "CV5", ec);
    if (ec) fs::copy_file(program, dir_ / "CV5", ec);
  }
  ~GameFolder() { fs::remove_all(dir_); }
  const fs::path& Dir() const { return dir_; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) names.push_back(e.path().lexically_relative(dir_));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path dir_;
};

struct RunResult {
  int exit_code = -1;
  std::string log;  // standard error
};

// Starts the program in the folder with the environment plus the given settings; returns its pid.
pid_t Start(const GameFolder& game, const std::map<std::string, std::string>& settings, const fs::path& log) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    if (s.rfind("CV5_", 0) == 0 && s.rfind("CV5_HEADLESS=", 0) != 0) continue;  // only what the test says
    env.push_back(s);
  }
  env.push_back("CV5_HEADLESS=1");
  for (const auto& [k, v] : settings) env.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string program = (game.Dir() / "CV5").string();
  const std::string log_path = log.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, game.Dir().c_str());
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : -1;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RunResult RunGame(const GameFolder& game, const std::map<std::string, std::string>& settings) {
  char tmpl[] = "/tmp/cv5logXXXXXX";
  int fd = mkstemp(tmpl);
  close(fd);
  RunResult run;
  pid_t pid = Start(game, settings, tmpl);
  EXPECT_GT(pid, 0);
  if (pid > 0) run.exit_code = Wait(pid);
  run.log = ReadFile(tmpl);
  std::remove(tmpl);
  return run;
}

struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/cv5shotsXXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// The boot task ran: in an empty folder its resident script is missing.
const char kBootBox[] = "msgbox: MeveSys::Load: 檔案(sys\\sub10.BBN)的開啟失敗 -> ok\n";
const char kQuitBox[] = "msgbox: 確認: 要結束Corvanta５嗎？ -> ";

TEST(Cv5Run, AnEmptyGameFolderRunsItsFramesAndLeavesTheShot) {
  GameFolder game;
  TempDir shots;
  RunResult run = RunGame(game, {{"CV5_FIXED_STEP", "1"},
                                 {"CV5_MAX_FRAMES", "60"},
                                 {"CV5_SHOT", shots.path.string()},
                                 {"CV5_SHOT_FRAMES", "30"}});
  EXPECT_EQ(run.exit_code, 0) << run.log;
  EXPECT_NE(run.log.find(kBootBox), std::string::npos) << run.log;
  // With nothing to draw (no pictures, so no cursor either) the shot is the cleared frame: every pixel
  // opaque black.
  int w = 0, h = 0;
  const std::vector<uint32_t> px = ReadPngArgb((shots.path / "frame00030.png").string(), &w, &h);
  ASSERT_EQ(w, 800) << run.log;
  ASSERT_EQ(h, 600);
  EXPECT_EQ(std::count(px.begin(), px.end(), 0xFF000000u), 800 * 600);
  std::vector<std::string> shot_files;
  for (const auto& e : fs::directory_iterator(shots.path)) shot_files.push_back(e.path().filename());
  EXPECT_EQ(shot_files, std::vector<std::string>{"frame00030.png"});
}

// The movie's libraries are opened when a movie is first opened, not at start-up: a run that plays
// none never loads them (the dynamic loader's own log lists every library it loads).
TEST(Cv5Run, ARunWithoutAMovieNeverLoadsTheMovieLibraries) {
  GameFolder game;
  RunResult run = RunGame(game, {{"CV5_FIXED_STEP", "1"}, {"CV5_MAX_FRAMES", "10"}, {"LD_DEBUG", "libs"}});
  EXPECT_EQ(run.exit_code, 0) << run.log;
  ASSERT_NE(run.log.find("libSDL2"), std::string::npos) << "the loader logged its libraries";
  for (const char* lib : {"libavformat", "libavcodec", "libswscale", "libswresample", "libavutil"})
    EXPECT_EQ(run.log.find(lib), std::string::npos) << lib;
}

// The sample frames of the "data" chunk of a 16-bit stereo WAV file; -1 when it has none.
long WavSampleFrames(const std::string& bytes) {
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) return long(std::min<size_t>(size, bytes.size() - at - 8) / 4);
    at += 8 + size + (size & 1);
  }
  return -1;
}

TEST(Cv5Run, EveryManagerStartsAndTheMixerRunsOnceATick) {
  GameFolder game;
  TempDir out;
  const fs::path wav = out.path / "out.wav";
  RunResult run = RunGame(
      game, {{"CV5_FIXED_STEP", "1"}, {"CV5_MAX_FRAMES", "90"}, {"CV5_AUDIO_OUT", wav.string()}, {"CV5_TRACE", "1"}});
  EXPECT_EQ(run.exit_code, 0) << run.log;
  // Start-up and teardown trace their steps in their orders.
  const std::vector<std::string> steps = {"GalleryMan",    "GRPcreate",  "PADinit",   "FontSet",   "VPinit",
                                          "TPXinit",       "SPRinit",    "TimerMan",  "SndMan",    "Tsks",
                                          "HitAreaMan",    "Calendar",   "MimeCtrl",  "CharaMan",  "WinMan",
                                          "TexMan",        "Mscsr",      "Tips",      "MEVEinit",  "Tsks::Create(0x70)",
                                          "MEVEterm",      "~Mscsr",     "~WinMan",   "~Tips",     "~CharaMan",
                                          "~HitAreaMan",   "~Tsks",      "~MimeCtrl", "~Calendar", "~TexMan",
                                          "~SndMan",       "~TimerMan",  "VPterm",    "SPRterm",   "PADrelease",
                                          "TPXreleaseAll", "GRPrelease", "~FontSet",  "window",    "AppShutdown"};
  size_t at = 0;
  for (const std::string& step : steps) {
    const size_t found = run.log.find("trace: step " + step + "\n", at);
    ASSERT_NE(found, std::string::npos) << step << " after offset " << at << "\n" << run.log;
    at = found;
  }
  EXPECT_NE(run.log.find(kBootBox), std::string::npos) << run.log;
  // The window manager's pictures are missing in an empty folder: reported, and the game runs on.
  EXPECT_NE(run.log.find("msgbox: TPXload: 'winparts'的讀取失敗了 -> ok\n"), std::string::npos) << run.log;
  // Everything the mixer put out: 735 sample frames for each of the 90 ticks.
  EXPECT_EQ(WavSampleFrames(ReadFile(wav)), 90 * 735);
}

TEST(Cv5Run, AScriptedCloseAsksAndTheAnswerDecides) {
  struct Case {
    const char* answer;
    bool reaches_last_frame;
  };
  for (const Case& c : {Case{"no", true}, Case{"yes", false}}) {
    SCOPED_TRACE(c.answer);
    GameFolder game;
    TempDir shots;
    game.Write("input.txt", "# the system close at frame 5\n5 close\n");
    RunResult run = RunGame(game, {{"CV5_FIXED_STEP", "1"},
                                   {"CV5_MAX_FRAMES", "60"},
                                   {"CV5_INPUT", (game.Dir() / "input.txt").string()},
                                   {"CV5_MSGBOX", std::string("確認=") + c.answer},
                                   {"CV5_SHOT", shots.path.string()},
                                   {"CV5_SHOT_FRAMES", "4,6,60"}});
    EXPECT_EQ(run.exit_code, 0) << run.log;
    EXPECT_NE(run.log.find(std::string(kQuitBox) + c.answer + "\n"), std::string::npos) << run.log;
    // Frame 4 ran before the close; a yes ends the program before frame 5, a no lets it run on.
    EXPECT_TRUE(fs::exists(shots.path / "frame00004.png"));
    EXPECT_EQ(fs::exists(shots.path / "frame00006.png"), c.reaches_last_frame);
    EXPECT_EQ(fs::exists(shots.path / "frame00060.png"), c.reaches_last_frame);
    // One confirmation only: the frame limit closes without asking.
    EXPECT_EQ(run.log.find(kQuitBox), run.log.rfind(kQuitBox));
  }
}

TEST(Cv5Run, ABadInputLineEndsTheProgramWithCode2BeforeTheFirstFrame) {
  GameFolder game;
  TempDir shots;
  game.Write("input.txt", "1 move 10 10\n2 key down Shift\n");
  RunResult run = RunGame(game, {{"CV5_FIXED_STEP", "1"},
                                 {"CV5_MAX_FRAMES", "5"},
                                 {"CV5_INPUT", (game.Dir() / "input.txt").string()},
                                 {"CV5_SHOT", shots.path.string()},
                                 {"CV5_SHOT_FRAMES", "1"}});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.log.find("line 2"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("msgbox:"), std::string::npos) << run.log;  // nothing started
  EXPECT_FALSE(fs::exists(shots.path / "frame00001.png"));
}

TEST(Cv5Run, ASecondStartInTheSameFolderEndsWithZeroAndWritesNothing) {
  GameFolder game;
  TempDir shots;
  char tmpl[] = "/tmp/cv5firstXXXXXX";
  close(mkstemp(tmpl));
  // The first runs in real time long enough for the second to meet it.
  pid_t first =
      Start(game, {{"CV5_MAX_FRAMES", "6000"}, {"CV5_SHOT", shots.path.string()}, {"CV5_SHOT_FRAMES", "2"}}, tmpl);
  ASSERT_GT(first, 0);
  // It is past its single-instance check once its second frame is on disk.
  for (int i = 0; i < 3000 && !fs::exists(shots.path / "frame00002.png"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(shots.path / "frame00002.png"));
  const std::vector<std::string> before = game.Listing();
  TempDir second_shots;
  RunResult second = RunGame(game, {{"CV5_FIXED_STEP", "1"},
                                    {"CV5_MAX_FRAMES", "5"},
                                    {"CV5_SHOT", (second_shots.path / "s").string()},
                                    {"CV5_SHOT_FRAMES", "1"}});
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.log, "");
  EXPECT_EQ(game.Listing(), before);
  EXPECT_FALSE(fs::exists(second_shots.path / "s"));
  // The first was asked to come to the front; it answers within a frame or so.
  std::string first_log;
  for (int i = 0; i < 500; ++i) {
    first_log = ReadFile(tmpl);
    if (first_log.find("brought this window to the front") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(first_log.find("brought this window to the front"), std::string::npos) << first_log;
  // A folder of its own is another game: a start there is not refused.
  GameFolder other;
  RunResult third = RunGame(other, {{"CV5_FIXED_STEP", "1"}, {"CV5_MAX_FRAMES", "3"}});
  EXPECT_EQ(third.exit_code, 0);
  EXPECT_NE(third.log.find(kBootBox), std::string::npos) << third.log;
  kill(first, SIGKILL);
  Wait(first);
  std::remove(tmpl);
}

}  // namespace
