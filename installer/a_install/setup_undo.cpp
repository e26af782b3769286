// The journal of an installation, its rollback and its commit.
#include "installer/a_install/setup_undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "installer/a_lib/a_file.h"

namespace {

// Keeps a list of steps while a journal is open; each step pairs a closure that takes it back with
// an optional one that runs when the installation is kept. Opening the journal hooks Observe into
// a_file, so folders, new files and overwrites made through that library add their steps by
// themselves, while other callers use setup_undo_add. Rollback runs the undo closures newest
// first, commit runs the commit closures oldest first; both detach the observer and empty the
// shared state before they run one.
struct Step {
  std::string what;
  std::function<void()> undo;
  std::function<void()> commit;
};

bool g_active = false;
std::vector<Step> g_steps;
unsigned g_aside_count = 0;

int Observe(int kind, const std::string& native, void*) {
  switch (kind) {
    case 0: setup_undo_add_folder(native); return 1;
    case 1: setup_undo_add_file(native); return 1;
    default: return setup_undo_keep_aside(native) ? 1 : 0;
  }
}

// Renames without replacing anything at the new name; false with errno EEXIST when it is taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean the flag is not supported here; any other, EEXIST included, goes back to
  // the caller, which tries another name on EEXIST.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: the name was checked free just before.
  struct stat st {};
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void setup_undo_begin() {
  if (g_active) return;
  g_active = true;
  g_steps.clear();
  a_file_set_observer(Observe, nullptr);
}

bool setup_undo_active() { return g_active; }

void setup_undo_add(std::string what, std::function<void()> undo, std::function<void()> commit) {
  if (g_active) g_steps.push_back({std::move(what), std::move(undo), std::move(commit)});
}

void setup_undo_add_file(const std::string& native) {
  setup_undo_add("file " + native, [native] { unlink(native.c_str()); });
}

void setup_undo_add_folder(const std::string& native) {
  setup_undo_add("folder " + native, [native] { rmdir(native.c_str()); });
}

bool setup_undo_keep_aside(const std::string& native, std::string* aside) {
  if (aside) aside->clear();
  struct stat st {};
  if (lstat(native.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  if (!g_active) return true;
  // The slash stays in folder, so the new name is a sibling: in process 412, /opt/a.dat first
  // becomes /opt/.cv5-old-412-1.
  size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
  for (int tries = 0; tries < 100; ++tries) {
    std::string to = folder + ".cv5-old-" + std::to_string(getpid()) + "-" + std::to_string(++g_aside_count);
    if (RenameNoReplace(native, to)) {
      setup_undo_add(
          "kept " + native + " as " + to, [native, to] { std::rename(to.c_str(), native.c_str()); },
          [to] { unlink(to.c_str()); });
      if (aside) *aside = to;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void setup_undo_rollback() {
  a_file_set_observer(nullptr, nullptr);
  // The journal is closed before the closures run, so one that calls setup_undo_add records
  // nothing.
  std::vector<Step> steps = std::move(g_steps);
  g_steps.clear();
  g_active = false;
  // Newest first matters: files go before the folder made for them, as rmdir needs it empty, and a
  // new file goes before the old one is renamed back.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    if (it->undo) it->undo();
}

void setup_undo_commit() {
  a_file_set_observer(nullptr, nullptr);
  std::vector<Step> steps = std::move(g_steps);
  g_steps.clear();
  g_active = false;
  for (const Step& s : steps)
    if (s.commit) s.commit();
}

std::vector<std::string> setup_undo_steps() {
  std::vector<std::string> out;
  for (const Step& s : g_steps) out.push_back(s.what);
  return out;
}
