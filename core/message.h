// The two message helpers and the shared 1024-byte message buffer. Texts and captions are Big5.
// ReportMessage shows its box only while PopupSwitch is 1; ShowMessage always shows.
#pragma once
#include "platform/msgbox.h"

constexpr int kMessageBufferSize = 1024;
extern char MessageBuffer[kMessageBufferSize];
extern int PopupSwitch;

void ClearMessage();
// Formats into MessageBuffer (truncated to its size) and returns it.
char* FormatMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void ReportMessage(const char* caption, const char* text);
plat::MsgAnswer ShowMessage(const char* caption, const char* text, plat::MsgButtons buttons = plat::MsgButtons::Ok);
