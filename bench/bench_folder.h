// Set-up shared by the benchmarks: a temporary folder removed with everything in it at exit, and the
// sample game built into a folder from the source tree by the data tool's sample command.
#pragma once
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tools/commands.h"

namespace bench {

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/cv5benchXXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Whether the folder could be made; empty path when not.
  bool Made() const { return !dir_.empty(); }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The sample game built into `out`: empty, or why it could not be.
inline std::string BuildSample(const std::filesystem::path& out) {
  std::string src = std::string(CV5_SOURCE_DIR) + "/sample", dst = out.string();
  char* args[] = {src.data(), dst.data()};
  int code = -1;
  for (const cvtool::Command& c : cvtool::Commands())
    if (std::strcmp(c.name, "sample") == 0) code = c.run(2, args);
  return code == 0 ? std::string() : "the sample game did not build";
}

}  // namespace bench
