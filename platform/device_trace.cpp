// The debug trace channel: a short log for tests, standard error with CV5_TRACE=1.
#include "platform/device_trace.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/big5.h"
#include "platform/test_settings.h"

namespace plat {
namespace {

constexpr size_t kKeep = 64;
std::mutex g_lock;
std::deque<std::string> g_log;

bool Echo() {
  // The setting is read once, at the first trace, and kept for the rest of the run.
  static const bool echo = GetTestSettings().trace;
  return echo;
}

}  // namespace

void DebugTrace(std::string_view big5_text) {
  {
    // The lock covers only the log; this block ends before the conversion and printing, so slow
    // output does not hold up TraceLog.
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.emplace_back(big5_text);
    // Each call adds one entry, so one pop keeps the limit: the 65th trace pushes out the first.
    if (g_log.size() > kKeep) g_log.pop_front();
  }
  if (Echo()) {
    std::string utf8 = Big5ToUtf8(big5_text);
    std::fprintf(stderr, "trace: %s", utf8.c_str());
    if (utf8.empty() || utf8.back() != '\n') std::fputc('\n', stderr);
  }
}

std::vector<std::string> TraceLog() {
  std::lock_guard<std::mutex> lock(g_lock);
  return {g_log.begin(), g_log.end()};
}

void ClearTraceLog() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_log.clear();
}

}  // namespace plat
