// The daughter's weekly spending of her pocket money: whether she spends this week, how much by her
// personality tendency, and which item she picks (written to a work cell for the scripts).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/item_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/random.h"
#include "script/meve_sys.h"

namespace {

constexpr int kStudyItems[] = {2000, 2001, 2002, 2010, 2011, 2012, 2013, 2020, 2021, 2022, 2023, 2024, 2025, 2026};
constexpr int kSnackItems[] = {1020, 1023, 1021, 1302, 1300, 1022};

// The shop's stock, ranges written out in order, ended by 0.
const std::vector<int>& ShopItems() {
  static const std::vector<int> list = [] {
    const int ranges[][2] = {
        {1, 4},       {10, 11},     {20, 21},     {30, 34},     {40, 41},     {50, 50},     {60, 60},     {70, 74},
        {80, 81},     {1000, 1003}, {1010, 1010}, {1020, 1023}, {1030, 1030}, {1040, 1041}, {1100, 1100}, {1200, 1201},
        {1210, 1210}, {1220, 1223}, {1230, 1230}, {1300, 1307}, {1400, 1402}, {1410, 1410}, {1500, 1502}, {1510, 1512},
        {1600, 1603}, {1610, 1611}, {2000, 2002}, {2010, 2013}, {2020, 2026}, {2030, 2030}, {2040, 2040}, {2200, 2206},
        {2300, 2301}, {2400, 2404}, {2410, 2410}, {2500, 2504}, {2510, 2514}, {2600, 2602}, {2700, 2702}, {2710, 2711},
        {2720, 2721}, {2730, 2733}, {2800, 2800}, {2810, 2810}, {2820, 2820}, {2830, 2832}, {5000, 5002}, {5010, 5010},
        {5100, 5103}, {3000, 3001}, {3010, 3011}, {3020, 3021}, {3100, 3104}, {3110, 3111}, {3120, 3121}, {3200, 3202},
        {3210, 3211}, {3300, 3301}, {3310, 3311}, {3320, 3320}, {4000, 4007},
    };
    std::vector<int> ids;
    for (const auto& r : ranges)
      for (int id = r[0]; id <= r[1]; ++id) ids.push_back(id);
    ids.push_back(0);
    return ids;
  }();
  return list;
}

// The catalogue price of an item, 0 without a record or a catalogue.
int PriceOf(int id) {
  ItemRecord* record = nullptr;
  if (!cItemMan || cItemMan->GetRecord(id, &record) != 0 || !record) return 0;
  return record->GetPrice();
}

}  // namespace

int Musume::PickItem(const int* list, int count, int lowest, int highest, int* price) {
  if (price) *price = 0;
  // An empty list has no entry to start from.
  if (!list || count <= 0) return 0;
  const int start = plat::Rand() % count;
  // The entries after the start come first, in order and wrapping around; the start entry last, so
  // that a list of one entry can still yield it.
  for (int k = 1; k <= count; ++k) {
    const int id = list[(start + k) % count];
    const int p = PriceOf(id);
    if (p > 0 && p >= lowest && p <= highest) {
      if (price) *price = p;
      return id;
    }
  }
  return 0;
}

int Musume::SpendAllowance() {
  if (cMeveSys) cMeveSys->Poke(93, 0);
  if (plat::Rand() % 100 + 1 > 30) return 0;
  const int64_t a = cOya ? cOya->GetAllowance() : 0;
  int64_t money = money_;
  if (money <= 0 || bad_condition_ != 0) return 0;
  const auto pick = [](const int* list, int n, int64_t budget, int* price) {
    const int id = PickItem(list, n, 0, static_cast<int>(std::min<int64_t>(budget, INT32_MAX)), price);
    if (cMeveSys) cMeveSys->Poke(93, static_cast<int32_t>(id * 100));
    return id;
  };
  int price = 0;
  switch (personality_) {
    case 2: {
      const int64_t budget = std::min(money, a / 5);
      pick(kStudyItems, static_cast<int>(std::size(kStudyItems)), budget, &price);
      money -= budget;
      break;
    }
    case 5: {
      const int64_t budget = std::min(money, a / 4);
      pick(kSnackItems, static_cast<int>(std::size(kSnackItems)), budget, &price);
      money -= budget;
      break;
    }
    case 1: {
      std::vector<int> items;
      int n = 0;
      shumi_.CollectItems(&items, &n);
      pick(items.data(), n, std::min(money, a / 2), &price);
      money -= std::max<int64_t>(price, a * 3 / 10);
      break;
    }
    case 4: {
      const std::vector<int>& shop = ShopItems();
      pick(shop.data(), static_cast<int>(shop.size()) - 1, std::min(money, a), &price);
      money -= price;
      break;
    }
    case 0:
    case 3: money -= a * 20 / 100; break;
    case 6: money -= a * 30 / 100; break;
    case 7: money -= a * 15 / 100; break;
    case 8: money -= a * 50 / 100; break;
    default:
      if (GetHealthRank() >= 2) money -= a * 5 / 100;
      break;
  }
  SetMoney(static_cast<int>(std::max<int64_t>(money, 0)));
  return 0;
}
