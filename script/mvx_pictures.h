// What the picture command families answer outside the scripts: whether an event picture is shown
// (the tooltips stay away from the medium one), and a script sprite's sprite for its owners' checks.
#pragma once
#include <cstdint>

// 1 while the event-picture slot (0 small, 1 medium, 2 large) holds a picture that is shown.
int MVX_TxmIsActive(int slot);
// The sprite of script sprite slot 1-8, 0 when it has none or the number is outside 1-8.
int32_t MvxTexSprite(int slot);
