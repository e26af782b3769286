// Helpers of the installer tests: temporary folders, files, environment overrides and runs of the
// built programs (setup, cvtool) with their exit code and standard error.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/test_settings.h"

namespace fs = std::filesystem;

// A namespace of their own: other test folders have helpers of the same names.
namespace insttest {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "cv5-inst-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

 private:
  fs::path path_;
};

inline void WriteFile(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << data;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every entry below root with what makes it what it is: a file's mode and bytes, a link's target, a
// folder's mode. Equal snapshots mean the tree is byte for byte the same.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(root, ec))) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    lstat(it->path().c_str(), &st);
    char mode[16];
    std::snprintf(mode, sizeof mode, "%o ", static_cast<unsigned>(st.st_mode & 07777));
    std::string& what = out[fs::relative(it->path(), root).string()];
    if (S_ISLNK(st.st_mode)) {
      what = "link to " + fs::read_symlink(it->path(), ec).string();
    } else if (S_ISDIR(st.st_mode)) {
      what = std::string("folder ") + mode;
    } else {
      what = std::string("file ") + mode + ReadFile(it->path());
    }
  }
  return out;
}

// Sets an environment variable for the scope of the object (unset again, or the old value back); the
// program's test settings are read again when it is one of theirs.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
    Reread();
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
    Reread();
  }

 private:
  void Reread() const {
    if (name_.rfind("CV5_", 0) == 0) plat::ReloadTestSettings();
  }

  std::string name_, old_;
  bool had_ = false;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct RunResult {
  int code = -1;
  std::string err;
  std::string out;
};

// Runs a command in folder cwd with extra environment variables; standard output and error captured.
inline RunResult RunIn(const fs::path& cwd, const std::map<std::string, std::string>& env, const std::string& cmd) {
  fs::path err = cwd / ".stderr.txt", out = cwd / ".stdout.txt";
  std::string line = "cd " + ShellQuote(cwd.string()) + " && env";
  for (const auto& [k, v] : env) line += " " + k + "=" + ShellQuote(v);
  line += " " + cmd + " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  int status = std::system(line.c_str());
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(err);
  r.out = ReadFile(out);
  fs::remove(err);
  fs::remove(out);
  return r;
}

inline std::string Tool(const char* name) { return ShellQuote(std::string(CV5_BUILD_DIR) + "/" + name); }

// Makes a folder the current folder for the scope of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
  ~ScopedCwd() { fs::current_path(old_); }

 private:
  fs::path old_;
};

}  // namespace insttest
