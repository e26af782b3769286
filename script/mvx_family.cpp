// The init, term and update calls of the command families that do not exist yet: they hold no state.
// A family that is built moves its own call out of this file.
#include "script/mvx_family.h"

void MVX_BdyInit() {}
void MVX_FaceInit() {}
void MVX_TexInit() {}
void MVX_TxInit() {}
void MVX_HtInit() {}
void MVX_WmInit() {}
void MVX_FaceTerm() {}
void MVX_TexTerm() {}
void MVX_TxTerm() {}
void MVX_HtTerm() {}
void MVX_TexUpdate() {}
