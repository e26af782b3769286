// File handles with the package fallback, folder creation, copies and removal of trees, text helpers.
#include "installer/a_lib/a_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "installer/a_lib/a_alloc.h"
#include "installer/a_lib/a_filepkg.h"
#include "installer/a_lib/a_path.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace fs = std::filesystem;

namespace {

// Opens a path as a loose file or, failing that, as an entry of a package named after its folder,
// and routes reads, seeks, sizes and closes to whichever the handle holds. Writing is for loose
// files and goes through OpenWriteObserved, as do the copies of trees, so the observer hears of
// new files and may move old ones aside first. The handles share one open count, raised by the two
// open functions, lowered by a_file_close and checked at exit.
int g_open_count = 0;
bool g_check_registered = false;
a_file_observer g_observer = nullptr;
void* g_observer_user = nullptr;

void Opened() {
  if (!g_check_registered) {
    g_check_registered = true;
    std::atexit(a_file_check_closed);
  }
  ++g_open_count;
}

// With no observer the answer is 1, so overwrites go ahead.
int Notify(int kind, const std::string& native) { return g_observer ? g_observer(kind, native, g_observer_user) : 1; }

bool Exists(const std::string& native) {
  struct stat st {};
  // lstat looks at the name itself, so a link whose target is missing still counts as present.
  return lstat(native.c_str(), &st) == 0;
}

bool TooLong(const char* path) { return !path || std::strlen(path) > kPathMax; }

// Opens for writing without following a link in the last component.
FILE* OpenWriteNative(const std::string& native) {
  int fd = open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "w+b");
  // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed here.
  if (!f) close(fd);
  return f;
}

// Opens a file for writing as OpenWriteNative does; an existing file is first offered to the observer
// (which may move it aside) and a new one is told to it.
FILE* OpenWriteObserved(const std::string& native) {
  struct stat st {};
  bool existed = lstat(native.c_str(), &st) == 0;
  if (existed && S_ISREG(st.st_mode)) {
    if (!Notify(2, native)) return nullptr;
    // If the observer moved the old file aside, the name is free and the file made below is
    // reported as new. The journal then holds "kept" before "file", and its rollback deletes the
    // new file before the old one returns.
    existed = Exists(native);
  }
  FILE* f = OpenWriteNative(native);
  if (f && !existed) Notify(1, native);
  return f;
}

constexpr size_t kCopyChunk = 512000;

// Copies one loose file; checks every write. Creates dst (told to the observer when new).
bool CopyNative(const std::string& src, const std::string& dst) {
  FILE* in = std::fopen(src.c_str(), "rb");
  if (!in) return false;
  FILE* out = OpenWriteObserved(dst);
  if (!out) {
    std::fclose(in);
    return false;
  }
  bool ok = true;
  auto* buf = static_cast<char*>(A_ALLOC(kCopyChunk));
  if (!buf) ok = false;
  while (ok) {
    size_t n = std::fread(buf, 1, kCopyChunk, in);
    if (n == 0) {
      // A count of 0 means end of file or a read error; only ferror tells them apart.
      ok = !std::ferror(in);
      break;
    }
    if (std::fwrite(buf, 1, n, out) != n) ok = false;
  }
  if (buf) A_FREE(buf);
  // Closing flushes the last buffered bytes, so a full disk may show up only here.
  if (std::fclose(out) != 0) ok = false;
  std::fclose(in);
  return ok;
}

bool CopyTreeNative(const fs::path& src, const fs::path& dst) {
  std::error_code ec;
  if (!Exists(dst.string())) {
    if (mkdir(dst.c_str(), 0755) != 0) return false;
    Notify(0, dst.string());
  } else if (!fs::is_directory(fs::symlink_status(dst, ec))) {
    // symlink_status does not follow links, so a link at dst is refused even when it points to a
    // folder.
    return false;
  }
  fs::directory_iterator it(src, ec);
  if (ec) return false;
  bool ok = true;
  for (const fs::directory_entry& e : it) {
    fs::file_status st = e.symlink_status(ec);
    if (ec) return false;
    fs::path to = dst / e.path().filename();
    if (fs::is_directory(st)) {
      // The call stands before ok so that && cannot skip it: after one failure the remaining
      // entries are still copied.
      ok = CopyTreeNative(e.path(), to) && ok;
    } else if (fs::is_regular_file(st)) {
      ok = CopyNative(e.path().string(), to.string()) && ok;
    }
  }
  return ok;
}

}  // namespace

void a_file_init(a_file* f) { *f = a_file{}; }
void a_file_term(a_file*) {}
int a_file_is_open(const a_file* f) { return f && (f->fp || f->pkg) ? 1 : 0; }
int a_file_open_count() { return g_open_count; }

