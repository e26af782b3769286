// The registry text store: parsing, escaping and the read-modify-write of every change.
// Lines: "[ROOT\key\path]" opens a key; "\"name\"=\"value\"" is one value; ';' starts a comment line.
#include "platform/registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/big5.h"

namespace plat {
namespace {

// One named string of a key. Both members hold unescaped Big5 bytes; the escapes and the UTF-8
// form exist only in the file.
struct Value {
  std::string name;
  std::string data;
};
// One bracketed section of the file. An empty path means the line named the root alone; SplitKey
// never yields such a path, so the Reg functions cannot ask for it.
struct Key {
  RegRoot root;
  std::vector<std::string> path;  // Big5 components
  std::vector<Value> values;
};
using Store = std::vector<Key>;

// Load compares against the same two spellings, so a change here must be made there too, or saved
// keys would be skipped on the next read.
const char* RootName(RegRoot r) { return r == RegRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }

// ASCII letters folded, Big5 pairs compared as they are (their trail bytes may be letters).
bool SameText(std::string_view a, std::string_view b) {
  // Folding changes no lengths, so texts of different sizes can never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<uint8_t>(a[i]);
    auto y = static_cast<uint8_t>(b[i]);
    // A match on the lead byte keeps both strings in step, so testing only the first for pairs is
    // enough. A lead byte at the very end has no partner and is compared as a single byte.
    if (IsBig5Lead(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

// Splits at backslashes but steps over Big5 pairs whole, since a trail byte may itself be 0x5C.
// Empty components are refused, so a leading, trailing or doubled backslash gives false; on
// success there is at least one component.
bool SplitKey(std::string_view key, std::vector<std::string>* out) {
  out->clear();
  std::string cur;
  for (size_t i = 0; i < key.size(); ++i) {
    auto c = static_cast<uint8_t>(key[i]);
    if (IsBig5Lead(c) && i + 1 < key.size()) {
      cur += key[i];
      cur += key[++i];
    } else if (c == '\\') {
      if (cur.empty()) return false;
      out->push_back(std::move(cur));
      cur.clear();
    } else {
      cur += key[i];
    }
  }
  if (cur.empty()) return false;
  out->push_back(std::move(cur));
  return true;
}

// Calls emit(utf8) for every character that converts both ways, raw(bytes) for every other one.
template <typename Utf8Fn, typename RawFn>
void WalkBig5(std::string_view s, Utf8Fn emit, RawFn raw) {
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      emit(std::string(1, s[i]));
    } else if (IsBig5Lead(c) && i + 1 < s.size()) {
      std::string pair = std::string(s.substr(i, 2));
      std::string u = Big5ToUtf8(pair);
      // The way back is checked as well: a pair that decodes but encodes to different bytes would
      // change when the file is read again, so it goes out as raw bytes.
      if (u != "\xEF\xBF\xBD" && Utf8ToBig5(u) == pair) {
        emit(u);
      } else {
        raw(pair);
      }
      ++i;
    } else {
      raw(std::string(1, s[i]));
    }
  }
}

std::string Hex2(uint8_t b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

// Turns Big5 into the text between the quotes. Quotes and backslashes get a backslash, while
// control characters and bytes without a safe UTF-8 form become hex: a line feed is written as
// \x0A, which keeps each value on one line.
std::string EscapeValue(std::string_view big5) {
  std::string out;
  WalkBig5(
      big5,
      [&](const std::string& u) {
        auto c = static_cast<uint8_t>(u[0]);
        if (u == "\\") {
          out += "\\\\";
        } else if (u == "\"") {
          out += "\\\"";
        } else if (c < 0x20 || c == 0x7F) {
          out += "\\x" + Hex2(c);
        } else {
          out += u;
        }
      },
      [&](const std::string& bytes) {
        for (char b : bytes) out += "\\x" + Hex2(static_cast<uint8_t>(b));
      });
  return out;
}

// Key paths use percent escapes because the backslash separates components in the file. Brackets
// are escaped as they delimit the line, and the percent sign so that it reads back as itself:
// "50%" is stored as "50%25".
std::string EscapeKeyPart(std::string_view big5) {
  std::string out;
  WalkBig5(
      big5,
      [&](const std::string& u) {
        auto c = static_cast<uint8_t>(u[0]);
        if (c < 0x20 || c == 0x7F || c == '%' || c == ']' || c == '[') {
          out += "%" + Hex2(c);
        } else {
          out += u;
        }
      },
      [&](const std::string& bytes) {
        for (char b : bytes) out += "%" + Hex2(static_cast<uint8_t>(b));
      });
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes either escape form: escape_char followed by two hex digits is a raw Big5 byte; in values a
// backslash before any other character stands for that character. Literal text is UTF-8.
std::string Unescape(std::string_view s, char escape_char) {
  std::string out, run;
  // Literal text gathers in run and is converted in one go. Raw bytes are already Big5 and must
  // bypass that conversion, so run is flushed before each one to keep the order.
  auto flush = [&] {
    out += Utf8ToBig5(run);
    run.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != escape_char) {
      run += s[i];
      continue;
    }
    if (escape_char == '\\' && i + 1 < s.size() && s[i + 1] != 'x') {
      run += s[++i];
      continue;
    }
    size_t h = escape_char == '\\' ? i + 2 : i + 1;
    // Both digits must lie inside the string. An incomplete or malformed escape is kept as literal
    // text, so "%5" stays "%5".
    if (h + 1 < s.size() + 0 && HexDigit(s[h]) >= 0 && HexDigit(s[h + 1]) >= 0) {
      flush();
      out += static_cast<char>(HexDigit(s[h]) * 16 + HexDigit(s[h + 1]));
      i = h + 1;
    } else {
      run += s[i];
    }
  }
  flush();
  return out;
}

// Reads a quoted value starting at s[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(std::string_view s, size_t* pos, std::string* out) {
  if (*pos >= s.size() || s[*pos] != '"') return false;
  size_t i = *pos + 1;
  std::string raw;
  while (i < s.size() && s[i] != '"') {
    // A backslash is copied together with the character after it, so an escaped quote does not end
    // the value; Unescape resolves the pair afterwards. Without a closing quote the function fails
    // and leaves pos and out untouched.
    if (s[i] == '\\' && i + 1 < s.size()) raw += s[i++];
    raw += s[i++];
  }
  if (i >= s.size()) return false;
  *out = Unescape(raw, '\\');
  *pos = i + 1;
  return true;
}

// Reads the whole file into memory; a file that cannot be opened gives an empty store. Comments
// and lines that do not parse are not kept, so the next Save writes the file without them.
Store Load() {
  Store store;
  std::ifstream in(RegistryFilePath(), std::ios::binary);
  std::string line;
  Key* cur = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[' && line.back() == ']') {
      std::string_view body(line.data() + 1, line.size() - 2);
      size_t sep = body.find('\\');
      std::string_view root = body.substr(0, sep);
      Key k;
      if (root == "HKEY_LOCAL_MACHINE") {
        k.root = RegRoot::LocalMachine;
      } else if (root == "HKEY_CURRENT_USER") {
        k.root = RegRoot::CurrentUser;
      } else {
        // With no current key, the values below an unknown root are skipped instead of landing in
        // the key before it.
        cur = nullptr;
        continue;
      }
      std::string_view rest = sep == std::string_view::npos ? std::string_view{} : body.substr(sep + 1);
      size_t start = 0;
      while (start <= rest.size() && !rest.empty()) {
        size_t e = rest.find('\\', start);
        std::string_view part = rest.substr(start, e == std::string_view::npos ? std::string_view::npos : e - start);
        // Splitting comes before unescaping, so a %5C inside a component is not taken for a
        // separator.
        k.path.push_back(Unescape(part, '%'));
        if (e == std::string_view::npos) break;
        start = e + 1;
      }
      store.push_back(std::move(k));
      // push_back may move the keys, so the pointer is taken afresh after each one.
      cur = &store.back();
      continue;
    }
    if (!cur || line[0] != '"') continue;
    size_t pos = 0;
    Value v;
    if (!ReadQuoted(line, &pos, &v.name) || pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    if (!ReadQuoted(line, &pos, &v.data)) continue;
    cur->values.push_back(std::move(v));
  }
  return store;
}

// Writes the complete store to a temporary file beside the real one and renames it into place, so
// a failed write leaves the old registry as it was. The process id in the name keeps two processes
// from sharing a temporary file.
bool Save(const Store& store) {
  std::filesystem::path file = RegistryFilePath();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ostringstream out;
  out << "; registry store of the cv5 platform layer\n";
  for (const Key& k : store) {
    out << '[' << RootName(k.root);
    for (const std::string& p : k.path) out << '\\' << EscapeKeyPart(p);
    out << "]\n";
    for (const Value& v : k.values) out << '"' << EscapeValue(v.name) << "\"=\"" << EscapeValue(v.data) << "\"\n";
  }
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(getpid());
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << out.str();
    // Flushing first brings buffered write errors to light before the check, and the end of the
    // block closes the file before the rename.
    f.flush();
    if (!f) return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// Compares only the first n components. Find adds a length test for an exact match, while
// RegDeleteKey leaves it out to catch subkeys.
bool SamePath(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t n) {
  if (a.size() < n || b.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!SameText(a[i], b[i])) return false;
  return true;
}

Key* Find(Store& store, RegRoot root, const std::vector<std::string>& path) {
  for (Key& k : store)
    if (k.root == root && k.path.size() == path.size() && SamePath(k.path, path, path.size())) return &k;
  return nullptr;
}

// Creates the key and its parents in the store; returns the key.
Key* Ensure(Store& store, RegRoot root, const std::vector<std::string>& path, bool* created) {
  if (created) *created = false;
  // Works from the shortest prefix down: for A\B\C with only A present, it adds A\B and then
  // A\B\C. Only the last of these sets created.
  for (size_t n = 1; n <= path.size(); ++n) {
    std::vector<std::string> sub(path.begin(), path.begin() + static_cast<ptrdiff_t>(n));
    if (!Find(store, root, sub)) {
      store.push_back({root, sub, {}});
      if (created && n == path.size()) *created = true;
    }
  }
  // Searched again at the end because the insertions may have moved every key.
  return Find(store, root, path);
}

}  // namespace

// A variable that is set but empty counts as unset; with neither available the path is relative to
// the working directory.
std::string RegistryFilePath() {
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.config";
  } else {
    base = ".";
  }
  return base + "/cv5/registry.txt";
}

bool RegCreateKey(RegRoot root, std::string_view key, bool* created) {
  std::vector<std::string> path;
  if (!SplitKey(key, &path)) return false;
  Store store = Load();
  bool made = false;
  Ensure(store, root, path, &made);
  if (created) *created = made;
  // A key that already exists counts as success and leaves the file unwritten.
  return made ? Save(store) : true;
}

bool RegKeyExists(RegRoot root, std::string_view key) {
  std::vector<std::string> path;
  if (!SplitKey(key, &path)) return false;
  Store store = Load();
  return Find(store, root, path) != nullptr;
}

bool RegSetString(RegRoot root, std::string_view key, std::string_view name, std::string_view value) {
  std::vector<std::string> path;
  if (!SplitKey(key, &path)) return false;
  Store store = Load();
  // Never null, as SplitKey gave at least one component. The pointer stays valid because no key is
  // added after this.
  Key* k = Ensure(store, root, path, nullptr);
  for (Value& v : k->values) {
    if (SameText(v.name, name)) {
      // The stored spelling of the name is kept; only the data changes.
      v.data = std::string(value);
      return Save(store);
    }
  }
  k->values.push_back({std::string(name), std::string(value)});
  return Save(store);
}

// A value that exists but is empty comes back as an empty string, distinct from nullopt for a
// malformed path, a missing key or a missing value.
std::optional<std::string> RegGetString(RegRoot root, std::string_view key, std::string_view name) {
  std::vector<std::string> path;
  if (!SplitKey(key, &path)) return std::nullopt;
  Store store = Load();
  Key* k = Find(store, root, path);
  if (!k) return std::nullopt;
  for (const Value& v : k->values)
    if (SameText(v.name, name)) return v.data;
  return std::nullopt;
}

// Names come in stored order and spelling. An empty list may mean a malformed path, a missing key
// or a key without values.
std::vector<std::string> RegValueNames(RegRoot root, std::string_view key) {
  std::vector<std::string> path, names;
  if (!SplitKey(key, &path)) return names;
  Store store = Load();
  if (Key* k = Find(store, root, path))
    for (const Value& v : k->values) names.push_back(v.name);
  return names;
}

bool RegDeleteValue(RegRoot root, std::string_view key, std::string_view name) {
  std::vector<std::string> path;
  if (!SplitKey(key, &path)) return false;
  Store store = Load();
  Key* k = Find(store, root, path);
  if (!k) return false;
  for (auto it = k->values.begin(); it != k->values.end(); ++it) {
    if (SameText(it->name, name)) {
      // Erasing invalidates the iterator, so the function returns at once.
      k->values.erase(it);
      return Save(store);
    }
  }
  return false;
}

bool RegDeleteKey(RegRoot root, std::string_view key) {
  std::vector<std::string> path;
  if (!SplitKey(key, &path)) return false;
  Store store = Load();
  size_t before = store.size();
  // Matching on the leading components removes the key with its whole subtree: deleting A also
  // drops A\B, but not AB.
  std::erase_if(store, [&](const Key& k) { return k.root == root && SamePath(k.path, path, path.size()); });
  // When nothing matched, the result is false and the file is not rewritten.
  return store.size() != before && Save(store);
}

}  // namespace plat
