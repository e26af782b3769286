// The command table built from mev_commands.def, with lookups by name and by code and the list of the
// rows not built yet.
#include "script/mev_commands.h"

#include <cstring>
#include <iterator>

namespace mev {

static const CommandInfo kCommands[] = {
#define MEVCMD(code, name, sig, handled) {code, #name, sig, handled != 0},
#include "script/mev_commands.def"
#undef MEVCMD
};

static const CommandInfo kUnbuilt[] = {
#define MEVCMD_BUILT(code, name, sig)
#define MEVCMD_UNBUILT(code, name, sig) {code, #name, sig, false},
#include "script/mev_commands.def"
#undef MEVCMD_BUILT
#undef MEVCMD_UNBUILT
    {0, "", "", false},  // end marker, so the table is never empty
};

std::span<const CommandInfo> Commands() { return kCommands; }
std::span<const CommandInfo> UnbuiltCommands() { return {kUnbuilt, std::size(kUnbuilt) - 1}; }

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
