// Storage of the subcommand registry.
#include "tools/commands.h"

namespace cvtool {
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace cvtool
