// Printf-style formatting into a std::string for the window kinds' texts (captions, data lines);
// a text longer than the buffer is cut.
#pragma once
#include <cstdio>
#include <string>

template <class... Args>
std::string WinFormat(const char* big5_format, Args... args) {
  char buf[192];
  std::snprintf(buf, sizeof buf, big5_format, args...);
  return buf;
}
