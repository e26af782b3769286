// The ".apkg" writer: the header, the entries' data through the byte transform, then the directory.
#include <fstream>

#include "installer/a_lib/a_filepkg.h"
#include "installer/a_lib/apkg_format.h"

namespace {
// Builds the whole package in memory and writes it in one go. Encoded entry bytes collect in one
// buffer and 40-byte directory records in another; header, data and directory are joined at the
// end. Numbers go out low byte first.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

bool a_filepkg_write(const std::string& native_path, const std::vector<a_filepkg_entry>& entries, std::string* error) {
  std::string body, dir;
  uint64_t offset = kApkgHeaderSize;
  for (const a_filepkg_entry& e : entries) {
    if (e.name.empty() || e.name.size() >= kApkgNameSize || e.name.find('\0') != std::string::npos) {
      if (error) *error = "package entry name '" + e.name + "' is empty or longer than 31 bytes";
      return false;
    }
    // The sum is 64-bit, so it cannot wrap before the test, and the casts below lose nothing.
    if (offset + e.data.size() > UINT32_MAX) {
      if (error) *error = "package larger than 4 GB";
      return false;
    }
    std::string name = e.name;
    name.resize(kApkgNameSize, '\0');
    dir += name;
    PutU32(dir, static_cast<uint32_t>(offset));
    PutU32(dir, static_cast<uint32_t>(e.data.size()));
    for (char c : e.data) body += static_cast<char>(a_filepkg_encode_byte(static_cast<uint8_t>(c)));
    offset += e.data.size();
  }
  std::string out(kApkgMagic, 4);
  // After the loop offset is the end of the data, where the directory starts: one 5-byte entry
  // gives 12 + 5 = 17.
  PutU32(out, static_cast<uint32_t>(offset));
  PutU32(out, static_cast<uint32_t>(entries.size()));
  out += body;
  out += dir;
  std::ofstream f(native_path, std::ios::binary | std::ios::trunc);
  if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes, so a late write error still shows in the test below.
  if (f) f.close();
  if (!f) {
    if (error) *error = "cannot write " + native_path;
    return false;
  }
  return true;
}
