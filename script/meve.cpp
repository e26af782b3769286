// The script context Meve: its operations, the operand readers, the decoder with its 13 opcode tables,
// the per-frame step MEVEmain and the script error box.
#include "script/meve.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/message.h"
#include "platform/big5.h"
#include "script/mev_commands.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"

using namespace mev;

Meve::Meve(MeveSys* o) : owner(o), scratch_(std::make_unique<uint8_t[]>(kMeveScratch)) {}
Meve::~Meve() = default;

static bool Usable(const MeveBank* b) { return b && b->Loaded() && b->checked; }

int Meve::Run(int to_bank) {
  const MeveBank* b = owner->Bank(to_bank);
  if (!b || !b->Loaded()) return kMeveFail;
  DropWait();
  bank_ = to_bank;
  TakeBank();
  pos = 0;
  inst_start = 0;
  flags = kMeveRunning;
  depth = 0;
  faulted_ = false;
  return 0;
}

int Meve::ExecLabel(int to_bank, const char* name) {
  const MeveBank* b = owner->Bank(to_bank);
  if (!b || !b->Loaded()) return kMeveFail;
  MeveLabel l;
  if (!SearchLabelName(to_bank, name, &l)) {
    MEVEerror(this, "ExecLabel", FormatMessage(B5("資料庫%d中標籤名稱'%s'無法發現"), to_bank, name ? name : ""));
    return kMeveFail;
  }
  DropWait();
  flags = kMeveRunning;
  depth = 0;
  faulted_ = false;
  bank_ = to_bank;
  TakeBank();
  pos = l.code;
  return 0;
}

// Abandons a waiting command: what it holds is given back before its state goes.
void Meve::DropWait() {
  if (abandon_ && wait != 0) {
    Abandon a = abandon_;
    abandon_ = nullptr;
    a(*this);
  }
  SetWait(0);
}

void Meve::Stop() {
  DropWait();
  bank_ = 0;
  TakeBank();
  pos = 0;
  inst_start = 0;
  flags = 0;
  depth = 0;
  std::memset(returns, 0, sizeof returns);
  std::memset(loops, 0, sizeof loops);
}

int Meve::PushReturn(int32_t ret_pos, int32_t ret_bank) {
  if (depth >= kMeveStackDepth) return kMeveFail;
  returns[depth++] = {ret_pos, ret_bank};
  return 0;
}

int Meve::PopReturn(int32_t* ret_pos, int32_t* ret_bank) {
  if (depth <= 0) return kMeveFail;
  --depth;
  *ret_pos = returns[depth].pos;
  *ret_bank = returns[depth].bank;
  return 0;
}

static bool ForName(const MeveFor& f, const char* name) {
  return f.var[0] && std::strncmp(f.var, name, kMeveLabelCompare) == 0;
}

int Meve::EntryFor(int32_t from, int32_t to, int32_t step, int32_t loop_pos, const char* name) {
  MeveFor* slot = nullptr;
  for (MeveFor& f : loops)
    if (ForName(f, name)) {
      slot = &f;
      break;
    }
  if (!slot)
    for (MeveFor& f : loops)
      if (!f.var[0]) {
        slot = &f;
        break;
      }
  if (!slot) return kMeveFail;
  slot->from = from, slot->to = to, slot->step = step, slot->loop_pos = loop_pos;
  size_t n = strnlen(name, sizeof slot->var - 1);
  std::memcpy(slot->var, name, n);
  slot->var[n] = '\0';
  return 0;
}

int Meve::SearchFor(const char* name, MeveFor* out) const {
  for (const MeveFor& f : loops)
    if (ForName(f, name)) {
      if (out) *out = f;
      return 0;
    }
  return kMeveFail;
}

int Meve::DeleteFor(const char* name) {
  for (MeveFor& f : loops)
    if (ForName(f, name)) {
      f = MeveFor{};
      return 0;
    }
  return kMeveFail;
}

void Meve::TakeBank() {
  const MeveBank* b = owner->Bank(bank_);
  if (Usable(b)) {
    code_ = b->buffer.data() + b->layout.code;
    code_size_ = b->layout.CodeSize();
    pool_ = reinterpret_cast<const char*>(b->buffer.data() + b->layout.pool);
    pool_size_ = b->layout.PoolSize();
  } else {
    code_ = nullptr, code_size_ = 0;
    pool_ = nullptr, pool_size_ = 0;
  }
}

int Meve::CodeByte(int32_t at) const { return static_cast<uint32_t>(at) < code_size_ ? code_[at] : -1; }

int Meve::CodeSize() const { return static_cast<int>(code_size_); }

