// setup_lib: the install engine. Inflates the records of the disc files "cd1".."cdN" of a source
// folder into the install folder, asks for missing discs, reports progress (which may cancel), and on
// success registers the uninstall entry and makes the shortcuts. Every failure takes back what the
// installation created (setup_undo.h). Paths and names are Big5 installer text.
#pragma once
#include <cstdint>
#include <string>

#include "installer/a_install/setup_disc.h"

namespace plat {
class Window;
}

using setup_disc_callback = int (*)(int disc_index);
using setup_progress_callback = int (*)(int percent);

int setup_ask_next_disc(int disc_index);
int setup_default_progress(int percent);

// 1 when installed. A null callback keeps the one set before. On success the journal stays open for
// the caller's own steps: it ends with setup_undo_commit() or setup_undo_rollback().
int setup_install(const char* install_folder, const char* source_folder, const char* uninstall_name,
                  setup_disc_callback disc_cb, setup_progress_callback progress_cb);
int setup_extract_disc();
void setup_make_install_path();
void setup_finish(const char* folder, const char* company, const char* product, const char* program,
                  const char* uninstall_key, const char* uninstall_name, int desktop);
void setup_register_uninstall(const char* company, const char* product, const char* uninstall_key, const char* folder,
                              const char* uninstaller);
int setup_create_shortcut(const char* target, const char* arguments, int hotkey, const char* icon, int icon_index,
                          int show_cmd, const char* working_folder, const char* description, const char* link);
int setup_get_programs_folder(plat::Window* owner, std::string* path);
int setup_get_desktop_folder(plat::Window* owner, std::string* path);
int setup_uncompress(uint8_t* dest, unsigned long* dest_len, const uint8_t* source, unsigned long source_len);

// Reads the header of "%s\cd1"; 1 when 168 bytes were read.
int setup_read_header(const char* source_folder, setup_disc_header* header);
// Whether the last setup_install stopped on its own (cancel or a failure it already reported).
int setup_stopped();
// The registry key of the uninstall entries.
extern const char* const kUninstallRoot;
