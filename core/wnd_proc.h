// The window procedure of the main window: turns window messages into the application flags of app.h,
// answers the debug keys, the menu commands and the private messages (the movie's notification among
// them) and runs the teardown when the window is destroyed.
#pragma once
#include <cstdint>

#include "platform/messages.h"

intptr_t WndProc(const plat::Message& m);

// What the window procedure starts for other parts: the debug status dialog (Home in debug mode), the
// movie's event notification (private message 1) and the save export and import dialogs (8 and 9).
// Each part installs its handler; while one is empty its message does nothing.
struct WndHandlers {
  void (*debug_dialog)() = nullptr;
  void (*movie_event)() = nullptr;
  void (*export_dialog)() = nullptr;
  void (*import_dialog)() = nullptr;
};
extern WndHandlers gWndHandlers;
