// File helpers shared by cvtool's subcommands: whole-file reads, writes that appear under their name
// only when complete, and the two ways a command ends badly (a failed command, a usage error).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cvtool {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);

// Outputs are written under a temporary name in the target's folder and renamed over the target when
// complete, so a failed or interrupted write never leaves a truncated output.
std::string TempPathFor(const std::string& path);
// Renames the finished temporary file over path (false, temporary removed, with the reason otherwise).
bool CommitTemp(const std::string& temp, const std::string& path, std::string* error);
// The whole file written through a temporary; false with the reason ("cannot write: ...").
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error);
inline bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data, std::string* error) {
  return WriteWholeFile(path, data.data(), data.size(), error);
}
// "cannot write: " and the system's text for errno.
std::string WriteError();

// Exit codes: 1 for a command that failed (bad input, a write that failed), 2 for wrong arguments.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// Prints "cvtool COMMAND: FILE: what" to standard error and returns kFailed.
int Fail(const char* command, const std::string& file, const std::string& what);
// Prints "cvtool COMMAND: what" and the command's usage line to standard error, returns kUsageError.
int Usage(const char* command, const std::string& what = "wrong arguments");

}  // namespace cvtool
