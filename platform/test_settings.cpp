// Reading the test settings from the environment: flags, numbers, the shot frame list and the input
// script file; a bad value ends the program with exit code 2 before anything runs.
#include "platform/test_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace plat {
namespace {

// Takes the text only when strtol reads it to the very end, so "12x", an empty string, a value out
// of range for long (errno) and one below min all return false with *out untouched.
bool ParseLong(std::string_view s, long min, long* out) {
  std::string t(s);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(t.c_str(), &end, 10);
  if (errno || *end != '\0' || v < min) return false;
  *out = v;
  return true;
}

// Unset, empty and exactly "0" mean off; any other text, "false" included, means on.
bool Flag(const char* v) { return v && *v && std::string_view(v) != "0"; }

// "30", "10,20,30" or a range "10-12", mixed.
bool ParseFrameList(std::string_view s, std::set<long>* out) {
  // Takes one item off the front per turn. Blank items are skipped, so "10,,20," gives 10 and 20;
  // on failure the frames already inserted stay in *out.
  while (!s.empty()) {
    size_t comma = s.find(',');
    std::string_view item = s.substr(0, comma);
    s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.empty()) continue;
    // "10-12" splits into a = 10 and b = 12. The first number is the minimum for the second, so
    // "12-10" fails, and "-5" fails on its empty left half. The span limit bounds how many frames
    // one item can insert.
    size_t dash = item.find('-');
    long a = 0, b = 0;
    if (dash == std::string_view::npos) {
      if (!ParseLong(item, 0, &a)) return false;
      b = a;
    } else if (!ParseLong(item.substr(0, dash), 0, &a) || !ParseLong(item.substr(dash + 1), a, &b) || b - a > 100000) {
      return false;
    }
    for (long f = a; f <= b; ++f) out->insert(f);
  }
  return true;
}

// Guards g_loaded and g_settings.
std::mutex g_lock;
bool g_loaded = false;
TestSettings g_settings;

}  // namespace

// Everything is collected in a local and moved to *out at the very end, so a bad value leaves the
// caller's settings as they were.
bool ReadTestSettings(const EnvLookup& env, TestSettings* out, std::string* error) {
  TestSettings s;
  auto bad = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  s.headless = Flag(env("CV5_HEADLESS"));
  s.fixed_step = Flag(env("CV5_FIXED_STEP"));
  long v = 0;
  if (const char* seed = env("CV5_SEED"); seed && *seed) {
    if (!ParseLong(seed, 0, &v) || v > 0xFFFFFFFFl)
      return bad("CV5_SEED: not a number 0-4294967295: " + std::string(seed));
    s.seed = static_cast<uint32_t>(v);
  }
  if (const char* max = env("CV5_MAX_FRAMES"); max && *max) {
    if (!ParseLong(max, 0, &v)) return bad("CV5_MAX_FRAMES: not a frame count: " + std::string(max));
    s.max_frames = v;
  }
  if (const char* dir = env("CV5_SHOT"); dir && *dir) s.shot_dir = dir;
  if (const char* frames = env("CV5_SHOT_FRAMES"); frames && *frames) {
    if (!ParseFrameList(frames, &s.shot_frames))
      return bad("CV5_SHOT_FRAMES: not a list of frames: " + std::string(frames));
    // This relies on CV5_SHOT having been read above; keep that order.
    if (s.shot_dir.empty()) return bad("CV5_SHOT_FRAMES needs CV5_SHOT (the folder of the shots)");
  }
  // No test for empty text here or for CV5_DIALOG: an empty value still counts as set.
  if (const char* answers = env("CV5_MSGBOX")) s.msgbox = answers;
  if (const char* steps = env("CV5_DIALOG")) s.dialog = steps;
  if (const char* out = env("CV5_AUDIO_OUT"); out && *out) s.audio_out = out;
  if (const char* after = env("CV5_CANCEL_AFTER"); after && *after) {
    if (!ParseLong(after, 0, &v)) return bad("CV5_CANCEL_AFTER: not a count: " + std::string(after));
    s.cancel_after = v;
  }
  if (const char* bytes = env("CV5_FREE_BYTES"); bytes && *bytes) {
    std::string t(bytes);
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(t.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the result, so "-1" would turn into the largest
    // count without the check of the first character.
    if (errno || *end != '\0' || t.front() == '-') return bad("CV5_FREE_BYTES: not a byte count: " + t);
    s.free_bytes = n;
  }
  if (const char* path = env("CV5_RASTER")) s.raster = path;
  if (const char* trace = env("CV5_TRACE")) s.trace = std::string_view(trace) == "1";
  if (const char* shot = env("CV5_SETUP_SHOT"); shot && *shot) s.setup_shot = shot;
  if (const char* input = env("CV5_INPUT"); input && *input) {
    std::ifstream f(input, std::ios::binary);
    if (!f) return bad(std::string("CV5_INPUT: cannot read ") + input);
    std::stringstream text;
    text << f.rdbuf();
    std::string why;
    if (!s.input.Parse(text.str(), &why)) return bad(std::string("CV5_INPUT: ") + input + ": " + why);
  }
  *out = std::move(s);
  return true;
}

namespace {

// Called with g_lock held.
void LoadFromEnvironment() {
  std::string error;
  if (!ReadTestSettings([](const char* name) { return std::getenv(name); }, &g_settings, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::fflush(stderr);
    std::exit(2);
  }
  g_loaded = true;
}

}  // namespace

const TestSettings& GetTestSettings() {
  // The lock is held through the load, so threads racing on the first call read the environment
  // once.
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_loaded) LoadFromEnvironment();
  return g_settings;
}

// Reads whatever g_loaded says, and so also replaces settings put in by SetTestSettings.
void ReloadTestSettings() {
  std::lock_guard<std::mutex> guard(g_lock);
  LoadFromEnvironment();
}

void SetTestSettings(const TestSettings& settings) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_settings = settings;
  // Marks the settings as loaded so that a later GetTestSettings does not overwrite them from the
  // environment.
  g_loaded = true;
}

void ApplyHeadlessDrivers() {
  // The final 1 makes setenv replace a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace plat
