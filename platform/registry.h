// The registry stand-in: keys and string values kept in one text file, $XDG_CONFIG_HOME/cv5/registry.txt
// (~/.config when the variable is unset). Promises: key paths are "\"-separated Big5 text (stepping over
// double-byte characters) compared without regard to ASCII case; names and values are Big5 bytes, stored
// as UTF-8 where they convert and as escapes where not, so every byte comes back as it went in. Every
// change is read, applied and written back at once (temporary file + rename); nothing is cached.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class RegRoot { LocalMachine, CurrentUser };

// Creates the key and the keys above it. *created tells whether the key itself is new. False when the
// key path is empty or has an empty component, or the store cannot be written.
bool RegCreateKey(RegRoot root, std::string_view key, bool* created = nullptr);
bool RegKeyExists(RegRoot root, std::string_view key);
// Sets a string value, creating the key when needed.
bool RegSetString(RegRoot root, std::string_view key, std::string_view name, std::string_view value);
std::optional<std::string> RegGetString(RegRoot root, std::string_view key, std::string_view name);
// The value names of a key, in the order they were first set.
std::vector<std::string> RegValueNames(RegRoot root, std::string_view key);
bool RegDeleteValue(RegRoot root, std::string_view key, std::string_view name);
// Deletes the key, its values and every key below it.
bool RegDeleteKey(RegRoot root, std::string_view key);

// The store's file (native path).
std::string RegistryFilePath();

}  // namespace plat
