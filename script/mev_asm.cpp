// The script assembler: lexer, statement and expression parser, command operand checks against the
// command table's signatures, the pool and label table, and the file writer.
#include "script/mev_asm.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "platform/big5.h"
#include "script/mev_commands.h"
#include "script/mev_format.h"

namespace mev {

// ---- signatures ------------------------------------------------------------------------------------

namespace {
// Turns script source into a binary script in one pass over its lines. Lexer cuts a line into
// tokens, and Assembler parses them by recursive descent, emitting bytes as it goes; a line's
// bytes join the code only when the whole line parsed. Strings and names go into a shared pool and
// are referred to by offset, and labels are checked after the last line, so jumps may point
// forward. Command operands are reduced to one letter each and matched against the command's
// signature by a small backtracking matcher. Build then lays out header, pool, label table and
// code.
struct SigNode {
  char type = 'k';  // 'k' kind, 'o' optional group, 'r' repeated group
  char kind = 0;
  int max = 0;
  std::vector<SigNode> group;
};

// Recursive: a group's call stops in front of its closing bracket and the caller steps over it.
// For "i{sI}4" the result is a kind node 'i' and a repeated node holding 's' and 'I' with max 4.
std::vector<SigNode> ParseSig(std::string_view s, size_t& i) {
  std::vector<SigNode> seq;
  while (i < s.size()) {
    char c = s[i++];
    if (c == ']' || c == '}') {
      --i;
      return seq;
    }
    if (c == '[' || c == '{') {
      SigNode n;
      n.type = c == '[' ? 'o' : 'r';
      n.group = ParseSig(s, i);
      ++i;  // the closing bracket
      if (c == '{') {
        n.max = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') n.max = n.max * 10 + (s[i++] - '0');
        // A group without a number gets a bound so high that it is in effect unlimited.
        if (n.max == 0) n.max = 1 << 20;
      }
      seq.push_back(std::move(n));
    } else {
      SigNode n;
      n.type = 'k';
      n.kind = c;
      seq.push_back(std::move(n));
    }
  }
  return seq;
}

// Capital letters demand a bare variable, which the command can write to. 's' takes a string
// expression or variable, and other letters, such as 'i' and 'v', take an integer expression or
// variable.
bool Accepts(char want, char have) {
  switch (want) {
    case 'I': return have == 'I';
    case 'S': return have == 'S';
    case 's': return have == 's' || have == 'S';
    default: return have == 'i' || have == 'I';
  }
}

using Cont = std::function<bool(size_t)>;
// Declared ahead because Match and Repeat call each other. The continuation gets the position
// reached and tells whether the rest of the operands fits; a false answer makes the caller try its
// next choice.
bool Match(const std::vector<SigNode>& seq, size_t i, std::string_view k, size_t p, const Cont& cont);

// Greedy: tries one more round of the group first, and goes on behind the group when that leads
// nowhere. A round that consumed no operand (q == p) is refused, as it could otherwise repeat
// without progress.
bool Repeat(const SigNode& n, const std::vector<SigNode>& seq, size_t i, std::string_view k, size_t p, int count,
            const Cont& cont) {
  if (count < n.max &&
      Match(n.group, 0, k, p, [&](size_t q) { return q > p && Repeat(n, seq, i, k, q, count + 1, cont); }))
    return true;
  return Match(seq, i + 1, k, p, cont);
}

// Tries an optional group as present, then as absent. With "i[i]i" against "ii" the group first
// takes the second operand, the last 'i' finds nothing, and the second try without the group
// succeeds.
bool Match(const std::vector<SigNode>& seq, size_t i, std::string_view k, size_t p, const Cont& cont) {
  if (i == seq.size()) return cont(p);
  const SigNode& n = seq[i];
  if (n.type == 'k') return p < k.size() && Accepts(n.kind, k[p]) && Match(seq, i + 1, k, p + 1, cont);
  if (n.type == 'o')
    return Match(n.group, 0, k, p, [&](size_t q) { return Match(seq, i + 1, k, q, cont); }) ||
           Match(seq, i + 1, k, p, cont);
  return Repeat(n, seq, i, k, p, 0, cont);
}

// "i [, i]" for messages.
std::string PrettySig(std::string_view sig) {
  std::string out;
  bool need_comma = false;
  for (size_t i = 0; i < sig.size(); ++i) {
    char c = sig[i];
    if (c == '[' || c == '{') {
      out += need_comma ? " [, " : "[";
      if (c == '{') out.back() = '{';
      need_comma = false;
      continue;
    }
    if (c == ']' || c == '}') {
      out += c;
      while (i + 1 < sig.size() && sig[i + 1] >= '0' && sig[i + 1] <= '9') out += sig[++i];
      need_comma = true;
      continue;
    }
    if (need_comma) out += ", ";
    out += c;
    need_comma = true;
  }
  return out.empty() ? "no operands" : out;
}
}  // namespace

// The outermost continuation accepts only when every operand is used up, so surplus operands fail
// the match too.
bool SignatureAccepts(std::string_view signature, std::string_view kinds) {
  size_t i = 0;
  std::vector<SigNode> seq = ParseSig(signature, i);
  return Match(seq, 0, kinds, 0, [&](size_t q) { return q == kinds.size(); });
}

// ---- lexer -----------------------------------------------------------------------------------------

namespace {
enum class Tk { End, Ident, Number, String, LabelRef, IntVarRaw, StrVarRaw, Punct, Directive };

struct Token {
  Tk kind = Tk::End;
  std::string text;  // source spelling (idents, punctuation, directives)
  std::string name;  // Big5 bytes: identifiers, strings, label and raw variable names
  int col = 0;
  int64_t num = 0;  // numbers: hundredths
  bool whole = true;
};

// Thrown from the lexer or the parser to give up the current line; Assembler::Run catches it,
// records it and carries on with the next line.
struct LineError {
  int col;
  std::string message;
};

// Bytes from 0x80 up count as letters, so names may be written in UTF-8 or Big5 characters.
bool IdentStart(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IdentChar(uint8_t c) { return IdentStart(c) || (c >= '0' && c <= '9'); }

// Length of a UTF-8 sequence from its first byte: 0xE4 gives 3. A continuation byte such as 0x80
// gives 0, which Convert reports as invalid.
int Utf8Length(uint8_t c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// Words that cannot name a variable. STR$ and HEX$ include their '$' because the lexer joins a
// trailing '$' to the word before it.
const char* const kKeywords[] = {"LET",  "GOTO", "GOSUB", "RETURN", "END",  "CLEAR", "PRINT", "IF",   "THEN",
                                 "ELSE", "FOR",  "TO",    "STEP",   "NEXT", "POKE",  "ON",    "LOAD", "RUN",
                                 "RND",  "PEEK", "INT",   "ABS",    "SGN",  "VAL",   "LEN",   "STR$", "HEX$"};

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: toupper is undefined for a negative char, and bytes of Big5 names can be
  // negative.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IsKeyword(std::string_view s) {
  for (const char* k : kKeywords)
    if (IEquals(s, k)) return true;
  return false;
}

class Lexer {
 public:
  Lexer(std::string_view line, bool big5) : s_(line), big5_(big5) {}

  // The list ends with an End token whose column is where the text stops; Peek and Next depend on
  // that token being there. A ';' starts a comment, but not inside quotes, because QuotedText
  // consumes a string whole.
  std::vector<Token> Run() {
    std::vector<Token> out;
    for (;;) {
      while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
      Token t;
      t.col = static_cast<int>(i_) + 1;
      if (i_ >= s_.size() || s_[i_] == ';') {
        out.push_back(t);
        return out;
      }
      uint8_t c = s_[i_];
      if (c == '"') {
        t.kind = Tk::String;
        t.name = QuotedText();
      } else if ((c == '%' || c == '$' || c == '*') && i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
        // Steps over the prefix so that QuotedText starts on the quote. The quoted form allows
        // names that a plain identifier could not spell, such as one with blanks.
        ++i_;
        t.kind = c == '%' ? Tk::IntVarRaw : c == '$' ? Tk::StrVarRaw : Tk::LabelRef;
        t.name = QuotedText();
        if (t.name.empty()) throw LineError{t.col, "empty name"};
      } else if (c == '*' && i_ + 1 < s_.size() && IdentStart(s_[i_ + 1])) {
        // A star directly before a letter is a label, so a product with a variable needs a blank:
        // "A * B" multiplies, while "A*B" reads as A followed by the label *B.
        ++i_;
        t.kind = Tk::LabelRef;
        t.text = Word();
        t.name = Convert(t.text, t.col);
      } else if (c == '.' && i_ + 1 < s_.size() && IdentStart(s_[i_ + 1])) {
        ++i_;
        t.kind = Tk::Directive;
        t.text = Word();
      } else if (c >= '0' && c <= '9') {
        Number(t);
      } else if (IdentStart(c)) {
        t.kind = Tk::Ident;
        t.text = Word();
        if (i_ < s_.size() && s_[i_] == '$') t.text += s_[i_++];
        t.name = Convert(t.text, t.col);
      } else {
        t.kind = Tk::Punct;
        static const char* const two[] = {"<=", ">=", "<>"};
        // Two-character operators are tried first, so "<=" does not fall apart into '<' and '='.
        for (const char* p : two)
          if (s_.substr(i_, 2) == p) t.text = p;
        if (t.text.empty()) {
          if (!std::strchr(",()=<>+-*/%:{}@", c))
            throw LineError{t.col, std::string("unexpected character '") + char(c) + "'"};
          t.text = std::string(1, char(c));
        }
        i_ += t.text.size();
      }
      out.push_back(std::move(t));
    }
  }

  // UTF-8 (or Big5) source text to Big5 bytes.
  std::string Convert(std::string_view text, int col) const {
    // Big5 source is already in the target encoding and passes through unchecked.
    if (big5_) return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
      auto c = static_cast<uint8_t>(text[i]);
      int n = Utf8Length(c);
      if (n == 0 || i + n > text.size()) throw LineError{col, "invalid UTF-8"};
      if (n == 1) {
        out += text[i++];
        continue;
      }
      std::string_view ch = text.substr(i, n);
      std::string b = plat::Utf8ToBig5(ch);
      // A lone "?" from the converter counts as a failed conversion. A real question mark in the
      // source is ASCII and was copied by the one-byte path above.
      if (b.empty() || b == "?") throw LineError{col, "'" + std::string(ch) + "' has no Big5 form"};
      out += b;
      i += n;
    }
    return out;
  }

 private:
  std::string Word() {
    size_t start = i_;
    while (i_ < s_.size()) {
      auto c = static_cast<uint8_t>(s_[i_]);
      if (!IdentChar(c)) break;
      // The second byte of a Big5 pair may be an ASCII value that is no identifier character, so
      // the pair is taken together or the name would be cut in the middle.
      if (big5_ && plat::IsBig5Lead(c) && i_ + 1 < s_.size()) ++i_;
      ++i_;
    }
    return std::string(s_.substr(start, i_ - start));
  }

  // Values are kept in hundredths: 12 becomes 1200, 0x10 becomes 1600 and 1.5 becomes 150. Range
  // is tested after each digit, so v cannot overflow however long the number is.
  void Number(Token& t) {
    t.kind = Tk::Number;
    size_t start = i_;
    int64_t v = 0;
    if (s_[i_] == '0' && i_ + 1 < s_.size() && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
      i_ += 2;
      int digits = 0;
      while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
        char c = s_[i_++];
        v = v * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (v > 0x7FFFFFFFLL) throw LineError{t.col, "number out of range"};
        ++digits;
      }
      if (!digits) throw LineError{t.col, "hexadecimal number without digits"};
      v *= 100;
    } else {
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
        v = v * 10 + (s_[i_++] - '0');
        if (v > 0x7FFFFFFFLL) throw LineError{t.col, "number out of range"};
      }
      v *= 100;
      if (i_ < s_.size() && s_[i_] == '.') {
        ++i_;
        int frac = 0, digits = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
          if (++digits > 2) throw LineError{t.col, "more than two decimals"};
          frac = frac * 10 + (s_[i_++] - '0');
        }
        // One decimal stands for tenths: ".5" after the whole part reads 5 and becomes 50, while
        // ".05" has two digits and stays 5.
        if (digits == 1) frac *= 10;
        v += frac;
        t.whole = frac == 0;
      }
    }
    if (i_ < s_.size() && IdentChar(s_[i_])) throw LineError{t.col, "malformed number"};
    // One more than the largest int32 is let through, because the sign is a separate token and
    // -21474836.48 still fits. The parser refuses that value without a minus.
    if (v > 2147483648LL) throw LineError{t.col, "number out of range"};
    t.num = v;
    t.text = std::string(s_.substr(start, i_ - start));
  }

  // A double-quoted text: "" is one quote, \x{HH HH} raw bytes.
  std::string QuotedText() {
    int col = static_cast<int>(i_) + 1;
    ++i_;
    std::string out, run;
    // Ordinary text collects in run and is converted in one go, while raw \x{} bytes go straight
    // to out. Flushing before raw bytes and at the end keeps both in source order and the raw
    // bytes unconverted.
    auto flush = [&] {
      out += Convert(run, col);
      run.clear();
    };
    for (;;) {
      if (i_ >= s_.size()) throw LineError{col, "unterminated string"};
      char c = s_[i_];
      // A Big5 pair is copied whole, since its second byte can equal a backslash and would
      // otherwise be mistaken for the start of \x{.
      if (big5_ && plat::IsBig5Lead(static_cast<uint8_t>(c)) && i_ + 1 < s_.size()) {
        run += s_.substr(i_, 2);
        i_ += 2;
        continue;
      }
      if (c == '"') {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
          run += '"';
          i_ += 2;
          continue;
        }
        ++i_;
        break;
      }
      if (c == '\\' && s_.substr(i_, 3) == "\\x{") {
        flush();
        i_ += 3;
        for (;;) {
          while (i_ < s_.size() && s_[i_] == ' ') ++i_;
          if (i_ >= s_.size()) throw LineError{col, "unterminated \\x{"};
          if (s_[i_] == '}') {
            ++i_;
            break;
          }
          if (i_ + 1 >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_])) ||
              !std::isxdigit(static_cast<unsigned char>(s_[i_ + 1])))
            throw LineError{static_cast<int>(i_) + 1, "\\x{ wants two-digit hexadecimal bytes"};
          out += static_cast<char>(std::stoi(std::string(s_.substr(i_, 2)), nullptr, 16));
          i_ += 2;
        }
        continue;
      }
      run += c;
      ++i_;
    }
    flush();
    return out;
  }

  std::string_view s_;
  size_t i_ = 0;
  bool big5_;
};

