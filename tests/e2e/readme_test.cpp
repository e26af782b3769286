// The README against the tree it describes: the layout table names folders that exist, and the
// data tool's list names every command cvtool has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/tool_run.h"

namespace {

std::string Readme() {
  std::ifstream in(std::string(CV5_SOURCE_DIR) + "/README.md");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Readme, TheLayoutTableNamesFoldersThatExist) {
  std::istringstream in(Readme());
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    // Rows of the layout table: "| name/ | holds |".
    if (line.rfind("| ", 0) != 0) continue;
    const size_t slash = line.find("/ |");
    if (slash == std::string::npos || line.find(' ') != 1 || slash > line.find(" |", 2)) continue;
    const std::string folder = line.substr(2, slash - 2);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(CV5_SOURCE_DIR) / folder)) << line;
    ++rows;
  }
  EXPECT_GE(rows, 8);
}

TEST(Readme, NamesEveryCvtoolCommand) {
  const std::string readme = Readme();
  std::istringstream in(Cvtool("--help").out);
  std::string line;
  int commands = 0;
  while (std::getline(in, line)) {
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name;
    ++commands;
  }
  EXPECT_GE(commands, 14);
}

}  // namespace
