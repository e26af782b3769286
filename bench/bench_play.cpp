// The whole-game replay timed tick by tick: the play-through test run once to write down its input
// (the scripted input of a whole game, logo to ending; or the file PLAY_INPUT names), then that
// input replayed in-process on the sample game under the fixed step as the program's loop runs it,
// with each frame step timed and put down to the scene running at its end. Prints the median, the
// 99th percentile and the longest ticks (with their scenes, and whether the scene changed in that
// tick), the peak memory of the replay, and per scene the same figures and the most resident.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/app.h"
#include "core/grp_state.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/test_settings.h"

namespace fs = std::filesystem;

namespace {

// The sample game and the input to replay on it, in a temporary folder removed at exit.
struct Folder {
  bench::TempFolder temp;
  fs::path dir = temp.Path();
  std::string error;
  std::string input;
  uint32_t seed = 1;

  Folder() {
    if (!temp.Made()) {
      error = "cannot make a temporary folder";
      return;
    }
    error = bench::BuildSample(dir / "game");
    if (!error.empty()) return;
    // The play-through test writes the input it played down when asked to; PLAY_INPUT names an
    // input written down before (by the test of another build) to replay instead.
    fs::path in = dir / "input.txt";
    if (const char* given = std::getenv("PLAY_INPUT"))
      in = given;
    else {
      const std::string cmd = "PLAY_INPUT_OUT='" + in.string() + "' '" + CV5_BUILD_DIR +
                              "/tests/test_play' --gtest_filter='PlayThrough.*' > '" + (dir / "test.log").string() +
                              "' 2>&1";
      if (std::system(cmd.c_str()) != 0) {
        error = "the play-through test failed (see " + (dir / "test.log").string() + ")";
        return;
      }
    }
    std::ifstream f(in);
    std::stringstream text;
    text << f.rdbuf();
    input = text.str();
    if (input.empty()) error = "the play-through test wrote no input";
    unsigned s = 0;
    if (std::sscanf(input.c_str(), "# seed %u", &s) == 1) seed = s;
  }
};

// The running scene: the scene task's class, and the sub-task's after a slash.
std::string SceneNow() {
  std::string scene, sub;
  for (int slot = 0; cTsks && slot < Tsks::kSlots; ++slot) {
    Tsks_task* t = nullptr;
    if (cTsks->GetTask(Tsks::kHandleTag << 16 | static_cast<uint32_t>(slot), &t) != 0 || !t) continue;
    const TaskCodeEntry* e = FindTaskCode(t->GetCode());
    const std::string name = e ? e->className : "?";
    if (t->GetCode() < 0x1000) {
      if (t->GetCode() != 0x70 || scene.empty()) scene = name;
    } else {
      sub = name;
    }
  }
  // The frame after a scene finished and before its successor is made.
  if (scene.empty()) scene = "(between scenes)";
  return sub.empty() ? scene : scene + "/" + sub;
}

// The peak resident size in kilobytes since the last reset (VmHWM), or the process's peak.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The resident size in kilobytes now (from /proc/self/statm, kept open: read after every tick).
class Resident {
 public:
  Resident() : fd_(open("/proc/self/statm", O_RDONLY)) {}
  ~Resident() {
    if (fd_ >= 0) close(fd_);
  }
  Resident(const Resident&) = delete;
  Resident& operator=(const Resident&) = delete;
  long Kb() const {
    char text[128];
    const ssize_t n = fd_ < 0 ? -1 : pread(fd_, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    long size = 0, pages = 0;
    if (std::sscanf(text, "%ld %ld", &size, &pages) != 2) return 0;
    return pages * (sysconf(_SC_PAGESIZE) / 1024);
  }

 private:
  int fd_;
};

struct Tick {
  double us;
  long tick;
  std::string scene;
  bool changed;   // the scene in this tick's end is not the one of the tick before
  long resident;  // kilobytes at the tick's end
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void BM_WholeGameReplay(benchmark::State& state) {
  static Folder folder;
  if (!folder.error.empty()) return state.SkipWithError(folder.error.c_str());
  plat::TestSettings s;
  s.headless = true;
  s.fixed_step = true;
  s.seed = folder.seed;
  std::string why;
  if (!s.input.Parse(folder.input, &why)) return state.SkipWithError(("the input does not read: " + why).c_str());
  const long last = s.input.Events().empty() ? 0 : s.input.Events().back().frame + 600;
  s.max_frames = last + 10;
  std::vector<Tick> ticks;
  long peak = 0;
  bool ended = false;  // a replay that lost its way would time another game
  for (auto _ : state) {
    fs::path game = folder.dir / "game";
    fs::remove(game / "CV5.env");
    for (int n = 1; n <= 80; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "CVX%02d.SAV", n);
      fs::remove(game / name);
    }
    AppSetInstanceKey("cv5 bench play");
    AppSetGameFolder(game.string() + "/");
    plat::SetTestSettings(s);
    plat::MsgBoxHandler prev = plat::SetMsgBoxHandler(
        [](std::string_view, std::string_view, plat::MsgButtons b) { return plat::DefaultAnswer(b); });
    ResetPeak();
    int code = -1;
    if (AppStartup(nullptr, 1, &code) != 1) {
      state.SkipWithError("start-up stopped early");
      break;
    }
    GRPstate().active = 1;
    ticks.clear();
    ticks.reserve(static_cast<size_t>(last));
    std::string before = SceneNow();
    const Resident resident;
    ended = false;
    using Clock = std::chrono::steady_clock;
    for (long tick = 1; tick <= last; ++tick) {
      s.input.PostFrame(tick);
      plat::Message m;
      while (plat::PeekMessage(&m))
        if (m.id != plat::kMsgQuit) plat::DispatchMessage(m);
      plat::SetFixedStepTick(static_cast<uint64_t>(tick));
      const Clock::time_point t0 = Clock::now();
      AppFrame();
      AppTickEnd(tick);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      const std::string scene = SceneNow();
      ticks.push_back({us, tick, scene, scene != before, resident.Kb()});
      ended = ended || scene.rfind("Tsks_c_ending", 0) == 0;
      before = scene;
    }
    peak = PeakKb();
    AppTeardown();
    plat::ClearMessages();
    AppShutdown();
    plat::SetMsgBoxHandler(prev);
    AppSetInstanceKey("");
    AppSetGameFolder("");
    plat::SetTestSettings({});
    plat::SetFixedStep(false);
    if (!ended) {
      state.SkipWithError("the replay did not reach the ending");
      break;
    }
  }
  if (ticks.empty() || !ended) return;

