// Meve: one script context and the interpreter that runs it (decoding, the opcode tables, operand
// readers, expressions, the wait protocol, error boxes). Handlers of statements and commands receive the
// context and read their operands from its byte stream.
#pragma once
#include <cstdint>
#include <memory>

#include "script/meve_sys.h"

struct MeveLabel {
  int32_t code;   // offset in the byte code
  uint32_t name;  // pool offset of the name
};

struct MeveFor {
  int32_t from, to, step, loop_pos;
  char var[22];
};

constexpr int kMeveBudget = 90;
constexpr int kMeveStackDepth = 16;
constexpr int kMeveLabelCompare = 10;
constexpr int kMeveScratch = 512;

enum MeveFlags : uint32_t { kMeveRunning = 0x01, kMeveRunOn = 0x10, kMeveYield = 0x20 };

class Meve {
 public:
  explicit Meve(MeveSys* owner);
  ~Meve();
  Meve(const Meve&) = delete;
  Meve& operator=(const Meve&) = delete;

  int Run(int bank);
  int ExecLabel(int bank, const char* name);
  int IsRunning() const { return flags & kMeveRunning ? 1 : 0; }
  void Stop();
  int PushReturn(int32_t ret_pos, int32_t ret_bank);
  int PopReturn(int32_t* ret_pos, int32_t* ret_bank);
  int EntryFor(int32_t from, int32_t to, int32_t step, int32_t loop_pos, const char* name);
  int SearchFor(const char* name, MeveFor* out) const;
  int DeleteFor(const char* name);
  void Jump(int to_bank, int32_t to_pos) {
    pos = to_pos;
    if (to_bank != bank_) {
      bank_ = to_bank;
      TakeBank();
    }
  }
  void IncPos() { ++pos; }
  void AddPos(int n) { pos += n; }
  void SetPos(int32_t p) { pos = p; }
  // The byte at pos (not consumed). Past the end of the code it marks the context faulted.
  uint8_t PeekByte() {
    if (static_cast<uint32_t>(pos) < code_size_) return code_[pos];
    faulted_ = true;
    return mev::kFinalEnd;
  }
  void SetYield() { flags |= kMeveYield; }
  void SetRunOn() { flags |= kMeveRunOn; }
  void ClearRunOn() { flags &= ~kMeveRunOn; }
  int GetWait() const { return wait; }
  // Wait state 0 ends the waiting command, and with it the release call it left (SetAbandon).
  void SetWait(int w) {
    wait = w;
    if (w == 0) abandon_ = nullptr;
  }
  // A waiting command that holds something outside the context (a shown wait icon, a playing voice)
  // leaves the call that gives it back, made when the context is stopped or restarted from outside
  // while the command waits.
  using Abandon = void (*)(Meve&);
  void SetAbandon(Abandon a) { abandon_ = a; }
  uint8_t* GetScratch() { return scratch_.get(); }
  const char* GetBankName() const;
  // The 32-bit operand at pos. Its 4 bytes are stepped over even when they do not fit (then 0 and a fault).
  uint32_t GetDword() {
    const int32_t at = pos;
    pos += 4;
    if (at >= 0 && static_cast<uint64_t>(at) + 4 <= code_size_) return mev::ReadU32(code_ + at);
    faulted_ = true;
    return 0;
  }
  // Reads a pool offset and returns that pool string of the current bank ("" and a fault when bad).
  const char* GetStrPtr();
  // Reads a pool offset, takes that name from the current bank and finds it in the given bank's labels.
  bool SearchLabel(int in_bank, MeveLabel* out);
  bool SearchLabelName(int in_bank, const char* name, MeveLabel* out) const;
  // The pool string at an offset of a bank, or null.
  const char* PoolString(int of_bank, uint32_t offset) const {
    if (of_bank == bank_) return offset < pool_size_ ? pool_ + offset : nullptr;
    return OtherPoolString(of_bank, offset);
  }
  // Takes the code and pool of the context's bank afresh: the owner calls it whenever a bank is
  // loaded, freed or otherwise gets other contents.
  void TakeBank();

  // Marks the byte code as unreadable at this point: after the handler the context stops with the
  // unknown-instruction box. Reads past the end, bad pool offsets and over-deep expressions land here.
  void Fault() { faulted_ = true; }
  bool Faulted() const { return faulted_; }
  int CodeSize() const;
  int CodeByte(int32_t at) const;  // -1 outside the code

  // The bank the context runs in; it changes through Run, ExecLabel, Jump and Stop only.
  int bank() const { return bank_; }

  MeveSys* owner;
  int32_t pos = 0;
  int32_t inst_start = 0;
  uint32_t flags = 0;
  int depth = 0;
  struct Return {
    int32_t pos, bank;
  } returns[kMeveStackDepth] = {};
  MeveFor loops[kMeveStackDepth] = {};
  int wait = 0;
  int expr_nesting = 0;  // live expression evaluations (string and integer inside each other)

 private:
  friend int MEVEmain(Meve*);
  const char* OtherPoolString(int of_bank, uint32_t offset) const;
  void DropWait();
  std::unique_ptr<uint8_t[]> scratch_;
  Abandon abandon_ = nullptr;
  bool faulted_ = false;
  int bank_ = 0;
  // The code and pool of bank_ while it holds a checked file (else sizes 0), so that reads need no
  // look-up of the bank. TakeBank() keeps them right.
  const uint8_t* code_ = nullptr;
  uint32_t code_size_ = 0;
  const char* pool_ = nullptr;
  uint32_t pool_size_ = 0;
};

int MEVEmain(Meve* m);
int32_t MEVEcalcint(Meve* m);
int32_t MEVEgetint(Meve* m);
char* MEVEcalcstr(Meve* m, char* buffer);  // buffer of 256 bytes (MvxText::data())
MeveVarInt* MEVEgetvalint(Meve* m);
MeveVarStr* MEVEgetvalstr(Meve* m);
void MEVEerror(Meve* m, const char* command, const char* text);
void MVX_SkipItem(Meve* m);
void MVX_SkipStmt(Meve* m);

// Debug trace: formatted only when a trace sink listens (the game has no output for it).
void MeveTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The number text of a script value: "%d" when whole, else sign, whole part, '.', two digits.
void MeveValueText(int32_t v, char* out, size_t size);
// Wraps a 64-bit intermediate to the 32-bit result the scripts compute with.
inline int32_t MeveWrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
