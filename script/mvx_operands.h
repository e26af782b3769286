// Operand reading for command handlers, driven by the command's signature in mev_commands.def:
// MvxOps<signature> reads the operands of one command into typed places, the result-variable
// references store into variables, and MvxResume keeps a waiting command's own state across frames.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "script/meve.h"
#include "script/mvx_text.h"

// A signature as a template argument: the string literal of a row of mev_commands.def.
template <size_t N>
struct MvxSig {
  char text[N];
  consteval MvxSig(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// The repeats an open group "{..}" (one without a count) keeps.
constexpr int kMvxOpenRepeat = 32;

namespace mvx_detail {
constexpr int kMaxStored = 64;

// Where each operand of a signature is stored. A place is one letter of the signature (the letters of a
// repeated group once); the stored operands hold every repeat of the group.
struct Layout {
  bool ok = true;
  int places = 0, stored = 0, texts = 0;
  char kind[kMaxStored] = {};         // per place
  int base[kMaxStored] = {};          // per place: its first stored operand
  int stride[kMaxStored] = {};        // per place: the letters of its repeated group, 0 outside one
  char stored_kind[kMaxStored] = {};  // per stored operand
  int text[kMaxStored] = {};          // per stored operand: its text, -1 for other kinds
  int repeat_place = -1;              // first place of the repeated group, -1 without one
  int repeat_max = 0;
};

constexpr bool IsKind(char c) { return c == 'i' || c == 'v' || c == 's' || c == 'I' || c == 'S'; }

constexpr void Store(Layout& l, char kind) {
  if (l.stored == kMaxStored) {
    l.ok = false;
    return;
  }
  l.stored_kind[l.stored] = kind;
  l.text[l.stored] = kind == 's' ? l.texts++ : -1;
  ++l.stored;
}

// Lays out a signature: optional groups nest freely; one repeated group may stand at the end.
constexpr Layout MakeLayout(const char* s) {
  Layout l;
  int open = 0, group_first = -1;
  for (int i = 0; s[i] && l.ok; ++i) {
    char c = s[i];
    if (c == '[') {
      ++open;
    } else if (c == ']') {
      l.ok = open-- > 0;
    } else if (c == '{') {
      l.ok = open == 0 && l.repeat_place < 0;
      group_first = l.places;
      l.repeat_place = l.places;
    } else if (c == '}') {
      int max = 0;
      while (s[i + 1] >= '0' && s[i + 1] <= '9') max = max * 10 + (s[++i] - '0');
      if (max == 0) max = kMvxOpenRepeat;
      const int g = l.places - group_first;
      l.ok = l.ok && group_first >= 0 && g > 0 && s[i + 1] == '\0';
      for (int p = group_first; p < l.places; ++p) l.stride[p] = g;
      for (int r = 1; r < max && l.ok; ++r)
        for (int p = group_first; p < l.places; ++p) Store(l, l.kind[p]);
      l.repeat_max = max;
      group_first = -1;
    } else if (IsKind(c) && l.places < kMaxStored) {
      l.kind[l.places] = c;
      l.base[l.places] = l.stored;
      ++l.places;
      Store(l, c);
    } else {
      l.ok = false;
    }
  }
  return l.ok && open == 0 && group_first < 0 ? l : Layout{false};
}

// Steps from operand to operand: every operand after the first follows an 0xAD separator; the
// operands end at the first place without one.
struct Cursor {
  Meve& m;
  bool first = true, ended = false;
  bool Follows() {
    if (ended) return false;
    uint8_t b = m.PeekByte();
    if (m.Faulted()) return false;
    return first ? b != mev::kLineEnd && b != mev::kStmtSep : b == mev::kOpSep;
  }
  bool Next() {
    if (!Follows()) {
      ended = true;
      return false;
    }
    if (!first) m.IncPos();
    first = false;
    return true;
  }
};

// Reads one operand of the kind; false when the context faulted. A variable place holding another
// item leaves the stream position unknown, so it faults.
bool ReadOperand(Meve& m, char kind, int32_t* value, void** var, char* text);
}  // namespace mvx_detail

// A result variable operand: null when the operand is absent (storing then does nothing).
class MvxIntRef {
 public:
  explicit MvxIntRef(MeveVarInt* v = nullptr) : v_(v) {}
  explicit operator bool() const { return v_ != nullptr; }
  MeveVarInt* get() const { return v_; }
  int32_t Get(int32_t fallback = 0) const { return v_ ? v_->value : fallback; }
  void Store(int32_t value) const {
    if (v_) v_->value = value;
  }

 private:
  MeveVarInt* v_;
};

class MvxStrRef {
 public:
  explicit MvxStrRef(MeveVarStr* v = nullptr) : v_(v) {}
  explicit operator bool() const { return v_ != nullptr; }
  MeveVarStr* get() const { return v_; }
  const char* Get() const { return v_ ? v_->value : ""; }
  // Replaces the value, cut to the 255 bytes a script string holds.
  void Store(std::string_view s) const {
    if (!v_) return;
    size_t n = s.size() < sizeof v_->value - 1 ? s.size() : sizeof v_->value - 1;
    std::memmove(v_->value, s.data(), n);
    v_->value[n] = '\0';
  }

 private:
  MeveVarStr* v_;
};

// The operands of one command with signature S. Places are numbered by the letters of S from 0 (those
// of a repeated group once); a place inside the repeated group takes the repeat's number as well. The
// accessors check the place's kind at compile time. An absent operand reads as 0, "" or a null
// variable reference.
template <MvxSig S>
class MvxOps {
 public:
  static constexpr mvx_detail::Layout kLayout = mvx_detail::MakeLayout(S.text);
  static_assert(kLayout.ok, "malformed operand signature");

  // Reads the operands at the stream position, which ends behind them. Operands past the end of the
  // list are absent; repeats past the group's maximum are read and dropped (Cut()). Anything but the
  // end of the statement behind the operands faults the context. False when the context faulted.
  bool Read(Meve& m) {
    present_.fill(false);
    repeats_ = 0;
    mvx_detail::Cursor c{m};
    const int fixed = kLayout.repeat_place < 0 ? kLayout.stored : kLayout.base[kLayout.repeat_place];
    for (int e = 0; e < fixed && !m.Faulted(); ++e) ReadStored(c, e);
    if (kLayout.repeat_place >= 0) {
      const int g = kLayout.stride[kLayout.repeat_place];
      while (!m.Faulted() && c.Follows()) {
        for (int j = 0; j < g && !m.Faulted(); ++j) {
          if (repeats_ < kLayout.repeat_max) {
            ReadStored(c, fixed + repeats_ * g + j);
          } else if (c.Next()) {  // beyond the maximum: stepped over
            int32_t value = 0;
            void* var = nullptr;
            MvxText text;
            mvx_detail::ReadOperand(m, kLayout.kind[kLayout.repeat_place + j], &value, &var, text.data());
          }
        }
        ++repeats_;
      }
    }
    if (!m.Faulted()) {
      uint8_t b = m.PeekByte();
      if (b != mev::kLineEnd && b != mev::kStmtSep) m.Fault();
    }
    return !m.Faulted();
  }

  template <int P>
  bool Has(int repeat = 0) const {
    static_assert(P >= 0 && P < kLayout.places, "no such operand");
    int e = Index<P>(repeat);
    return e >= 0 && present_[e];
  }
  // i: the whole number (the expression's value / 100).
  template <int P>
  int32_t Int(int repeat = 0) const {
    static_assert(Kind<P>() == 'i', "the operand is not an i");
    return Value_<P>(repeat);
  }
  // v: the expression's value in hundredths.
  template <int P>
  int32_t Value(int repeat = 0) const {
    static_assert(Kind<P>() == 'v', "the operand is not a v");
    return Value_<P>(repeat);
  }
  template <int P>
  const MvxText& Text(int repeat = 0) const {
    static_assert(Kind<P>() == 's', "the operand is not an s");
    static const MvxText kEmpty;
    int e = Index<P>(repeat);
    return e >= 0 && present_[e] ? texts_[kLayout.text[e]] : kEmpty;
  }
  template <int P>
  MvxIntRef IntVar(int repeat = 0) const {
    static_assert(Kind<P>() == 'I', "the operand is not an I");
    int e = Index<P>(repeat);
    return MvxIntRef(e >= 0 && present_[e] ? static_cast<MeveVarInt*>(vars_[e]) : nullptr);
  }
  template <int P>
  MvxStrRef StrVar(int repeat = 0) const {
    static_assert(Kind<P>() == 'S', "the operand is not an S");
    int e = Index<P>(repeat);
    return MvxStrRef(e >= 0 && present_[e] ? static_cast<MeveVarStr*>(vars_[e]) : nullptr);
  }
  // The repeats of the repeated group that stood in the code, and whether there were more than the
  // group keeps (those read as absent).
  int Repeats() const { return repeats_; }
  bool Cut() const { return repeats_ > kLayout.repeat_max; }

 private:
  template <int P>
  static constexpr char Kind() {
    static_assert(P >= 0 && P < kLayout.places, "no such operand");
    return kLayout.kind[P];
  }
  template <int P>
  static int Index(int repeat) {
    if (repeat == 0) return kLayout.base[P];
    if (kLayout.stride[P] == 0 || repeat < 0 || repeat >= kLayout.repeat_max) return -1;
    return kLayout.base[P] + repeat * kLayout.stride[P];
  }
  template <int P>
  int32_t Value_(int repeat) const {
    int e = Index<P>(repeat);
    return e >= 0 && present_[e] ? values_[e] : 0;
  }
  void ReadStored(mvx_detail::Cursor& c, int e) {
    if (!c.Next()) return;
    const int t = kLayout.text[e];
    present_[e] = mvx_detail::ReadOperand(c.m, kLayout.stored_kind[e], &values_[e], &vars_[e],
                                          t >= 0 ? texts_[t].data() : nullptr);
  }

  std::array<bool, kLayout.stored> present_{};
  std::array<int32_t, kLayout.stored> values_{};
  std::array<void*, kLayout.stored> vars_{};
  std::array<MvxText, kLayout.texts> texts_{};
  int repeats_ = 0;
};

// The state a waiting command keeps from frame to frame, held in the context's scratch block: loaded
// when made, stored back when it goes out of scope.
template <class T>
class MvxResume {
  static_assert(std::is_trivially_copyable_v<T>, "resumable state is copied as bytes");
  static_assert(sizeof(T) <= kMeveScratch, "resumable state must fit the scratch block");

 public:
  explicit MvxResume(Meve& m) : m_(m) { std::memcpy(&v_, m.GetScratch(), sizeof v_); }
  ~MvxResume() { std::memcpy(m_.GetScratch(), &v_, sizeof v_); }
  MvxResume(const MvxResume&) = delete;
  MvxResume& operator=(const MvxResume&) = delete;
  T* operator->() { return &v_; }
  T& operator*() { return v_; }

 private:
  Meve& m_;
  T v_;
};
