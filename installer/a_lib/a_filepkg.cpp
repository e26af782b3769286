// The ".apkg" reader: finds an entry by name (ASCII case folded) and reads its bytes, undoing the
// byte transform. Every count and offset is checked against the package's size.
#include "installer/a_lib/a_filepkg.h"

#include <cstring>

#include "installer/a_lib/a_alloc.h"
#include "installer/a_lib/apkg_format.h"

namespace {
// Opens a package through a_file_open_read, reads its whole directory, compares the names with
// case folded and leaves the start, size and position of the match in the handle. Later reads seek
// to that position, stay inside the entry and decode the bytes they got. A failed open closes the
// package file; a successful one leaves it open until a_file_close is called on the outer handle.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
}  // namespace

int a_filepkg_open(a_filepkg_handle* h, const char* package_path, const char* name) {
  a_file_init(&h->file);
  if (!a_file_open_read(&h->file, package_path)) return 0;
  uint8_t head[kApkgHeaderSize];
  uint32_t size = a_file_get_size(&h->file);
  if (a_file_read(&h->file, head, kApkgHeaderSize) != kApkgHeaderSize || std::memcmp(head, kApkgMagic, 4) != 0) {
    a_file_close(&h->file);
    return 0;
  }
  uint32_t dir = U32(head + 4), count = U32(head + 8);
  // Testing dir first keeps the subtraction from wrapping, and dividing avoids a product that
  // could overflow 32 bits.
  if (dir > size || count > (size - dir) / kApkgEntrySize || count == 0) {
    a_file_close(&h->file);
    return 0;
  }
  char wanted[256];
  std::snprintf(wanted, sizeof wanted, "%s", name);
  a_file_upper_name(wanted);
  auto* entries = static_cast<uint8_t*>(A_ALLOC(static_cast<size_t>(count) * kApkgEntrySize));
  bool found = false;
  if (entries && a_file_seek(&h->file, dir) &&
      a_file_read(&h->file, entries, count * kApkgEntrySize) == count * kApkgEntrySize) {
    for (uint32_t i = 0; i < count && !found; ++i) {
      uint8_t* e = entries + static_cast<size_t>(i) * kApkgEntrySize;
      // The extra byte keeps a terminator behind a name that fills its whole field.
      char entry_name[kApkgNameSize + 1] = {};
      std::memcpy(entry_name, e, kApkgNameSize);
      a_file_upper_name(entry_name);
      if (std::strcmp(entry_name, wanted) != 0) continue;
      uint32_t off = U32(e + 32), len = U32(e + 36);
      // The sum needs 64 bits: 4294967290 plus 10 would wrap to 4 in 32 bits and pass the check.
      if (static_cast<uint64_t>(off) + len > size) break;  // an entry past the package's end is refused
      h->start = off;
      h->size = len;
      h->position = off;
      found = a_file_seek(&h->file, off) == 1;
    }
  }
  if (entries) A_FREE(entries);
  if (!found) a_file_close(&h->file);
  return found ? 1 : 0;
}

int a_filepkg_seek(a_filepkg_handle* h, uint32_t offset) {
  uint64_t to = static_cast<uint64_t>(h->start) + offset;
  uint64_t end = static_cast<uint64_t>(h->start) + h->size;
  if (to > end) to = end;
  // position counts from the start of the package: in an entry of 50 bytes at 1000, offset 20
  // gives 1020 and offset 80 stops at 1050, where reads return 0.
  h->position = static_cast<uint32_t>(to);
  return a_file_seek(&h->file, h->position);
}

uint32_t a_filepkg_read(a_filepkg_handle* h, void* buffer, uint32_t n) {
  uint64_t end = static_cast<uint64_t>(h->start) + h->size;
  if (h->position >= end) return 0;
  uint64_t left = end - h->position;
  if (n > left) n = static_cast<uint32_t>(left);
  if (!a_file_seek(&h->file, h->position)) return 0;
  uint32_t got = a_file_read(&h->file, buffer, n);
  auto* p = static_cast<uint8_t*>(buffer);
  for (uint32_t i = 0; i < got; ++i) p[i] = a_filepkg_decode_byte(p[i]);
  h->position += got;
  return got;
}
