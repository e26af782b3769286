// BouData: what lasts of the daughter's adventures (current area, visits and first-visit month of the
// five areas, defeats per enemy kind) with its 480-byte save block, and BouMap, the working map walk
// that the adventure scripts build for each outing (links, treasure and enemy tables, walk steps).
// One instance, reached through cBouData.
#pragma once
#include <cstdint>

class ByteReader;
class ByteWriter;

class BouMap {
 public:
  struct Link {
    int32_t left = 0, right = 0;
  };
  struct Treasure {
    int32_t key = 0;
    int32_t codes[8] = {};
    int32_t rates[8] = {};
  };
  struct Step {
    int32_t position = 0, treasure = 0, enemy = 0, chance = 0;
  };

  void Clear() { *this = BouMap{}; }
  int SetLink(int kind, int entry, int left, int right);
  int SetTreasure(int key, const char* text);
  int AddEnemy(int kind1, int rate1, int kind2, int rate2, int kind3, int rate3);
  int SetEvent(int kind, int entry, int position, int treasure, int chance);
  int Build(int mode);
  int GetMode() const { return mode_; }  // the mode of the last Build
  int GetLinks(int* list, int capacity) const;
  int GetLeft(int x) const;
  int GetRight(int x) const;
  int FindStep(int position, int* next, int* last) const;
  int GetStepCount() const;
  int GetStepIndex(int x) const;
  int RollEncounter(int step, int chance, int* item, int* enemy);
  const Treasure* FindTreasure(int key) const;
  const Step& StepAt(int i) const { return steps_[i]; }
  int BuiltLinks() const { return built_count_; }

 private:
  int RollTreasure(int key) const;
  int32_t mode_ = 0;
  Link built_[32] = {};
  int32_t built_count_ = 0;
  Link links_[3][16] = {};
  Treasure treasures_[8] = {};
  Treasure enemy_ = {};
  Step steps_[32] = {};
  Step events_[3][16] = {};
};

class BouData {
 public:
  static constexpr int kAreas = 5;
  static constexpr int kCounters = 64;
  static constexpr int kKinds = 55;

  BouData();

  int SetArea(int area);
  int GetArea() const { return area_; }
  int GetMap(BouMap** out) {
    if (out) *out = &map_;
    return 0;
  }
  int VisitArea(int area);
  int GetAreaMonths(int area) const;
  int CountArea(int area);
  int GetAreaCount(int area) const;
  int CountDefeat(int kind);
  int GetDefeatCount(int kind) const;
  int GetTotalDefeats() const;
  int ResetAreas();

  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  struct Area {
    int32_t number = 0, visits = 0, first_month = 0, reserved = 0;
  };
  struct Counter {
    int32_t kind = 0, count = 0;
  };
  int32_t area_ = 0;
  BouMap map_;
  Area areas_[kAreas] = {};
  Counter counters_[kCounters] = {};
};

inline BouData* cBouData = nullptr;
