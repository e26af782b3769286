// The "C4" package format: header, folder rows, file rows and the content transform, with the checks
// that a directory must pass before any row is used, and the writer the package tool calls.
// Little-endian; folder rows are 32 bytes, file rows 24; every stored file passes the content transform.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kPkgfHeaderSize = 16;
constexpr int kPkgfFolderRowSize = 32;
constexpr int kPkgfFileRowSize = 24;
constexpr int kPkgfNameSize = 14;  // a file name of at most 13 bytes and its terminating zero
constexpr char kPkgfMagic[4] = {'C', '4', '\0', 'g'};

struct PkgfRow {
  uint32_t size = 0;
  uint32_t offset = 0;  // from the start of the data area
  std::string path;     // folder text + name (Big5, backslashes)
};

// A package's directory as read from its first bytes.
struct PkgfDirectory {
  uint32_t file_count = 0;
  int16_t folder_count = 0;
  std::vector<std::string> folders;
  std::vector<PkgfRow> files;
  uint64_t data_start = 0;  // 16 + D x 32 + F x 24
};

// Reads and checks the 16-byte header; dir_bytes receives the directory's size. False on a wrong
// magic or a negative folder count.
bool PkgfReadHeader(std::span<const uint8_t> header, uint32_t* file_count, int16_t* folder_count, uint64_t* dir_bytes);
// Parses a directory (the bytes after the header) and checks every row against a package of
// file_size bytes: terminated names, folder indices in range, data inside the file.
bool PkgfParseDirectory(std::span<const uint8_t> dir, uint32_t file_count, int16_t folder_count, uint64_t file_size,
                        PkgfDirectory* out);

// The content transform over a whole stored file (position dependent, its own inverse).
void PkgfEncodeContent(std::span<uint8_t> data);
void PkgfDecodeContent(std::span<uint8_t> data);

// One file to pack: its Big5 path relative to the package root with backslashes ("et\10.b").
struct PkgfInput {
  std::string path;
  std::vector<uint8_t> data;
};
// Builds a package; false with a message naming the path when a name is longer than 13 bytes, a
// folder path (with its trailing backslash) longer than 31 bytes, or the counts do not fit.
bool PkgfBuild(const std::vector<PkgfInput>& files, std::vector<uint8_t>* out, std::string* error);
