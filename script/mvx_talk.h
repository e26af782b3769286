// What the talking commands share: the open talk windows found by kind, the "windows animate" test
// they yield on, the click waits' time-outs from the settings, and the skip inputs of the voice waits.
#pragma once
#include <cstdint>

class TalkWin;
class Meve;

// The message window (kind 1) or the balloon (kind 15) that is open, or null.
TalkWin* MvxTalkWin(int kind);
TalkWin* MvxBalloon();
TalkWin* MvxMsgWin();
// 1 while some window is in its opening or closing animation.
bool MvxWindowsBusy();
// The daughter's voice letter: 'b' when her parameter 0x500 is set, else 'a'; every '*' of the name
// becomes it.
void MvxVoiceName(char* name);
// The left button pressed this frame or the fast-forward key held.
bool MvxSkipPressed();
