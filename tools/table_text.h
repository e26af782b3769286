// The ".b" table writer shared by `cvtool table` and `cvtool sample`: UTF-8 text lines to Big5 lines,
// each passed through the line transform and ended with CR LF.
#pragma once
#include <string>

namespace cvtool {

// Converts a whole UTF-8 text (LF or CR LF lines) into the bytes of a ".b" table. On a line the game
// could not read back (no Big5 form, too long, a CR or NUL byte) returns false with "line N: why".
bool TableFromText(const std::string& utf8, std::string* out, std::string* error);

}  // namespace cvtool
