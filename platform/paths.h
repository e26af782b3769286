// The path resolver: every path the game opens passes through here on its way to the host file system.
// Promises: game paths keep the game's form (Big5 bytes, '\' separators, any ASCII letter case) and are
// mapped to host paths by splitting at '\' and '/' without splitting a Big5 double-byte character (its
// trail byte may be 0x5C), converting each Big5 component to UTF-8 (CP950) as names on disk are, and
// matching it against the folder's entries with the ASCII letters folded. A component that does not
// convert is matched as raw bytes. Two entries equal but for case are a clash, reported once on standard
// error; the first of them in byte order is taken. Nothing is cached: each call looks at the disk.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The host path of game_path: under base (a host folder; empty means the current folder) unless
// game_path is absolute. Components that exist resolve to their names on disk; the first missing one
// and everything after it keep their converted form, so the result is also the path to create.
std::string ResolvePath(std::string_view game_path, std::string_view base = {});

// std::fopen of ResolvePath(game_path): the C-stdio form for saves, settings, music and reports.
std::FILE* OpenGameFile(std::string_view game_path, const char* mode);

// The components of a path split at '\' and '/', stepping over Big5 pairs; empty components and "."
// are dropped. absolute is set when the path starts with a separator.
std::vector<std::string> SplitGamePath(std::string_view path, bool* absolute = nullptr);

// A Big5 file name as its UTF-8 name on disk; false when the bytes are not convertible Big5 (then
// out is left unchanged). Pure ASCII converts to itself.
bool Big5NameToUtf8(std::string_view big5, std::string& out);
// A UTF-8 name on disk as Big5 (the tool's direction); false when it has no Big5 form.
bool Utf8NameToBig5(std::string_view utf8, std::string& out);

// ASCII letters a-z to upper case, Big5-aware: bytes of a double-byte character stay as they are.
std::string FoldBig5Case(std::string_view text);

}  // namespace plat
