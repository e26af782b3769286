// a_file: the installer's file handles (a loose file, or an entry of an ".apkg" package when the loose
// file is missing), writing with creation of folders, copies of files and trees, removal of trees, the
// folder browser, and small text helpers. Paths are installer text (Big5, a_path.h); results 1 / 0.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {
class Window;
}
struct a_filepkg_handle;

struct a_file {
  FILE* fp = nullptr;               // a loose file
  a_filepkg_handle* pkg = nullptr;  // a package entry
  int is_package = 0;
};

void a_file_init(a_file* f);
void a_file_term(a_file* f);
int a_file_open_read(a_file* f, const char* path);
int a_file_open_write(a_file* f, const char* path);
int a_file_close(a_file* f);
uint32_t a_file_read(a_file* f, void* buffer, uint32_t n);
int a_file_write(a_file* f, const void* buffer, uint32_t n);
int a_file_seek(a_file* f, uint32_t offset);
uint32_t a_file_get_size(a_file* f);
int a_file_is_open(const a_file* f);

int a_file_delete(const char* path);
int a_file_exists(const char* path);
int a_file_mkdir(const char* path);  // 0 when created, -1 otherwise (the runtime's convention)
void a_file_make_path(const char* path);
int a_file_copy(const char* source, const char* destination);
// Copies the tree below source into destination (created when missing). Links are not followed and
// not copied. 1 when every folder and file was copied, or when source is not a folder; 0 otherwise.
int a_file_copy_tree(const char* source, const char* destination);
// Removes the folder and everything below it; a link is removed itself, never followed.
void a_file_remove_tree(const char* folder);
// The folder browser; *path keeps its text on cancel.
int a_file_browse_folder(plat::Window* owner, std::string* path);

void a_file_upper_name(char* text);
const char* a_num_text(int value, int width, int zero_fill);

// Open handles right now; the exit check reports "Some file is not close" when it is not 0.
int a_file_open_count();
void a_file_check_closed();

// Told of every folder and new file the library creates (kind 0 folder, 1 file; native path), and
// asked before an existing file is written over (kind 2: the observer may move it aside; 0 refuses the
// write), so an installation can undo exactly what it did. Null to stop.
using a_file_observer = int (*)(int kind, const std::string& native_path, void* user);
void a_file_set_observer(a_file_observer observer, void* user);
