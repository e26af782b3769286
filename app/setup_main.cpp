// The installer program: a thin entry over the installer library.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stderr, "setup: the installer is not built yet\n");
  return 0;
}
