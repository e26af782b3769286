// Default seams of the script engine: loose files under the game folder, no input, a steady clock.
#include "script/meve_hooks.h"

#include <chrono>
#include <cstdio>

#include "platform/big5.h"

namespace mev {
namespace {
std::string g_folder;
LoadHook g_load;
InputHook g_input;
ClockHook g_clock;
TraceSink g_trace;

template <typename T>
T Swap(T& slot, T next) {
  T prev = std::move(slot);
  slot = std::move(next);
  return prev;
}
}  // namespace

void SetGameFolder(std::string folder) { g_folder = std::move(folder); }

bool DefaultLoad(const char* path, std::vector<uint8_t>& out) {
  // Backslashes become slashes; the trail byte of a Big5 pair may be 0x5C and stays as it is.
  std::string p = g_folder.empty() ? std::string() : g_folder + "/";
  for (size_t i = 0; path[i]; ++i) {
    auto c = static_cast<uint8_t>(path[i]);
    if (plat::IsBig5Lead(c) && path[i + 1]) {
      p += path[i];
      p += path[++i];
    } else {
      p += c == '\\' ? '/' : path[i];
    }
  }
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

LoadHook SetLoadHook(LoadHook hook) { return Swap(g_load, std::move(hook)); }
bool LoadFile(const char* path, std::vector<uint8_t>& out) {
  return g_load ? g_load(path, out) : DefaultLoad(path, out);
}

InputHook SetInputHook(InputHook hook) { return Swap(g_input, std::move(hook)); }
InputState Input() { return g_input ? g_input() : InputState{}; }

ClockHook SetClockHook(ClockHook hook) { return Swap(g_clock, std::move(hook)); }
uint32_t NowMs() {
  if (g_clock) return g_clock();
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TraceSink SetTraceSink(TraceSink sink) { return Swap(g_trace, std::move(sink)); }
bool TraceWanted() { return static_cast<bool>(g_trace); }
void TraceOut(std::string_view text) {
  if (g_trace) g_trace(text);
}

}  // namespace mev
