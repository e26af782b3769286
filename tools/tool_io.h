// File helpers shared by cvtool's subcommands: whole-file reads and writes, and the one-line error.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cvtool {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
inline bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
  return WriteWholeFile(path, data.data(), data.size());
}
// Prints "cvtool COMMAND: FILE: what" to standard error and returns 1, the exit code for bad input.
int Fail(const char* command, const std::string& file, const std::string& what);
// Prints the usage line for wrong arguments and returns 1.
int Usage(const char* command);

}  // namespace cvtool
