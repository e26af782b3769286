// a_filepkg: the reader of ".apkg" packages (format in apkg_format.h), and the writer the tools use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/a_lib/a_file.h"

struct a_filepkg_handle {
  a_file file;         // the package file itself (may be an entry of its parent folder's package)
  uint32_t start = 0;  // entry data offset in the package
  uint32_t size = 0;   // entry data size
  uint32_t position = 0;
};

int a_filepkg_open(a_filepkg_handle* h, const char* package_path, const char* name);
int a_filepkg_seek(a_filepkg_handle* h, uint32_t offset);
uint32_t a_filepkg_read(a_filepkg_handle* h, void* buffer, uint32_t n);

struct a_filepkg_entry {
  std::string name;  // Big5, at most 31 bytes
  std::string data;  // plain bytes
};
// Writes a package to a native path; false with *error on a bad name or a failed write.
bool a_filepkg_write(const std::string& native_path, const std::vector<a_filepkg_entry>& entries, std::string* error);
