// The libFuzzer program of one entry point, chosen by the program's name: fuzz_NAME runs target NAME.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_targets.h"

namespace {
const fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name = (*argc > 0) ? (*argv)[0] : "";
  name = name.substr(name.find_last_of('/') + 1);
  if (name.rfind("fuzz_", 0) == 0) g_target = fuzz::FindTarget(name.c_str() + 5);
  if (!g_target) {
    std::fprintf(stderr, "%s: no fuzz target of that name\n", name.c_str());
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_target->run(std::span<const uint8_t>(data, size));  // refused data is as good an input as accepted
  return 0;
}
