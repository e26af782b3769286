// The owned-item question of the room view, asked of the item manager when it exists.
#include "model/owned_items.h"

int DaughterOwnsItem(int) { return 0; }
