// Placeholder bodies of the adventure progress calls used so far; replaced when the manager is built.
// Nothing creates a BouData yet, so these are never reached.
#include "model/bou_data.h"

int BouData::GetTotalDefeats() const { return 0; }
int BouData::ResetAreas() { return 0; }
int BouData::Save(ByteWriter&) const { return 0xffff; }
int BouData::Load(ByteReader&) { return 0xffff; }
