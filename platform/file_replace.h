// Whole-file reading and writing for records that must never be left half-written (saves and their
// copies). Promises: a replaced file is either the old one or the complete new one, never a mix; every
// write, the flush to disk and the close are checked. Paths are native (UTF-8).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Writes bytes to a temporary file beside native_path and, once all of it is on disk and closed,
// renames it over native_path. False on any failure: the temporary file is removed and whatever was
// at native_path is left as it was.
bool ReplaceFileContents(const std::string& native_path, std::span<const uint8_t> bytes);

// Reads a whole regular file; false when it cannot be opened or read to its end.
bool ReadWholeFile(const std::string& native_path, std::vector<uint8_t>* out);

// Copies a file over target as ReplaceFileContents writes it; false when the source cannot be read or
// the target not written.
bool CopyFileReplacing(const std::string& source, const std::string& target);

// The name of the temporary file that stands beside native_path while it is replaced.
std::string ReplacementTempPath(const std::string& native_path);

}  // namespace plat
