// The whole-game replay timed tick by tick: the play-through test run once to write down its input
// (the scripted input of a whole game, logo to ending; or the file PLAY_INPUT names), then that
// input replayed in-process on the
// sample game under the fixed step as the program's loop runs it, with each frame step timed and put
// down to the scenes that were running. Prints the median, the 99th percentile and the longest ticks
// (with their scenes, and whether the scene changed in that tick), the figures per scene, and the
// peak memory of the replay.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

#include "core/app.h"
#include "core/grp_state.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/test_settings.h"
#include "tools/commands.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path dir;
  std::string error;
  std::string input;
  uint32_t seed = 1;

  Folder() {
    char tmpl[] = "/tmp/cv5playXXXXXX";
    if (!mkdtemp(tmpl)) {
      error = "cannot make a temporary folder";
      return;
    }
    dir = tmpl;
    std::string src = std::string(CV5_SOURCE_DIR) + "/sample", out = (dir / "game").string();
    char* args[] = {src.data(), out.data()};
    int code = -1;
    for (const cvtool::Command& c : cvtool::Commands())
      if (std::strcmp(c.name, "sample") == 0) code = c.run(2, args);
    if (code != 0) {
      error = "the sample game did not build";
      return;
    }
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
  ~Folder() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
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

struct Tick {
  double us;
  long tick;
  std::string scene;
  bool changed;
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
      ticks.push_back({us, tick, scene, scene != before});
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
  }
  if (ticks.empty()) return;

  std::vector<double> all;
  std::map<std::string, std::vector<double>> by_scene;
  for (const Tick& t : ticks) all.push_back(t.us), by_scene[t.scene].push_back(t.us);
  std::vector<Tick> longest = ticks;
  std::partial_sort(longest.begin(), longest.begin() + std::min<long>(10, static_cast<long>(longest.size())),
                    longest.end(), [](const Tick& a, const Tick& b) { return a.us > b.us; });
  std::printf("\nwhole-game replay: %zu ticks\n", ticks.size());
  std::printf("frame step per tick: median %.1f us, 99th percentile %.1f us, longest %.1f us (tick %ld, %s%s)\n",
              Percentile(all, 0.5), Percentile(all, 0.99), longest[0].us, longest[0].tick, longest[0].scene.c_str(),
              longest[0].changed ? ", scene changed" : "");
  std::printf("peak memory of the replay: %ld KB\n", peak);
  std::printf("longest ticks:\n");
  for (size_t i = 0; i < std::min<size_t>(10, longest.size()); ++i)
    std::printf("  %10.1f us  tick %7ld  %s%s\n", longest[i].us, longest[i].tick, longest[i].scene.c_str(),
                longest[i].changed ? "  (scene changed)" : "");
  std::printf("per scene (ticks, median, 99th percentile, longest, in us):\n");
  for (const auto& [scene, v] : by_scene)
    std::printf("  %-44s %8zu %8.1f %8.1f %9.1f\n", scene.c_str(), v.size(), Percentile(v, 0.5), Percentile(v, 0.99),
                *std::max_element(v.begin(), v.end()));
  state.counters["ticks"] = static_cast<double>(ticks.size());
  state.counters["median_us"] = Percentile(all, 0.5);
  state.counters["p99_us"] = Percentile(all, 0.99);
  state.counters["longest_us"] = longest[0].us;
  state.counters["peak_kb"] = static_cast<double>(peak);
}
BENCHMARK(BM_WholeGameReplay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