// ---- parser ----------------------------------------------------------------------------------------

struct LabelRefUse {
  std::string name;
  int line, col;
  bool local;  // a jump within this file: the label must be defined here or declared .extern
};

class Assembler {
 public:
  explicit Assembler(const AsmOptions& o) : opt_(o) { mex_ = o.mex; }

  // Assembles line by line and goes on after an error, so one run can report faults on several
  // lines. Bytes are built only when no error was recorded; warnings do not prevent that.
  AsmResult Run(std::string_view src) {
    AsmResult res;
    res.file = opt_.file;
    int line_no = 0;
    size_t at = 0;
    while (at <= src.size()) {
      size_t nl = src.find('\n', at);
      std::string_view line = src.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
      // Accepts CR LF line ends; the CR would otherwise reach the lexer as an unexpected
      // character.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++line_no;
      line_ = line_no;
      try {
        Lexer lx(line, opt_.big5);
        lexer_ = &lx;
        toks_ = lx.Run();
        p_ = 0;
        out_.clear();
        Line();
        // Reached only if Line did not throw, so a faulty line adds nothing to the code.
        code_.insert(code_.end(), out_.begin(), out_.end());
      } catch (const LineError& e) {
        Error(e.col, e.message);
      }
      if (nl == std::string_view::npos) break;
      at = nl + 1;
    }
    for (const BlockOpen& b : blocks_) Diag(b.line, b.col, false, "block opened here is never closed with }");
    // Done after the last line, when the labels and .extern names of the whole source are known.
    // Uses that are not local are not checked.
    for (const LabelRefUse& r : refs_) {
      if (!r.local || label_index_.count(r.name) || externs_.count(r.name)) continue;
      Diag(r.line, r.col, false, "undefined label *" + plat::Big5ToUtf8(r.name) + " (declare it with .extern)");
    }
    if (!noend_) code_.push_back(kFinalEnd);
    res.diagnostics = std::move(diags_);
    res.ok = !failed_;
    if (res.ok) res.bytes = Build();
    return res;
  }

