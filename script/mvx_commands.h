// Declarations of the handlers of the statements (MVX_stmt_...) and of the commands that exist
// (MVX_cmd_<name>, those marked handled in mev_commands.def).
#pragma once
#include <cstdint>

class Meve;
using MeveHandler = void (*)(Meve*);

#define MVX_DECLARE_1(name) void MVX_cmd_##name(Meve* m);
#define MVX_DECLARE_0(name)
#define MEVCMD(code, name, sig, handled) MVX_DECLARE_##handled(name)
#include "script/mev_commands.def"
#undef MEVCMD
#undef MVX_DECLARE_1
#undef MVX_DECLARE_0

void MVX_stmt_Let(Meve* m);
void MVX_stmt_LetImplicit(Meve* m);
void MVX_stmt_Goto(Meve* m);
void MVX_stmt_Gosub(Meve* m);
void MVX_stmt_Return(Meve* m);
void MVX_stmt_Print(Meve* m);
void MVX_stmt_If(Meve* m);
void MVX_stmt_For(Meve* m);
void MVX_stmt_Next(Meve* m);
void MVX_stmt_End(Meve* m);
void MVX_stmt_Poke(Meve* m);
void MVX_stmt_On(Meve* m);
void MVX_stmt_BlockEnd(Meve* m);
void MVX_stmt_Load(Meve* m);
void MVX_stmt_Run(Meve* m);
void MVX_stmt_Clear(Meve* m);

// The handler of a statement opcode or command code, or null when the engine cannot run it.
MeveHandler MeveFindHandler(uint32_t code, bool statement);
