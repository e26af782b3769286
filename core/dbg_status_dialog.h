// The debug status dialog (103), opened by the Home debug key in debug mode.
#pragma once

// Runs the dialog; the id of the button that ended it (1 OK, 2 the close box), 0 when it was closed
// otherwise.
int DbgStatusDialogRun();
void RunDebugStatusDialog();
