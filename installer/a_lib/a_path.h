// Installer paths: Big5 text with "\" (or "/") separators, as the installer builds them, and their
// native form (UTF-8 components joined by "/", a leading drive letter mapped to its drive's root).
// Splitting always steps over Big5 double-byte characters, whose trail byte can be "\".
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The library's path buffers hold 260 bytes: longer texts are refused.
constexpr size_t kPathMax = 259;

// Components between separators; empty ones (a leading "\", doubled separators) are kept.
std::vector<std::string> a_path_split(std::string_view big5);
// Byte offset of the last separator, or npos.
size_t a_path_last_separator(std::string_view big5);
// The native form. A component that does not convert to UTF-8 and back keeps its raw bytes.
std::string a_path_native(std::string_view big5);
// Native text back to installer text (UTF-8 to Big5, separators kept).
std::string a_path_from_native(std::string_view native);
// True for a component a record, a header field or a name may carry: not empty, not "." or "..",
// no ":" and no control character.
bool a_path_component_ok(std::string_view big5);
