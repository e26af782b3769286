// Operand reading for command handlers: every operand after the first is preceded by 0xAD. A missing
// separator means the operand is absent (nothing is stepped over); a result operand that is present but
// not a variable item leaves the stream position unknown, so it faults the context.
#pragma once
#include "script/meve.h"

// The next operand's separator; false (nothing consumed) when the operand is absent.
inline bool MvxNext(Meve* m) { return m->NextOperand(); }

// An operand that is simply not there (the statement ends) is absent: no record and no fault.
inline bool MvxAbsent(Meve* m) {
  uint8_t b = m->PeekByte();
  return !m->Faulted() && (b == mev::kLineEnd || b == mev::kStmtSep);
}

inline MeveVarInt* MvxIntVar(Meve* m) {
  if (MvxAbsent(m)) return nullptr;
  if (m->PeekByte() != mev::kIntVar) {
    m->Fault();
    return nullptr;
  }
  return MEVEgetvalint(m);
}

inline MeveVarStr* MvxStrVar(Meve* m) {
  if (MvxAbsent(m)) return nullptr;
  if (m->PeekByte() != mev::kStrVar) {
    m->Fault();
    return nullptr;
  }
  return MEVEgetvalstr(m);
}

// A result variable after a separator; null when the operand is absent.
inline MeveVarInt* MvxNextIntVar(Meve* m) { return MvxNext(m) ? MvxIntVar(m) : nullptr; }
inline MeveVarStr* MvxNextStrVar(Meve* m) { return MvxNext(m) ? MvxStrVar(m) : nullptr; }

// Stores into a result variable when there is one.
inline void MvxStore(MeveVarInt* v, int32_t value) {
  if (v) v->value = value;
}
