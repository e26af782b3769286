// The command table built from mev_commands.def, with lookups by name and by code.
#include "script/mev_commands.h"

#include <cstring>

namespace mev {

static const CommandInfo kCommands[] = {
#define MEVCMD(code, name, sig, handled) {code, #name, sig, handled != 0},
#include "script/mev_commands.def"
#undef MEVCMD
};

std::span<const CommandInfo> Commands() { return kCommands; }

const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

const CommandInfo* FindCommand(uint16_t code) {
  for (const CommandInfo& c : kCommands)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace mev
