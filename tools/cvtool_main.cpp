// cvtool: the data writers and readers for every format the programs read, one subcommand each.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/commands.h"

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::printf("usage: cvtool COMMAND [ARGS...]\n\ncommands:\n");
    for (const cvtool::Command& c : cvtool::Commands()) std::printf("  %-10s %s\n", c.name, c.summary);
    std::printf("\n'cvtool COMMAND --help' describes one command.\n");
    return argc < 2 ? 1 : 0;
  }
  for (const cvtool::Command& c : cvtool::Commands()) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    if (argc >= 3 && (!std::strcmp(argv[2], "--help") || !std::strcmp(argv[2], "-h"))) {
      std::printf("usage: cvtool %s %s\n\n%s\n", c.name, c.usage, c.summary);
      return 0;
    }
    return c.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "cvtool: unknown command '%s' (see cvtool --help)\n", argv[1]);
  return 1;
}
