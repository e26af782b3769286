// The listing of a compiled script: source in the assembler's language that assembles back to the same
// bytes. Lines the decoder cannot express in the statement syntax are written as .bytes; the result is
// checked by assembling it, and a file the assembler's layout cannot reproduce is refused.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "platform/big5.h"
#include "script/mev_asm.h"
#include "script/mev_commands.h"
#include "script/mev_format.h"

namespace mev {
namespace {

// Turns a compiled script back into assembler source and proves the text by assembling it again.
// Disassemble makes the pool plain, checks the layout and runs a Lister, whose methods descend
// from lines through statements to expressions, moving a shared cursor p passed by reference.
// Bytes they cannot express throw Fail, which Body catches line by line to write .bytes instead.
// Label names used and defined are collected on the way, so that undefined ones can be declared in
// the head. If the readable pass does not give back the same file, a second pass writes all the
// code as bytes.
bool IdentStartB(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IdentCharB(uint8_t c) { return IdentStartB(c) || (c >= '0' && c <= '9'); }

const char* const kReserved[] = {"LET",  "GOTO", "GOSUB", "RETURN", "END",  "CLEAR", "PRINT", "IF",   "THEN",
                                 "ELSE", "FOR",  "TO",    "STEP",   "NEXT", "POKE",  "ON",    "LOAD", "RUN",
                                 "RND",  "PEEK", "INT",   "ABS",    "SGN",  "VAL",   "LEN",   "STR$", "HEX$"};

// Ignores case, so a variable called "end" counts as reserved just like "END".
bool Reserved(const std::string& s) {
  for (const char* k : kReserved)
    if (strcasecmp(s.c_str(), k) == 0) return true;
  return false;
}

// The UTF-8 form of Big5 text when it converts back to the same bytes, else empty (and ok false).
bool CleanUtf8(const std::string& big5, std::string* out) {
  for (unsigned char c : big5)
    if (c < 0x20 || c == 0x7F) return false;
  *out = plat::Big5ToUtf8(big5);
  // The search for EF BF BD, the UTF-8 replacement character, refuses text that was converted with
  // a loss. Go by the return value, since *out may already be written when this is false.
  return plat::Utf8ToBig5(*out) == big5 && out->find("\xEF\xBF\xBD") == std::string::npos;
}

// A double-quoted text in the assembler's syntax (escapes for bytes without a clean UTF-8 form).
std::string Quote(const std::string& b) {
  std::string out = "\"";
  for (size_t i = 0; i < b.size();) {
    auto c = static_cast<uint8_t>(b[i]);
    char hex[16];
    // Pairs are taken before the quote and backslash tests, because a Big5 trail byte can be 0x5C,
    // the backslash. Escaping it alone would split the character.
    if (plat::IsBig5Lead(c) && i + 1 < b.size()) {
      std::string pair = b.substr(i, 2), u;
      if (CleanUtf8(pair, &u)) {
        out += u;
      } else {
        std::snprintf(hex, sizeof hex, "\\x{%02X %02X}", c, static_cast<uint8_t>(b[i + 1]));
        out += hex;
      }
      i += 2;
      continue;
    }
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\' && b.compare(i, 3, "\\x{") == 0) {
      // A backslash matters just where it would start an escape. The literal text \x{41} becomes
      // \x{5C}x{41}, while a backslash before other text stays as it is.
      out += "\\x{5C}";
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x{%02X}", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

// kind: 'I' integer variable, 'S' string variable, 'L' label.
std::string NameText(const std::string& b, char kind) {
  std::string u;
  bool ok = !b.empty() && CleanUtf8(b, &u) && IdentStartB(static_cast<uint8_t>(u[0]));
  size_t body = u.size();
  // A string variable needs its "$" and at least one character before it. The decrement leaves the
  // "$" out of the identifier check below: "A$" has body 2, which drops to 1, so "A" alone is
  // tested.
  if (ok && kind == 'S') ok = u.back() == '$' && body-- > 1;
  for (size_t i = 0; ok && i < body; ++i) ok = IdentCharB(static_cast<uint8_t>(u[i]));
  // Labels skip this test because their "*" keeps them apart from keywords. An integer variable
  // named END is written %"END", a label of that name *END.
  if (ok && kind != 'L' && Reserved(u)) ok = false;
  if (ok) return kind == 'L' ? "*" + u : u;
  return (kind == 'I' ? "%" : kind == 'S' ? "$" : "*") + Quote(b);
}

std::string NumberText(int32_t v) {
  char buf[32];
  // Values are in hundredths: 200 gives "2", 150 gives "1.50" and -5 gives "-0.05". The 64-bit
  // magnitude lets the lowest int32 be negated without overflow.
  int64_t mag = v < 0 ? -int64_t{v} : v;
  if (mag % 100 == 0)
    std::snprintf(buf, sizeof buf, "%s%lld", v < 0 ? "-" : "", static_cast<long long>(mag / 100));
  else
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", v < 0 ? "-" : "", static_cast<long long>(mag / 100),
                  static_cast<long long>(mag % 100));
  return buf;
}

// Thrown when bytes do not fit the statement syntax. It carries no reason, because the handlers
// just fall back to another form.
struct Fail {};

// Reads a plain, checked image that it does not own, so the image must outlive it. Positions p are
// offsets from the start of the code. The caller must set end_ before decoding; at its initial 0
// every read through At throws.
class Lister {
 public:
  Lister(std::span<const uint8_t> f, const Layout& l) : f_(f), l_(l) {}

  std::string Pool(uint32_t off) const {
    if (off >= l_.PoolSize()) throw Fail{};
    const char* s = reinterpret_cast<const char*>(&f_[l_.pool + off]);
    // The length is capped at the pool's end, so the string cannot run on into the label table.
    return std::string(s, strnlen(s, l_.PoolSize() - off));
  }
  uint8_t At(size_t p) const {
    if (p >= end_) throw Fail{};
    return f_[l_.code + p];
  }
  uint32_t U32(size_t& p) const {
    if (p + 4 > end_) throw Fail{};
    uint32_t v = ReadU32(&f_[l_.code + p]);
    p += 4;
    return v;
  }
  // Consumes five bytes, the item and a 32-bit pool offset. Label names are noted for the .extern
  // lines.
  std::string Operand(size_t& p, uint8_t item, char kind) {
    if (At(p++) != item) throw Fail{};
    std::string name = Pool(U32(p));
    if (kind == 'L') used_labels.insert(name);
    return NameText(name, kind);
  }

  // Writes the operators in byte order with no regrouping; parentheses appear where the code has
  // them. The operator items are consecutive, so kMul (0xA8) minus kAdd (0xA6) is 2, which picks
  // "*". The first byte that is no operator is left for the caller.
  std::string IExpr(size_t& p) {
    std::string out = ITerm(p, true);
    static const char ops[] = "+-*/%";
    while (p < end_ && At(p) >= kAdd && At(p) <= kRem) {
      out += std::string(" ") + ops[At(p++) - kAdd] + " ";
      out += ITerm(p, false);
    }
    return out;
  }
  std::string ITerm(size_t& p, bool first) {
    uint8_t b = At(p);
    if (b == kIntLit) {
      ++p;
      return NumberText(static_cast<int32_t>(U32(p)));
    }
    if (b == kIntVar) return Operand(p, kIntVar, 'I');
    if (b == kOpen) {
      ++p;
      std::string e = "(" + IExpr(p) + ")";
      if (At(p++) != kClose) throw Fail{};
      return e;
    }
    if (b >= kFnRnd && b <= kFnSgn) {
      static const char* const fns[] = {"RND", "PEEK", "INT", "ABS", "SGN"};
      ++p;
      // The bracket is checked but not consumed, because ITerm reads it and writes both
      // parentheses itself.
      if (At(p) != kOpen) throw Fail{};
      return fns[b - kFnRnd] + ITerm(p, false);
    }
    if (b == kFnVal || b == kFnLen) {
      ++p;
      if (At(p++) != kOpen) throw Fail{};
      std::string e = std::string(b == kFnVal ? "VAL(" : "LEN(") + SExpr(p) + ")";
      if (At(p++) != kClose) throw Fail{};
      return e;
    }
    // A minus before a literal is refused because two encodings would share one text: kSub with
    // literal 500 and the single literal -500 would both read "-5". Such a line goes out as
    // .bytes.
    if (b == kSub && first && At(p + 1) != kIntLit) {
      ++p;
      return "-" + ITerm(p, false);
    }
    throw Fail{};
  }
  std::string SExpr(size_t& p) {
    std::string out = SPiece(p);
    while (p < end_ && At(p) == kAdd) {
      ++p;
      out += " + " + SPiece(p);
    }
    return out;
  }
  std::string SPiece(size_t& p) {
    uint8_t b = At(p);
    if (b == kStrLit) {
      ++p;
      return Quote(Pool(U32(p)));
    }
    if (b == kStrVar) return Operand(p, kStrVar, 'S');
    if (b == kFnStr || b == kFnHex) {
      ++p;
      if (At(p++) != kOpen) throw Fail{};
      std::string e = std::string(b == kFnStr ? "STR$(" : "HEX$(") + IExpr(p) + ")";
      if (At(p++) != kClose) throw Fail{};
      return e;
    }
    throw Fail{};
  }

  // Tests the bound before reading, so the end of the code counts as the end of a statement
  // instead of throwing as At would.
  bool EndsStmt(size_t p) const { return p >= end_ || f_[l_.code + p] == kLineEnd || f_[l_.code + p] == kStmtSep; }

  // One statement; sets block when it opened a block (THEN {).
  std::string Stmt(size_t& p, bool single, bool* block) {
    uint8_t b = At(p);
    if (b == kLet || b == kIntVar || b == kStrVar) {
      // An assignment may be stored with or without the LET token. The text keeps that difference
      // so that the bytes come back the same.
      std::string out = b == kLet ? "LET " : "";
      if (b == kLet) ++p;
      bool str = At(p) == kStrVar;
      out += Operand(p, str ? kStrVar : kIntVar, str ? 'S' : 'I');
      if (At(p++) != kAssignTok) throw Fail{};
      return out + " = " + (str ? SExpr(p) : IExpr(p));
    }
    ++p;
    switch (b) {
      case kGoto:
      case kGosub: {
        std::string out = std::string(b == kGoto ? "GOTO " : "GOSUB ") + Operand(p, kLabel, 'L');
        if (!EndsStmt(p) && At(p) == kOpSep) {
          ++p;
          out += ", " + IExpr(p);
        }
        return out;
      }
      case kReturn: return "RETURN";
      case kEnd: return "END";
      case kClear: return "CLEAR";
      case kPrint: {
        std::string out = "PRINT";
        for (bool first = true; !EndsStmt(p); first = false) {
          if (!first) {
            if (At(p++) != kOpSep) throw Fail{};
            out += ",";
          }
          uint8_t i = At(p);
          out += " ";
          if (i == kIntLit)
            out += (++p, NumberText(static_cast<int32_t>(U32(p))));
          else if (i == kStrLit)
            out += (++p, Quote(Pool(U32(p))));
          else if (i == kIntVar)
            out += Operand(p, kIntVar, 'I');
          else if (i == kStrVar)
            out += Operand(p, kStrVar, 'S');
          else
            throw Fail{};
        }
        // Without operands the text would be a bare PRINT, which is left to .bytes.
        if (out == "PRINT") throw Fail{};
        return out;
      }
      case kIf: {
        std::string out = "IF " + IExpr(p);
        uint8_t c = At(p++);
        static const char* const cmps[] = {">=", "<=", "=", ">", "<", "<>"};
        if (c < kCmpGe || c > kCmpNe) throw Fail{};
        out += std::string(" ") + cmps[c - kCmpGe] + " " + IExpr(p);
        if (At(p++) != kThen) throw Fail{};
        if (At(p) == kBlockStart) {
          // A block may not open inside the statements after a one-line THEN or ELSE, which are
          // read with single set.
          if (single) throw Fail{};
          ++p;
          *block = true;
          return out + " THEN {";
        }
        // The nested call takes all remaining statements of the line, joined by " : ". A kElse
        // behind them is not accepted here, so that line falls back to .bytes.
        return out + " THEN " + Stmts(p, true);
      }
      case kFor: {
        std::string out = "FOR " + Operand(p, kIntVar, 'I');
        if (At(p++) != kAssignTok) throw Fail{};
        out += " = " + IExpr(p);
        if (At(p++) != kTo) throw Fail{};
        out += " TO " + IExpr(p);
        if (!EndsStmt(p) && At(p) == kStep) {
          ++p;
          out += " STEP " + IExpr(p);
        }
        return out;
      }
      case kNext: return "NEXT " + Operand(p, kIntVar, 'I');
      case kPoke: {
        std::string out = "POKE " + IExpr(p);
        if (At(p++) != kOpSep) throw Fail{};
        return out + ", " + IExpr(p);
      }
      case kOn: {
        std::string out = "ON " + IExpr(p);
        uint8_t k = At(p++);
        if (k != kGoto && k != kGosub) throw Fail{};
        out += k == kGoto ? " GOTO " : " GOSUB ";
        out += Operand(p, kLabel, 'L');
        while (!EndsStmt(p) && At(p) == kOpSep) {
          ++p;
          out += ", " + Operand(p, kLabel, 'L');
        }
        return out;
      }
      case kLoad:
      case kRun: {
        std::string out = std::string(b == kLoad ? "LOAD " : "RUN ") + SExpr(p);
        if (!EndsStmt(p) && At(p) == kOpSep) {
          ++p;
          out += ", " + IExpr(p);
        }
        return out;
      }
    }
    if (b < 0x20 || b > 0x7F) throw Fail{};
    // The first byte is the low half of the code: bytes 41 42 give 0x4241.
    uint16_t code = static_cast<uint16_t>(b | At(p++) << 8);
    std::string ops, kinds;
    int32_t count_literal = -1;  // GetSelRnd's count when it is a plain literal
    for (bool first = true; !EndsStmt(p); first = false) {
      if (!first) {
        if (At(p++) != kOpSep) throw Fail{};
        ops += ",";
      }
      ops += " ";
      // Looks at the second operand, when one kind is already recorded, and takes its value if the
      // 5-byte literal is the whole operand.
      if (kinds.size() == 1 && p + 5 <= end_ && At(p) == kIntLit && EndsStmtOrSep(p + 5))
        count_literal = static_cast<int32_t>(ReadU32(&f_[l_.code + p + 1]));
      uint8_t i = At(p);
      // A variable standing alone is marked 'I' or 'S', since a signature can tell it from an
      // expression. A$ alone is 'S', but A$ + "x" is 's'.
      bool bare = (i == kIntVar || i == kStrVar) && EndsStmtOrSep(p + 5);
      if (bare) {
        kinds += i == kIntVar ? 'I' : 'S';
        ops += Operand(p, i, kinds.back());
      } else if (i == kStrLit || i == kStrVar || i == kFnStr || i == kFnHex) {
        kinds += 's';
        ops += SExpr(p);
      } else {
        kinds += 'i';
        ops += IExpr(p);
      }
    }
    const CommandInfo* c = FindCommand(code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", code);
    if (!c) return std::string(".raw ") + hex + ops;
    // The literal must match the number of operands after the first two. A value of 300 means 3
    // and needs five kinds in all; otherwise the command is written as .raw.
    bool count_ok = std::strcmp(c->name, "GetSelRnd") != 0 || count_literal < 0 ||
                    count_literal / 100 == static_cast<int32_t>(kinds.size()) - 2;
    if (!count_ok || !SignatureAccepts(c->signature, kinds)) return std::string(".raw ") + c->name + ops;
    return c->name + ops;
  }
  bool EndsStmtOrSep(size_t p) const { return EndsStmt(p) || f_[l_.code + p] == kOpSep; }

  std::string Stmts(size_t& p, bool single) {
    std::string out;
    for (;;) {
      bool block = false;
      out += Stmt(p, single, &block);
      // Nothing may follow "THEN {" on its line, so control returns to Line, which expects the
      // line end next.
      if (block) return out;
      if (p < end_ && At(p) == kStmtSep) {
        ++p;
        out += " : ";
        continue;
      }
      return out;
    }
  }

  // One source line from p (up to and including its line end).
  std::string Line(size_t& p) {
    std::string out;
    if (At(p) == kBlockEnd) {
      ++p;
      out = "}";
      if (At(p) == kElse) {
        ++p;
        if (At(p) == kBlockStart) {
          ++p;
          out += " ELSE {";
        } else {
          out += " ELSE " + Stmts(p, true);
        }
      }
    } else {
      out = Stmts(p, false);
    }
    if (At(p++) != kLineEnd) throw Fail{};
    return out;
  }

  // The end of the line that starts at p under the skip rule (behind its line end).
  size_t LineEnd(size_t p) const {
    while (p < end_) {
      uint8_t b = f_[l_.code + p];
      p += ItemLength(b);
      if (b == kLineEnd) break;
    }
    return std::min(p, end_);
  }

  std::string Bytes(size_t from, size_t to) const {
    std::string out;
    for (size_t i = from; i < to; ++i) {
      if ((i - from) % 16 == 0) out += (i == from ? "" : "\n") + std::string(".bytes");
      char b[8];
      std::snprintf(b, sizeof b, "%s 0x%02X", (i - from) % 16 ? "," : "", f_[l_.code + i]);
      out += b;
    }
    return out + "\n";
  }

  std::string Body(bool raw) {
    // Several labels may share an offset. A multimap keeps them all, with equal keys in table
    // order.
    std::multimap<uint32_t, std::string> labels;
    for (uint32_t i = 0; i < l_.label_count; ++i) {
      const uint8_t* e = &f_[l_.labels + 8 * i];
      labels.emplace(ReadU32(e), Pool(ReadU32(e + 4)));
      defined.insert(Pool(ReadU32(e + 4)));
    }
    std::string out;
    int indent = 0;
    auto label_lines = [&](size_t at) {
      auto [a, b] = labels.equal_range(static_cast<uint32_t>(at));
      for (auto it = a; it != b; ++it) out += NameText(it->second, 'L') + "\n";
    };
    for (size_t p = 0; p < end_;) {
      size_t stop = LineEnd(p);
      // upper_bound skips a label at p itself, which goes above the line anyway. One further
      // inside the line has no place in statement text and forces .bytes.
      bool inner_label = labels.upper_bound(static_cast<uint32_t>(p)) != labels.end() &&
                         labels.upper_bound(static_cast<uint32_t>(p))->first < stop;
      label_lines(p);
      std::string text;
      size_t q = p;
      bool ok = !raw && !inner_label;
      if (ok) {
        try {
          text = Line(q);
          // The decoder must stop exactly where the skip rule does, or the next line would start
          // at a wrong offset.
          ok = q == stop;
        } catch (const Fail&) {
          ok = false;
        }
      }
      if (ok) {
        // A closing brace steps out before its line is written and an opening one steps in after
        // it, so "} ELSE {" lines up with its IF.
        if (text[0] == '}' && indent > 0) --indent;
        out += std::string(2 * indent, ' ') + text + "\n";
        if (text.back() == '{') ++indent;
      } else {
        // Split at labels inside the line so that each one lands on its own line.
        size_t from = p;
        // For a line covering 0 to 12 with a label at 5, this writes bytes 0-4, the label, then
        // bytes 5-11.
        for (auto it = labels.upper_bound(static_cast<uint32_t>(p)); it != labels.end() && it->first < stop;) {
          out += Bytes(from, it->first);
          from = it->first;
          label_lines(from);
          it = labels.upper_bound(it->first);
        }
        out += Bytes(from, stop);
      }
      p = stop;
    }
    // A label may point at the final kFinalEnd, which end_ leaves out. In 10 bytes of code ending
    // with it, end_ is 9, and a label at 9 is written here.
    label_lines(end_);
    return out;
  }

  std::span<const uint8_t> f_;
  Layout l_;
  size_t end_ = 0;
  std::set<std::string> used_labels, defined;
};
}  // namespace

bool Disassemble(std::span<const uint8_t> file, std::string* listing, std::string* error) {
  // FixPool changes its input, so it works on a copy; the untouched file is needed for the
  // comparison at the end.
  std::vector<uint8_t> plain(file.begin(), file.end());
  if (!MagicOk(plain)) {
    if (error) *error = "not a compiled script (magic)";
    return false;
  }
  // Must come before CheckImage, which expects a plain pool.
  if (plain.size() >= kHeaderSize && plain[2] == 'X') FixPool(plain);
  Layout l;
  std::string why;
  if (!CheckImage(plain, &l, &why)) {
    if (error) *error = why;
    return false;
  }
  // The first pass writes statements, the second .bytes throughout. A new Lister for each starts
  // with empty label sets.
  for (bool raw : {false, true}) {
    Lister lister(plain, l);
    bool ends = l.CodeSize() > 0 && plain.back() == kFinalEnd;
    lister.end_ = l.CodeSize() - (ends ? 1 : 0);
    std::string head = "; compiled script listing\n";
    if (l.mex) head += ".mex\n";
    if (!ends) head += ".noend\n";
    std::string body;
    try {
      for (uint32_t off = 0; off < l.PoolSize();) {
        std::string s = lister.Pool(off);
        head += ".pool " + Quote(s) + "\n";
        // The extra 1 steps over the terminator, so an empty string still moves on. A pool of "AB"
        // and "C" is read at 0 and 3, and the loop stops at 5.
        off += static_cast<uint32_t>(s.size()) + 1;
      }
      body = lister.Body(raw);
    } catch (const Fail&) {
      continue;
    }
    // This has to follow Body, which fills both sets. The lines join the head and so precede the
    // code.
    for (const std::string& name : lister.used_labels)
      if (!lister.defined.count(name)) head += ".extern " + NameText(name, 'L') + "\n";
    std::string text = head + body;
    AsmResult back = Assemble(text);
    // Compares with the original bytes, not the plain copy, so for a "MEX0" file the transformed
    // pool must match too.
    if (back.ok && back.bytes == std::vector<uint8_t>(file.begin(), file.end())) {
      if (listing) *listing = text;
      return true;
    }
  }
  if (error) *error = "its layout cannot be reproduced by the assembler (label order, pool references or header)";
  return false;
}

}  // namespace mev
