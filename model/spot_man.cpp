// Placeholder bodies of the place manager calls used so far; replaced when the manager is built.
// Nothing creates a SpotMan yet, so these are never reached.
#include "model/spot_man.h"

int SpotMan::Save(ByteWriter&) const { return 0xffff; }
int SpotMan::Load(ByteReader&) { return 0xffff; }
