// The operand reader under MvxOps: one operand of a signature's kind at the stream position.
#include "script/mvx_operands.h"

namespace mvx_detail {

bool ReadOperand(Meve& m, char kind, int32_t* value, void** var, char* text) {
  switch (kind) {
    case 'i': *value = MEVEgetint(&m); break;
    case 'v': *value = MEVEcalcint(&m); break;
    case 's': MEVEcalcstr(&m, text); break;
    case 'I':
      if (m.PeekByte() != mev::kIntVar) m.Fault();
      if (!m.Faulted()) *var = MEVEgetvalint(&m);
      break;
    case 'S':
      if (m.PeekByte() != mev::kStrVar) m.Fault();
      if (!m.Faulted()) *var = MEVEgetvalstr(&m);
      break;
    default: m.Fault();
  }
  return !m.Faulted();
}

}  // namespace mvx_detail
