// The game program: a thin entry over the game library's start-up and message loop.
#include <cstdio>

#include "core/app.h"

int main(int, char**) {
  int code = WinMain(nullptr, nullptr, "", 1);
  std::fflush(stderr);
  return code;
}