const char* Meve::OtherPoolString(int of_bank, uint32_t offset) const {
  const MeveBank* b = owner->Bank(of_bank);
  if (!Usable(b) || offset >= b->layout.PoolSize()) return nullptr;
  // The loader checked that the pool ends in a terminator, so every string in it ends inside it.
  return reinterpret_cast<const char*>(&b->buffer[b->layout.pool + offset]);
}

const char* Meve::GetStrPtr() {
  uint32_t off = GetDword();
  const char* s = faulted_ ? nullptr : PoolString(bank_, off);
  if (!s) {
    faulted_ = true;
    return "";
  }
  return s;
}

bool Meve::SearchLabelName(int in_bank, const char* name, MeveLabel* out) const {
  const MeveBank* b = owner->Bank(in_bank);
  if (!Usable(b) || !name) return false;
  for (uint32_t i = 0; i < b->layout.label_count; ++i) {
    const uint8_t* e = &b->buffer[b->layout.labels + 8 * i];
    MeveLabel l{static_cast<int32_t>(ReadU32(e)), ReadU32(e + 4)};
    const char* n = PoolString(in_bank, l.name);
    if (n && std::strncmp(n, name, kMeveLabelCompare) == 0) {
      if (out) *out = l;
      return true;
    }
  }
  return false;
}

bool Meve::SearchLabel(int in_bank, MeveLabel* out) {
  const char* name = GetStrPtr();
  if (faulted_) return false;
  return SearchLabelName(in_bank, name, out);
}

const char* Meve::GetBankName() const {
  const MeveBank* b = owner->Bank(bank_);
  return b ? b->name : "";
}

// ---- error box and trace ---------------------------------------------------------------------------

void MEVEerror(Meve* m, const char* command, const char* text) {
  char caption[256];
  std::snprintf(caption, sizeof caption, B5("%s指令  發生劇本='%s'(bank%d)"), command ? command : "", m->GetBankName(),
                m->bank());
  ShowMessage(caption, text ? text : "");
}

void MeveTrace(const char* fmt, ...) {
  if (!TraceWanted()) return;
  char line[kMessageBufferSize];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  TraceOut(line);
}

// ---- dispatch --------------------------------------------------------------------------------------

namespace {
struct Row {
  uint32_t code;
  MeveHandler handler;
};

const Row kStatements[] = {
    {kLet, MVX_stmt_Let},
    {kIntVar, MVX_stmt_LetImplicit},
    {kStrVar, MVX_stmt_LetImplicit},
    {kGoto, MVX_stmt_Goto},
    {kGosub, MVX_stmt_Gosub},
    {kReturn, MVX_stmt_Return},
    {kPrint, MVX_stmt_Print},
    {kIf, MVX_stmt_If},
    {kFor, MVX_stmt_For},
    {kNext, MVX_stmt_Next},
    {kEnd, MVX_stmt_End},
    {kFinalEnd, MVX_stmt_End},
    {kPoke, MVX_stmt_Poke},
    {kOn, MVX_stmt_On},
    {kBlockEnd, MVX_stmt_BlockEnd},
    {kLoad, MVX_stmt_Load},
    {kRun, MVX_stmt_Run},
    {kClear, MVX_stmt_Clear},
    {0, nullptr},
};

// Every signature of the table lays out for the operand reader, built or not.
#define MEVCMD(code, name, sig, built) static_assert(mvx_detail::MakeLayout(sig).ok, #name ": bad signature");
#include "script/mev_commands.def"
#undef MEVCMD

// The twelve command tables 0x1_ .. 0xC_, picked by the high nibble of the second byte.
const std::array<std::vector<Row>, 12>& CommandTables() {
  static const std::array<std::vector<Row>, 12> tables = [] {
    std::array<std::vector<Row>, 12> t;
    // A built row names its handler, so a row marked built without one fails to link.
    static const Row all[] = {
#define MEVCMD_BUILT(code, name, sig) {code, MvxInvoke<MvxOps_##name, MVX_cmd_##name>},
#define MEVCMD_UNBUILT(code, name, sig) {code, nullptr},
#include "script/mev_commands.def"
#undef MEVCMD_BUILT
#undef MEVCMD_UNBUILT
    };
    for (const Row& r : all) t[((r.code >> 12) & 0xF) - 1].push_back(r);
    for (auto& table : t) table.push_back({0, nullptr});
    return t;
  }();
  return tables;
}

const Row* Find(const Row* table, uint32_t code) {
  for (; table->handler || table->code; ++table)
    if (table->code == code) return table;
  return nullptr;
}

// The handlers by code for the decoder, so that it looks nothing up: a statement by its byte, a command
// by its first byte (0x20-0x7F) and second byte (0x10-0xCF). The first row of a code counts, as in Find.
constexpr uint32_t kFirstLow = 0x20, kFirstCount = 0x60, kSecondLow = 0x10, kSecondCount = 0xC0;

struct Dispatch {
  std::array<MeveHandler, 256> statements{};
  std::array<MeveHandler, kFirstCount * kSecondCount> commands{};
  MeveHandler Command(uint8_t b0, uint8_t b1) const {
    return commands[(b1 - kSecondLow) * kFirstCount + (b0 - kFirstLow)];
  }
};

const Dispatch& Handlers() {
  static const Dispatch d = [] {
    Dispatch t;
    std::array<bool, 256> seen_statement{};
    for (const Row* r = kStatements; r->handler || r->code; ++r)
      if (r->code < 256 && !seen_statement[r->code]) {
        seen_statement[r->code] = true;
        t.statements[r->code] = r->handler;
      }
    std::vector<bool> seen(t.commands.size());
    for (const std::vector<Row>& table : CommandTables())
      for (const Row& r : table) {
        const uint32_t b0 = r.code & 0xFF, b1 = r.code >> 8;
        if (!r.code || b0 < kFirstLow || b0 - kFirstLow >= kFirstCount || b1 < kSecondLow ||
            b1 - kSecondLow >= kSecondCount)
          continue;
        const size_t i = (b1 - kSecondLow) * kFirstCount + (b0 - kFirstLow);
        if (seen[i]) continue;
        seen[i] = true;
        t.commands[i] = r.handler;
      }
    return t;
  }();
  return d;
}
}  // namespace