 private:
  struct BlockOpen {
    int line, col;
  };

  void Diag(int line, int col, bool warning, std::string msg) {
    diags_.push_back({line, col, warning, std::move(msg)});
    if (!warning) failed_ = true;
  }
  void Error(int col, std::string msg) { Diag(line_, col, false, std::move(msg)); }
  void Warn(int col, std::string msg) { Diag(line_, col, true, std::move(msg)); }
  [[noreturn]] void Fail(const Token& t, std::string msg) { throw LineError{t.col, std::move(msg)}; }

  // Looking past the end yields the End token, so callers may look ahead without testing the
  // length.
  const Token& Peek(size_t ahead = 0) const { return toks_[std::min(p_ + ahead, toks_.size() - 1)]; }
  // Stays on the End token once it is reached. The returned reference points into toks_, which is
  // not changed while a line is parsed, so callers may keep using a token after moving on.
  const Token& Next() {
    const Token& t = Peek();
    if (p_ < toks_.size() - 1) ++p_;
    return t;
  }
  bool IsPunct(const char* s, size_t ahead = 0) const { return Peek(ahead).kind == Tk::Punct && Peek(ahead).text == s; }
  bool IsWord(const char* kw, size_t ahead = 0) const {
    return Peek(ahead).kind == Tk::Ident && IEquals(Peek(ahead).text, kw);
  }
  void Expect(const char* punct) {
    if (!IsPunct(punct)) Fail(Peek(), std::string("expected '") + punct + "'");
    Next();
  }
  void ExpectWord(const char* kw) {
    if (!IsWord(kw)) Fail(Peek(), std::string("expected ") + kw);
    Next();
  }
  void ExpectEnd() {
    if (Peek().kind != Tk::End) Fail(Peek(), "unexpected '" + Spelling(Peek()) + "'");
  }
  // Names are held as Big5 bytes and are turned back into UTF-8 for messages.
  static std::string Spelling(const Token& t) {
    if (t.kind == Tk::String) return "\"" + plat::Big5ToUtf8(t.name) + "\"";
    if (t.kind == Tk::LabelRef) return "*" + plat::Big5ToUtf8(t.name);
    return t.text.empty() ? plat::Big5ToUtf8(t.name) : t.text;
  }