  struct Scene {
    std::vector<double> us;
    const Tick* longest = nullptr;
    long resident = 0, entered = 0;
  };
  std::vector<double> all;
  std::map<std::string, Scene> by_scene;
  const Tick* most_resident = &ticks[0];
  for (const Tick& t : ticks) {
    all.push_back(t.us);
    Scene& sc = by_scene[t.scene];
    sc.us.push_back(t.us);
    if (!sc.longest || t.us > sc.longest->us) sc.longest = &t;
    sc.resident = std::max(sc.resident, t.resident);
    sc.entered += t.changed;
    if (t.resident > most_resident->resident) most_resident = &t;
  }
  std::vector<const Tick*> longest;
  for (const Tick& t : ticks) longest.push_back(&t);
  const size_t shown = std::min<size_t>(10, longest.size());
  std::partial_sort(longest.begin(), longest.begin() + static_cast<long>(shown), longest.end(),
                    [](const Tick* a, const Tick* b) { return a->us > b->us; });
  const Tick& top = *longest[0];
  // The kernel keeps its high-water mark apart from the resident count sampled here, and it can lag
  // behind a sample: the peak is the higher of the two.
  peak = std::max(peak, most_resident->resident);
  std::printf("\nwhole-game replay: %zu ticks in %zu scenes\n", ticks.size(), by_scene.size());
  std::printf("frame step per tick: median %.1f us, 99th percentile %.1f us, longest %.1f us (tick %ld, %s, %s)\n",
              Percentile(all, 0.5), Percentile(all, 0.99), top.us, top.tick, top.scene.c_str(),
              top.changed ? "scene changed" : "scene unchanged");
  std::printf("peak memory of the replay: %ld KB (resident at a tick's end at most %ld KB, tick %ld, %s)\n", peak,
              most_resident->resident, most_resident->tick, most_resident->scene.c_str());
  std::printf("longest ticks (us, tick, scene at its end):\n");
  for (size_t i = 0; i < shown; ++i)
    std::printf("  %10.1f  %7ld  %s%s\n", longest[i]->us, longest[i]->tick, longest[i]->scene.c_str(),
                longest[i]->changed ? "  (scene changed)" : "");
  std::printf("per scene (* the scene changed in its longest tick):\n");
  std::printf("  %-40s %7s %7s %8s %8s %9s %8s %8s\n", "scene", "ticks", "entered", "median", "p99", "longest",
              "at tick", "rss KB");
  for (const auto& [name, sc] : by_scene)
    std::printf("  %-40s %7zu %7ld %8.1f %8.1f %9.1f %7ld%s %8ld\n", name.c_str(), sc.us.size(), sc.entered,
                Percentile(sc.us, 0.5), Percentile(sc.us, 0.99), sc.longest->us, sc.longest->tick,
                sc.longest->changed ? "*" : " ", sc.resident);
  std::printf("(times in us; rss: the most resident at a tick's end)\n");
  state.counters["ticks"] = static_cast<double>(ticks.size());
  state.counters["median_us"] = Percentile(all, 0.5);
  state.counters["p99_us"] = Percentile(all, 0.99);
  state.counters["longest_us"] = top.us;
  state.counters["peak_kb"] = static_cast<double>(peak);
}
BENCHMARK(BM_WholeGameReplay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
