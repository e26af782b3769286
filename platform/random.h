// The runtime's random generator that game rules and scripts draw from: results 0-32767.
// state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF; one global stream.
#pragma once
#include <cstdint>

namespace plat {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  uint32_t State() const { return state_; }

 private:
  uint32_t state_;
};

constexpr int kRandMax = 32767;

// The one generator of the program (seeded at start-up with the time, or CV5_SEED).
void SeedRand(uint32_t seed);
int Rand();

}  // namespace plat
