// The parameter-name label atlas of WinMan: 26 labels of 64 x 16 drawn in black into "WinMan".
#include <array>
#include <string>

#include "core/fontset.h"
#include "core/tpx.h"
#include "model/musume_codes.h"
#include "platform/big5.h"
#include "windows/win_man.h"

namespace {

// Places each parameter's name at a fixed spot of one texture, so that a parameter code can be
// turned into a source position. DrawLabelAtlas paints the texture from kLabels and GetLabelPos
// reads positions from the same table, which keeps the two in step.
struct LabelRow {
  int code, x, y;
  const char* text;  // UTF-8 source; stored padded to 8 bytes with spaces
};

// Cells are 16 high: sixteen rows run down x 0 to y 240, and the other ten start again at x 64.
constexpr std::array<LabelRow, 26> kLabels{{
    {mp::kStamina, 0, 0, "體力"},
    {mp::kSpirit, 0, 16, "精神力"},
    {mp::kAthletic, 0, 32, "運動能力"},
    {mp::kIntelligence, 0, 48, "智力"},
    {mp::kLove, 0, 64, "愛情"},
    {mp::kMorals, 0, 80, "道德"},
    {mp::kLeadership, 0, 96, "領導"},
    {mp::kTemperament, 0, 112, "氣質"},
    {mp::kCharm, 0, 128, "魅力"},
    {mp::kStress, 0, 144, "壓力"},
    {mp::kCarefulness, 0, 160, "細心"},
    {mp::kPride, 0, 176, "自尊心"},
    {mp::kIndependence, 0, 192, "獨立"},
    {mp::kHp, 0, 208, "ＨＰ"},
    {mp::kMp, 0, 224, "ＭＰ"},
    {mp::kAttack, 0, 240, "攻擊力"},
    {mp::kDefence, 64, 0, "防禦力"},
    {mp::kMagicPower, 64, 16, "魔力"},
    {mp::kMagicResistance, 64, 32, "抗魔力"},
    {mp::kHitRate, 64, 48, "命中率"},
    {mp::kEvasion, 64, 64, "迴避率"},
    {mp::kFightingSpirit, 64, 80, "戰意"},
    {mp::kSpeed, 64, 96, "速度"},
    {mp::kEnemyHp, 64, 112, "ＨＰ"},
    {mp::kEnemyMp, 64, 128, "ＭＰ"},
    {mp::kEnemyFightingSpirit, 64, 144, "戰意"},
}};

const std::string& PaddedLabel(size_t i) {
  static std::array<std::string, kLabels.size()> padded;
  if (padded[i].empty()) {
    padded[i] = B5(kLabels[i].text);
    // Counts Big5 bytes, two per character here: three characters make 6 bytes and get 2 spaces,
    // four make 8 and get none.
    if (padded[i].size() < 8) padded[i].append(8 - padded[i].size(), ' ');
  }
  return padded[i];
}

}  // namespace

int WinMan::DrawLabelAtlas() {
  if (!tex_label_) return 0xFFFF;
  const TpxColor black{255, 0, 0, 0};
  for (size_t i = 0; i < kLabels.size(); ++i)
    if (cFontSet) cFontSet->DrawText(tex_label_, 0, kLabels[i].x, kLabels[i].y, PaddedLabel(i).c_str(), &black);
  return 0;
}

int WinMan::GetLabelPos(int code, int* x, int* y) {
  for (const LabelRow& r : kLabels) {
    // Code 0 never matches, whatever the table holds; like an unknown code it gives 0, 0 and
    // 0xFFFF.
    if (r.code == code && code != 0) {
      if (x) *x = r.x;
      if (y) *y = r.y;
      return 0;
    }
  }
  if (x) *x = 0;
  if (y) *y = 0;
  return 0xFFFF;
}
