// The game program: a thin entry over the game library.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stderr, "CV5: the window and the main loop are not built yet\n");
  return 0;
}