  void Emit(uint8_t b) { out_.push_back(b); }
  void Emit32(uint32_t v) {
    uint8_t b[4];
    PutU32(b, v);
    out_.insert(out_.end(), b, b + 4);
  }
  // Returns the pool offset of a zero-terminated string and stores equal strings once. In an empty
  // pool "AB" goes to 0 and takes three bytes, the next new string goes to 3, and "AB" again gives
  // 0.
  uint32_t Intern(const std::string& s) {
    pool_used_ = true;
    auto it = pool_index_.find(s);
    if (it != pool_index_.end()) return it->second;
    auto off = static_cast<uint32_t>(pool_.size());
    pool_.insert(pool_.end(), s.begin(), s.end());
    pool_.push_back(0);
    pool_index_.emplace(s, off);
    return off;
  }
  // Warns when a new name shares its first 20 bytes with an earlier one of the same type. Integer
  // and string names are kept in separate sets, and a name is compared when it is first seen, so
  // the warning does not repeat at later uses.
  uint32_t InternVar(const Token& t, bool str) {
    auto& seen = str ? str_vars_ : int_vars_;
    if (!seen.count(t.name)) {
      for (const std::string& other : seen)
        if (other.compare(0, 20, t.name, 0, 20) == 0)
          Warn(t.col, "variable '" + plat::Big5ToUtf8(t.name) + "' is the same as '" + plat::Big5ToUtf8(other) +
                          "' (names agree in their first 20 bytes)");
      seen.insert(t.name);
    }
    return Intern(t.name);
  }
  uint32_t InternString(const Token& t) {
    if (t.name.size() > 255) Warn(t.col, "string longer than 255 bytes is cut at run time");
    return Intern(t.name);
  }

  // What an identifier token is.
  bool IsIntVar(const Token& t) const {
    return t.kind == Tk::IntVarRaw || (t.kind == Tk::Ident && t.text.back() != '$' && !IsKeyword(t.text));
  }
  bool IsStrVar(const Token& t) const {
    return t.kind == Tk::StrVarRaw || (t.kind == Tk::Ident && t.text.back() == '$' && !IsKeyword(t.text));
  }

  // ---- expressions ----

  struct Nest {
    Assembler* a;
    // Guards one evaluator: it limits the depth to 32 and pushes a fresh parenthesis count. The
    // destructor pops that count even when a LineError unwinds through it.
    Nest(Assembler* as, const Token& t) : a(as) {
      if (++a->nesting_ > 32) a->Fail(t, "expression nested too deeply");
      a->parens_.push_back(0);
    }
    ~Nest() {
      --a->nesting_;
      a->parens_.pop_back();
    }
  };
  void OpenParen(const Token& t) {
    if (++parens_.back() > 16) Fail(t, "more than 16 nested parentheses");
  }

  // An integer expression evaluated on its own (a new evaluator with its own 16 levels).
  void IntExpr() {
    Nest n(this, Peek());
    IntSeq();
  }

  // Writes operands and operators in source order and applies no precedence: 1 + 2 * 3 comes out
  // as literal, kAdd, literal, the code for '*', literal.
  void IntSeq() {
    IntTerm(true);
    static const char ops[] = "+-*/%";
    while (Peek().kind == Tk::Punct && Peek().text.size() == 1 && std::strchr(ops, Peek().text[0])) {
      // The operator's place in ops is added to kAdd, so '*' gives kAdd + 2. The operator codes
      // must therefore stay consecutive and in the order of ops.
      Emit(static_cast<uint8_t>(kAdd + (std::strchr(ops, Next().text[0]) - ops)));
      IntTerm(false);
    }
  }

