// The command families' own state: their init and term calls (run by MEVEinit / MEVEterm) and the
// per-frame sprite update. Each family defines its own in its file; until a family exists, the empty
// forms in mvx_family.cpp stand in for it.
#pragma once

void MVX_BdyInit();
void MVX_FaceInit();
void MVX_TexInit();
void MVX_TxInit();
void MVX_HtInit();
void MVX_WmInit();
void MVX_FaceTerm();
void MVX_TexTerm();
void MVX_TxTerm();
void MVX_HtTerm();
void MVX_TexUpdate();
