// The journal of an installation and its rollback.
#include "installer/a_install/setup_undo.h"

#include <unistd.h>

#include <vector>

#include "installer/a_lib/a_file.h"

namespace {

struct Step {
  std::string what;
  std::function<void()> undo;
};

bool g_active = false;
std::vector<Step> g_steps;

void Observe(int kind, const std::string& native, void*) {
  if (kind == 0) {
    setup_undo_add_folder(native);
  } else {
    setup_undo_add_file(native);
  }
}

}  // namespace

void setup_undo_begin() {
  if (g_active) return;
  g_active = true;
  g_steps.clear();
  a_file_set_observer(Observe, nullptr);
}

bool setup_undo_active() { return g_active; }

void setup_undo_add(std::string what, std::function<void()> undo) {
  if (g_active) g_steps.push_back({std::move(what), std::move(undo)});
}

void setup_undo_add_file(const std::string& native) {
  setup_undo_add("file " + native, [native] { unlink(native.c_str()); });
}

void setup_undo_add_folder(const std::string& native) {
  setup_undo_add("folder " + native, [native] { rmdir(native.c_str()); });
}

void setup_undo_rollback() {
  a_file_set_observer(nullptr, nullptr);
  std::vector<Step> steps = std::move(g_steps);
  g_steps.clear();
  g_active = false;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    if (it->undo) it->undo();
}

void setup_undo_commit() {
  a_file_set_observer(nullptr, nullptr);
  g_steps.clear();
  g_active = false;
}

std::vector<std::string> setup_undo_steps() {
  std::vector<std::string> out;
  for (const Step& s : g_steps) out.push_back(s.what);
  return out;
}
