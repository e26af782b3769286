// The owned-item question of the room view, asked of the item manager when it exists.
#include "model/owned_items.h"

#include "model/item_man.h"

int DaughterOwnsItem(int id) { return cItemMan && cItemMan->GetCount(id) > 0 ? 1 : 0; }
