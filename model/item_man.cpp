// The item manager: catalogue reading, the sorted item box, effects, equipment, dress, item lists,
// icon cells, item scripts and the owned-items block.
#include "model/item_man.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/byte_stream.h"
#include "core/message.h"
#include "core/pkgf.h"
#include "core/save_transfer.h"
#include "core/str.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/room_scene.h"
#include "platform/big5.h"
#include "script/meve_sys.h"

namespace {

// Failure result of most int methods here, with 0 for success. ItemBox::SubItem differs: its
// positive results are counts, so an id not held gives -1.
constexpr int kFail = 0xffff;
constexpr int kLineSize = 512;
constexpr int kTextSize = 64;   // quoted texts keep at most 63 bytes
constexpr int kAreaCell = 138;  // bits 0-3: adventure areas 2-5 opened

// A text longer than cap - 1 bytes is cut and still ends in a zero. A null buffer or zero cap
// writes nothing and the result is still 0.
int Copy(const std::string& text, char* buffer, size_t cap) {
  if (buffer && cap) std::snprintf(buffer, cap, "%s", text.c_str());
  return 0;
}

void RefreshRoomItems() {
  if (cRoomScene) cRoomScene->UpdateItemSymbols();
}

// A field missing at the end of a short line gives an empty text, so such a line still makes a
// record.
std::string Quoted(const std::vector<std::string>& f, size_t i) {
  char buffer[kTextSize] = {};
  if (i < f.size()) STRgetQuoted(f[i].c_str(), buffer, kTextSize);
  return buffer;
}

int Int(const std::vector<std::string>& f, size_t i) {
  int v = 0;
  if (i < f.size()) STRgetInt(f[i].c_str(), &v);
  return v;
}

// An empty field gives 0, a quoted text 1.
int Flag(const std::vector<std::string>& f, size_t i) {
  if (i >= f.size()) return 0;
  const char* s = f[i].c_str();
  return s[STRskipSpace(s)] == '"' ? 1 : 0;
}

// The area (2-5) that an item opens, or 0.
int AreaOf(int id) {
  switch (id) {
    case 4000: return 2;
    case 4002: return 3;
    case 4004: return 4;
    case 4006: return 5;
    default: return 0;
  }
}

}  // namespace

int ItemRecord::GetName(char* buffer, size_t cap) const { return Copy(name, buffer, cap); }

int ItemRecord::GetText(int index, char* buffer, size_t cap) const {
  if (index != 0 && index != 1) {
    Copy("", buffer, cap);
    return kFail;
  }
  return Copy(text[index], buffer, cap);
}

// The two digits of season bound the terms, both ends included: season 25 covers terms 2 to 5, so
// term 1 gives 1 and term 6 gives 2. Without a calendar the term counts as 0.
int ItemRecord::InSeason() const {
  int term = 0;
  if (cCalendar) cCalendar->GetTerm(&term);
  if (term < season / 10) return 1;
  if (term > season % 10) return 2;
  return 0;
}

// ---- ItemBox ----

void ItemBox::CompactAndSort() {
  // A dropped entry (count 0 or less) takes the last entry's place.
  int n = count_;
  // i stays put after a drop, because the entry moved into its place has not been tested yet. With
  // counts 3, 0, 0 the second slot is filled twice and n ends at 1.
  for (int i = 0; i < n;) {
    if (entries_[i].count > 0) {
      ++i;
      continue;
    }
    entries_[i] = entries_[n - 1];
    entries_[n - 1] = Entry{};
    --n;
  }
  count_ = n;
  // Sorts the first n entries alone: the cleared slots behind them have id 0 and would otherwise
  // move to the front.
  std::sort(entries_, entries_ + n, [](const Entry& a, const Entry& b) { return a.id < b.id; });
}

int ItemBox::AddItem(int id, int n) {
  for (int i = 0; i < count_; ++i) {
    if (entries_[i].id != id) continue;
    // The sum is taken in 64 bits so that a large n cannot overflow before the cap: 95 + 10 gives
    // 105, stored as 99. A negative n may bring the count to 0 or less, and CompactAndSort then
    // drops the entry.
    const int64_t sum = int64_t{entries_[i].count} + n;
    entries_[i].count = sum >= 100 ? 99 : static_cast<int32_t>(sum);
    CompactAndSort();
    return 0;
  }
  // Tested after the search, so a full box still takes more pieces of an id it already holds.
  if (count_ >= kMax) {
    ShowMessage(B5("ItemBox::AddItem"), FormatMessage(B5("道具箱已經滿了，道具%04d無法增加"), id));
    return kFail;
  }
  if (n > 0) entries_[count_++] = Entry{id, n};
  CompactAndSort();
  return 0;
}

