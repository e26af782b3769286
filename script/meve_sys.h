// MeveSys: the script system. It owns the 20 code banks, the 4 script contexts, the integer and string
// variables and the 1024-cell work area, loads compiled scripts "MEV\%s.BBN" and steps the contexts once
// a frame. Reached through cMeveSys (null outside MEVEinit..MEVEterm).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/mev_format.h"

class Meve;
class ByteReader;
class ByteWriter;

constexpr int kMeveBanks = 20;
constexpr int kMeveContexts = 4;
constexpr int kMeveVars = 256;
constexpr int kMeveWorkCells = 1024;
constexpr int kMeveFail = 0xFF00;
constexpr int kMeveSubTag = 0x20000;
constexpr int kMeveNameCompare = 20;  // variable names are the same in their first 20 bytes
constexpr int kMeveStrMax = 255;

struct MeveVarInt {
  int32_t number;
  int32_t reserved;
  int32_t value;  // scaled by 100
  char name[22];
};

struct MeveVarStr {
  char name[22];
  char value[256];
};

struct MeveBank {
  char name[64] = {};
  std::vector<uint8_t> buffer;  // the whole file, pool plain; empty when the bank is not loaded
  mev::Layout layout;           // valid while the buffer holds a checked file
  bool checked = false;
  bool Loaded() const { return !buffer.empty(); }
};

class MeveSys {
 public:
  MeveSys();
  ~MeveSys();
  MeveSys(const MeveSys&) = delete;
  MeveSys& operator=(const MeveSys&) = delete;

  // Banks and contexts.
  int Load(int bank, const char* name);
  int Run(int bank);
  int ExecLabel(int bank, const char* label);
  int RunSub(int* handle, int bank);
  int IsRunning() const;
  int IsRunningSub(int handle) const;
  int Exec();
  int GetRunBank() const;
  const uint8_t* GetBank(int bank) const;
  // Copies the bank's name into dst of size bytes (at most size - 1 and a terminator).
  int GetBankName(int bank, char* dst, int size) const;
  int GetLabelName(int bank, uint32_t pool_offset, char* dst, int size) const;
  int AllocBank(int bank, size_t size);
  int FreeBank(int bank);
  void ClearBanks();
  void FixStrPool(int bank);

  // Variables and the work area.
  MeveVarInt* GetVI(const char* name);
  MeveVarStr* GetVS(const char* name);
  // The variable named by the pool string at `offset` of `bank` (name is that string). The slot found
  // the first time is remembered per bank and offset until the table is cleared or the bank gets other
  // contents, so a lookup costs the same however many variables exist.
  MeveVarInt* GetVIAt(int bank, uint32_t offset, const char* name);
  MeveVarStr* GetVSAt(int bank, uint32_t offset, const char* name);
  // The remembered variable of a pool offset, or null when there is none yet (then use GetV?At).
  MeveVarInt* RememberedVI(int bank, uint32_t offset) { return Remembered(ivars_, ivar_slots_, bank, offset); }
  MeveVarStr* RememberedVS(int bank, uint32_t offset) { return Remembered(svars_, svar_slots_, bank, offset); }
  void ClearVI();
  void ClearVS();
  int Peek(int cell, int32_t* out) const;
  int Poke(int cell, int32_t value);
  int ClearWork();
  int SaveWork(ByteWriter& out) const;
  int LoadWork(ByteReader& in);
  void SetTrace(int on) { trace_ = on; }
  int GetTrace() const { return trace_; }

  Meve* Context(int index) const { return index >= 0 && index < kMeveContexts ? contexts_[index].get() : nullptr; }
  const MeveBank* Bank(int bank) const { return bank >= 0 && bank < kMeveBanks ? &banks_[bank] : nullptr; }
  const std::array<MeveVarInt, kMeveVars>& IntVars() const { return ivars_; }

 private:
  std::array<std::unique_ptr<Meve>, kMeveContexts> contexts_;
  std::array<MeveBank, kMeveBanks> banks_;
  std::array<MeveVarInt, kMeveVars> ivars_{};
  std::array<MeveVarStr, kMeveVars> svars_{};
  // Per bank, indexed by pool offset: the slot number + 1 found for the name there (0: none yet).
  std::array<std::vector<uint16_t>, kMeveBanks> ivar_slots_, svar_slots_;
  // A bank got other contents: its remembered slots are forgotten and the contexts take it afresh.
  void BankChanged(int bank);
  template <typename Rec>
  static Rec* Remembered(std::array<Rec, kMeveVars>& table, std::array<std::vector<uint16_t>, kMeveBanks>& slots,
                         int bank, uint32_t offset) {
    if (bank < 0 || bank >= kMeveBanks) return nullptr;
    const std::vector<uint16_t>& s = slots[bank];
    return offset < s.size() && s[offset] ? &table[s[offset] - 1] : nullptr;
  }
  std::unique_ptr<int32_t[]> work_;
  int trace_ = 1;
};

extern MeveSys* cMeveSys;

int MEVEinit();
int MEVEterm();
