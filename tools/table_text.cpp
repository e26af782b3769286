// The ".b" table writer shared by the table and sample commands.
#include "tools/table_text.h"

#include <algorithm>

#include "core/str.h"
#include "platform/big5.h"

namespace cvtool {

namespace {
// Turns UTF-8 text into table bytes row by row: strip the line end, convert to Big5, check,
// encode, then add a plain CR LF. The first row that fails stops the work with its line number.
constexpr size_t kMaxLine = 511;  // the readers' line buffer holds 512 bytes with its terminator
}

bool TableFromText(const std::string& text, std::string* out, std::string* error) {
  out->clear();
  size_t start = 0;
  int number = 0;
  auto fail = [&](const char* why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // Input with CR LF line ends is accepted too; only the one CR before the LF is dropped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string big5 = plat::Utf8ToBig5(line);
    // An unmapped character becomes '?', so differing counts reveal a loss, while question marks
    // in the text itself pass.
    if (std::count(big5.begin(), big5.end(), '?') != std::count(line.begin(), line.end(), '?'))
      return fail("a character has no Big5 form");
    if (big5.size() > kMaxLine) return fail("longer than 511 bytes in Big5");
    // A CR inside a row could be taken for part of the row's end, and a NUL for the end of the
    // string.
    if (std::any_of(big5.begin(), big5.end(), [](char c) { return c == '\r' || c == '\0'; }))
      return fail("holds a CR or NUL byte");
    *out += StrEncodeLine(big5);
    *out += "\r\n";
  }
  return true;
}

}  // namespace cvtool
