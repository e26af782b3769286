// The command table as data: each command's code, name and operand signature (mev_commands.def), for
// the assembler, the listing and the dispatch tables.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace mev {

struct CommandInfo {
  uint16_t code;  // first byte | second byte << 8
  const char* name;
  const char* signature;
  bool handled;  // the row is built: the engine has its handler
};

std::span<const CommandInfo> Commands();
// The rows without a handler yet, in table order (they run as unknown instructions).
std::span<const CommandInfo> UnbuiltCommands();
const CommandInfo* FindCommand(std::string_view name);
const CommandInfo* FindCommand(uint16_t code);

}  // namespace mev
