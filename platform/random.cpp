// The program-wide random stream.
#include "platform/random.h"

namespace plat {
namespace {
Random g_rand;
}
void SeedRand(uint32_t seed) { g_rand.Seed(seed); }
int Rand() { return g_rand.Next(); }
}  // namespace plat
