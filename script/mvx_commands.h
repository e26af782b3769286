// The handlers of the statements (MVX_stmt_...) and of the commands (MVX_cmd_<name>, the rows marked
// built in mev_commands.def), and how a command handler is written.
//
// A command handler is   void MVX_cmd_Name(Meve& m, MvxOps_Name& ops)
// where MvxOps_Name is MvxOps<its signature> (mvx_operands.h). The dispatch reads the operands before
// the call whenever the context's wait state is 0: the handler finds them typed in ops (ops.Int<0>(),
// ops.Value<1>(), ops.Text<0>(), ops.IntVar<2>(), ops.StrVar<0>(), ops.Has<1>() for an optional one,
// ops.IntVar<2>(k) for the k-th repeat, ops.Repeats()), the kinds checked against the signature at
// compile time, and m.pos stands behind the operands, at the end of the statement. Operands that are
// not there are absent (0, "", a null variable reference, Has() false): the handler gives its own
// report where it has one and otherwise stores nothing. Byte code that cannot be read as the signature
// faults the context before the handler runs, and the context stops with the unknown-instruction box.
//
// A command that waits across frames sets the wait state and yields (m.SetYield()); while the state is
// not 0 the operands are not read (ops is empty and m.pos stands behind the opcode), and the handler
// resumes from its own state, kept in MvxResume<State> (the context's scratch block), ending with
// m.SetPos(resume position) and wait state 0. A handler that polls with its operands each frame keeps
// the wait state 0, or calls ops.Read(m) itself.
//
// Adding a command: write its handler in its family's file and mark its row MEVCMD_BUILT.
#pragma once
#include <cstdint>

#include "script/mvx_operands.h"

class Meve;
using MeveHandler = void (*)(Meve*);

#define MEVCMD_BUILT(code, name, sig) \
  using MvxOps_##name = MvxOps<sig>;  \
  void MVX_cmd_##name(Meve& m, MvxOps_##name& ops);
#define MEVCMD_UNBUILT(code, name, sig) using MvxOps_##name = MvxOps<sig>;
#include "script/mev_commands.def"
#undef MEVCMD_BUILT
#undef MEVCMD_UNBUILT

// The dispatch entry of a command: reads the operands (in wait state 0) and calls the handler.
template <class Ops, void (*Handler)(Meve&, Ops&)>
void MvxInvoke(Meve* m) {
  Ops ops;
  if (m->GetWait() == 0 && !ops.Read(*m)) return;
  Handler(*m, ops);
}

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
