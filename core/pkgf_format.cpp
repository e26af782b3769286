// The "C4" package format: directory checks, the content transform and the package writer.
#include "core/pkgf_format.h"

#include <cstring>
#include <map>

#include "core/byte_stream.h"
#include "platform/big5.h"

namespace {

// Splits a Big5 path at its last backslash, stepping over double-byte characters.
void SplitFolder(const std::string& path, std::string* folder, std::string* name) {
  // One past the last separator, so the folder part keeps its trailing backslash and folder plus
  // name gives the path back. "et\10.b" gives cut 3: folder "et\", name "10.b". Without a
  // backslash the folder is empty.
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<uint8_t>(path[i]);
    // The second byte of a Big5 character can have the value of a backslash, so pairs are skipped
    // whole. A lead byte at the very end has no partner and is treated as a single byte.
    if (plat::IsBig5Lead(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\') cut = i + 1;
  }
  *folder = path.substr(0, cut);
  *name = path.substr(cut);
}

// The key depends on nothing but the byte's index in its own file, cut to 8 bits: 0x4B at 0, 0xE8
// at 1. The i >> 8 term keeps it from repeating every 256 bytes: index 256 gives 0x86, not 0x4B.
// Changing a constant makes existing packages unreadable.
uint8_t ContentKey(size_t i) { return static_cast<uint8_t>(0x4B + i * 0x9D + (i >> 8) * 0x3B); }

// A zero-terminated text of at most size - 1 bytes from a fixed field; false when unterminated.
bool FixedText(const uint8_t* p, size_t size, std::string* out) {
  const void* end = std::memchr(p, 0, size);
  if (!end) return false;
  out->assign(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(end) - p);
  return true;
}

}  // namespace

bool PkgfReadHeader(std::span<const uint8_t> header, uint32_t* file_count, int16_t* folder_count, uint64_t* dir_bytes) {
  ByteReader r(header);
  char magic[4];
  r.Read(magic, 4);
  r.Skip(4);
  uint32_t files = r.U32();
  int16_t folders = r.I16();
  // Ok is tested first, so magic is compared only after the reads have succeeded.
  if (!r.Ok() || std::memcmp(magic, kPkgfMagic, 4) != 0 || folders < 0) return false;
  *file_count = files;
  *folder_count = folders;
  *dir_bytes = uint64_t(folders) * kPkgfFolderRowSize + uint64_t(files) * kPkgfFileRowSize;
  return true;
}

bool PkgfParseDirectory(std::span<const uint8_t> dir, uint32_t file_count, int16_t folder_count, uint64_t file_size,
                        PkgfDirectory* out) {
  // Computed in 64 bits because a 32-bit file count times 24 can pass 32 bits. 2 folders and 3
  // files take 64 + 72 = 136 bytes.
  uint64_t dir_bytes = uint64_t(folder_count) * kPkgfFolderRowSize + uint64_t(file_count) * kPkgfFileRowSize;
  if (folder_count < 0 || dir.size() < dir_bytes) return false;
  // Filled locally and moved to *out after the last row passes, so a refused directory leaves the
  // caller's object unchanged.
  PkgfDirectory d;
  d.file_count = file_count;
  d.folder_count = folder_count;
  d.data_start = kPkgfHeaderSize + dir_bytes;
  // Must come before the subtraction below, which is unsigned and would wrap to a huge data size.
  if (d.data_start > file_size) return false;
  const uint64_t data_size = file_size - d.data_start;
  const uint8_t* p = dir.data();
  for (int i = 0; i < folder_count; ++i, p += kPkgfFolderRowSize) {
    std::string text;
    if (!FixedText(p, kPkgfFolderRowSize, &text)) return false;
    d.folders.push_back(text);
  }
  for (uint32_t i = 0; i < file_count; ++i, p += kPkgfFileRowSize) {
    ByteReader r(std::span<const uint8_t>(p, kPkgfFileRowSize));
    PkgfRow row;
    row.size = r.U32();
    row.offset = r.U32();
    std::string name;
    // The name is taken straight from the row, after the two 4-byte numbers; the reader then skips
    // the same 14 bytes to reach the folder index at byte 22.
    if (!FixedText(p + 8, kPkgfNameSize, &name)) return false;
    r.Skip(kPkgfNameSize);
    int16_t folder = r.I16();
    if (folder < 0 || folder >= folder_count) return false;
    // The sum is made in 64 bits so that a large offset plus size cannot wrap past the check. An
    // empty file at the very end of the data passes.
    if (uint64_t(row.offset) + row.size > data_size) return false;
    row.path = d.folders[static_cast<size_t>(folder)] + name;
    d.files.push_back(std::move(row));
  }
  *out = std::move(d);
  return true;
}

// Indices start at 0, so the span must be one whole file; a piece from the middle would get the
// wrong keys.
void PkgfEncodeContent(std::span<uint8_t> data) {
  for (size_t i = 0; i < data.size(); ++i) data[i] ^= ContentKey(i);
}

void PkgfDecodeContent(std::span<uint8_t> data) { PkgfEncodeContent(data); }

bool PkgfBuild(const std::vector<PkgfInput>& files, std::vector<uint8_t>* out, std::string* error) {
  std::map<std::string, int16_t> folder_index;
  std::vector<std::string> folders;
  struct Entry {
    std::string name;
    int16_t folder;
    const std::vector<uint8_t>* data;
  };
  std::vector<Entry> entries;
  for (const PkgfInput& f : files) {
    std::string folder, name;
    SplitFolder(f.path, &folder, &name);
    if (name.empty() || name.size() > kPkgfNameSize - 1) {
      if (error) *error = "file name longer than 13 bytes (or empty): " + plat::Big5ToUtf8(f.path);
      return false;
    }
    if (folder.size() > kPkgfFolderRowSize - 1) {
      if (error) *error = "folder path longer than 31 bytes: " + plat::Big5ToUtf8(folder);
      return false;
    }
    // Files of one folder share a row, numbered by first appearance. The comparison is by bytes,
    // so spellings that differ in case get separate rows.
    auto it = folder_index.find(folder);
    if (it == folder_index.end()) {
      if (folders.size() >= 0x7FFF) {
        if (error) *error = "too many folders";
        return false;
      }
      it = folder_index.emplace(folder, static_cast<int16_t>(folders.size())).first;
      folders.push_back(folder);
    }
    entries.push_back({name, it->second, &f.data});
  }
  ByteWriter w;
  w.Write(kPkgfMagic, 4);
  w.U32(0);
  w.U32(static_cast<uint32_t>(entries.size()));
  w.I16(static_cast<int16_t>(folders.size()));
  w.U16(0);
  for (const std::string& folder : folders) {
    w.Write(folder.data(), folder.size());
    w.Zeros(kPkgfFolderRowSize - folder.size());
  }
  // Offsets count from the data area: after a first file of 100 bytes the second starts at 100.
  // The content loop below must keep this same entry order.
  uint64_t offset = 0;
  for (const Entry& e : entries) {
    if (e.data->size() > 0xFFFFFFFFu || offset + e.data->size() > 0xFFFFFFFFu) {
      if (error) *error = "package larger than 4 GB";
      return false;
    }
    w.U32(static_cast<uint32_t>(e.data->size()));
    w.U32(static_cast<uint32_t>(offset));
    w.Write(e.name.data(), e.name.size());
    w.Zeros(kPkgfNameSize - e.name.size());
    w.I16(e.folder);
    offset += e.data->size();
  }
  for (const Entry& e : entries) {
    // The transform works in place and the input is const, so a copy is encoded.
    std::vector<uint8_t> stored(*e.data);
    PkgfEncodeContent(stored);
    w.Write(stored.data(), stored.size());
  }
  *out = std::move(w.Bytes());
  return true;
}
