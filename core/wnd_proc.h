// The window procedure of the main window: turns window messages into the application flags of app.h,
// answers the debug keys, the menu commands and the private messages (the movie's notification among
// them) and runs the teardown when the window is destroyed.
#pragma once
#include <cstdint>

#include "platform/messages.h"

intptr_t WndProc(const plat::Message& m);
// What it starts for other parts: the movie's event notification (private message 1) goes to the
// movie player; the debug status dialog (Home in debug mode) and the save export and import dialogs
// (private messages 8 and 9) are owner hooks (owner_hooks.h), and their messages do nothing while
// those owners are not built.
