// The fuzz entry points: one per reader of data from outside the program, each taking any bytes and
// running them through the reader as the programs would (and, where the data drives more, through what
// uses it). Shared by the libFuzzer programs (fuzz_main.cpp) and the replay test run by ./test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

struct Target {
  const char* name;                            // also the seed folder's name
  bool (*run)(std::span<const uint8_t> data);  // true when the reader accepted the data
};

// table, package, picture, bm, animation, wav, settings, unlock, save, save_file, script, disc,
// setup_picture.
std::span<const Target> Targets();
const Target* FindTarget(const char* name);

}  // namespace fuzz
