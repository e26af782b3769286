// The statements: the one-byte opcodes LET, GOTO, GOSUB, RETURN, PRINT, IF with its blocks, FOR, NEXT,
// END, POKE, ON, block end, LOAD, RUN and CLEAR, and the skipping of code that does not run.
#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "platform/big5.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "script/mvx_text.h"

using namespace mev;

// Executes the basic statements of compiled script code. A handler starts with the context's
// position just behind its opcode and leaves it where execution goes on: behind the operands, at a
// jump target, or back at a loop body. Operands come from shared evaluators that advance the
// position and may fault the context. Code that must not run, such as the untaken side of an IF,
// is passed item by item.
void MVX_SkipItem(Meve* m) { m->AddPos(ItemLength(m->PeekByte())); }

// Passes one statement: a whole block including its end marker, or else the rest of the line
// including its line end. For a block holding one nested block, level goes 1, 2, 1, 0 and the
// position ends behind the outer end marker.
void MVX_SkipStmt(Meve* m) {
  if (m->PeekByte() == kBlockStart) {
    m->IncPos();
    int level = 1;
    for (;;) {
      uint8_t b = m->PeekByte();
      if (m->Faulted() || b == kFinalEnd) return;
      if (b == kBlockStart) ++level;
      if (b == kBlockEnd && --level == 0) {
        m->IncPos();
        return;
      }
      // Stepping by whole items keeps operand bytes that equal a block marker from changing the
      // level.
      MVX_SkipItem(m);
    }
  }
  for (;;) {
    uint8_t b = m->PeekByte();
    if (m->Faulted()) return;
    if (b == kLineEnd) {
      m->IncPos();
      return;
    }
    MVX_SkipItem(m);
  }
}

static void Let(Meve* m) {
  uint8_t b = m->PeekByte();
  if (b == kIntVar) {
    MeveVarInt* var = MEVEgetvalint(m);
    m->IncPos();  // the assignment token
    int32_t v = MEVEcalcint(m);
    // A missing variable is tested only after the expression was evaluated, so the position
    // already stands behind the statement and the script can go on.
    if (!var || m->Faulted()) return;
    if (m->owner->GetTrace() == 1 && TraceWanted()) MeveTrace(B5("變數%s=%d→%d\n"), var->name, var->value, v);
    var->value = v;
  } else if (b == kStrVar) {
    MeveVarStr* var = MEVEgetvalstr(m);
    m->IncPos();
    // The result is built in a separate buffer, so an expression that reads the assigned variable
    // still sees its old value.
    MvxText text;
    MEVEcalcstr(m, text.data());
    if (!var || m->Faulted()) return;
    static_assert(sizeof var->value == MvxText::kSize);
    std::memcpy(var->value, text.c_str(), text.size() + 1);
  } else {
    MeveTrace("%s", "LET:error.\n");
    m->Stop();
  }
}

void MVX_stmt_Let(Meve* m) { Let(m); }

void MVX_stmt_LetImplicit(Meve* m) {
  m->AddPos(-1);  // the opcode is the variable item itself
  Let(m);
}

// GOTO and GOSUB: a label item, optionally a bank. Returns false when the context stopped.
static bool JumpTarget(Meve* m, const char* caption, MeveLabel* label, int* target) {
  if (m->PeekByte() != kLabel) {
    m->Stop();
    return false;
  }
  m->IncPos();
  const char* name = m->GetStrPtr();
  *target = m->bank();
  if (m->PeekByte() == kOpSep) {
    m->IncPos();
    *target = MEVEgetint(m);
  }
  if (m->Faulted()) return false;
  if (!m->SearchLabelName(*target, name, label)) {
    const MeveBank* b = m->owner->Bank(*target);
    MEVEerror(m, caption,
              FormatMessage(B5("資料庫%d(%s)內指定跳躍的名稱'%s'不存在.\n指令停止"), *target, b ? b->name : "", name));
    m->Stop();
    return false;
  }
  if (m->owner->GetTrace() == 1 && TraceWanted())
    MeveTrace(B5("GOTO文:label=%s adr=%d:%04Xh\n"), name, *target, static_cast<unsigned>(label->code));
  return true;
}

void MVX_stmt_Goto(Meve* m) {
  MeveLabel l;
  int target;
  if (JumpTarget(m, "Goto", &l, &target)) m->Jump(target, l.code);
}

