// Placeholder bodies of the character manager calls used so far; replaced when the manager is built.
// Nothing creates a CharaMan yet, so these are never reached.
#include "model/chara_man.h"

int CharaMan::Reset() { return 0xffff; }
int CharaMan::Save(ByteWriter&) const { return 0xffff; }
int CharaMan::Load(ByteReader&) { return 0xffff; }
