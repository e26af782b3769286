// Structural checks of compiled-script files and the "MEX0" pool transform.
#include "script/mev_format.h"

namespace mev {

// Checks a compiled script's header, regions and label table, hands the caller a Layout to index
// by, and recodes the string pool in place. FixPool works before the structure has been checked,
// so it relies on its own bounds.
bool MagicOk(std::span<const uint8_t> f) {
  return f.size() >= 4 && f[0] == 'M' && f[1] == 'E' && (f[2] == 'V' || f[2] == 'X') && f[3] == '0';
}

static bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

bool CheckImage(std::span<const uint8_t> f, Layout* out, std::string* why) {
  if (f.size() < kHeaderSize) return Fail(why, "shorter than the 16-byte header");
  if (!MagicOk(f)) return Fail(why, "not a compiled script (magic)");
  if (f.size() > 0x7FFFFFFF) return Fail(why, "file too large");
  Layout l;
  l.size = static_cast<uint32_t>(f.size());
  l.pool = ReadU32(&f[4]);
  l.labels = ReadU32(&f[8]);
  l.code = ReadU32(&f[12]);
  l.mex = f[2] == 'X';
  if (l.pool < kHeaderSize || l.pool > l.labels || l.labels > l.size)
    return Fail(why, "string pool or label table outside the file");
  if (l.code < kHeaderSize || l.code > l.size) return Fail(why, "byte code outside the file");
  // With a zero as the pool's last byte, a string starting anywhere in the pool ends before the
  // label table.
  if (l.PoolSize() > 0 && f[l.labels - 1] != 0) return Fail(why, "unterminated string in the pool");
  // Entries are 8 bytes, code offset then name offset. A negative code offset ends the table, but
  // that entry too must fit whole.
  for (uint64_t at = l.labels;; at += 8) {
    if (at + 8 > l.size) return Fail(why, "label table without its end");
    int32_t code_off = static_cast<int32_t>(ReadU32(&f[at]));
    if (code_off < 0) break;
    uint32_t name_off = ReadU32(&f[at + 4]);
    if (static_cast<uint32_t>(code_off) >= l.CodeSize()) return Fail(why, "label outside the byte code");
    if (name_off >= l.PoolSize()) return Fail(why, "label name outside the pool");
    ++l.label_count;
  }
  if (out) *out = l;
  return true;
}

void FixPool(std::span<uint8_t> f, bool encode) {
  if (f.size() < kHeaderSize) return;
  // If from lies at or past the clipped to, the loop does nothing.
  uint64_t from = ReadU32(&f[4]), to = ReadU32(&f[8]);
  if (to > f.size()) to = f.size();
  for (uint64_t i = from; i < to; ++i) f[i] = encode ? MexEncode(f[i]) : MexDecode(f[i]);
}

}  // namespace mev
