// The window procedure of the main window: turns window messages into the application flags of app.h,
// passes the movie's notification to its player and runs the teardown when the window is destroyed.
// Menu commands and debug keys come with the menu.
#pragma once
#include <cstdint>

#include "platform/messages.h"

intptr_t WndProc(const plat::Message& m);
