// The PKGF layer: package slots, whole-file loads (loose or from the first package) and the in-memory
// file functions.
#include "core/pkgf.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game_folder.h"
#include "core/pkgf_format.h"
#include "platform/device_trace.h"
#include "platform/paths.h"

namespace {

// Loads whole files into memory and lets callers read them like streams. PKGFmount puts a
// package's directory, or the loose mode, into a slot; PKGFload looks only in the first slot and
// either reads and decodes the file from the package or passes the path to PKGFload2. PKGFfopen
// hands such a block to a free entry of g_files, which owns it until PKGFclose. PKGFinit empties
// both tables, so it comes first, and a mount must precede any PKGFload that is to find something.
constexpr int kLooseMode = 1;
// Contained in both kBinary and kText, so one test finds an open handle of either kind.
constexpr int16_t kInUse = 0x1000;
constexpr int16_t kBinary = 0x1001;
constexpr int16_t kText = 0x1002;
constexpr size_t kSlotNameSize = 32;

// The header doubles as the in-use mark, which is why a loose mount, having no package header,
// writes "***" there.
struct PackageSlot {
  uint8_t header[kPkgfHeaderSize] = {};  // first byte 0 while the slot is free
  PkgfDirectory directory;
  int32_t flags = 0;
  char name[kSlotNameSize] = {};
};

// Counted from 0 here but from 1 in the public functions, where 0 from PKGFmount means failure.
std::array<PackageSlot, kPkgfSlots> g_slots;
std::array<PkgfFile, kPkgfHandles> g_files;
int32_t g_last_load_size = 0;

// The two are joined as they stand; no separator is put between them.
std::FILE* OpenInGameFolder(const char* path) { return plat::OpenGameFile(std::string(GameFolder) + path, "rb"); }

// The length of an open file, or -1 when it cannot be told or exceeds what a handle can hold.
int64_t FileLength(std::FILE* f) {
  // The second seek returns to byte 0, where both callers begin to read.
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long n = std::ftell(f);
  if (n < 0 || n > INT32_MAX || std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return n;
}

// True for an open handle of the table (a pointer from elsewhere is refused, not freed).
bool IsOpen(const PkgfFile* f) {
  return f && f >= g_files.data() && f < g_files.data() + g_files.size() && (f->flags & kInUse);
}

// At least one byte is asked for, so an empty file still gets a block and null can only mean that
// memory ran out.
uint8_t* AllocBlock(size_t size) { return static_cast<uint8_t*>(std::calloc(size ? size : 1, 1)); }

// ASCII case folded, stepping over Big5 double-byte characters.
bool SamePath(const std::string& a, const char* b) { return plat::FoldBig5Case(a) == plat::FoldBig5Case(b); }

}  // namespace

int PKGFinit() {
  for (int i = 1; i <= kPkgfSlots; ++i) PKGFunmount(i);
  for (PkgfFile& f : g_files) {
    // Handles still open are closed by this, and their blocks must not be used afterwards.
    std::free(f.memory);
    f = PkgfFile{};
  }
  return 1;
}

void PKGFterm() {
  for (int i = 1; i <= kPkgfSlots; ++i) PKGFunmount(i);
}

int PKGFmount(const char* name) {
  int index = -1;
  for (int i = 0; i < kPkgfSlots; ++i) {
    // The lowest free slot is taken, so the first mount after PKGFinit gets the one PKGFload
    // searches.
    if (g_slots[i].header[0] == 0) {
      index = i;
      break;
    }
  }
  if (index < 0) return 0;
  PackageSlot& slot = g_slots[index];
  if (!name) {
    slot = PackageSlot{};
    std::memcpy(slot.header, "***", 3);
    slot.flags = kLooseMode;
    return index + 1;
  }
  // Leaves room for the terminator that strcpy writes below: 31 characters at most.
  if (std::strlen(name) >= kSlotNameSize) return 0;
  std::FILE* f = OpenInGameFolder(name);
  if (!f) return 0;
  // Filled apart from the table, so a mount that fails leaves the slot free.
  PackageSlot loaded;
  int64_t length = FileLength(f);
  uint32_t file_count = 0;
  int16_t folder_count = 0;
  uint64_t dir_bytes = 0;
  // The order matters: a length of -1 or one shorter than the header fails first, so the
  // subtraction cannot wrap, and dir_bytes is checked before it sizes a buffer.
  bool ok = length >= kPkgfHeaderSize && std::fread(loaded.header, 1, kPkgfHeaderSize, f) == kPkgfHeaderSize &&
            PkgfReadHeader(loaded.header, &file_count, &folder_count, &dir_bytes) &&
            dir_bytes <= uint64_t(length) - kPkgfHeaderSize;
  if (ok) {
    std::vector<uint8_t> dir(dir_bytes);
    ok = std::fread(dir.data(), 1, dir.size(), f) == dir.size() &&
         PkgfParseDirectory(dir, file_count, folder_count, uint64_t(length), &loaded.directory);
  }
  std::fclose(f);
  if (!ok) return 0;
  std::strcpy(loaded.name, name);
  slot = std::move(loaded);
  return index + 1;
}

int PKGFunmount(int slot) {
  if (slot < 1 || slot > kPkgfSlots) return 1;
  g_slots[slot - 1] = PackageSlot{};
  return 0;
}

// Gives 0 when loaded, 2 when the directory lacks the path, 3 for a size or memory failure and 4
// for a bad argument or failed read. On success the caller owns the block and returns it through
// PKGFfree.
int PKGFload(const char* path, uint8_t** block, int32_t* size) {
  if (block) *block = nullptr;
  if (size) *size = 0;
  if (!path || !block || !size) return 4;
  const PackageSlot& slot = g_slots[0];
  if (slot.flags & kLooseMode) return PKGFload2(path, block, size);
  const PkgfRow* row = nullptr;
  // If a path occurs twice, the first row wins.
  for (const PkgfRow& r : slot.directory.files) {
    if (SamePath(r.path, path)) {
      row = &r;
      break;
    }
  }
  if (!row) return 2;
  if (row->size > INT32_MAX) return 3;
  uint8_t* mem = AllocBlock(row->size);
  if (!mem) return 3;
  // The slot keeps no open file, so the package is opened again for every load.
  std::FILE* f = OpenInGameFolder(slot.name);
  if (!f) {
    std::free(mem);
    return 4;
  }
  // The directory was checked against the file's length when mounted; a file changed since then
  // gives a short read, which is refused instead of handing back a zero-filled tail.
  uint64_t at = slot.directory.data_start + row->offset;
  // Where long has 32 bits, a larger position would wrap in the cast.
  bool ok = at <= uint64_t(LONG_MAX) && std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 &&
            std::fread(mem, 1, row->size, f) == row->size;
  std::fclose(f);
  if (!ok) {
    std::free(mem);
    return 4;
  }
  // Done in place, and only for package contents; PKGFload2 hands over the bytes as they are on
  // disk.
  PkgfDecodeContent(std::span<uint8_t>(mem, row->size));
  *block = mem;
  *size = static_cast<int32_t>(row->size);
  g_last_load_size = *size;
  return 0;
}

int PKGFload2(const char* path, uint8_t** block, int32_t* size) {
  if (block) *block = nullptr;
  if (size) *size = 0;
  if (!path || !block || !size) return 4;
  std::FILE* f = OpenInGameFolder(path);
  if (!f) {
    std::string trace = "PKGFload2 fopen error! (" + std::string(path) + ")";
    plat::DebugTrace(trace);
    return 4;
  }
  int64_t length = FileLength(f);
  // A length that cannot be told gives no block either, and so also ends in 3.
  uint8_t* mem = length >= 0 ? AllocBlock(static_cast<size_t>(length)) : nullptr;
  if (!mem) {
    std::fclose(f);
    return 3;
  }
  bool ok = std::fread(mem, 1, static_cast<size_t>(length), f) == static_cast<size_t>(length);
  std::fclose(f);
  if (!ok) {
    std::free(mem);
    return 4;
  }
  *block = mem;
  *size = static_cast<int32_t>(length);
  g_last_load_size = *size;
  return 0;
}

int32_t PKGFgetLoadSize() { return g_last_load_size; }

int PKGFfree(uint8_t* block) {
  std::free(block);
  return 0;
}

PkgfFile* PKGFfopen(const char* path, const char* mode) {
  PkgfFile* file = nullptr;
  for (PkgfFile& f : g_files) {
    if (!(f.flags & kInUse)) {
      file = &f;
      break;
    }
  }
  if (!file) return nullptr;
  uint8_t* mem = nullptr;
  int32_t size = 0;
  // The entry is marked in use only after this succeeds, so a failed load leaves it free.
  if (PKGFload(path, &mem, &size) != 0) return nullptr;
  // "rb", "b" and null count as binary, "r" as text. The read functions below treat both alike.
  bool binary = !mode || mode[0] == 'b' || (mode[0] && mode[1] == 'b');
  file->flags = binary ? kBinary : kText;
  file->position = 0;
  file->size = size;
  file->memory = mem;
  return file;
}

// Returns a line without its "\r\n"; a lone '\r' or '\n' is copied like any character. From
// "ab\r\ncd" with len 3 the first call gives "ab" and stops before the line end, so the next gives
// an empty string. Null therefore means the end of the data or a bad argument, not an empty line.
char* PKGFfgets(char* dst, int len, PkgfFile* file) {
  if (!IsOpen(file) || !dst || len < 1) return nullptr;
  if (file->position >= file->size) return nullptr;
  int n = 0;
  while (n < len - 1 && file->position < file->size) {
    uint8_t c = file->memory[file->position];
    if (c == '\r' && file->position + 1 < file->size && file->memory[file->position + 1] == '\n') {
      file->position += 2;
      break;
    }
    dst[n++] = static_cast<char>(c);
    ++file->position;
  }
  dst[n] = '\0';
  return dst;
}

// Returns bytes, not items, and may stop inside one: 3 items of 4 bytes with 10 bytes left give
// 10.
int PKGFfread(void* dst, int item_size, int count, PkgfFile* file) {
  if (!IsOpen(file) || !dst || item_size <= 0 || count <= 0) return 0;
  int64_t want = int64_t(item_size) * count;
  int64_t left = file->size - file->position;
  int64_t n = want < left ? want : left;
  if (n <= 0) return 0;
  std::memcpy(dst, file->memory + file->position, static_cast<size_t>(n));
  file->position += static_cast<int32_t>(n);
  return static_cast<int>(n);
}

int PKGFfseek(PkgfFile* file, int32_t offset, int origin) {
  if (!IsOpen(file)) return 0;
  // Held in 64 bits so that adding the offset cannot overflow before the clamp.
  int64_t pos = file->position;
  if (origin == 0) pos = offset;
  if (origin == 1) pos += offset;
  if (origin == 2) pos = file->size;
  // Clamped at both ends: a position before the start would read outside the block.
  if (pos > file->size) pos = file->size;
  if (pos < 0) pos = 0;
  file->position = static_cast<int32_t>(pos);
  return 0;
}

int32_t PKGFftell(PkgfFile* file) { return IsOpen(file) ? file->position : 0; }

// True as soon as the position reaches the end, without a failed read first. A bad handle also
// gives 1, which ends a caller's read loop.
int PKGFfeof(PkgfFile* file) { return !IsOpen(file) || file->position >= file->size ? 1 : 0; }

int PKGFclose(PkgfFile* file) {
  // Closing clears the in-use flag, so a second close of the same handle stops here and frees
  // nothing.
  if (!IsOpen(file)) return 1;
  std::free(file->memory);
  *file = PkgfFile{};
  return 1;
}