int ItemBox::SubItem(int id, int n) {
  for (int i = 0; i < count_; ++i) {
    if (entries_[i].id != id) continue;
    entries_[i].count -= n;
    // A count above 0 leaves ids and order untouched, so sorting is needed just for a dropped
    // entry.
    if (entries_[i].count > 0) return entries_[i].count;
    CompactAndSort();
    return 0;
  }
  return -1;
}

int ItemBox::GetCount(int id) const {
  for (int i = 0; i < count_; ++i)
    if (entries_[i].id == id) return entries_[i].count;
  return 0;
}

// The cursor is a plain index, so adding or dropping an id during a walk can shift entries under
// it. At the end it stays there, giving 0, until Rewind, Clear or a successful Load.
int ItemBox::Next(int* count) {
  if (iter_ < 0 || iter_ >= count_) {
    if (count) *count = 0;
    return 0;
  }
  const Entry& e = entries_[iter_++];
  if (count) *count = e.count;
  return e.id;
}

int ItemBox::Clear() {
  count_ = 0;
  iter_ = 0;
  for (Entry& e : entries_) e = Entry{};
  return 0;
}

int ItemBox::Save(ByteWriter& w) const {
  // Sorting a copy keeps this method const and leaves the live box and its cursor untouched.
  ItemBox sorted(*this);
  sorted.CompactAndSort();
  w.I32(sorted.count_);
  for (int i = 0; i < sorted.count_; ++i) {
    w.I32(sorted.entries_[i].id);
    w.I32(sorted.entries_[i].count);
  }
  return 0;
}

int ItemBox::Load(ByteReader& r) {
  const int32_t n = r.I32();
  if (r.Failed() || n < 0 || n > kMax || !r.Fits(static_cast<uint64_t>(n), 8)) {
    r.Fail();
    return kFail;
  }
  // Entries are read into a separate box that replaces this one after the last read succeeded. Its
  // cursor is 0, so a successful load also rewinds.
  ItemBox next;
  // Braces evaluate their values from left to right, so the id is read before the count. Ordinary
  // call arguments would not promise that order.
  for (int i = 0; i < n; ++i) next.entries_[i] = Entry{r.I32(), r.I32()};
  if (r.Failed()) return kFail;
  next.count_ = n;
  *this = next;
  return 0;
}

// ---- ItemMan ----

ItemMan::ItemMan() { LoadItems(); }

int ItemMan::LoadItems() {
  // A filled catalogue refuses a second read. Records are added nowhere else, so the pointers
  // GetRecord hands out stay valid as long as the manager lives.
  if (!records_.empty()) return kFail;
  PkgfFile* file = PKGFfopen("et\\20.b", "rt");
  if (!file) return kFail;
  char line[kLineSize];
  bool header = true;
  while (!PKGFfeof(file)) {
    if (!PKGFfgets(line, sizeof line, file)) break;
    if (header) {
      header = false;
      continue;
    }
    STRdecodeLine(line);
    if (line[STRskipSpace(line)] != '"') continue;  // a line without an id is no item
    const std::vector<std::string> f = StrSplitFields(line);
    const std::string tag = Quoted(f, 0);
    int id = 0;
    // The tag's first character is skipped and the number after it is the id. A tag of one
    // character or none leaves id 0.
    if (tag.size() > 1) STRgetInt(tag.c_str() + 1, &id);
    // The first record of an id wins; later duplicates are skipped before the limit test, so they
    // never trigger the message.
    if (std::any_of(records_.begin(), records_.end(), [id](const ItemRecord& r) { return r.id == id; })) continue;
    if (static_cast<int>(records_.size()) >= kMaxRecords) {
      // The catalogue holds 256 items; the rest of the file is not read.
      ReportMessage(B5("ItemMan::LoadItems"), FormatMessage(B5("道具%04d以後無法登錄"), id));
      break;
    }
    ItemRecord r;
    r.id = id;
    r.name = Quoted(f, 1);
    r.text[0] = Quoted(f, 2);
    r.text[1] = Quoted(f, 3);
    r.price = Int(f, 4);
    r.group = Int(f, 5);
    r.type = Int(f, 6);
    r.own_effect = Quoted(f, 7);
    r.equip_effect = Quoted(f, 8);
    r.dress_effect = Quoted(f, 9);
    r.text4 = Quoted(f, 10);
    r.text5 = Quoted(f, 11);
    r.flag_a = Flag(f, 12);
    r.flag_b = Flag(f, 13);
    r.flag_c = Flag(f, 14);
    r.season = Int(f, 15);
    records_.push_back(std::move(r));
  }
  PKGFclose(file);
  return 0;
}