MeveHandler MeveFindHandler(uint32_t code, bool statement) {
  if (statement) return code < 256 ? Handlers().statements[code] : nullptr;
  uint32_t b0 = code & 0xFF, b1 = code >> 8;
  if (b1 < 0x10 || b1 > 0xCF) return nullptr;
  if (b0 >= kFirstLow && b0 - kFirstLow < kFirstCount) return Handlers().Command(b0, b1);
  const Row* r = Find(CommandTables()[(b1 >> 4) - 1].data(), code);  // outside what the decoder reads
  return r ? r->handler : nullptr;
}

static void UnknownInstruction(Meve* m) {
  // The byte before the opcode, the opcode and three after it; bytes outside the code show as 00.
  int b[5];
  for (int i = 0; i < 5; ++i) b[i] = std::max(0, m->CodeByte(m->inst_start - 1 + i));
  m->flags &= ~kMeveRunning;
  MEVEerror(m, "??",
            FormatMessage(B5("無法處理的指令 (inst=%02X [%02X] %02X %02X %02X)"), b[0], b[1], b[2], b[3], b[4]));
}

// 0: the handler ran; 1: unknown instruction.
static int SearchReservedWord(Meve* m) {
  uint8_t b0 = m->PeekByte();
  while (!m->Faulted() && (b0 == kLineEnd || b0 == kStmtSep)) {
    m->IncPos();
    b0 = m->PeekByte();
  }
  if (m->Faulted()) return 1;
  MeveHandler h;
  int len = 1;
  if (b0 < 0x20 || b0 >= 0x80) {
    h = Handlers().statements[b0];
  } else {
    m->IncPos();
    uint8_t b1 = m->PeekByte();
    m->AddPos(-1);
    if (m->Faulted()) return 1;
    if (b1 < 0x10 || b1 > 0xCF) {
      ReportMessage("Meve::SearchReservedWord", B5("無法找到指定目錄"));
      return 1;
    }
    h = Handlers().Command(b0, b1);
    len = 2;
  }
  if (!h) return 1;
  m->AddPos(len);
  h(m);
  return 0;
}

// Run-on lifts the budget; this many instructions in one turn still end it, so that a script looping
// without a yield keeps the frame step within a frame's time (a fixed count, so runs repeat exactly).
constexpr int kRunOnGuard = 1 << 14;

int MEVEmain(Meve* m) {
  if (!m->IsRunning()) return 0;
  int total = 0;
  for (int n = 0; n < kMeveBudget && total < kRunOnGuard; ++n, ++total) {
    m->faulted_ = false;
    uint8_t b = m->PeekByte();
    while (!m->faulted_ && (b == kLineEnd || b == kStmtSep)) {
      m->IncPos();
      b = m->PeekByte();
    }
    m->inst_start = m->pos;
    int r = m->faulted_ ? 1 : SearchReservedWord(m);
    if (m->faulted_ || r != 0) {
      m->faulted_ = false;
      UnknownInstruction(m);
      return 0;
    }
    if (!m->IsRunning()) return 0;
    if (m->flags & kMeveYield) {
      m->flags &= ~kMeveYield;
      m->pos = m->inst_start;
      return 0;
    }
    if (m->flags & kMeveRunOn) n = -1;
  }
  return 0;
}
