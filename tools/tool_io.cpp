// File helpers shared by cvtool's subcommands.
#include "tools/tool_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/commands.h"

namespace cvtool {

// Reads and writes whole files and prints the messages for commands that fail. A failing write or
// rename hands its reason back as text through error, which may be null; ReadWholeFile gives only
// false and may leave part of the file in out. WriteWholeFile ends in CommitTemp, so the target is
// touched only after the data has been flushed and closed.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string WriteError() { return std::string("cannot write: ") + std::strerror(errno); }

std::string TempPathFor(const std::string& path) {
  const std::filesystem::path p(path);
  // The folder stays the target's because a rename cannot cross file systems. The process id keeps
  // two running processes apart: for process 7, "a/b.bin" gives "a/.cvtool-7-b.bin".
  const std::string name = ".cvtool-" + std::to_string(getpid()) + "-" + p.filename().string();
  return (p.parent_path() / name).string();
}

bool CommitTemp(const std::string& temp, const std::string& path, std::string* error) {
  if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
  // Taken before the remove below, which may change errno.
  if (error) *error = WriteError();
  std::remove(temp.c_str());
  return false;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error) {
  const std::string temp = TempPathFor(path);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    if (error) *error = WriteError();
    return false;
  }
  // An empty file skips fwrite, so data may be null when size is 0.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  if (!ok && error) *error = WriteError();
  // The close always runs, but its reason is stored only if no earlier step failed.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    if (error) *error = WriteError();
  }
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  return CommitTemp(temp, path, error);
}

int Fail(const char* command, const std::string& file, const std::string& what) {
  std::fprintf(stderr, "cvtool %s: %s: %s\n", command, file.c_str(), what.c_str());
  return kFailed;
}

int Usage(const char* command, const std::string& what) {
  std::fprintf(stderr, "cvtool %s: %s\n", command, what.c_str());
  // An unknown command name matches nothing here: the message stands without a usage line and the
  // code returned is the same.
  for (const Command& c : Commands()) {
    if (std::strcmp(c.name, command) == 0) {
      std::fprintf(stderr, "usage: cvtool %s %s\n", c.name, c.usage);
      break;
    }
  }
  return kUsageError;
}

}  // namespace cvtool