  // Parses one operand. The flag tells whether it opens an expression or a parenthesis, where a
  // minus before something other than a number is allowed.
  void IntTerm(bool first) {
    const Token& t = Peek();
    if (IsPunct("-")) {
      Next();
      // A minus before a number is folded into the literal, at any place: -5 is stored as -500,
      // and A - -5 is accepted.
      if (Peek().kind == Tk::Number) {
        int64_t v = -Next().num;
        Emit(kIntLit);
        Emit32(static_cast<uint32_t>(static_cast<int32_t>(v)));
        return;
      }
      if (!first) Fail(t, "unary minus only at the start of an expression or after '('");
      Emit(kSub);
      IntTerm(false);
      return;
    }
    if (t.kind == Tk::Number) {
      // The lexer lets 2147483648 through for the sake of the negative case; without a minus it
      // does not fit.
      if (t.num > 0x7FFFFFFF) Fail(t, "number out of range");
      Next();
      Emit(kIntLit);
      Emit32(static_cast<uint32_t>(t.num));
      return;
    }
    if (IsPunct("(")) {
      Next();
      OpenParen(t);
      Emit(kOpen);
      IntSeq();
      Expect(")");
      --parens_.back();
      Emit(kClose);
      return;
    }
    if (t.kind == Tk::Ident && IsKeyword(t.text)) {
      static const char* const fns[] = {"RND", "PEEK", "INT", "ABS", "SGN"};
      for (int i = 0; i < 5; ++i)
        if (IEquals(t.text, fns[i])) {
          Next();
          // The name's place in fns is added to kFnRnd, so PEEK gives kFnRnd + 1; table and codes
          // have to keep the same order.
          Emit(static_cast<uint8_t>(kFnRnd + i));
          if (!IsPunct("(")) Fail(Peek(), std::string("expected '(' after ") + fns[i]);
          // The required '(' makes IntTerm read one parenthesised group, so in ABS(A) + 1 the
          // function covers (A) and the sum stays with the caller.
          IntTerm(false);
          return;
        }
      // VAL and LEN take a string expression, so they cannot share the integer path above. Their
      // parenthesis counts toward the 16 of the surrounding expression, while the argument gets a
      // Nest of its own.
      if (IEquals(t.text, "VAL") || IEquals(t.text, "LEN")) {
        Next();
        Emit(IEquals(t.text, "VAL") ? kFnVal : kFnLen);
        Expect("(");
        OpenParen(t);
        Emit(kOpen);
        StrExpr();
        Expect(")");
        --parens_.back();
        Emit(kClose);
        return;
      }
      Fail(t, "'" + t.text + "' cannot stand in an integer expression");
    }
    if (IsIntVar(t)) {
      Next();
      Emit(kIntVar);
      Emit32(InternVar(t, false));
      return;
    }
    if (IsStrVar(t) || t.kind == Tk::String) Fail(t, "a string where an integer is expected");
    Fail(t,
         t.kind == Tk::End ? "expected an integer operand" : "expected an integer operand, not '" + Spelling(t) + "'");
  }

  void StrExpr() {
    Nest n(this, Peek());
    StrPiece();
    while (IsPunct("+")) {
      Next();
      Emit(kAdd);
      StrPiece();
    }
  }

  void StrPiece() {
    const Token& t = Peek();
    if (t.kind == Tk::String) {
      Next();
      Emit(kStrLit);
      Emit32(InternString(t));
      return;
    }
    if (IsWord("STR$") || IsWord("HEX$")) {
      Next();
      Emit(IEquals(t.text, "STR$") ? kFnStr : kFnHex);
      Expect("(");
      Emit(kOpen);
      // The number inside is a full integer expression with its own Nest, so strings and integers
      // can nest in each other up to the limit of 32.
      IntExpr();
      Expect(")");
      Emit(kClose);
      return;
    }
    if (IsStrVar(t)) {
      Next();
      Emit(kStrVar);
      Emit32(InternVar(t, true));
      return;
    }
    if (IsIntVar(t) || t.kind == Tk::Number) Fail(t, "an integer where a string is expected (use STR$)");
    Fail(t, "expected a string operand");
  }

  // ---- lines and statements ----

  void Line() {
    // This line's bytes are still in out_, so the size of code_ is the offset at which they will
    // begin. That is the address a label at the front of the line gets.
    size_t start = code_.size();
    if (Peek().kind == Tk::LabelRef) DefineLabel(Next(), static_cast<uint32_t>(start));
    const Token& t = Peek();
    // A blank line or a label alone emits nothing, not even kLineEnd, so such a label points at
    // the next code that follows.
    if (t.kind == Tk::End) return;
    // Directives produce no line end of their own. The exception is .raw, which is a statement and
    // can stand between others on a line.
    if (t.kind == Tk::Directive && t.text != "raw") return Directive();
    // A closing brace must come first on its line. It may be followed by ELSE with a new block or
    // with one-line statements, and by nothing else.
    if (IsPunct("}")) {
      Next();
      if (blocks_.empty()) Fail(t, "'}' without an open block");
      blocks_.pop_back();
      Emit(kBlockEnd);
      if (IsWord("ELSE")) {
        Next();
        Emit(kElse);
        if (IsPunct("{")) {
          blocks_.push_back({line_, Next().col});
          Emit(kBlockStart);
          ExpectEnd();
        } else {
          Statements(true);
        }
      }
      ExpectEnd();
      Emit(kLineEnd);
      return;
    }
    Statements(false);
    Emit(kLineEnd);
  }

  // Parses statements up to the end of the line. In a one-line IF the inner call takes the rest,
  // so in "IF A = 1 THEN B = 2 : C = 3" both assignments belong to THEN.
  void Statements(bool single) {
    for (;;) {
      if (Statement(single)) break;  // a block was opened: the line ends there
      if (!IsPunct(":")) break;
      Next();
      Emit(kStmtSep);
    }
    ExpectEnd();
  }

  // Equal names are an error, while names that agree in their first 10 bytes draw a warning.
  // labels_ and label_names_ grow together, because Build pairs them by index.
  void DefineLabel(const Token& t, uint32_t at) {
    if (label_index_.count(t.name)) Fail(t, "label *" + plat::Big5ToUtf8(t.name) + " is defined twice");
    for (const auto& [name, off] : labels_)
      if (name.compare(0, 10, t.name, 0, 10) == 0)
        Warn(t.col, "label *" + plat::Big5ToUtf8(t.name) + " is the same as *" + plat::Big5ToUtf8(name) +
                        " (labels agree in their first 10 bytes; the first one wins)");
    uint32_t name_off = Intern(t.name);
    label_index_[t.name] = labels_.size();
    labels_.push_back({t.name, at});
    label_names_.push_back(name_off);
  }

