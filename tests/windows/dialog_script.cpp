// The scripted dialog stand-in for the windows tests.
#include "dialog_script.h"

#include "platform/dialog.h"

bool SetDialogSteps(const std::string& script) { return plat::SetDialogScript(script); }
