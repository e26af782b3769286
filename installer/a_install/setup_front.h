// The installer's front end: the covering picture window, the folder dialog with its free-space check,
// the slideshow with the progress strip and the cancel button while the engine runs, and the
// completion steps (data folder, "uninstall.dat", web shortcut, registry, success box).
#pragma once
#include <cstdint>
#include <string>

#include "platform/dialog.h"

constexpr int kFolderDialog = 101, kProgressDialog = 103;
constexpr int kFolderEdit = 1000, kBrowseButton = 1001, kOkButton = 1, kCancelButton = 2;
constexpr int kMainCancelButton = 2;  // the child button of the main window
constexpr uint64_t kNeededMb = 4513;
constexpr uint64_t kMbBytes = 1024000;

void setup_static_init();
// The whole program: the command line (Big5, as given) to the exit code: 0 installed or nothing done
// (empty command line, folder dialog cancelled), 1 when the installation failed or was cancelled,
// 2 for a command line that is too long.
int setup_main(const std::string& command_line);
int setup_run();
int setup_choose_folder();
int setup_check_disk_space();
void setup_count_pictures();
int setup_on_progress(int percent);
bool setup_folder_dlg_proc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter* p);
bool setup_main_wnd_proc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter* p);
bool setup_progress_dlg_proc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter* p);

// The strip's text for a percentage.
const char* setup_progress_text(int percent);

// Front-end state that tests look at.
struct setup_front_state {
  std::string install_folder;  // Big5
  std::string source_folder;   // Big5
  int continue_flag = 1;
  int picture_count = 0;
  int shown_index = 0;
  int last_percent = 0;
  int width = 0, height = 0;
  plat::Window* main = nullptr;
  plat::Window* strip = nullptr;
};
setup_front_state& setup_front();
