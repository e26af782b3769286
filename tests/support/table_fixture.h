// Writes ".b" text tables for tests the way the table tool does: UTF-8 lines to Big5, each line
// through the table line transform, CR LF after each.
#pragma once
#include <fstream>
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

// The UTF-8 lines of one of the sample game's tables, sample/et/NAME.txt (NAME such as "40.b").
inline std::vector<std::string> SampleTableLines(const std::string& name) {
  std::ifstream in(std::string(CV5_SOURCE_DIR) + "/sample/et/" + name + ".txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
