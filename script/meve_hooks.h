// The script engine's seams to the rest of the engine: how a compiled script's bytes are read, the
// millisecond clock the waits measure with, and an optional sink for the debug trace (which has no
// output in the game). Tests replace them; the game keeps the defaults. The waits read the input
// layer's records (core/pad.h) directly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mev {

// Reads the whole file at a data path of the game's form ("MEV\talk\main.BBN"); false when it cannot.
using LoadHook = std::function<bool(const char* path, std::vector<uint8_t>& out)>;
// The default loads through the package layer (PKGFload: a package or a loose file of the game folder).
bool DefaultLoad(const char* path, std::vector<uint8_t>& out);
LoadHook SetLoadHook(LoadHook hook);  // empty restores the default; returns the previous hook
bool LoadFile(const char* path, std::vector<uint8_t>& out);

// The frame clock's milliseconds (sampled once a frame): TimerMan's sample, or the system's tick count
// while no TimerMan exists.
using ClockHook = std::function<uint32_t()>;
ClockHook SetClockHook(ClockHook hook);
uint32_t NowMs();

// Every debug trace line (Big5) goes here when a sink is set.
using TraceSink = std::function<void(std::string_view)>;
TraceSink SetTraceSink(TraceSink sink);
void TraceOut(std::string_view text);
bool TraceWanted();

}  // namespace mev
