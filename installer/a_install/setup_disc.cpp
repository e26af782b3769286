// Header layout and the path rules of the disc format.
#include "installer/a_install/setup_disc.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "installer/a_lib/a_path.h"

namespace {
// Converts the 168-byte disc header between its bytes and the struct, checks its fields, and turns
// path text into a relative path of approved components. The program file and the record targets
// both go through setup_relative_path_ok, so one rule covers them. Reading the header checks
// nothing, so setup_header_valid has to run before its values are used.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
bool Terminated(const char (&f)[kDiscFieldSize]) { return std::memchr(f, 0, kDiscFieldSize) != nullptr; }
// The split must give exactly one part, so a name such as "a\b" is refused and cannot add a folder
// level.
bool SingleComponent(const char (&f)[kDiscFieldSize]) {
  std::string t = setup_field_text(f);
  return a_path_component_ok(t) && a_path_split(t).size() == 1;
}
}  // namespace

void setup_header_from_bytes(const uint8_t* b, setup_disc_header* h) {
  std::memcpy(h->company, b, kDiscFieldSize);
  std::memcpy(h->product, b + 40, kDiscFieldSize);
  std::memcpy(h->uninstall_key, b + 80, kDiscFieldSize);
  std::memcpy(h->program, b + 120, kDiscFieldSize);
  h->disc_count = U32(b + 160);
  h->total = U32(b + 164);
}

void setup_header_to_bytes(const setup_disc_header& h, uint8_t* b) {
  std::memcpy(b, h.company, kDiscFieldSize);
  std::memcpy(b + 40, h.product, kDiscFieldSize);
  std::memcpy(b + 80, h.uninstall_key, kDiscFieldSize);
  std::memcpy(b + 120, h.program, kDiscFieldSize);
  PutU32(b + 160, h.disc_count);
  PutU32(b + 164, h.total);
}

std::string setup_field_text(const char (&f)[kDiscFieldSize]) { return std::string(f, strnlen(f, kDiscFieldSize)); }

bool setup_relative_path_ok(std::string_view text, std::string* relative) {
  std::vector<std::string> parts = a_path_split(text);
  std::string out;
  for (const std::string& p : parts) {
    if (!a_path_component_ok(p)) return false;
    if (!out.empty()) out += '\\';
    out += p;
  }
  // Also written when the text had no components and the result is false; after a bad component it
  // is left untouched.
  if (relative) *relative = out;
  return !out.empty();
}

bool setup_header_valid(const setup_disc_header& h) {
  if (!Terminated(h.company) || !Terminated(h.product) || !Terminated(h.uninstall_key) || !Terminated(h.program))
    return false;
  if (!SingleComponent(h.company) || !SingleComponent(h.product) || !SingleComponent(h.uninstall_key)) return false;
  if (!setup_relative_path_ok(setup_field_text(h.program), nullptr)) return false;
  return h.disc_count > 0 && h.disc_count <= kDiscMaxCount && h.total > 0;
}

bool setup_record_path(std::string_view inflated, std::string* relative) {
  size_t nul = inflated.find('\0');
  if (nul == std::string_view::npos) return false;
  std::string_view text = inflated.substr(0, nul);
  // The leading "\" is required and then dropped: "\data\a.bin" gives "data\a.bin".
  if (text.empty() || text[0] != '\\') return false;
  return setup_relative_path_ok(text.substr(1), relative);
}

std::string setup_disc_record(uint8_t op, std::string_view payload) {
  std::string out(1, static_cast<char>(op));
  // Other opcodes are a lone byte, because the reader expects a length only after opcodes 1 to 3.
  if (op < kOpFolder || op > kOpData) return out;
  uLongf len = compressBound(payload.size());
  std::string z(len, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(payload.data()),
                payload.size(), 9) != Z_OK)
    return {};
  // compressBound gave the worst-case size; compress2 has put the real one in len.
  z.resize(len);
  uint8_t lb[4];
  PutU32(lb, static_cast<uint32_t>(len));
  out.append(reinterpret_cast<char*>(lb), 4);
  return out + z;
}
