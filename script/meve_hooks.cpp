// Default seams of the script engine: the package layer and the frame clock.
#include "script/meve_hooks.h"

#include "core/pkgf.h"
#include "core/timer_man.h"
#include "platform/clock.h"

namespace mev {
namespace {
// Three replaceable callbacks decide where script bytes and milliseconds come from and where trace
// text goes. An empty slot is resolved at call time: loading falls back to the package layer, the
// clock to the timer manager or system ticks, and trace text is dropped.
LoadHook g_load;
ClockHook g_clock;
TraceSink g_trace;

template <typename T>
T Swap(T& slot, T next) {
  T prev = std::move(slot);
  slot = std::move(next);
  return prev;
}
}  // namespace

bool DefaultLoad(const char* path, std::vector<uint8_t>& out) {
  uint8_t* block = nullptr;
  int32_t size = 0;
  if (PKGFload(path, &block, &size) != 0) return false;
  // The bytes are copied into the vector first, because the package layer's block is released
  // right after.
  out.assign(block, block + size);
  PKGFfree(block);
  return true;
}

LoadHook SetLoadHook(LoadHook hook) { return Swap(g_load, std::move(hook)); }
bool LoadFile(const char* path, std::vector<uint8_t>& out) {
  return g_load ? g_load(path, out) : DefaultLoad(path, out);
}

ClockHook SetClockHook(ClockHook hook) { return Swap(g_clock, std::move(hook)); }
uint32_t NowMs() {
  if (g_clock) return g_clock();
  return cTimerMan ? cTimerMan->GetNow() : plat::TickCount();
}

TraceSink SetTraceSink(TraceSink sink) { return Swap(g_trace, std::move(sink)); }
bool TraceWanted() { return static_cast<bool>(g_trace); }
void TraceOut(std::string_view text) {
  if (g_trace) g_trace(text);
}

}  // namespace mev
