// cvtool: the data writers and readers for every format the programs read, one subcommand each.
// Exit codes: 0 done, 1 the command failed, 2 wrong arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/commands.h"
#include "tools/tool_io.h"

namespace {

// Looks up the first argument among the registered commands and hands the rest to that command's
// run function, whose result becomes the exit code. Asked-for help goes to standard output; the
// list shown when no command is given goes to standard error.
bool IsHelp(const char* a) { return !std::strcmp(a, "--help") || !std::strcmp(a, "-h"); }

void PrintCommands(std::FILE* out) {
  std::fprintf(out, "usage: cvtool COMMAND [ARGS...]\n\ncommands:\n");
  for (const cvtool::Command& c : cvtool::Commands()) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
  std::fprintf(out, "\n'cvtool COMMAND --help' describes one command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "cvtool: no command given\n");
    PrintCommands(stderr);
    return cvtool::kUsageError;
  }
  if (IsHelp(argv[1])) {
    PrintCommands(stdout);
    return 0;
  }
  for (const cvtool::Command& c : cvtool::Commands()) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    // Help is recognised only directly after the command name; further on, the word reaches the
    // command as an ordinary argument.
    if (argc >= 3 && IsHelp(argv[2])) {
      std::printf("usage: cvtool %s %s\n\n%s\n", c.name, c.usage, c.summary);
      if (c.help && *c.help) std::printf("\n%s", c.help);
      return 0;
    }
    // Drops the program and command names: for "cvtool untable a.b", run gets argc 1 and argv[0]
    // "a.b".
    return c.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "cvtool: unknown command '%s' (see cvtool --help)\n", argv[1]);
  return cvtool::kUsageError;
}