  // Emits the pool offset of the label's name and not a code address, so a forward jump needs no
  // patching. The use is noted for the check at the end of Run.
  void LabelOperand(bool local) {
    const Token& t = Peek();
    if (t.kind != Tk::LabelRef) Fail(t, "expected a label *NAME");
    Next();
    refs_.push_back({t.name, line_, t.col, local});
    Emit(kLabel);
    Emit32(Intern(t.name));
  }

  // Returns true when the statement opened a block (the line must end).
  bool Statement(bool single) {
    const Token& t = Peek();
    if (t.kind == Tk::Directive && t.text == "raw") {
      Next();
      RawCommand();
      return false;
    }
    if (t.kind == Tk::IntVarRaw || t.kind == Tk::StrVarRaw) {
      Assign();
      return false;
    }
    if (t.kind != Tk::Ident) Fail(t, t.kind == Tk::End ? "expected a statement" : "unexpected '" + Spelling(t) + "'");
    // Looking one token ahead settles assignments before commands are searched, so a word that is
    // also a command name still works as a variable in front of '='.
    if (!IsKeyword(t.text) && IsPunct("=", 1)) {
      Assign();
      return false;
    }
    if (IsWord("LET")) {
      Next();
      if (!IsIntVar(Peek()) && !IsStrVar(Peek())) Fail(Peek(), "LET wants a variable");
      Emit(kLet);
      Assign();
    } else if (IsWord("GOTO") || IsWord("GOSUB")) {
      Emit(IsWord("GOTO") ? kGoto : kGosub);
      Next();
      // Remembers where LabelOperand will put its entry. With a second operand the jump is no
      // longer local and the label need not be defined here.
      size_t ref = refs_.size();
      LabelOperand(true);
      if (IsPunct(",")) {
        Next();
        refs_[ref].local = false;
        Emit(kOpSep);
        IntExpr();
      }
    } else if (IsWord("RETURN") || IsWord("END") || IsWord("CLEAR")) {
      Emit(IsWord("RETURN") ? kReturn : IsWord("END") ? kEnd : kClear);
      Next();
    } else if (IsWord("PRINT")) {
      Next();
      Emit(kPrint);
      PrintItems();
    } else if (IsWord("IF")) {
      Next();
      Emit(kIf);
      IntExpr();
      // The index is added to kCmpGe, so '>' at index 3 gives kCmpGe + 3; the order must match the
      // comparison codes.
      static const char* const cmps[] = {">=", "<=", "=", ">", "<", "<>"};
      int c = -1;
      for (int i = 0; i < 6; ++i)
        if (IsPunct(cmps[i])) c = i;
      if (c < 0) Fail(Peek(), "expected a comparison (>= <= = > < <>)");
      Next();
      Emit(static_cast<uint8_t>(kCmpGe + c));
      IntExpr();
      ExpectWord("THEN");
      Emit(kThen);
      if (IsPunct("{")) {
        if (single) Fail(Peek(), "no block inside a one-line THEN or ELSE part (write ELSE { IF ... })");
        blocks_.push_back({line_, Next().col});
        Emit(kBlockStart);
        // Tells Statements that the line has to end after the brace; the statements of the block
        // follow on their own lines.
        return true;
      }
      Statements(true);
    } else if (IsWord("ELSE")) {
      Fail(t, "ELSE only right behind '}' on the same line");
    } else if (IsWord("FOR")) {
      Next();
      Emit(kFor);
      if (!IsIntVar(Peek())) Fail(Peek(), "FOR wants an integer variable");
      Emit(kIntVar);
      Emit32(InternVar(Next(), false));
      Expect("=");
      Emit(kAssignTok);
      IntExpr();
      ExpectWord("TO");
      Emit(kTo);
      IntExpr();
      if (IsWord("STEP")) {
        Next();
        Emit(kStep);
        IntExpr();
      }
    } else if (IsWord("NEXT")) {
      Next();
      Emit(kNext);
      // NEXT is not paired with a FOR here; the variable's name is all that is recorded.
      if (!IsIntVar(Peek())) Fail(Peek(), "NEXT wants an integer variable");
      Emit(kIntVar);
      Emit32(InternVar(Next(), false));
    } else if (IsWord("POKE")) {
      Next();
      Emit(kPoke);
      IntExpr();
      Expect(",");
      Emit(kOpSep);
      IntExpr();
    } else if (IsWord("ON")) {
      Next();
      Emit(kOn);
      IntExpr();
      if (!IsWord("GOTO") && !IsWord("GOSUB")) Fail(Peek(), "expected GOTO or GOSUB after ON's expression");
      Emit(IsWord("GOTO") ? kGoto : kGosub);
      Next();
      LabelOperand(true);
      while (IsPunct(",")) {
        Next();
        Emit(kOpSep);
        LabelOperand(true);
      }
    } else if (IsWord("LOAD") || IsWord("RUN")) {
      Emit(IsWord("LOAD") ? kLoad : kRun);
      Next();
      StrExpr();
      if (IsPunct(",")) {
        Next();
        Emit(kOpSep);
        IntExpr();
      }
    } else if (const CommandInfo* c = FindCommand(t.text)) {
      Next();
      Command(*c, true);
    } else {
      // Reached when FindCommand knows no such name. A match that ignores case turns the error
      // into a hint with the right spelling.
      for (const CommandInfo& c2 : Commands())
        if (IEquals(c2.name, t.text)) Fail(t, "unknown command '" + t.text + "' (did you mean " + c2.name + "?)");
      if (IsKeyword(t.text)) Fail(t, "'" + t.text + "' cannot start a statement");
      Fail(t, "unknown command '" + t.text + "'");
    }
    return false;
  }

