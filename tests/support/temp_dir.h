// A temporary folder for a test, removed with everything in it when the object goes away,
// and small helpers to write fixture files into it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "cv5test.XXXXXX").string();
    path_ = mkdtemp(templ.data()) ? templ : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The folder with a trailing slash, the form the game folder takes.
  std::string slash() const { return path_ + "/"; }
  std::string operator/(std::string_view rel) const { return path_ + "/" + std::string(rel); }

  // Writes bytes to a path relative to the folder (host form), creating its folders.
  void Write(std::string_view rel, std::string_view bytes) const {
    std::filesystem::path p = std::filesystem::path(path_) / std::string(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Write(std::string_view rel, const std::vector<uint8_t>& bytes) const {
    Write(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string Read(std::string_view rel) const {
    std::ifstream in(std::filesystem::path(path_) / std::string(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};
