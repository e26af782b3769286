// Big5-aware path splitting and the conversion to native paths.
#include "installer/a_lib/a_path.h"

#include "platform/big5.h"
#include "platform/disk.h"

namespace {
bool IsSep(char c) { return c == '\\' || c == '/'; }
}  // namespace

std::vector<std::string> a_path_split(std::string_view s) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < s.size(); ++i) {
    if (plat::IsBig5Lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size()) {
      parts.back() += s[i];
      parts.back() += s[++i];
    } else if (IsSep(s[i])) {
      parts.emplace_back();
    } else {
      parts.back() += s[i];
    }
  }
  return parts;
}

size_t a_path_last_separator(std::string_view s) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (plat::IsBig5Lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size()) {
      ++i;
    } else if (IsSep(s[i])) {
      last = i;
    }
  }
  return last;
}

std::string a_path_native(std::string_view big5) {
  std::string mapped;
  std::string_view rest = big5;
  if (big5.size() >= 2 && big5[1] == ':' && ((big5[0] | 0x20) >= 'a' && (big5[0] | 0x20) <= 'z')) {
    mapped = plat::MapDrivePath(big5.substr(0, 2));
    rest = big5.substr(2);
    if (!mapped.empty() && mapped.back() == '/' && !rest.empty() && IsSep(rest[0])) mapped.pop_back();
  }
  std::vector<std::string> parts = a_path_split(rest);
  std::string out = mapped;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    const std::string& p = parts[i];
    std::string u = plat::Big5ToUtf8(p);
    out += plat::Utf8ToBig5(u) == p ? u : p;
  }
  return out;
}

std::string a_path_from_native(std::string_view native) { return plat::Utf8ToBig5(native); }

bool a_path_component_ok(std::string_view s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<uint8_t>(s[i]);
    // Only a real double-byte character is stepped over: a lead byte before a separator or a control
    // character would otherwise carry that byte into the name (and a "/" into the native path).
    if (plat::Big5CharLen(s, i) == 2) {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == ':' || IsSep(static_cast<char>(c))) return false;
  }
  return true;
}
