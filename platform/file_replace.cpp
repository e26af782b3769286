// Whole-file reading and the write-beside-then-rename replacement of a file.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat {
namespace {

// write may accept fewer bytes than it was given, so each round continues at done. A call
// interrupted by a signal is repeated, and a return of zero counts as failure so that the loop
// cannot spin. An empty span succeeds without a write.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string ReplacementTempPath(const std::string& native_path) { return native_path + ".tmp"; }

bool ReplaceFileContents(const std::string& native_path, std::span<const uint8_t> bytes) {
  const std::string temp = ReplacementTempPath(native_path);
  ::unlink(temp.c_str());  // a leftover of an interrupted write
  // O_EXCL makes the open fail if the name exists again after the unlink, so the bytes only ever
  // go into a newly created file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  // The flush comes before the rename: otherwise a crash could leave the final name on a file
  // whose data never reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // close stands left of the && so that it runs after a failed write or flush too.
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), native_path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool ReadWholeFile(const std::string& native_path, std::vector<uint8_t>* out) {
  const int fd = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  // The caller's vector changes only on success; a null out merely tests that the file can be
  // read.
  if (ok && out) *out = std::move(bytes);
  return ok;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(source, &bytes) && ReplaceFileContents(target, bytes);
}

}  // namespace plat
