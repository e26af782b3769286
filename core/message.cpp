// ReportMessage / ShowMessage over the platform's message box.
#include "core/message.h"

#include <cstdarg>
#include <cstdio>

// Formats texts into one shared buffer and shows message boxes, passing a null caption or text on
// as an empty string.
char MessageBuffer[kMessageBufferSize];
int PopupSwitch = 1;

void ClearMessage() { MessageBuffer[0] = '\0'; }

// The result is MessageBuffer itself: the next FormatMessage or ClearMessage overwrites it, so use
// or copy it first.
char* FormatMessage(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(MessageBuffer, sizeof MessageBuffer, fmt, ap);
  va_end(ap);
  return MessageBuffer;
}

void ReportMessage(const char* caption, const char* text) {
  if (PopupSwitch == 1) plat::MessageBox(caption ? caption : "", text ? text : "", plat::MsgButtons::Ok);
}

plat::MsgAnswer ShowMessage(const char* caption, const char* text, plat::MsgButtons buttons) {
  return plat::MessageBox(caption ? caption : "", text ? text : "", buttons);
}
