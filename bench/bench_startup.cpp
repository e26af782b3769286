// Start-up to the first frame and the teardown, headless under the fixed step, in the sample game's
// folder (built at set-up with the sample command): in-process through the game library, step by step
// and as a whole, and the built program run as a process, also interleaved with a trivial SDL program
// that opens a window and presents one frame (the floor any SDL program starts from).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/app.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/test_settings.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The sample game folder with a link to the built program, removed at exit.
struct SampleFolder {
  bench::TempFolder temp;
  fs::path dir = temp.Path();
  std::string error;

  SampleFolder() {
    if (!temp.Made()) {
      error = "cannot make a temporary folder";
      return;
    }
    error = bench::BuildSample(dir);
    if (!error.empty()) return;
    std::error_code ec;
    fs::create_hard_link(fs::path(CV5_BUILD_DIR) / "CV5", dir / "CV5", ec);
    if (ec) fs::copy_file(fs::path(CV5_BUILD_DIR) / "CV5", dir / "CV5", ec);
    if (ec) error = "cannot place the program: " + ec.message();
  }
};

SampleFolder& Sample() {
  static SampleFolder folder;
  return folder;
}

// The in-process settings of a headless run in the sample folder; boxes (the sample has no boot task
// yet) take their default button and are counted. Standard error, where every box is logged, is
// discarded meanwhile.
class InProcess {
 public:
  explicit InProcess(const fs::path& dir) {
    std::fflush(stderr);
    saved_stderr_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2), close(null);
    AppSetInstanceKey("cv5 bench " + std::to_string(getpid()));
    AppSetGameFolder(dir.string() + "/");
    plat::TestSettings s;
    s.headless = true;
    s.fixed_step = true;
    s.max_frames = 1;
    plat::SetTestSettings(s);
    prev_box_ = plat::SetMsgBoxHandler([this](std::string_view, std::string_view, plat::MsgButtons b) {
      ++boxes;
      return plat::DefaultAnswer(b);
    });
  }
  ~InProcess() {
    std::fflush(stderr);
    if (saved_stderr_ >= 0) dup2(saved_stderr_, 2), close(saved_stderr_);
    plat::SetMsgBoxHandler(prev_box_);
    AppSetInstanceKey("");
    AppSetGameFolder("");
    plat::SetTestSettings({});
    plat::SetFixedStep(false);
  }
  InProcess(const InProcess&) = delete;
  InProcess& operator=(const InProcess&) = delete;

  long boxes = 0;

 private:
  plat::MsgBoxHandler prev_box_;
  int saved_stderr_ = -1;
};

// The game's entry point as a whole: start-up, one frame, the close without a box, the teardown.
void BM_StartupInProcess(benchmark::State& state) {
  SampleFolder& sample = Sample();
  if (!sample.error.empty()) return state.SkipWithError(sample.error.c_str());
  InProcess run(sample.dir);
  for (auto _ : state) {
    if (WinMain(nullptr, nullptr, "", 1) != 0) {
      state.SkipWithError("the program did not close normally");
      break;
    }
  }
  state.counters["boxes/run"] = benchmark::Counter(double(run.boxes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupInProcess)->Unit(benchmark::kMillisecond);

// The same in its three phases, each averaged over the runs (milliseconds).
void BM_StartupPhases(benchmark::State& state) {
  SampleFolder& sample = Sample();
  if (!sample.error.empty()) return state.SkipWithError(sample.error.c_str());
  InProcess run(sample.dir);
  using Clock = std::chrono::steady_clock;
  double startup = 0, frame = 0, teardown = 0;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    int code = -1;
    if (AppStartup(nullptr, 1, &code) != 1) {
      state.SkipWithError("start-up stopped early");
      break;
    }
    plat::Message m;
    while (plat::PeekMessage(&m))
      if (m.id != plat::kMsgQuit) plat::DispatchMessage(m);
    const Clock::time_point t1 = Clock::now();
    plat::SetFixedStepTick(static_cast<uint64_t>(AppLoopTicks()) + 1);
    AppFrame();
    const Clock::time_point t2 = Clock::now();
    AppTeardown();
    plat::ClearMessages();
    AppShutdown();
    const Clock::time_point t3 = Clock::now();
    startup += ms(t1 - t0), frame += ms(t2 - t1), teardown += ms(t3 - t2);
  }
  using benchmark::Counter;
  state.counters["startup_ms"] = Counter(startup, Counter::kAvgIterations);
  state.counters["frame_ms"] = Counter(frame, Counter::kAvgIterations);
  state.counters["teardown_ms"] = Counter(teardown, Counter::kAvgIterations);
}
BENCHMARK(BM_StartupPhases)->Unit(benchmark::kMillisecond);

// A program run as a process with the environment of a headless run (CV5_HEADLESS=1
// CV5_FIXED_STEP=1 CV5_MAX_FRAMES=1, SDL's dummy video driver), its output discarded.
class Spawner {
 public:
  explicit Spawner(std::string program) : program_(std::move(program)) {
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "CV5_", 4) != 0 && std::strncmp(*e, "SDL_", 4) != 0) env_.emplace_back(*e);
    for (const char* s :
         {"CV5_HEADLESS=1", "CV5_FIXED_STEP=1", "CV5_MAX_FRAMES=1", "CV5_MSGBOX=", "SDL_VIDEODRIVER=dummy"})
      env_.emplace_back(s);
    for (std::string& s : env_) envp_.push_back(s.data());
    envp_.push_back(nullptr);
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
  }
  ~Spawner() { posix_spawn_file_actions_destroy(&actions_); }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;

  // Runs it to its end: the milliseconds from the spawn to the exit, or a negative number when it
  // failed.
  double Run() {
    char* argv[] = {program_.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, program_.c_str(), &actions_, nullptr, argv, envp_.data()) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  std::string program_;
  std::vector<std::string> env_;
  std::vector<char*> envp_;
  posix_spawn_file_actions_t actions_;
};

// The built program as a process, to its normal close after the first frame.
void BM_StartupProcess(benchmark::State& state) {
  SampleFolder& sample = Sample();
  if (!sample.error.empty()) return state.SkipWithError(sample.error.c_str());
  Spawner game((sample.dir / "CV5").string());
  for (auto _ : state) {
    if (game.Run() < 0) {
      state.SkipWithError("the program did not run to a normal close");
      break;
    }
  }
}
BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The game and the trivial SDL program, one run of each in turn: the medians of the time from the
// process start to the end after the first presented frame (each ends right after it), in ms.
void BM_FirstFrameBesideTrivialSdl(benchmark::State& state) {
  SampleFolder& sample = Sample();
  if (!sample.error.empty()) return state.SkipWithError(sample.error.c_str());
  Spawner game((sample.dir / "CV5").string()), baseline(CV5_BASELINE);
  std::vector<double> game_ms, sdl_ms;
  for (auto _ : state) {
    const double s = baseline.Run(), g = game.Run();
    if (s < 0 || g < 0) {
      state.SkipWithError(s < 0 ? "the trivial SDL program failed" : "the program did not run to a normal close");
      break;
    }
    sdl_ms.push_back(s);
    game_ms.push_back(g);
  }
  state.counters["game_ms"] = Median(game_ms);
  state.counters["sdl_ms"] = Median(sdl_ms);
  state.counters["above_ms"] = Median(game_ms) - Median(sdl_ms);
}
BENCHMARK(BM_FirstFrameBesideTrivialSdl)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

int main(int argc, char** argv) {
  // In-process runs use SDL's dummy drivers, as the headless program does.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
