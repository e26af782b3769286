// Whether the daughter owns an item, as the room's symbols and the idle motions ask it: the item
// manager's owned count above 0; nothing is owned while the item manager does not exist.
#pragma once

int DaughterOwnsItem(int id);