void MVX_stmt_Gosub(Meve* m) {
  MeveLabel l;
  int target;
  if (!JumpTarget(m, "Gosub", &l, &target)) return;
  // The operands are consumed and the label is found by now, so the saved position is the one
  // behind the statement and a failed lookup leaves no return entry.
  if (m->PushReturn(m->pos, m->bank()) != 0) {
    MEVEerror(m, "Gosub", B5("子回圈太深.\n指令停止"));
    m->Stop();
    return;
  }
  m->Jump(target, l.code);
}

void MVX_stmt_Return(Meve* m) {
  int32_t p, b;
  if (m->PopReturn(&p, &b) != 0) {
    MeveTrace("%s", B5("return:等級0時被RETURN.\n指令停止\n"));
    m->Stop();
    return;
  }
  m->Jump(b, p);
}

void MVX_stmt_Print(Meve* m) {
  for (;;) {
    uint8_t b = m->PeekByte();
    if (m->Faulted() || b == kLineEnd || b == kStmtSep) return;
    char text[32];
    if (b == kIntLit) {
      m->IncPos();
      MeveValueText(static_cast<int32_t>(m->GetDword()), text, sizeof text);
      MeveTrace("%s", text);
    } else if (b == kStrLit) {
      m->IncPos();
      MeveTrace("%s", m->GetStrPtr());
    } else if (b == kIntVar) {
      MeveVarInt* v = MEVEgetvalint(m);
      int32_t x = v ? v->value : 0;
      // Widened before negation, as the lowest int32 has no positive counterpart. The sign is
      // printed separately because the whole part can be zero: -50 prints as -0.50.
      int64_t mag = x < 0 ? -int64_t{x} : x;
      MeveTrace("%s%lld.%02lld", x < 0 ? "-" : "", static_cast<long long>(mag / 100),
                static_cast<long long>(mag % 100));
    } else if (b == kStrVar) {
      MeveVarStr* v = MEVEgetvalstr(m);
      MeveTrace("%s", v ? v->value : "");
    } else {
      m->IncPos();
    }
  }
}

void MVX_stmt_If(Meve* m) {
  int32_t left = MEVEcalcint(m);
  uint8_t cmp = m->PeekByte();
  m->IncPos();
  int32_t right = MEVEcalcint(m);
  if (m->Faulted()) return;
  bool truth = false;
  switch (cmp) {
    case kCmpGe: truth = left >= right; break;
    case kCmpLe: truth = left <= right; break;
    case kCmpEq: truth = left == right; break;
    case kCmpGt: truth = left > right; break;
    case kCmpLt: truth = left < right; break;
    case kCmpNe: truth = left != right; break;
    default: MeveTrace("%s", "if:???\n");
  }
  if (m->PeekByte() == kThen) m->IncPos();
  // For a test of 2 > 3, 200 > 300 is false: the then-part is skipped and, if an else follows,
  // execution enters behind it.
  if (!truth) {
    MVX_SkipStmt(m);
    if (m->PeekByte() != kElse) return;
    m->IncPos();
  }
  // Only the opening marker is consumed; the block's statements then run one after another until
  // its end marker reaches MVX_stmt_BlockEnd.
  if (m->PeekByte() == kBlockStart) m->IncPos();
}

void MVX_stmt_BlockEnd(Meve* m) {
  if (m->PeekByte() != kElse) return;
  m->IncPos();
  MVX_SkipStmt(m);  // a then-block that ran excludes its else-part
}

void MVX_stmt_For(Meve* m) {
  if (m->PeekByte() != kIntVar) {
    m->Fault();  // without its variable the rest of the statement cannot be found
    return;
  }
  MeveVarInt* var = MEVEgetvalint(m);
  m->IncPos();
  int32_t from = MEVEcalcint(m);
  m->IncPos();
  int32_t to = MEVEcalcint(m);
  // Values are hundredths, so this is a step of 1.
  int32_t step = 100;
  if (m->PeekByte() == kStep) {
    m->IncPos();
    step = MEVEcalcint(m);
  }
  if (m->Faulted() || !var) return;
  // The saved position is the start of the loop body, so NEXT does not evaluate the limits again.
  // FOR itself makes no range test: a loop from 5 to 1 still runs its body once.
  if (m->EntryFor(from, to, step, m->pos, var->name) != 0) {
    MeveTrace("%s", B5("for:FOR表滿了無法再登陸.\n"));
    return;
  }
  var->value = from;
}

