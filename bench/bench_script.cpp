// The script interpreter: a script that loops over integer arithmetic, string expressions, IF blocks,
// a FOR loop and a GOSUB, assembled at set-up and run through MeveSys, by frames of the instruction
// budget (with no other variables, and with 240 integer and 240 string variables defined before the
// workload's own) and in run-on mode; and the assembler on the same source.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/random.h"
#include "script/mev_asm.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/meve_sys.h"

namespace {

// One pass of the outer loop runs the same instructions every time (the branches depend on I only),
// so the instructions of a pass are a fixed number that the budget mode measures. N counts the passes.
const char kWorkload[] = R"(*top
N = N + 1
FOR I = 1 TO 20
A = (A + I * 3 - 2) % 10007
B = A % 97 + I / 4 - (A - I) * 2
S$ = "item" + STR$(I) + ":" + HEX$(A)
T$ = S$ + "/" + STR$(B)
L = LEN(T$) + VAL(STR$(I))
IF I % 3 = 0 THEN {
C = C + L
} ELSE {
GOSUB *sub
}
IF I > 12 THEN D = D - L
NEXT I
GOTO *top
*sub
E = E + ABS(B) % 50 + SGN(L)
U$ = T$
RETURN
)";

// The script system with the workload loaded into bank 0 from memory, and every box counted.
class ScriptRig {
 public:
  explicit ScriptRig(bool run_on, int other_vars = 0) {
    mev::AsmOptions o;
    o.file = "bench.mvs";
    mev::AsmResult r = mev::Assemble((run_on ? std::string("RunOn\n") : std::string()) + kWorkload, o);
    if (!r.ok) {
      error = "assembly failed: " + r.Report();
      return;
    }
    bytes_ = r.bytes;
    prev_load_ = mev::SetLoadHook([this](const char* path, std::vector<uint8_t>& out) {
      if (std::string(path) != "MEV\\bench.BBN") return false;
      out = bytes_;
      return true;
    });
    prev_clock_ = mev::SetClockHook([] { return 1000u; });
    prev_box_ = plat::SetMsgBoxHandler([this](std::string_view, std::string_view text, plat::MsgButtons b) {
      if (error.empty()) error = "message box: " + std::string(text);
      return plat::DefaultAnswer(b);
    });
    plat::SeedRand(1);
    MEVEinit();
    // Defined first, so that they fill the tables' first slots ahead of the workload's variables.
    for (int i = 0; i < other_vars; ++i) {
      const std::string name = "OTHER" + std::to_string(i);
      cMeveSys->GetVI(name.c_str());
      cMeveSys->GetVS((name + "$").c_str());
    }
    if (cMeveSys->Load(0, "bench") != 0 || cMeveSys->Run(0) != 0) error = "cannot load or run the script";
  }
  ~ScriptRig() {
    MEVEterm();
    mev::SetLoadHook(prev_load_);
    mev::SetClockHook(prev_clock_);
    plat::SetMsgBoxHandler(prev_box_);
  }
  ScriptRig(const ScriptRig&) = delete;
  ScriptRig& operator=(const ScriptRig&) = delete;

  int32_t Passes() const { return cMeveSys->GetVI("N")->value / 100; }
  bool Healthy() const { return error.empty() && cMeveSys->IsRunning(); }

  std::string error;

 private:
  std::vector<uint8_t> bytes_;
  mev::LoadHook prev_load_;
  mev::ClockHook prev_clock_;
  plat::MsgBoxHandler prev_box_;
};

// The instructions of one pass of the workload. A frame of the budget runs exactly kMeveBudget
// instructions (the script never ends or waits), so over F frames P passes complete and the count is
// 90 F / P to within K / P, which rounds to the exact whole number once P is large.
int InstructionsPerPass() {
  static const int k = [] {
    ScriptRig rig(false);
    const int frames = 20000;
    for (int i = 0; i < frames && rig.Healthy(); ++i) cMeveSys->Exec();
    if (!rig.Healthy() || rig.Passes() < 100) return 0;
    return static_cast<int>(std::lround(double(frames) * kMeveBudget / rig.Passes()));
  }();
  return k;
}

// Frames of the budget: what one frame of a busy script costs. The argument is the number of other
// variables defined (of each kind).
void BM_ScriptBudgetFrame(benchmark::State& state) {
  const int per_pass = InstructionsPerPass();
  ScriptRig rig(false, static_cast<int>(state.range(0)));
  if (!rig.Healthy() || per_pass == 0) {
    state.SkipWithError(rig.error.empty() ? "the script stopped" : rig.error.c_str());
    return;
  }
  for (auto _ : state) cMeveSys->Exec();
  if (!rig.Healthy()) state.SkipWithError(rig.error.empty() ? "the script stopped" : rig.error.c_str());
  state.SetItemsProcessed(state.iterations() * kMeveBudget);
  state.counters["instr/pass"] = per_pass;
  state.counters["ns/instr"] = benchmark::Counter(double(state.iterations()) * kMeveBudget * 1e-9,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("items = instructions, 90 a frame");
}
BENCHMARK(BM_ScriptBudgetFrame)->ArgName("vars")->Arg(0)->Arg(240)->Unit(benchmark::kMicrosecond);

// Run-on: the budget is lifted, so one frame step runs until the interpreter's guard ends the turn.
void BM_ScriptRunOn(benchmark::State& state) {
  const int per_pass = InstructionsPerPass();
  ScriptRig rig(true);
  if (!rig.Healthy() || per_pass == 0) {
    state.SkipWithError(rig.error.empty() ? "the script stopped" : rig.error.c_str());
    return;
  }
  const int32_t start = rig.Passes();
  for (auto _ : state) cMeveSys->Exec();
  if (!rig.Healthy()) state.SkipWithError(rig.error.empty() ? "the script stopped" : rig.error.c_str());
  const int64_t passes = rig.Passes() - start;
  state.SetItemsProcessed(passes * per_pass);
  state.counters["instr/frame"] = benchmark::Counter(double(passes * per_pass), benchmark::Counter::kAvgIterations);
  state.SetLabel("items = instructions");
}
BENCHMARK(BM_ScriptRunOn)->Unit(benchmark::kMillisecond);

// The assembler on the workload's source.
void BM_ScriptAssemble(benchmark::State& state) {
  const std::string src = kWorkload;
  size_t bytes = 0;
  for (auto _ : state) {
    mev::AsmResult r = mev::Assemble(src);
    if (!r.ok) {
      state.SkipWithError("assembly failed");
      break;
    }
    bytes = r.bytes.size();
    benchmark::DoNotOptimize(r.bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(src.size()));
  state.counters["code bytes"] = double(bytes);
}
BENCHMARK(BM_ScriptAssemble)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
