// The slot table every manager keeps its objects in: the handle form and its checks, the lowest free
// slot, taking and freeing, clearing slot by slot, iteration order and pass-through calls.
#include "core/slot_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Obj;
using Table = SlotTable<Obj, 4, 0x31>;

struct Obj {
  explicit Obj(int v, const Table* t = nullptr, std::vector<int>* seen = nullptr) : value(v), table(t), seen(seen) {}
  // Records, while it goes, whether its own slot still holds it.
  ~Obj() {
    if (table && seen) seen->push_back(table->At(value) == this ? -1 : value);
  }
  int Twice(int k) const { return 2 * value * k; }
  void Set(int v) { value = v; }
  int value;
  const Table* table;
  std::vector<int>* seen;
};

TEST(SlotTable, HandlesCarryTheTagAndTheSlot) {
  EXPECT_EQ(Table::HandleOf(0), 0x310000);
  EXPECT_EQ(Table::HandleOf(3), 0x310003);
  struct Case {
    int64_t handle;
    int slot;
  } cases[] = {
      {0x310000, 0},  {0x310003, 3}, {0x310004, -1},   {0x320001, -1},
      {0x000001, -1}, {0, -1},       {0xFFFFFFFF, -1}, {0x31FFFF, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    EXPECT_EQ(Table::SlotOf(static_cast<uint32_t>(c.handle)), c.slot);
    EXPECT_EQ(Table::Valid(static_cast<int32_t>(static_cast<uint32_t>(c.handle))), c.slot >= 0);
  }
}

TEST(SlotTable, LookupsNeedAGoodHandleAndAHeldSlot) {
  Table t;
  EXPECT_EQ(t.FirstFree(), 0);
  EXPECT_EQ(t.Put(0, std::make_unique<Obj>(10)), 0x310000);
  EXPECT_EQ(t.Put(2, std::make_unique<Obj>(12)), 0x310002);
  EXPECT_EQ(t.FirstFree(), 1);
  EXPECT_EQ(t.Get(0x310000)->value, 10);
  EXPECT_EQ(t.Get(0x310002)->value, 12);
  EXPECT_EQ(t.Get(0x310001), nullptr);  // well-formed, empty
  EXPECT_EQ(t.Get(0x320000), nullptr);  // another table's tag
  EXPECT_EQ(t.Get(0x310004), nullptr);  // past the last slot
  EXPECT_EQ(t.At(-1), nullptr);
  EXPECT_EQ(t.At(4), nullptr);
  EXPECT_EQ(t.FindSlot([](const Obj& o) { return o.value > 10; }), 2);
  EXPECT_EQ(t.FindSlot([](const Obj& o) { return o.value > 12; }), -1);

  t.Put(1, std::make_unique<Obj>(11));
  t.Put(3, std::make_unique<Obj>(13));
  EXPECT_EQ(t.FirstFree(), -1);
  EXPECT_TRUE(t.Free(0x310001));
  EXPECT_FALSE(t.Free(0x310001));  // already empty
  EXPECT_FALSE(t.Free(0x320003));
  EXPECT_EQ(t.FirstFree(), 1);
  EXPECT_EQ(t.Take(3)->value, 13);
  EXPECT_EQ(t.Take(3), nullptr);
  EXPECT_EQ(t.Take(7), nullptr);

  std::vector<int> order;
  t.ForEach([&](int slot, Obj& o) { order.push_back(slot * 100 + o.value); });
  EXPECT_EQ(order, (std::vector<int>{10, 212}));
}

TEST(SlotTable, ClearEmptiesEachSlotBeforeItsObjectGoes) {
  std::vector<int> seen;
  {
    Table t;
    for (int i : {0, 1, 3}) t.Put(i, std::make_unique<Obj>(i, &t, &seen));
    t.Clear();
    EXPECT_EQ(t.FirstFree(), 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));  // lowest first, none still in its slot
    t.Put(2, std::make_unique<Obj>(2));
  }  // the table's own destruction takes the rest
}

TEST(SlotTable, ForwardGivesTheAnswerOrTheBadAnswer) {
  Table t;
  t.Put(1, std::make_unique<Obj>(5));
  EXPECT_EQ(t.Forward(0x310001, -1, &Obj::Twice, 3), 30);
  EXPECT_EQ(t.Forward(0x310000, -1, &Obj::Twice, 3), -1);
  EXPECT_EQ(t.Forward(
                0x310001, -1, [](Obj& o, int k) { return o.value + k; }, 4),
            9);
  EXPECT_EQ(t.ForwardDone(0x310001, 0, 8, &Obj::Set, 7), 0);
  EXPECT_EQ(t.Get(0x310001)->value, 7);
  EXPECT_EQ(t.ForwardDone(0x310002, 0, 8, &Obj::Set, 9), 8);
  EXPECT_EQ(t.ForwardDone(0x990001, 0, 8, &Obj::Set, 9), 8);
  EXPECT_EQ(t.Get(0x310001)->value, 7);
}

}  // namespace
