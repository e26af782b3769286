// Writes ".b" text tables for tests the way the table tool does: UTF-8 lines to Big5, each line
// through the table line transform, CR LF after each.
#pragma once
#include <string>
#include <vector>

#include "core/str.h"
#include "platform/big5.h"
#include "support/temp_dir.h"

inline void WriteTable(const TempDir& dir, const std::string& rel, const std::vector<std::string>& utf8_lines) {
  std::string out;
  for (const std::string& line : utf8_lines) out += StrEncodeLine(plat::Utf8ToBig5(line)) + "\r\n";
  dir.Write(rel, out);
}