  // Shared by LET and the bare form. The target is emitted before the value, and its type decides
  // which kind of expression has to follow.
  void Assign() {
    const Token& v = Next();
    bool str = IsStrVar(v);
    if (!str && !IsIntVar(v)) Fail(v, "expected a variable");
    Expect("=");
    Emit(str ? kStrVar : kIntVar);
    Emit32(InternVar(v, str));
    Emit(kAssignTok);
    if (str)
      StrExpr();
    else
      IntExpr();
  }

  // PRINT takes single literals and variables, not expressions, so an item is emitted directly. A
  // comma must be followed by another item.
  void PrintItems() {
    for (bool first = true;; first = false) {
      if (!first) {
        if (!IsPunct(",")) return;
        Next();
        Emit(kOpSep);
      }
      const Token& t = Peek();
      if (t.kind == Tk::Number || IsPunct("-")) {
        bool neg = IsPunct("-");
        if (neg) Next();
        const Token& n = Peek();
        if (n.kind != Tk::Number) Fail(n, "PRINT takes literals and variables");
        // As in IntTerm, the value 2147483648 is valid only behind a minus.
        if (!neg && n.num > 0x7FFFFFFF) Fail(n, "number out of range");
        Next();
        Emit(kIntLit);
        Emit32(static_cast<uint32_t>(static_cast<int32_t>(neg ? -n.num : n.num)));
      } else if (t.kind == Tk::String) {
        Next();
        Emit(kStrLit);
        Emit32(InternString(t));
      } else if (IsStrVar(t)) {
        Next();
        Emit(kStrVar);
        Emit32(InternVar(t, true));
      } else if (IsIntVar(t)) {
        Next();
        Emit(kIntVar);
        Emit32(InternVar(t, false));
      } else {
        Fail(t, "PRINT takes literals and variables");
      }
    }
  }

  // The operands of a command, split at top-level commas: [begin, end) token ranges.
  std::vector<std::pair<size_t, size_t>> SplitOperands() {
    std::vector<std::pair<size_t, size_t>> ops;
    if (Peek().kind == Tk::End || IsPunct(":")) return ops;
    size_t start = p_;
    int depth = 0;
    for (;; Next()) {
      const Token& t = Peek();
      if (t.kind == Tk::End || (depth == 0 && (IsPunct(",") || IsPunct(":")))) {
        if (p_ == start) Fail(t, "missing operand");
        ops.push_back({start, p_});
        if (t.kind == Tk::End || IsPunct(":")) return ops;
        start = p_ + 1;
        // The loop's own Next steps over the comma; start already points behind it.
        continue;
      }
      if (IsPunct("(")) ++depth;
      if (IsPunct(")")) --depth;
    }
  }

  // Judges by the first token and the length: A is 'I', A + 1 is 'i', N$ is 'S' and N$ + "x" is
  // 's'. Mistakes further inside an operand are found when it is parsed.
  char OperandKind(std::pair<size_t, size_t> r) const {
    const Token& t = toks_[r.first];
    bool single = r.second - r.first == 1;
    if (single && IsIntVar(t)) return 'I';
    if (single && IsStrVar(t)) return 'S';
    if (t.kind == Tk::String || IsStrVar(t) ||
        (t.kind == Tk::Ident && (IEquals(t.text, "STR$") || IEquals(t.text, "HEX$"))))
      return 's';
    return 'i';
  }

  // Moves p_ back to each range in turn and parses it there. The parser must stop exactly at the
  // range's end, and p_ is then put behind the command again for the checks that follow.
  void EmitOperands(const std::vector<std::pair<size_t, size_t>>& ops, const std::string& kinds) {
    size_t end = p_;
    for (size_t i = 0; i < ops.size(); ++i) {
      if (i) Emit(kOpSep);
      p_ = ops[i].first;
      if (kinds[i] == 's' || kinds[i] == 'S')
        StrExpr();
      else
        IntExpr();
      if (p_ != ops[i].second) Fail(Peek(), "unexpected '" + Spelling(Peek()) + "' in an operand");
    }
    p_ = end;
  }

  // Low byte first: 0x1234 is written as 0x34, 0x12.
  void EmitCode(uint16_t code) {
    Emit(static_cast<uint8_t>(code));
    Emit(static_cast<uint8_t>(code >> 8));
  }

  // The caller has already consumed the name, so it is the token at p_ - 1, and signature errors
  // are reported there. Nothing is emitted until the checks have passed.
  void Command(const CommandInfo& c, bool checked) {
    const Token& name_tok = toks_[p_ - 1];
    auto ops = SplitOperands();
    std::string kinds;
    for (auto r : ops) kinds += OperandKind(r);
    if (checked && !SignatureAccepts(c.signature, kinds))
      Fail(name_tok, std::string(c.name) + " takes " + PrettySig(c.signature) +
                         " (i integer, v value, s string, I integer variable, S string variable)");
    // The second operand gives the number of variables behind it: with five operands it must be 3.
    // This can be compared only when it is a plain literal; a computed count is let through.
    if (checked && std::strcmp(c.name, "GetSelRnd") == 0 && ops.size() >= 2) {
      const Token& n = toks_[ops[1].first];
      if (ops[1].second - ops[1].first == 1 && n.kind == Tk::Number &&
          n.num / 100 != static_cast<int64_t>(ops.size()) - 2)
        Fail(n, "GetSelRnd: the count does not match the variables that follow");
    }
    EmitCode(c.code);
    EmitOperands(ops, kinds);
  }

  // .raw NAME|CODE operands: a command without the signature check.
  void RawCommand() {
    const Token& t = Next();
    if (t.kind == Tk::Number) {
      // Numbers are in hundredths, so a remainder means decimals: 1.5 is held as 150 and refused.
      if (t.num % 100 || t.num / 100 > 0xFFFF) Fail(t, ".raw wants a command name or a 16-bit code");
      CommandInfo raw{static_cast<uint16_t>(t.num / 100), "raw", "", false};
      Command(raw, false);
      return;
    }
    const CommandInfo* c = t.kind == Tk::Ident ? FindCommand(t.text) : nullptr;
    if (!c) Fail(t, ".raw wants a command name or a 16-bit code");
    Command(*c, false);
  }