void a_file_set_observer(a_file_observer observer, void* user) {
  g_observer = observer;
  g_observer_user = user;
}

int a_file_open_read(a_file* f, const char* path) {
  if (TooLong(path)) return 0;
  std::string p(path);
  if (FILE* fp = std::fopen(a_path_native(p).c_str(), "rb")) {
    f->fp = fp;
    f->pkg = nullptr;
    f->is_package = 0;
    Opened();
    return 1;
  }
  size_t sep = a_path_last_separator(p);
  if (sep == std::string::npos || sep == 0) return 0;
  // For "data\pic\a.bmp" this looks for entry "a.bmp" in "data\pic.apkg". a_filepkg_open opens
  // that package through this same function, so a missing "data\pic.apkg" is itself sought as
  // "pic.apkg" in "data.apkg"; the search ends when no separator is left.
  std::string folder = p.substr(0, sep), name = p.substr(sep + 1);
  if (folder.size() > 255 || name.size() > 255 || name.empty()) return 0;
  auto* h = static_cast<a_filepkg_handle*>(A_ALLOC(sizeof(a_filepkg_handle)));
  if (!h) return 0;
  // A_ALLOC gives raw memory, so the handle is constructed in place, and its destructor must be
  // called by hand before A_FREE.
  new (h) a_filepkg_handle();
  if (!a_filepkg_open(h, (folder + ".apkg").c_str(), name.c_str())) {
    h->~a_filepkg_handle();
    A_FREE(h);
    return 0;
  }
  f->fp = nullptr;
  f->pkg = h;
  f->is_package = 1;
  // A package entry counts at least twice: a_filepkg_open has already counted the package file.
  // a_file_close lowers the count for both.
  Opened();
  return 1;
}

int a_file_open_write(a_file* f, const char* path) {
  if (TooLong(path)) return 0;
  std::string native = a_path_native(path);
  FILE* fp = OpenWriteObserved(native);
  // The folders are created only after a first failure, then the open is tried once more.
  if (!fp) {
    a_file_make_path(path);
    fp = OpenWriteObserved(native);
  }
  if (!fp) return 0;
  f->fp = fp;
  f->pkg = nullptr;
  f->is_package = 0;
  Opened();
  return 1;
}

int a_file_close(a_file* f) {
  if (!a_file_is_open(f)) return 0;
  --g_open_count;
  if (f->is_package) {
    // The package file is an a_file too, so this call closes it and lowers its own count; it must
    // come before the handle that holds it is destroyed.
    int ok = a_file_close(&f->pkg->file);
    f->pkg->~a_filepkg_handle();
    A_FREE(f->pkg);
    f->pkg = nullptr;
    f->is_package = 0;
    return ok;
  }
  std::fflush(f->fp);
  if (std::fclose(f->fp) != 0) {
    f->fp = nullptr;  // the stream is gone either way on this platform
    return 0;
  }
  f->fp = nullptr;
  return 1;
}

uint32_t a_file_read(a_file* f, void* buffer, uint32_t n) {
  if (!a_file_is_open(f)) return 0;
  if (f->is_package) return a_filepkg_read(f->pkg, buffer, n);
  return static_cast<uint32_t>(std::fread(buffer, 1, n, f->fp));
}

int a_file_write(a_file* f, const void* buffer, uint32_t n) {
  if (!a_file_is_open(f) || f->is_package) return 0;
  if (n == 0) return 1;
  // Flushing after each write lets a disk error show in the result of the call that caused it, not
  // only at close.
  return std::fwrite(buffer, 1, n, f->fp) == n && std::fflush(f->fp) == 0 ? 1 : 0;
}

int a_file_seek(a_file* f, uint32_t offset) {
  if (!a_file_is_open(f)) return 0;
  if (f->is_package) {
    a_filepkg_seek(f->pkg, offset);
    return 1;
  }
  return std::fseek(f->fp, static_cast<long>(offset), SEEK_SET) == 0 ? 1 : 0;
}

uint32_t a_file_get_size(a_file* f) {
  if (!a_file_is_open(f)) return 0;
  if (f->is_package) return f->pkg->size;
  // The size is found by seeking to the end; the old position is restored so that reading or
  // writing can go on where it was.
  long pos = std::ftell(f->fp);
  std::fseek(f->fp, 0, SEEK_END);
  long end = std::ftell(f->fp);
  std::fseek(f->fp, pos, SEEK_SET);
  return end < 0 ? 0 : end > static_cast<long>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(end);
}

int a_file_delete(const char* path) {
  if (TooLong(path)) return 0;
  return unlink(a_path_native(path).c_str()) == 0 ? 1 : 0;
}

int a_file_exists(const char* path) {
  if (TooLong(path)) return 0;
  struct stat st {};
  return stat(a_path_native(path).c_str(), &st) == 0 ? 1 : 0;
}

