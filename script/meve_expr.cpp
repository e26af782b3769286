// Operand evaluation: integer expressions (strictly left to right, values scaled by 100), string
// expressions into a 256-byte buffer, the variable readers and the number text of a value.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/mvx_text.h"

using namespace mev;

// Integer and string expressions can hold each other (VAL, STR$); this bounds the whole nest.
constexpr int kMaxExprNesting = 2 * kMeveStackDepth;

namespace {
struct Nest {
  Meve* m;
  bool ok;
  explicit Nest(Meve* mm) : m(mm), ok(++mm->expr_nesting <= kMaxExprNesting) {
    if (!ok) m->Fault();
  }
  ~Nest() { --m->expr_nesting; }
};

int32_t Rnd(int32_t n) {
  if (n < 2) return 0;
  int r = plat::Rand();
  if (n <= 32099) return r % n;
  if (n <= 327099) return r % (n / 10) * 10;
  return r % (n / 100) * 100;
}

int32_t ApplyFunction(Meve* m, uint8_t fn, int32_t v) {
  switch (fn) {
    case kFnRnd: return Rnd(v);
    case kFnPeek: {
      int32_t out = 0;
      if (m->owner->Peek(v / 100, &out) != 0) out = 0;
      return out;
    }
    case kFnInt: return v / 100 * 100;
    case kFnAbs: return MeveWrap(std::llabs(static_cast<int64_t>(v)));
    case kFnSgn: return v < 0 ? -100 : v > 0 ? 100 : 0;
  }
  return v;
}

// Multiplication, division and remainder, out of the way of the common operators.
[[gnu::noinline]] int32_t CombineRare(uint8_t op, int32_t r, int32_t v) {
  const int64_t a = r, b = v;
  switch (op) {
    case kMul:
      if (r % 100 == 0) return MeveWrap(a / 100 * b);
      if (v % 100 == 0) return MeveWrap(a * (b / 100));
      return MeveWrap(MeveWrap(a * b) / int64_t{100});
    case kDiv:
      if (v == 0) {
        MeveTrace("%s", B5("MEVEcalcint():以零進行除法."));
        return r;
      }
      return MeveWrap(int64_t{MeveWrap(a * 100)} / b);
    case kRem:
      if (v == 0) {
        MeveTrace("%s", B5("MEVEcalcint():以零進行除法."));
        return r;
      }
      return MeveWrap(a % b);
  }
  return v;
}

inline int32_t Combine(uint8_t op, int32_t r, int32_t v) {
  switch (op) {
    case kAdd: return MeveWrap(int64_t{r} + v);
    case kSub: return MeveWrap(int64_t{r} - v);
    case kMul:
    case kDiv:
    case kRem: return CombineRare(op, r, v);
  }
  return v;  // no pending operator: the operand replaces the result
}

// VAL: spaces, an optional sign, spaces, digits with at most one point and two fraction digits.
int32_t ValOf(const char* s) {
  while (*s == ' ') ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  while (*s == ' ') ++s;
  int64_t whole = 0;
  int frac = 0, frac_digits = 0;
  bool point = false;
  for (; *s; ++s) {
    if (*s == '.') {
      if (point) break;
      point = true;
    } else if (*s >= '0' && *s <= '9') {
      if (point) {
        frac = frac * 10 + (*s - '0');
        if (++frac_digits == 2) break;
      } else {
        whole = (whole * 10 + (*s - '0')) & 0xFFFFFFFF;  // wraps as 32-bit arithmetic does
      }
    } else {
      break;
    }
  }
  if (frac_digits == 1) frac *= 10;
  int32_t v = MeveWrap(int64_t{MeveWrap(whole * 100)} + frac);
  return neg ? MeveWrap(-int64_t{v}) : v;
}
}  // namespace

int32_t MEVEcalcint(Meve* m) {
  Nest nest(m);
  if (!nest.ok) return 0;
  struct Level {
    uint8_t op;
    int32_t r;
  } stack[kMeveStackDepth];
  uint8_t fn[kMeveStackDepth + 1] = {};
  int32_t r = 0;
  uint8_t op = 0;
  int d = 0;
  for (;;) {
    uint8_t b = m->PeekByte();
    if (m->Faulted()) return r;
    switch (b) {
      case kAdd:
      case kSub:
      case kMul:
      case kDiv:
      case kRem:
        m->IncPos();
        op = b;
        fn[d] = 0;
        break;
      case kFnRnd:
      case kFnPeek:
      case kFnInt:
      case kFnAbs:
      case kFnSgn:
        m->IncPos();
        fn[d] = b;
        break;
      case kOpen:
      case kFnVal:
      case kFnLen:
        m->IncPos();
        if (d == kMeveStackDepth) {
          m->Fault();  // deeper than the evaluator's 16 levels
          return r;
        }
        stack[d] = {op, r};
        ++d;
        fn[d] = 0;
        r = 0;
        op = 0;
        if (b != kOpen) {
          m->IncPos();  // the opening parenthesis
          MvxText text;
          MEVEcalcstr(m, text.data());
          r = b == kFnVal ? ValOf(text.c_str()) : static_cast<int32_t>(text.size()) * 100;
        }
        break;
      case kClose: {
        if (d == 0) return r;
        m->IncPos();
        --d;
        int32_t v = r;
        if (fn[d]) v = ApplyFunction(m, fn[d], v);
        fn[d] = 0;
        op = stack[d].op;
        r = Combine(op, stack[d].r, v);
        op = 0;
        break;
      }
      case kIntLit: {
        m->IncPos();
        int32_t v = static_cast<int32_t>(m->GetDword());
        r = Combine(op, r, v);
        op = 0;
        break;
      }
      case kIntVar: {
        MeveVarInt* var = MEVEgetvalint(m);
        r = Combine(op, r, var ? var->value : 0);
        op = 0;
        break;
      }
      default: return r;  // the end of the statement, or what follows the expression
    }
  }
}

