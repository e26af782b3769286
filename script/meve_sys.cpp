// MeveSys: banks and their loader, starting and polling contexts, the per-frame step, variables and the
// work area with its save block; MEVEinit / MEVEterm.
#include "script/meve_sys.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/save_transfer.h"
#include "platform/big5.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/mvx_family.h"

// A script travels from file to bank to context: an image is read and checked before it replaces a
// bank's contents, a context is started on the bank, and Exec steps the contexts once per call.
// Variables sit in fixed tables shared by the contexts and are found by name, with a per-bank
// cache keyed by pool offset. Whatever alters a bank's buffer ends in BankChanged, which drops
// that cache and makes the contexts take the bank again.
MeveSys* cMeveSys = nullptr;

MeveSys::MeveSys() {
  // No context exists yet here, which is why BankChanged tests each pointer before using it.
  ClearBanks();
  work_ = std::make_unique<int32_t[]>(kMeveWorkCells);
  ClearWork();
  ClearVI();
  ClearVS();
  for (int i = 0; i < kMeveContexts; ++i) contexts_[i] = std::make_unique<Meve>(this);
  trace_ = 1;
}

// Defined here, where Meve is a complete type, as the unique_ptr members need it for deletion.
MeveSys::~MeveSys() = default;

static bool BankOk(int bank) { return bank >= 0 && bank < kMeveBanks; }

int MeveSys::Load(int bank, const char* name) {
  if (!BankOk(bank) || !name) return kMeveFail;
  // The bank name "MEV\%s" must fit its 64 bytes whole: a cut name could name another file.
  char bank_name[64];
  // snprintf returns the full length it needed; with the 4-byte prefix a name of 59 bytes still
  // fits (63 plus the terminator) and one of 60 is refused.
  if (std::snprintf(bank_name, sizeof bank_name, "MEV\\%s", name) >= static_cast<int>(sizeof bank_name))
    return kMeveFail;
  std::string path = std::string(bank_name) + ".BBN";
  std::vector<uint8_t> data;
  if (!mev::LoadFile(path.c_str(), data)) {
    ReportMessage("MeveSys::Load", FormatMessage(B5("檔案(%s.BBN)的開啟失敗"), name));
    return kMeveFail;
  }
  if (data.size() < mev::kHeaderSize || !mev::MagicOk(data)) return kMeveFail;
  // Works on the local copy and before the check, so a stored bank holds the pool in plain form.
  if (data[2] == 'X') mev::FixPool(data);
  mev::Layout layout;
  if (!mev::CheckImage(data, &layout)) return kMeveFail;  // the bank keeps what it held
  MeveBank& b = banks_[bank];
  b.buffer = std::move(data);
  b.layout = layout;
  b.checked = true;
  std::memcpy(b.name, bank_name, sizeof b.name);
  // Comes last, so the contexts take a bank whose buffer, layout and checked flag already match.
  BankChanged(bank);
  return 0;
}

int MeveSys::Run(int bank) { return contexts_[0]->Run(bank); }

int MeveSys::ExecLabel(int bank, const char* label) { return contexts_[0]->ExecLabel(bank, label); }

int MeveSys::RunSub(int* handle, int bank) {
  if (handle) *handle = 0;
  if (!BankOk(bank) || !banks_[bank].Loaded()) return kMeveFail;
  // Context 0 is left to Run and ExecLabel, so at most three sub scripts run at a time. The handle
  // carries the context number: context 2 gives 0x20002.
  for (int i = 1; i < kMeveContexts; ++i) {
    if (contexts_[i]->IsRunning()) continue;
    if (contexts_[i]->Run(bank) != 0) return kMeveFail;
    if (handle) *handle = kMeveSubTag | i;
    return 0;
  }
  return kMeveFail;
}

int MeveSys::IsRunning() const { return contexts_[0]->IsRunning(); }

int MeveSys::IsRunningSub(int handle) const {
  // The low 16 bits index the context; numbers outside the tagged range or above the last context
  // read as not running.
  if (handle < 0x20000 || handle > 0x2FFFF || (handle & 0xFFFF) > 3) return 0;
  return contexts_[handle & 0xFFFF]->IsRunning();
}

