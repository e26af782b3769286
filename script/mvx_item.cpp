// The item commands: owned counts, names, prices and kinds from the catalogue, the daughter's clothes
// and equipment, adding and removing items, the item-select screen of its scene task, and an item's own
// event script. The window value for the select screen is shared by every context.
#include <cstring>
#include <string>

#include "core/message.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/task_link_item_select.h"

namespace {
constexpr int kTaskCodeSelItem = 0x1F02;
constexpr int kSelectFailed = 0xFFFF;
constexpr int kEquipListMax = 32;

int32_t g_sel_param = 0;  // ItmSelSetParam, handed over by the next ItmSelect

// The catalogue record of an id; an unknown id is reported under the command and gives null.
const ItemRecord* Record(Meve& m, const char* command, int id, const char* fmt = "道具編號異常(%d)") {
  const ItemRecord* r = nullptr;
  if (cItemMan && cItemMan->GetRecord(id, &r) == 0 && r) return r;
  MEVEerror(&m, command, FormatMessage(B5(fmt), id));
  return nullptr;
}

TaskLinkItemSelect* SelTask() {
  Tsks_task* task = nullptr;
  if (!cTsks || cTsks->Search(kTaskCodeSelItem, &task) != 0) return nullptr;
  return dynamic_cast<TaskLinkItemSelect*>(task);
}

// The item-select task, created when there is none.
TaskLinkItemSelect* SelTaskMade() {
  if (TaskLinkItemSelect* t = SelTask()) return t;
  uint32_t handle = 0;
  Tsks_task* task = nullptr;
  if (!cTsks || cTsks->Create(kTaskCodeSelItem, &handle) != 0 || cTsks->GetTask(handle, &task) != 0) return nullptr;
  return dynamic_cast<TaskLinkItemSelect*>(task);
}

struct SelectState {
  int32_t resume;
  MeveVarInt* result;
};
struct UseState {
  int32_t resume;
};
}  // namespace

void MVX_cmd_ItmGetCount(Meve&, MvxOps_ItmGetCount& ops) {
  ops.IntVar<1>().Store(cItemMan ? MeveWrap(int64_t{cItemMan->GetCount(ops.Int<0>())} * 100) : 0);
}

void MVX_cmd_ItmIsEquipped(Meve&, MvxOps_ItmIsEquipped& ops) {
  ops.IntVar<1>().Store(cMusume && cMusume->IsEquipped(ops.Int<0>()) ? 100 : 0);
}

// ItmGetName id, name [, text [, unused]]: the text is the first description, then "\n" and the
// second one when it is not empty. An unknown id gives an empty name and leaves the text.
void MVX_cmd_ItmGetName(Meve&, MvxOps_ItmGetName& ops) {
  const ItemRecord* r = nullptr;
  if (!cItemMan || cItemMan->GetRecord(ops.Int<0>(), &r) != 0 || !r) {
    ops.StrVar<1>().Store("");
    return;
  }
  MvxText buffer;
  r->GetName(buffer.data(), MvxText::kSize);
  ops.StrVar<1>().Store(buffer.c_str());
  std::string text;
  r->GetText(0, buffer.data(), MvxText::kSize);
  text = buffer.c_str();
  r->GetText(1, buffer.data(), MvxText::kSize);
  if (buffer.c_str()[0]) text += "\n" + std::string(buffer.c_str());
  ops.StrVar<2>().Store(text);
}

void MVX_cmd_ItmGetPrice(Meve& m, MvxOps_ItmGetPrice& ops) {
  const ItemRecord* r = Record(m, "ItmGetPrice", ops.Int<0>());
  ops.IntVar<1>().Store(r ? MeveWrap(int64_t{r->GetPrice()} * 100) : 0);
}

void MVX_cmd_ItmSlipOn(Meve& m, MvxOps_ItmSlipOn& ops) {
  if (Record(m, "ItmSlipOn", ops.Int<0>())) cItemMan->SlipOnItem(ops.Int<0>());
}

// ItmAdd id, count: a negative count removes. Only catalogue ids enter the item box.
void MVX_cmd_ItmAdd(Meve& m, MvxOps_ItmAdd& ops) {
  if (Record(m, "ItmAdd", ops.Int<0>())) cItemMan->AddItem(ops.Int<0>(), ops.Int<1>());
}

// ItmSelAdd id {, id}: adds the ids to the item-select task (made when there is none) and redraws it.
// The list keeps ten ids; further ones are stepped over, and unknown ids are reported and left out.
void MVX_cmd_ItmSelAdd(Meve& m, MvxOps_ItmSelAdd& ops) {
  TaskLinkItemSelect* task = SelTaskMade();
  if (!task) return;
  if (ops.Has<0>() && Record(m, "ItmSelAdd", ops.Int<0>())) task->AddItem(ops.Int<0>());
  for (int i = 0; i < ops.Repeats() && ops.Has<1>(i); ++i)
    if (Record(m, "ItmSelAdd", ops.Int<1>(i))) task->AddItem(ops.Int<1>(i));
  task->Refresh();
}

