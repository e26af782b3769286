// The parameter-name label atlas of WinMan: 26 labels of 64 x 16 drawn in black into "WinMan".
#include <array>
#include <string>

#include "core/fontset.h"
#include "core/tpx.h"
#include "platform/big5.h"
#include "windows/win_man.h"

namespace {

struct LabelRow {
  int code, x, y;
  const char* text;  // UTF-8 source; stored padded to 8 bytes with spaces
};

constexpr std::array<LabelRow, 26> kLabels{{
    {0x100, 0, 0, "體力"},     {0x101, 0, 16, "精神力"}, {0x102, 0, 32, "運動能力"}, {0x103, 0, 48, "智力"},
    {0x300, 0, 64, "愛情"},    {0x301, 0, 80, "道德"},   {0x104, 0, 96, "領導"},     {0x105, 0, 112, "氣質"},
    {0x106, 0, 128, "魅力"},   {0x200, 0, 144, "壓力"},  {0x302, 0, 160, "細心"},    {0x307, 0, 176, "自尊心"},
    {0x303, 0, 192, "獨立"},   {0x600, 0, 208, "ＨＰ"},  {0x601, 0, 224, "ＭＰ"},    {0x605, 0, 240, "攻擊力"},
    {0x606, 64, 0, "防禦力"},  {0x607, 64, 16, "魔力"},  {0x608, 64, 32, "抗魔力"},  {0x609, 64, 48, "命中率"},
    {0x60A, 64, 64, "迴避率"}, {0x604, 64, 80, "戰意"},  {0x60C, 64, 96, "速度"},    {0x680, 64, 112, "ＨＰ"},
    {0x681, 64, 128, "ＭＰ"},  {0x684, 64, 144, "戰意"},
}};

const std::string& PaddedLabel(size_t i) {
  static std::array<std::string, kLabels.size()> padded;
  if (padded[i].empty()) {
    padded[i] = B5(kLabels[i].text);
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