int MeveSys::Exec() {
  for (int i = 0; i < kMeveContexts; ++i) MEVEmain(contexts_[i].get());
  // Runs after all contexts, so the families see the state this step's commands left.
  MvxFamiliesUpdate();
  return 0;
}

int MeveSys::GetRunBank() const { return contexts_[0]->IsRunning() ? contexts_[0]->bank() : -1; }

const uint8_t* MeveSys::GetBank(int bank) const {
  return BankOk(bank) && banks_[bank].Loaded() ? banks_[bank].buffer.data() : nullptr;
}

static void CopyBounded(const char* src, size_t src_max, char* dst, int size) {
  if (!dst || size <= 0) return;
  size_t n = strnlen(src, src_max);
  // A longer source is cut: with size 8, a 10-byte string gives 7 bytes and the terminator.
  if (n > static_cast<size_t>(size - 1)) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

int MeveSys::GetBankName(int bank, char* dst, int size) const {
  if (!BankOk(bank)) return kMeveFail;
  CopyBounded(banks_[bank].name, sizeof banks_[bank].name, dst, size);
  return 0;
}

int MeveSys::GetLabelName(int bank, uint32_t pool_offset, char* dst, int size) const {
  const char* s = contexts_[0]->PoolString(bank, pool_offset);
  if (!s) return kMeveFail;
  CopyBounded(s, kMeveStrMax, dst, size);
  return 0;
}

int MeveSys::AllocBank(int bank, size_t size) {
  if (!BankOk(bank)) return kMeveFail;
  banks_[bank].buffer.assign(size, 0);
  // An unchecked bank has no valid layout; PoolSizeOf then reports 0 and no slots are remembered
  // for it.
  banks_[bank].checked = false;
  BankChanged(bank);
  return 0;
}

int MeveSys::FreeBank(int bank) {
  if (!BankOk(bank) || !banks_[bank].Loaded()) return kMeveFail;
  banks_[bank].buffer.clear();
  // clear alone keeps the capacity; this asks for the memory back.
  banks_[bank].buffer.shrink_to_fit();
  banks_[bank].checked = false;
  banks_[bank].name[0] = '\0';
  BankChanged(bank);
  return 0;
}

void MeveSys::ClearBanks() {
  for (MeveBank& b : banks_) b = MeveBank{};
  for (int i = 0; i < kMeveBanks; ++i) BankChanged(i);
}

void MeveSys::FixStrPool(int bank) {
  if (!BankOk(bank) || !banks_[bank].Loaded()) return;
  mev::FixPool(banks_[bank].buffer);
  BankChanged(bank);
}

// ---- variables -------------------------------------------------------------------------------------

static void Fresh(MeveVarInt& r) { r.value = 0, r.reserved = -1; }
static void Fresh(MeveVarStr& r) { r.value[0] = '\0'; }

template <typename Rec>
static Rec* Lookup(std::array<Rec, kMeveVars>& table, const char* name, const char* caption, const char* full) {
  Rec* free_rec = nullptr;
  for (Rec& r : table) {
    if (r.name[0] == '\0') {
      // The first free record is only noted and the search goes on, so an existing variable wins
      // over creating one.
      if (!free_rec) free_rec = &r;
      continue;
    }
    if (std::strncmp(r.name, name, kMeveNameCompare) == 0) return &r;
  }
  if (!free_rec) {
    ReportMessage(caption, full);
    return nullptr;
  }
  // The stored name is cut to the compared length, so it fits the 22-byte field, and two names
  // alike in their first 20 bytes share one variable.
  size_t n = strnlen(name, kMeveNameCompare);
  std::memcpy(free_rec->name, name, n);
  free_rec->name[n] = '\0';
  Fresh(*free_rec);
  return free_rec;
}

MeveVarInt* MeveSys::GetVI(const char* name) {
  if (!name || !*name) return nullptr;  // an empty name would be a free record
  return Lookup(ivars_, name, "MeveSys::GetVI", B5("因為可使用的數值變是已用完\n無法建立新的變數."));
}

MeveVarStr* MeveSys::GetVS(const char* name) {
  if (!name || !*name) return nullptr;
  return Lookup(svars_, name, "MeveSys::GetVS", B5("因為可使用的文字列變數已經用完\n無法建立新的變數."));
}

// Looks the name up and remembers its slot for the pool offset. The slot stays right until the table is
// cleared or the bank gets other contents, which both forget what was remembered.
template <typename Rec, typename Find>
static Rec* Remember(std::array<Rec, kMeveVars>& table, std::vector<uint16_t>& slots, uint32_t pool_size,
                     uint32_t offset, const char* name, Find find) {
  Rec* found = find(name);
  // Nothing is remembered for a full table or an offset outside the pool; the next call searches
  // by name again.
  if (!found || offset >= pool_size) return found;
  if (slots.size() < pool_size) slots.resize(pool_size, 0);
  // Record 0 is stored as 1 and record 255 as 256, which leaves 0 free to mean no entry.
  slots[offset] = static_cast<uint16_t>(found - table.data() + 1);
  return found;
}

static uint32_t PoolSizeOf(const MeveBank* b) { return b && b->checked ? b->layout.PoolSize() : 0; }

MeveVarInt* MeveSys::GetVIAt(int bank, uint32_t offset, const char* name) {
  if (MeveVarInt* v = RememberedVI(bank, offset)) return v;
  if (!BankOk(bank)) return GetVI(name);
  return Remember(ivars_, ivar_slots_[bank], PoolSizeOf(Bank(bank)), offset, name,
                  [this](const char* n) { return GetVI(n); });
}

MeveVarStr* MeveSys::GetVSAt(int bank, uint32_t offset, const char* name) {
  if (MeveVarStr* v = RememberedVS(bank, offset)) return v;
  if (!BankOk(bank)) return GetVS(name);
  return Remember(svars_, svar_slots_[bank], PoolSizeOf(Bank(bank)), offset, name,
                  [this](const char* n) { return GetVS(n); });
}

void MeveSys::BankChanged(int bank) {
  if (!BankOk(bank)) return;
  ivar_slots_[bank].clear();
  svar_slots_[bank].clear();
  for (const std::unique_ptr<Meve>& c : contexts_)
    if (c) c->TakeBank();
}

void MeveSys::ClearVI() {
  for (int i = 0; i < kMeveVars; ++i) ivars_[i] = MeveVarInt{i, -1, 0, {}};
  // The records have lost their names, so a kept slot would hand out a nameless record that a
  // later variable may claim.
  for (std::vector<uint16_t>& slots : ivar_slots_) slots.clear();
}

void MeveSys::ClearVS() {
  for (MeveVarStr& s : svars_) s = MeveVarStr{};
  for (std::vector<uint16_t>& slots : svar_slots_) slots.clear();
}

int MeveSys::Peek(int cell, int32_t* out) const {
  if (cell < 0 || cell >= kMeveWorkCells || !work_) return kMeveFail;
  if (out) *out = work_[cell];
  return 0;
}

int MeveSys::Poke(int cell, int32_t value) {
  if (cell < 0 || cell >= kMeveWorkCells || !work_) return kMeveFail;
  work_[cell] = value;
  return 0;
}

int MeveSys::ClearWork() {
  if (!work_) return kMeveFail;
  std::memset(work_.get(), 0, sizeof(int32_t) * kMeveWorkCells);
  return 0;
}

int MeveSys::SaveWork(ByteWriter& out) const {
  return SaveCells(std::span<const int32_t>(work_.get(), kMeveWorkCells), out);
}

// A short block leaves the cells as they were.
int MeveSys::LoadWork(ByteReader& in) {
  return LoadCells(std::span<int32_t>(work_.get(), kMeveWorkCells), in, kMeveFail);
}

// ---- lifetime --------------------------------------------------------------------------------------

int MEVEinit() {
  MvxFamiliesInit();
  delete cMeveSys;
  cMeveSys = new MeveSys();
  return 0;
}

int MEVEterm() {
  // The contexts are destroyed before the families shut down, the reverse of the order in
  // MEVEinit.
  delete cMeveSys;
  cMeveSys = nullptr;
  MvxFamiliesTerm();
  return 0;
}
