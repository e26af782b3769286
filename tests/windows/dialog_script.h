// The scripted dialog stand-in for the windows tests, in a file of its own because the dialog header
// cannot share a file with the window system's headers.
#pragma once
#include <string>

// Sets the steps the next dialogs take (see platform/dialog.h); an empty script clears them.
bool SetDialogSteps(const std::string& script);
