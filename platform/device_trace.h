// Debug trace output (the stand-in of the debugger output channel): the engine's trace texts.
// Promises: every trace is kept in a short in-memory log that tests can read; it is printed to
// standard error (as UTF-8) only when CV5_TRACE=1. Texts are Big5 bytes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

void DebugTrace(std::string_view big5_text);
// The last traces (at most 64), oldest first; ClearTraceLog empties it.
std::vector<std::string> TraceLog();
void ClearTraceLog();

}  // namespace plat
