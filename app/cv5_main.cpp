// The game program: a thin entry over the game library's start-up and message loop.
#include <cstdio>

#include "core/app.h"
#include "platform/display.h"

int main(int, char**) {
  if (!plat::DisplayFound()) {
    plat::ReportNoDisplay("CV5");
    return 1;
  }
  int code = WinMain(nullptr, nullptr, "", 1);
  std::fflush(stderr);
  return code;
}