void MVX_stmt_Next(Meve* m) {
  if (m->PeekByte() != kIntVar) {
    MeveTrace("%s", B5("next:無法發現變數.\n"));
    return;
  }
  MeveVarInt* var = MEVEgetvalint(m);
  if (!var) {
    MeveTrace("%s", B5("next:無法發現變數.\n"));
    return;
  }
  MeveFor f;
  if (m->SearchFor(var->name, &f) != 0) {
    MeveTrace("%s", B5("next:NEXT變數所對應的FOR表不存在.\n"));
    return;
  }
  var->value = MeveWrap(int64_t{var->value} + f.step);
  // The limit is inclusive: for 1 to 3 the variable goes 100, 200, 300, and at 400 the entry is
  // deleted, leaving 400 in the variable. A zero step uses the upward test.
  if ((f.step < 0 && var->value < f.to) || (f.step >= 0 && var->value > f.to))
    m->DeleteFor(var->name);
  else
    m->SetPos(f.loop_pos);
}

void MVX_stmt_End(Meve* m) {
  MeveTrace("%s", "end:.\n");
  m->Stop();
}

void MVX_stmt_Poke(Meve* m) {
  int32_t cell = MEVEgetint(m);
  m->IncPos();  // the separator token
  int32_t v = MEVEcalcint(m);
  if (m->Faulted()) return;
  if (m->owner->Poke(cell, v) != 0)
    MEVEerror(m, "Poke", FormatMessage(B5("POKE:位址(%d)在範圍外. 請指定0-%d之間的數值."), cell, kMeveWorkCells - 1));
}

void MVX_stmt_On(Meve* m) {
  int32_t n = MEVEgetint(m);
  uint8_t kind = m->PeekByte();
  m->IncPos();
  if (m->Faulted()) return;
  if (kind != kGoto && kind != kGosub) {
    MEVEerror(m, "On-Goto/Gosub", B5("ON [評價式]之後沒有GOTO/GOSUB."));
    m->Stop();
    return;
  }
  const char* chosen = nullptr;
  int count = 0;
  // The whole list is walked even after the match, since the position behind it serves both as the
  // GOSUB return address and for going on without a jump. With n = 2, the second name is kept and
  // the others are stepped over.
  while (m->PeekByte() == kLabel && !m->Faulted()) {
    m->IncPos();
    if (++count == n)
      chosen = m->GetStrPtr();
    else
      m->AddPos(4);
    if (m->PeekByte() == kOpSep) m->IncPos();
  }
  if (m->Faulted() || !chosen) return;  // n outside 1..count: go on behind the list
  MeveLabel l;
  if (!m->SearchLabelName(m->bank(), chosen, &l)) {
    MEVEerror(m, "On-Goto/Gosub", FormatMessage(B5("指定跳躍的名稱'%s'不存在.\n指令停止"), chosen));
    m->Stop();
    return;
  }
  if (kind == kGosub && m->PushReturn(m->pos, m->bank()) != 0) {
    MEVEerror(m, "On-Goto/Gosub", B5("ON-GOSUB:子回圈太深.\n指令停止"));
    m->Stop();
    return;
  }
  m->SetPos(l.code);
}

static void LoadOrRun(Meve* m, bool run) {
  const char* caption = run ? "Run" : "Load";
  MvxText text;
  const char* name = MEVEcalcstr(m, text.data());
  int target = m->bank();
  if (m->PeekByte() == kOpSep) {
    m->IncPos();
    target = MEVEgetint(m);
  }
  if (m->Faulted()) return;
  if (target < 0 || target >= kMeveBanks) {
    MEVEerror(m, caption, FormatMessage(B5("'%s'所指定的讀取資料庫在範圍之外(%d)"), name, target));
    return;
  }
  bool own = target == m->bank();
  if (own && !run)
    MEVEerror(
        m, caption,
        FormatMessage(B5("執行中的資料庫%d(%s)被'%s'所覆蓋.\n有可能引起錯誤."), m->bank(), m->GetBankName(), name));
  // A failed load leaves the bank as it was, so execution goes on behind the statement, even when
  // the target is the running bank.
  if (m->owner->Load(target, name) != 0) {
    MEVEerror(m, caption, FormatMessage(B5("'%s'的讀取失敗了"), name));
    return;
  }
  if (run) {
    m->Run(target);
  } else if (own) {
    // The old position belongs to the replaced code, so the new script starts from the beginning.
    m->SetPos(0);
  } else {
    MeveTrace("LOAD:bank=%d,name=%s\n", target, name);
  }
}

void MVX_stmt_Load(Meve* m) { LoadOrRun(m, false); }
void MVX_stmt_Run(Meve* m) { LoadOrRun(m, true); }

void MVX_stmt_Clear(Meve* m) {
  m->owner->ClearVI();
  m->owner->ClearVS();
  MeveTrace("%s", "========================================CLEAR!!\n");
}
