// Left for the frame step only, which still hands the display-reset flag to the windows: they now read
// App.ScreenChanged themselves, so the call does nothing. It goes when the frame step drops the call
// and this include.
#pragma once

inline void WinSetScreenChanged(int /*flag*/) {}
