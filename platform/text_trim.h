// Trimming for the small text forms read from the environment (the scripted dialog steps and message
// box answers): spaces, tabs and line ends at either end go.
#pragma once
#include <string_view>

namespace plat {

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace plat