// ItmSelect result, title [, mode]: shows the item-select screen the ItmSelAdd calls filled and waits
// for the choice: the id ·100, or -100 when the player cancelled. The task stays until ItmSelClose.
void MVX_cmd_ItmSelect(Meve& m, MvxOps_ItmSelect& ops) {
  MvxResume<SelectState> s(m);
  switch (m.GetWait()) {
    case 0: {
      s->resume = m.pos;
      s->result = ops.IntVar<0>().get();
      TaskLinkItemSelect* task = SelTask();
      if (!task) {
        MEVEerror(&m, "ItmSelect", B5("ItmSelAdd並沒有增加道具，因此道具選擇畫面失敗了"));
        m.SetWait(kSelectFailed);
        return m.SetYield();
      }
      task->SetParam3(ops.Has<2>() ? ops.Int<2>() : 1);
      task->SetTitle(ops.Text<1>().c_str());
      task->SetParam1(g_sel_param);
      task->Start();
      m.SetWait(1);
      return m.SetYield();
    }
    case 1: {
      // A task that went away without a choice counts as cancelled.
      TaskLinkItemSelect* task = SelTask();
      const int r = task ? task->GetResult() : -1;
      if (r != 0) {
        MvxIntRef(s->result).Store(MeveWrap(int64_t{r} * 100));
        m.SetWait(2);
      }
      return m.SetYield();
    }
    default: m.SetPos(s->resume); m.SetWait(0);
  }
}

void MVX_cmd_ItmSelClose(Meve& m, MvxOps_ItmSelClose&) {
  if (cTsks && cTsks->IsExist(kTaskCodeSelItem)) {
    if (m.GetWait() == 0) cTsks->End(kTaskCodeSelItem);
    m.SetWait(1);
    return m.SetYield();
  }
  m.SetWait(0);
}

void MVX_cmd_ItmSelSetParam(Meve&, MvxOps_ItmSelSetParam& ops) { g_sel_param = ops.Int<0>(); }

// ItmUse id: runs the item's own script on a sub-context and waits until it has ended.
void MVX_cmd_ItmUse(Meve& m, MvxOps_ItmUse& ops) {
  MvxResume<UseState> s(m);
  if (m.GetWait() == 0) {
    if (!cItemMan || cItemMan->RunItemScript(ops.Int<0>()) != 0) {
      MEVEerror(&m, "ItmUse", FormatMessage(B5("道具%04d的劇本啟動失敗"), ops.Int<0>()));
      return;
    }
    s->resume = m.pos;
    m.SetWait(1);
    return m.SetYield();
  }
  if (cItemMan && cItemMan->IsItemScriptRunning()) return m.SetYield();
  m.SetPos(s->resume);
  m.SetWait(0);
}

// ItmGetInfo id, type [, group]: both 0 for an unknown id.
void MVX_cmd_ItmGetInfo(Meve& m, MvxOps_ItmGetInfo& ops) {
  const ItemRecord* r = Record(m, "ItmGetInfo", ops.Int<0>(), "道具編號有異常(%d)");
  ops.IntVar<1>().Store(r ? MeveWrap(int64_t{r->GetType()} * 100) : 0);
  if (ops.Has<2>()) ops.IntVar<2>().Store(r ? MeveWrap(int64_t{r->group} * 100) : 0);
}

void MVX_cmd_ItmGetEquip(Meve&, MvxOps_ItmGetEquip& ops) {
  ops.IntVar<1>().Store(cMusume ? MeveWrap(int64_t{cMusume->GetEquipItem(ops.Int<0>())} * 100) : 0);
}

void MVX_cmd_ItmEquip(Meve& m, MvxOps_ItmEquip& ops) {
  if (Record(m, "ItmEquip", ops.Int<0>())) cItemMan->Equip(ops.Int<0>());
}

void MVX_cmd_ItmUnequip(Meve& m, MvxOps_ItmUnequip& ops) {
  if (Record(m, "ItmUnequip", ops.Int<0>())) cItemMan->Unequip(ops.Int<0>());
}

void MVX_cmd_ItmGetDress(Meve&, MvxOps_ItmGetDress& ops) {
  ops.IntVar<0>().Store(cMusume ? MeveWrap(int64_t{cMusume->GetDress()} * 100) : 0);
}

// ItmSelAddEquip slot: the owned items that fit equipment slot 0, 1 or 2 (types 14-16; another slot
// lists type 0), at most 32, join the item-select task without a redraw.
void MVX_cmd_ItmSelAddEquip(Meve&, MvxOps_ItmSelAddEquip& ops) {
  const int slot = ops.Int<0>();
  const int type = slot >= 0 && slot <= 2 ? 14 + slot : 0;
  if (!cItemMan) return;
  TaskLinkItemSelect* task = SelTaskMade();
  if (!task) return;
  int list[kEquipListMax];
  const int found = cItemMan->ListByType(type, list, kEquipListMax);
  for (int i = 0; i < found && i < kEquipListMax; ++i) task->AddItem(list[i]);
}

// ItmInSeason id, result: 1 before the item's season, 2 after it, 0 inside; an unknown id is reported
// and gives 0.
void MVX_cmd_ItmInSeason(Meve& m, MvxOps_ItmInSeason& ops) {
  const ItemRecord* r = Record(m, "ItmInSeason", ops.Int<0>());
  ops.IntVar<1>().Store(r ? r->InSeason() * 100 : 0);
}
