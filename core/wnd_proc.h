// The window procedure of the main window: turns window messages into the application flags of
// app.h (activation, paint, set-cursor, Alt+Enter, the system close command, the close confirmation)
// and runs the teardown when the window is destroyed. Menu commands and debug keys come with the menu.
#pragma once
#include <cstdint>

#include "platform/messages.h"

intptr_t WndProc(const plat::Message& m);