int a_file_mkdir(const char* path) {
  if (TooLong(path)) return -1;
  std::string native = a_path_native(path);
  if (mkdir(native.c_str(), 0755) != 0) return -1;
  Notify(0, native);
  return 0;
}

void a_file_make_path(const char* path) {
  if (TooLong(path)) return;
  std::string p(path);
  for (size_t i = 0; i < p.size(); ++i) {
    // The second byte of a Big5 character can have the code of a backslash, so the pair is skipped
    // whole and not taken for a separator.
    if (plat::IsBig5Lead(static_cast<uint8_t>(p[i])) && i + 1 < p.size()) {
      ++i;
      continue;
    }
    // "C:\game\data\a.dat" creates "C:\game" and "C:\game\data"; the separator after the drive is
    // skipped and the text after the last one is left as the file name. For folders that exist
    // a_file_mkdir just returns -1, which is ignored.
    if ((p[i] == '\\' || p[i] == '/') && i > 0 && !(i == 2 && p[1] == ':')) a_file_mkdir(p.substr(0, i).c_str());
  }
}

int a_file_copy(const char* source, const char* destination) {
  a_file in, out;
  a_file_init(&in);
  a_file_init(&out);
  if (!a_file_open_read(&in, source)) return 0;
  if (!a_file_open_write(&out, destination)) {
    a_file_close(&in);
    return 0;
  }
  int ok = 1;
  auto* buf = static_cast<char*>(A_ALLOC(kCopyChunk));
  if (!buf) ok = 0;
  while (ok) {
    uint32_t n = a_file_read(&in, buf, kCopyChunk);
    if (n == 0) break;
    if (!a_file_write(&out, buf, n)) ok = 0;
  }
  if (buf) A_FREE(buf);
  if (!a_file_close(&out)) ok = 0;
  a_file_close(&in);
  return ok;
}

int a_file_copy_tree(const char* source, const char* destination) {
  if (TooLong(source) || TooLong(destination)) return 0;
  std::error_code ec;
  fs::path src = a_path_native(source);
  if (!fs::is_directory(fs::symlink_status(src, ec))) return 1;
  return CopyTreeNative(src, a_path_native(destination)) ? 1 : 0;
}

void a_file_remove_tree(const char* folder) {
  if (TooLong(folder)) return;
  std::error_code ec;
  // The observer is not told of this removal, so a journal cannot bring the tree back.
  fs::remove_all(a_path_native(folder), ec);
}

int a_file_browse_folder(plat::Window* owner, std::string* path) {
  std::string native = a_path_native(*path);
  if (!plat::BrowseForFolder(owner, "Please choose a folder", &native)) return 0;
  std::string text = a_path_from_native(native);
  // The length is checked before the assignment, so a path that is too long leaves *path as it
  // was.
  if (text.size() > kPathMax) return 0;
  *path = text;
  return 1;
}

void a_file_upper_name(char* text) {
  for (; *text; ++text) {
    auto c = static_cast<uint8_t>(*text);
    if (c & 0x80) {
      // A lead byte with nothing after it ends the loop; stepping over it would run past the
      // terminator.
      if (!text[1]) break;
      ++text;
    } else if (c >= 'a' && c <= 'z') {
      *text = static_cast<char>(c - 32);
    }
  }
}

// Returns a static buffer that the next call overwrites. Value 42 in width 5 gives three blanks
// and "42", or "00042" with zero_fill; -42 gives two blanks and "-42". A value too wide loses its
// leading digits: 12345 in width 3 gives "345".
const char* a_num_text(int value, int width, int zero_fill) {
  static char buf[32];
  if (width < 1) width = 1;
  if (width > 31) width = 31;
  bool negative = value < 0;
  // The wider type lets the smallest int be negated without overflow.
  long long v = value;
  if (negative) {
    v = -v;
    zero_fill = 0;
  }
  int digits = negative ? width - 1 : width;
  std::memset(buf, ' ', static_cast<size_t>(width));
  buf[width] = '\0';
  // Fill from the last place; places above the value stay blank (or zero).
  int first = width - 1;
  for (int i = width - 1; i >= width - digits; --i) {
    int d = static_cast<int>(v % 10);
    v /= 10;
    buf[i] = static_cast<char>('0' + d);
    // first ends at the highest digit that is not 0; the last place always counts, so value 0
    // still prints "0".
    if (d != 0 || i == width - 1) first = i;
  }
  for (int i = width - digits; i < first; ++i) buf[i] = zero_fill ? '0' : ' ';
  if (negative && first > 0) buf[first - 1] = '-';
  return buf;
}

void a_file_check_closed() {
  if (g_open_count != 0) plat::MessageBox("error", "Some file is not close", plat::MsgButtons::Ok);
}
