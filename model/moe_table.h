// MoeTable: the idle figure's two tables, "moe\m1.b" (the records of each action code: motion name,
// tooltip texts, required parameter and items) and "moe\m3.b" (the variants of each motion and which
// last letters exist), read in file order.
#pragma once
#include <cstdint>
#include <vector>

struct MoeAction {  // 200 bytes
  int32_t code;
  char motion[8];
  char text1[84];
  char text2[84];
  int32_t param;     // 0 none
  int32_t items[4];  // 0 none
};

struct MoeMotion {  // 28 bytes
  char key[8];      // compared on its first 3 bytes
  char letters[8];  // the variant letters
  int32_t flag_s, flag_j, flag_n;
};

class MoeTable {
 public:
  static constexpr int kCandidates = 64;
  static constexpr int kCannotOpen = 8448;
  static constexpr int kPastEnd = 8450;

  int LoadActions();
  int LoadMotions();
  // The usable records of a code (required parameter at least 100.00, every required item owned, and a
  // motion with variant letters to play): their count and, up to 64 of them, their indices in file order.
  int FindActions(int code, int* indices) const;
  int GetAction(int index, MoeAction* out) const;
  int FindMotion(const char* name, MoeMotion* out) const;

  const std::vector<MoeAction>& Actions() const { return actions_; }
  const std::vector<MoeMotion>& Motions() const { return motions_; }

 private:
  bool Usable(const MoeAction& a) const;

  std::vector<MoeAction> actions_;
  std::vector<MoeMotion> motions_;
};