  void Directive() {
    const Token& d = Next();
    if (d.text == "extern") {
      do {
        if (Peek().kind != Tk::LabelRef) Fail(Peek(), ".extern wants labels *NAME");
        externs_.insert(Next().name);
      } while (IsPunct(",") && (Next(), true));
      ExpectEnd();
    } else if (d.text == "pool") {
      // .pool fixes the offsets of its strings by writing them in the given order, which works
      // only while nothing else has been interned. It does not set pool_used_ itself, so several
      // .pool lines may follow one another.
      if (pool_used_) Fail(d, ".pool must come before everything that uses the pool");
      for (bool first = true;; first = false) {
        if (!first) {
          if (Peek().kind == Tk::End) break;
          Expect(",");
        }
        if (Peek().kind != Tk::String) Fail(Peek(), ".pool wants strings");
        const Token& s = Next();
        if (s.name.find('\0') != std::string::npos) Fail(s, ".pool strings cannot hold a zero byte");
        // emplace keeps the first offset, so a repeated string takes up space again but later uses
        // refer to its first copy.
        pool_index_.emplace(s.name, static_cast<uint32_t>(pool_.size()));
        pool_.insert(pool_.end(), s.name.begin(), s.name.end());
        pool_.push_back(0);
      }
    } else if (d.text == "mex") {
      mex_ = true;
      ExpectEnd();
    } else if (d.text == "noend") {
      noend_ = true;
      ExpectEnd();
    } else if (d.text == "bytes") {
      // Writes the given bytes into the code as they stand, with commas optional. An @ item
      // becomes the four-byte pool offset of its text or label name, and that label is not checked
      // for a definition.
      for (bool first = true; Peek().kind != Tk::End; first = false) {
        if (!first && IsPunct(",")) Next();
        const Token& t = Next();
        if (t.kind == Tk::Number) {
          if (t.num % 100 || t.num / 100 > 255) Fail(t, ".bytes wants bytes 0-255");
          Emit(static_cast<uint8_t>(t.num / 100));
        } else if (t.kind == Tk::Punct && t.text == "@") {
          const Token& s = Next();
          if (s.kind == Tk::String)
            Emit32(Intern(s.name));
          else if (s.kind == Tk::LabelRef)
            Emit32(Intern(s.name));
          else
            Fail(s, "@ wants a \"string\" or a *label");
        } else {
          Fail(t, ".bytes wants bytes, @\"text\" or @*label");
        }
      }
    } else {
      Fail(d, "unknown directive ." + d.text);
    }
  }

  // Lays the parts end to end. With 10 pool bytes and 2 labels the label table starts 10 bytes
  // behind the header and the code 24 bytes after that, as the table has three entries of 8 bytes.
  std::vector<uint8_t> Build() {
    std::vector<uint8_t> f(kHeaderSize);
    uint32_t pool = kHeaderSize;
    uint32_t labels = pool + static_cast<uint32_t>(pool_.size());
    uint32_t code = labels + 8 * static_cast<uint32_t>(labels_.size() + 1);
    f[0] = 'M', f[1] = 'E', f[2] = mex_ ? 'X' : 'V', f[3] = '0';
    PutU32(&f[4], pool);
    PutU32(&f[8], labels);
    PutU32(&f[12], code);
    f.insert(f.end(), pool_.begin(), pool_.end());
    // Runs one step past the last label to write the closing entry, offset 0xFFFFFFFF and name 0.
    for (size_t i = 0; i <= labels_.size(); ++i) {
      uint8_t e[8];
      PutU32(e, i < labels_.size() ? labels_[i].second : 0xFFFFFFFFu);
      PutU32(e + 4, i < labels_.size() ? label_names_[i] : 0);
      f.insert(f.end(), e, e + 8);
    }
    f.insert(f.end(), code_.begin(), code_.end());
    // Has to come last, since it works on the finished file with its header offsets in place.
    if (mex_) FixPool(f, true);
    return f;
  }

  AsmOptions opt_;
  bool mex_ = false, noend_ = false, failed_ = false, pool_used_ = false;
  int line_ = 0;
  Lexer* lexer_ = nullptr;
  std::vector<Token> toks_;
  size_t p_ = 0;
  // out_ holds the bytes of the line being parsed, code_ those of the lines already accepted.
  std::vector<uint8_t> out_, code_, pool_;
  std::map<std::string, uint32_t> pool_index_;
  // Label names with their code offsets in order of definition; label_names_ holds the matching
  // pool offsets, and label_index_ serves to find duplicates.
  std::vector<std::pair<std::string, uint32_t>> labels_;
  std::vector<uint32_t> label_names_;
  std::map<std::string, size_t> label_index_;
  std::set<std::string> externs_, int_vars_, str_vars_;
  std::vector<LabelRefUse> refs_;
  std::vector<BlockOpen> blocks_;
  std::vector<Diagnostic> diags_;
  int nesting_ = 0;
  // One open-parenthesis count for each active Nest, the innermost last.
  std::vector<int> parens_;
};
}  // namespace

// A new Assembler for each call, so pool, labels and diagnostics do not carry over between
// sources.
AsmResult Assemble(std::string_view source, const AsmOptions& options) { return Assembler(options).Run(source); }

// Gives one line for each diagnostic, such as "name:12:5: error: text". The file name is added
// outside the fixed buffer, so a long path is not cut.
std::string AsmResult::Report() const {
  std::string out;
  for (const Diagnostic& d : diagnostics) {
    char head[64];
    std::snprintf(head, sizeof head, ":%d:%d: %s: ", d.line, d.col, d.warning ? "warning" : "error");
    out += file + head + d.message + "\n";
  }
  return out;
}

}  // namespace mev