int32_t MEVEgetint(Meve* m) { return MEVEcalcint(m) / 100; }

namespace {
// The digits of n in base 10 or 16 (upper case), written backwards ending at end; returns the first.
char* Digits(char* end, uint64_t n, unsigned base) {
  do {
    *--end = "0123456789ABCDEF"[n % base];
    n /= base;
  } while (n);
  return end;
}

// Puts text into out of size bytes as snprintf does: at most size - 1 bytes and a terminator.
void PutText(const char* text, const char* end, char* out, size_t size) {
  if (size == 0) return;
  size_t n = static_cast<size_t>(end - text);
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// The text of HEX$: the whole number of a value in upper-case hexadecimal, as 32 bits.
void HexText(int32_t v, char* out, size_t size) {
  char buf[16];
  char* end = buf + sizeof buf;
  PutText(Digits(end, static_cast<uint32_t>(v / 100), 16), end, out, size);
}
}  // namespace

void MeveValueText(int32_t v, char* out, size_t size) {
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  const int64_t mag = v < 0 ? -int64_t{v} : v;
  if (v % 100 != 0) {
    *--p = static_cast<char>('0' + mag % 10);
    *--p = static_cast<char>('0' + mag / 10 % 10);
    *--p = '.';
  }
  p = Digits(p, static_cast<uint64_t>(mag / 100), 10);
  if (v < 0) *--p = '-';
  PutText(p, end, out, size);
}

char* MEVEcalcstr(Meve* m, char* buffer) {
  buffer[0] = '\0';
  Nest nest(m);
  if (!nest.ok) return buffer;
  size_t len = 0;
  bool append = false;
  auto piece = [&](const char* p) {
    if (!append) len = 0;
    size_t n = strnlen(p, kMeveStrMax);
    if (n > kMeveStrMax - len) n = kMeveStrMax - len;
    std::memmove(buffer + len, p, n);
    len += n;
    buffer[len] = '\0';
    append = false;
  };
  for (;;) {
    uint8_t b = m->PeekByte();
    if (m->Faulted()) return buffer;
    if (b == kAdd) {
      m->IncPos();
      append = true;
    } else if (b == kStrLit) {
      m->IncPos();
      piece(m->GetStrPtr());
    } else if (b == kStrVar) {
      MeveVarStr* var = MEVEgetvalstr(m);
      piece(var ? var->value : "");
    } else if (b == kFnStr || b == kFnHex) {
      m->AddPos(2);  // the function byte and its opening parenthesis
      int32_t v = MEVEcalcint(m);
      if (m->PeekByte() == kClose) m->IncPos();
      char text[24];
      if (b == kFnStr)
        MeveValueText(v, text, sizeof text);
      else
        HexText(v, text, sizeof text);
      piece(text);
    } else {
      return buffer;
    }
  }
}

// The variable of a name operand: its pool offset in the current bank, remembered once resolved (a
// remembered offset was a good one for the bank as it is), else the string there looked up. Null and a
// fault when the offset is bad; null alone when the table is full.
template <typename Rec, typename Remembered, typename Get>
static Rec* NamedVariable(Meve* m, Remembered remembered, Get get) {
  const uint32_t offset = m->GetDword();
  if (m->Faulted()) return nullptr;
  if (Rec* v = remembered(m->bank(), offset)) return v;
  const char* name = m->PoolString(m->bank(), offset);
  if (!name) {
    m->Fault();
    return nullptr;
  }
  return get(m->bank(), offset, name);
}

static void BadVariableItem() { MeveTrace("%s", B5("MEVEgetvalint:有問提的指示。\n")); }

MeveVarInt* MEVEgetvalint(Meve* m) {
  if (m->PeekByte() != kIntVar || m->Faulted()) {
    BadVariableItem();
    return nullptr;
  }
  m->IncPos();
  MeveSys* sys = m->owner;
  return NamedVariable<MeveVarInt>(
      m, [sys](int bank, uint32_t offset) { return sys->RememberedVI(bank, offset); },
      [sys](int bank, uint32_t offset, const char* name) { return sys->GetVIAt(bank, offset, name); });
}

MeveVarStr* MEVEgetvalstr(Meve* m) {
  if (m->PeekByte() != kStrVar || m->Faulted()) {
    BadVariableItem();
    return nullptr;
  }
  m->IncPos();
  MeveSys* sys = m->owner;
  return NamedVariable<MeveVarStr>(
      m, [sys](int bank, uint32_t offset) { return sys->RememberedVS(bank, offset); },
      [sys](int bank, uint32_t offset, const char* name) { return sys->GetVSAt(bank, offset, name); });
}