int ItemMan::GetRecord(int id, const ItemRecord** out) const {
  for (const ItemRecord& r : records_)
    if (r.id == id) {
      if (out) *out = &r;
      return 0;
    }
  if (out) *out = nullptr;
  return kFail;
}

int ItemMan::GetRecord(int id, ItemRecord** out) {
  const ItemRecord* r = nullptr;
  // The cast selects the const overload; without it the method would call itself without end.
  // Casting const away afterwards is valid because records_ itself is not const here.
  const int result = static_cast<const ItemMan&>(*this).GetRecord(id, &r);
  if (out) *out = const_cast<ItemRecord*>(r);
  return result;
}

int ItemMan::Clear() {
  // Unlike SubItem, this takes no effects back from the daughter; the catalogue stays loaded.
  box_.Clear();
  return 0;
}

int ItemMan::AddItem(int id, int n) {
  if (n < 0) return SubItem(id, -n);
  const int before = box_.GetCount(id);
  // A full box returns here, before an area is opened or an effect applied.
  if (const int err = box_.AddItem(id, n); err != 0) return err;
  if (const int area = AreaOf(id)) {
    if (cMeveSys) {
      int32_t cell = 0;
      cMeveSys->Peek(kAreaCell, &cell);
      // Sets one bit and keeps the others: item 4004 opens area 4, which is bit 2, value 4. Adding
      // the item again changes nothing in the cell.
      cMeveSys->Poke(kAreaCell, cell | (1 << (area - 2)));
    }
    if (cBouData) cBouData->VisitArea(area);
  }
  // The effect follows the pieces actually added: a count capped at 99 gains no effect for the pieces
  // it did not keep, so taking them all back later leaves the daughter as she was.
  const int added = box_.GetCount(id) - before;
  const ItemRecord* r = nullptr;
  if (cMusume && GetRecord(id, &r) == 0)
    for (int i = 0; i < added; ++i) cMusume->ApplyEffectStr(r->own_effect.c_str());
  if (before == 0) RefreshRoomItems();
  return 0;
}

int ItemMan::SubItem(int id, int n) {
  const int owned = box_.GetCount(id);
  // Asking for 5 with 3 owned takes 3, removes the effect three times and returns 0.
  const int taken = std::min(n, owned);
  // Nothing owned (or nothing asked) removes nothing, and says so.
  if (taken <= 0) return owned == 0 ? kFail : 0;
  box_.SubItem(id, taken);
  const ItemRecord* r = nullptr;
  if (cMusume && GetRecord(id, &r) == 0)
    for (int i = 0; i < taken; ++i) cMusume->RemoveEffectStr(r->own_effect.c_str());
  if (box_.GetCount(id) == 0) RefreshRoomItems();
  return 0;
}

// Types 14, 15 and 16 map to equipment slots 0, 1 and 2; another type cannot be equipped.
int ItemMan::SlotOfType(int type) { return type >= 14 && type <= 16 ? type - 14 : -1; }

int ItemMan::Equip(int id) {
  const ItemRecord* r = nullptr;
  if (GetRecord(id, &r) != 0) return kFail;
  const int slot = SlotOfType(r->type);
  if (slot < 0 || !cMusume) return kFail;
  const int old = cMusume->GetEquipItem(slot);
  // Equipping the same item again must stop here, or its effect would be removed and applied once
  // more.
  if (old == id) return 0;
  const ItemRecord* o = nullptr;
  // The old item's effect goes before the slot is overwritten, since the slot is the one record of
  // what was worn. An old id without a catalogue record removes nothing.
  if (GetRecord(old, &o) == 0) cMusume->RemoveEffectStr(o->equip_effect.c_str());
  cMusume->SetEquipItem(slot, id);
  cMusume->ApplyEffectStr(r->equip_effect.c_str());
  return 0;
}

int ItemMan::Unequip(int id) {
  const ItemRecord* r = nullptr;
  if (GetRecord(id, &r) != 0) return kFail;
  const int slot = SlotOfType(r->type);
  if (slot < 0 || !cMusume) return kFail;
  // An item that is not in its slot has no equipment effect to take back, so this returns 0 and
  // changes nothing.
  if (cMusume->GetEquipItem(slot) != id) return 0;
  cMusume->RemoveEffectStr(r->equip_effect.c_str());
  cMusume->SetEquipItem(slot, 0);
  return 0;
}

