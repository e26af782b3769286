// MoeTable: reading "moe\m1.b" and "moe\m3.b" and finding the usable records of an action code.
#include "model/moe_table.h"

#include <cstring>
#include <string>

#include "core/pkgf.h"
#include "core/str.h"
#include "model/musume.h"
#include "model/owned_items.h"
#include "platform/big5.h"

namespace {

// The comma-separated fields of a line from position start on; a quoted field keeps its quotes and
// may hold commas, and a Big5 pair is never split.
std::vector<std::string> Fields(const char* line, size_t start) {
  std::vector<std::string> out;
  const size_t n = std::strlen(line);
  size_t i = start;
  if (i > n) return out;
  std::string field;
  bool quoted = false;
  for (; i < n; ++i) {
    const char c = line[i];
    if (c == '\r' || c == '\n') break;
    if (plat::IsBig5Lead(static_cast<uint8_t>(c)) && i + 1 < n) {
      field += c;
      field += line[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.push_back(field);
      field.clear();
      continue;
    }
    field += c;
  }
  out.push_back(field);
  return out;
}

bool StartsRecord(const char* line) { return line[0] == '"' || line[0] == ','; }

// Reads the lines of a table after its first one, up to the first line that starts no record.
template <class Fn>
int ReadTable(const char* path, int line_size, Fn&& each) {
  PkgfFile* file = PKGFfopen(path, "rt");
  if (!file) return MoeTable::kCannotOpen;
  std::vector<char> line(static_cast<size_t>(line_size) + 1, '\0');
  bool first = true;
  while (PKGFfgets(line.data(), line_size, file)) {
    STRdecodeLine(line.data());
    if (first) {
      first = false;
      continue;
    }
    if (!StartsRecord(line.data())) break;
    each(line.data());
  }
  PKGFclose(file);
  return 0;
}

}  // namespace

int MoeTable::LoadActions() {
  actions_.clear();
  int code = 1;
  return ReadTable("moe\\m1.b", 256, [&](const char* line) {
    size_t start = 1;
    if (line[0] == '"') {
      // "0xCCCC", then the fields after the comma at position 8.
      const size_t len = std::strlen(line);
      char hex[5] = {};
      if (len > 3) std::memcpy(hex, line + 3, len - 3 < 4 ? len - 3 : 4);
      STRgetHex(hex, &code);
      start = len > 8 ? 9 : len;
    }
    MoeAction a{};
    a.code = code;
    const std::vector<std::string> f = Fields(line, start);
    // Each text keeps at most its field size less one byte, so every field ends in a zero.
    if (f.size() > 0) STRgetQuoted(f[0].c_str(), a.motion, sizeof a.motion);
    if (f.size() > 1) STRgetQuoted(f[1].c_str(), a.text1, sizeof a.text1);
    if (f.size() > 2) STRgetQuoted(f[2].c_str(), a.text2, sizeof a.text2);
    if (f.size() > 3) {
      char param[16] = {};
      STRgetQuoted(f[3].c_str(), param, sizeof param);
      STRgetHex(param, &a.param);
    }
    for (size_t k = 0; k < 3 && 4 + k < f.size(); ++k) {
      const char* id = f[4 + k].c_str();
      const int at = STRskipSpace(id);
      if (id[at] >= '0' && id[at] <= '9') STRgetInt(id, &a.items[k]);
    }
    actions_.push_back(a);
  });
}

int MoeTable::LoadMotions() {
  motions_.clear();
  return ReadTable("moe\\m3.b", 512, [&](const char* line) {
    MoeMotion m{};
    const std::vector<std::string> f = Fields(line, 0);
    if (f.size() > 0) STRgetQuoted(f[0].c_str(), m.key, sizeof m.key);
    if (f.size() > 1) STRgetQuoted(f[1].c_str(), m.letters, sizeof m.letters);
    int32_t* flags[3] = {&m.flag_s, &m.flag_j, &m.flag_n};
    for (size_t k = 0; k < 3 && 2 + k < f.size(); ++k) {
      const char* field = f[2 + k].c_str();
      if (field[STRskipSpace(field)] == '"') *flags[k] = 1;
    }
    motions_.push_back(m);
  });
}

bool MoeTable::Usable(const MoeAction& a) const {
  if (a.param != 0 && DaughterParamValue(a.param) <= 9999) return false;
  for (int32_t id : a.items)
    if (id != 0 && !DaughterOwnsItem(id)) return false;
  // A record whose motion has no variant to play can never be shown.
  MoeMotion m{};
  return FindMotion(a.motion, &m) == 0 && m.letters[0] != '\0';
}

int MoeTable::FindActions(int code, int* indices) const {
  int n = 0;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].code != code || !Usable(actions_[i])) continue;
    if (n < kCandidates && indices) indices[n] = static_cast<int>(i);
    ++n;
  }
  return n < kCandidates ? n : kCandidates;
}

int MoeTable::GetAction(int index, MoeAction* out) const {
  if (index < 0 || static_cast<size_t>(index) >= actions_.size()) return kPastEnd;
  if (out) *out = actions_[static_cast<size_t>(index)];
  return 0;
}

int MoeTable::FindMotion(const char* name, MoeMotion* out) const {
  if (!name) return kPastEnd;
  for (const MoeMotion& m : motions_) {
    if (std::strncmp(m.key, name, 3) != 0) continue;
    if (out) *out = m;
    return 0;
  }
  return kPastEnd;
}
