// Names for the cases of a parameterised test table: the case's own name with every character that
// a test name cannot hold turned into '_'.
#pragma once
#include <cctype>
#include <string>

inline std::string TestCaseName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// For INSTANTIATE_TEST_SUITE_P over cases that have a name member.
inline constexpr auto kByCaseName = [](const auto& info) { return TestCaseName(info.param.name); };