int ItemMan::SlipOnItem(int id) {
  if (!cMusume || cMusume->GetDress() == id) return 0;
  // Dresses have ids below 1000. The refusal comes before the old dress's effect is removed, so a
  // wrong id leaves her dressed as she was.
  if (id >= 1000) {
    ReportMessage(B5("ItemMan::SlipOnItem"), FormatMessage(B5("想穿上不是衣服的道具。拒絕執行(%d)"), id));
    return kFail;
  }
  const ItemRecord* o = nullptr;
  if (GetRecord(cMusume->GetDress(), &o) == 0) cMusume->RemoveEffectStr(o->dress_effect.c_str());
  cMusume->SetDress(id);
  const ItemRecord* r = nullptr;
  if (GetRecord(id, &r) == 0) cMusume->ApplyEffectStr(r->dress_effect.c_str());
  return 0;
}

template <class Match>
int ItemMan::List(int* list, int capacity, Match match) const {
  if (list)
    for (int i = 0; i < capacity; ++i) list[i] = 0;
  int found = 0;
  for (int i = 0; i < box_.Size(); ++i) {
    const int id = box_.At(i).id;
    if (!match(id)) continue;
    // Matches beyond the capacity are counted but not written: five matches with capacity 3 write
    // three ids and return 5. A null list just counts, and a caller walking the list must limit
    // the result itself.
    if (list && found < capacity) list[found] = id;
    ++found;
  }
  return found;
}

int ItemMan::ListByGroup(int group, int* list, int capacity) const {
  return List(list, capacity, [&](int id) {
    const ItemRecord* r = nullptr;
    return GetRecord(id, &r) == 0 && r->group == group;
  });
}

int ItemMan::ListByType(int type, int* list, int capacity) const {
  return List(list, capacity, [&](int id) {
    const ItemRecord* r = nullptr;
    return GetRecord(id, &r) == 0 && r->type == type;
  });
}

int ItemMan::ListFlagged(int* list, int capacity) const {
  return List(list, capacity, [&](int id) {
    const ItemRecord* r = nullptr;
    return GetRecord(id, &r) == 0 && r->flag_a == 1;
  });
}

int ItemMan::ListGifts(int* list, int capacity) const {
  // Gifts are chosen by id alone, so unlike the other lists this needs no catalogue record.
  return List(list, capacity, [](int id) { return (id >= 5000 && id <= 5999) || id == 1100; });
}

int ItemMan::GetIconCell(int id, int* x, int* y) const {
  const ItemRecord* r = nullptr;
  int cx = 0xffff, cy = 0xffff, result = kFail;
  if (GetRecord(id, &r) == 0 && r->type != 0) {
    result = 0;
    // Type 5 gives x 128, y 32 and type 18 gives x 32, y 64. A type above 20 returns 0 but leaves
    // both coordinates at 0xffff, so check them as well as the result.
    if (r->type >= 1 && r->type <= 16) {
      cx = 32 * (r->type - 1);
      cy = 32;
    } else if (r->type >= 17 && r->type <= 20) {
      cx = 32 * (r->type - 17);
      cy = 64;
    }
  }
  if (x) *x = cx;
  if (y) *y = cy;
  return result;
}

int ItemMan::RunItemScript(int id) {
  if (!cMeveSys) return kFail;
  char name[32];
  std::snprintf(name, sizeof name, "item\\i%04d", id);
  if (cMeveSys->Load(kScriptBank, name) != 0) return kFail;
  int handle = 0;
  if (cMeveSys->RunSub(&handle, kScriptBank) != 0) return kFail;
  // Stored once the script has started, so a failed call keeps the earlier handle. Id 12 loads
  // "item\i0012".
  script_ = handle;
  return 0;
}

int ItemMan::IsItemScriptRunning() const { return cMeveSys && script_ ? cMeveSys->IsRunningSub(script_) : 0; }

template <class Self, class IO>
int ItemMan::Transfer(Self& s, IO& io) {
  // Save and Load share this list, which keeps their order the same. The box alone is saved; the
  // catalogue and script handle are not.
  io.Block(s.box_);
  return io.Ok() ? 0 : kFail;
}

int ItemMan::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int ItemMan::Load(ByteReader& r) {
  // Loading applies no ownership effects to the daughter; it refreshes the room's items after a
  // successful read.
  if (LoadBlock(*this, r, kFail) != 0) return kFail;
  RefreshRoomItems();
  return 0;
}
