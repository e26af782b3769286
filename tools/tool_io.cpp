// File helpers shared by cvtool's subcommands.
#include "tools/tool_io.h"

#include <cstdio>
#include <cstring>

#include "tools/commands.h"

namespace cvtool {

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

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

int Fail(const char* command, const std::string& file, const std::string& what) {
  std::fprintf(stderr, "cvtool %s: %s: %s\n", command, file.c_str(), what.c_str());
  return 1;
}

int Usage(const char* command) {
  for (const Command& c : Commands()) {
    if (std::strcmp(c.name, command) == 0) {
      std::fprintf(stderr, "usage: cvtool %s %s\n", c.name, c.usage);
      break;
    }
  }
  return 1;
}

}  // namespace cvtool
