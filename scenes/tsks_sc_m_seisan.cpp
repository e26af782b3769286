// The month report's states and its text: body measures, abilities, the inner values, the upbringing
// cost and the fourteen skills, each against the month's snapshot.
#include "scenes/tsks_sc_m_seisan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app.h"
#include "core/fontset.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/chara_man.h"
#include "platform/big5.h"

// State 0 builds one sprite from two pieces of the frame picture and a text texture, and MakeText
// fills that texture from the character's month snapshot. States 1 and 2 hold the report for its
// minimum time, and state 3 waits for the player. MakeText can be called again at any time, since
// it clears the texture and reads every value anew. Measures and abilities are kept in hundredths
// and cut down when printed, while money is printed as it stands.
CV5_TASK_FACTORY(Tsks_sc_M_Seisan)

namespace {
constexpr TpxColor kBlack{255, 0, 0, 0};

struct Measure {
  int code;
  const char* format;
};
constexpr Measure kBody[] = {
    {0x004, "身高　　　%3d.%1dcm（%c%3d.%1d）"}, {0x005, "體重　　　%3d.%1dkg（%c%3d.%1d）"},
    {0x006, "胸圍　　　%3d.%1dcm（%c%3d.%1d）"}, {0x007, "腰圍　　　%3d.%1dcm（%c%3d.%1d）"},
    {0x008, "臀圍　　　%3d.%1dcm（%c%3d.%1d）"},
};
constexpr Measure kValues[] = {
    {0x100, "體力　　　%3d（%c%3d）"}, {0x101, "精神力　　%3d（%c%3d）"}, {0x102, "運動能力　%3d（%c%3d）"},
    {0x103, "智力　　　%3d（%c%3d）"}, {0x104, "領導　　　%3d（%c%3d）"}, {0x105, "氣質　　　%3d（%c%3d）"},
    {0x106, "魅力　　　%3d（%c%3d）"}, {0x200, "壓力　　　%3d（%c%3d）"}, {0x300, "愛情　　　%3d（%c%3d）"},
    {0x301, "道德　　　%3d（%c%3d）"}, {0x302, "細心　　　%3d（%c%3d）"},
};
// One height for each row of kValues, in the same order; the two tables must grow together.
constexpr int kValueY[] = {112, 128, 144, 160, 176, 192, 208, 224, 240, 256, 272};
constexpr const char* kSkills[] = {"劍術", "格鬥", "游泳", "魔法", "言靈", "分析", "音樂",
                                   "舞蹈", "演技", "繪畫", "烹飪", "時尚", "御宅", "交易"};
constexpr const char* kFillers[] = {"", "　", "　　", "　　　", "　　　　"};

// The sign is printed apart from the number because division would lose it: a change of -54 has 0
// whole units, yet must read as -0.5.
char Sign(int64_t change) { return change < 0 ? '-' : '+'; }
int Magnitude(int64_t change) { return static_cast<int>(change < 0 ? -change : change); }

void Draw(int32_t texture, int x, int y, const char* text) {
  if (cFontSet) cFontSet->DrawText(texture, 0, x, y, text, &kBlack);
}
}  // namespace

Tsks_sc_M_Seisan::~Tsks_sc_M_Seisan() {
  SPRrelease(&sprite_);
  TPXrelease(text_);
  TPXrelease(frame_);
}

int Tsks_sc_M_Seisan::MakeText() {
  // Without a texture or a snapshot it returns before clearing, so any text already drawn stays.
  ParamSnapshot* snap = nullptr;
  if (!text_ || !cCharaMan || cCharaMan->GetSnapshot(&snap) != 0 || !snap) return 0xFFFF;
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(text_, 0, 0, kTextSize, kTextSize, &clear);
  char line[256];
  int now = 0, then = 0;

  int y = 0;
  for (const Measure& m : kBody) {
    snap->GetParam(m.code, &now, &then);
    // Widened before subtracting, so that two distant int values cannot overflow.
    const int64_t d = int64_t{now} - then;
    // 15234 against 15180 prints 152.3 and +0.5: the change of 54 has 0 whole units and 5 tenths,
    // and the last digit is dropped, not rounded.
    std::snprintf(line, sizeof line, B5(m.format), now / 100, (now / 10) % 10, Sign(d), Magnitude(d) / 100,
                  (Magnitude(d) / 10) % 10);
    Draw(text_, 0, y, line);
    y += 16;
  }
  snap->GetParam(0x00A, &now, &then);
  std::snprintf(line, sizeof line, B5("視力　　　%3d.%1d　← %3d.%1d"), now / 100, (now / 10) % 10, then / 100,
                (then / 10) % 10);
  Draw(text_, 0, 80, line);

  for (size_t i = 0; i < std::size(kValues); ++i) {
    snap->GetParam(kValues[i].code, &now, &then);
    const int64_t d = int64_t{now} - then;
    std::snprintf(line, sizeof line, B5(kValues[i].format), now / 100, Sign(d), Magnitude(d) / 100);
    Draw(text_, 0, kValueY[i], line);
  }

  snap->GetMoney(&now, &then);
  const int64_t spent = int64_t{now} - then;
  std::snprintf(line, sizeof line, B5("養育費　　　　　　　%6d元"), now);
  Draw(text_, 240, 256, line);
  std::snprintf(line, sizeof line, B5("（%c%6d元）"), Sign(spent), Magnitude(spent));
  Draw(text_, 376, 272, line);

  for (int i = 0; i < static_cast<int>(std::size(kSkills)); ++i) {
    // Cleared for each skill, so a read that writes nothing prints zero instead of the row before.
    now = then = 0;
    snap->GetSkill(0xA01 + i, &now, &then);
    const char* name = B5(kSkills[i]);
    // Big5 takes two bytes a character, so a two-character name gives 4 / 2 = 2 and gets two wide
    // blanks. The min keeps the unsigned subtraction from wrapping and the index inside kFillers.
    const size_t fill = 4 - std::min<size_t>(4, std::strlen(name) / 2);
    // The level is in ten-thousandths and the gain in hundredths: 23456 against 22000 prints level
    // 2 and +14.
    std::snprintf(line, sizeof line, B5("%s技能%s　Lv.%2d（+%3d）"), name, B5(kFillers[fill]), now / 10000,
                  static_cast<int>((int64_t{now} - then) / 100));
    Draw(text_, 240, 16 * i, line);
  }
  return 0;
}

int Tsks_sc_M_Seisan::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0: {
      TPXload(&frame_, "m_seisan");
      TPXcreate(&text_, kTextSize, kTextSize, "Tsks_sc_M_Seisan");
      parts_[0] = SprPart{0, 0, frame_, 0, 0, 256, 344};
      // Source columns 240 to 255 are drawn in both pieces, which makes the frame 528 wide. The
      // text part comes last so that it lies over them.
      parts_[1] = SprPart{256, 0, frame_, 240, 0, 272, 344};
      parts_[2] = SprPart{24, 24, text_, 0, 0, kTextSize, 344};
      const SprRec desc = SPRdesc(kLayer, kX, kY, parts_.data(), static_cast<int>(parts_.size()));
      SPRcreate(&sprite_, &desc);
      MakeText();
      state = 1;
      return 0;
    }
    case 1:
      // Timed from the frame after loading, so that slow loading does not eat into the minimum
      // time.
      since_ = Now();
      state = 2;
      [[fallthrough]];
    case 2:
      if (App.ScreenChanged) MakeText();
      if (Now() - since_ < kMinimumMs) return 0;
      state = 3;
      return 0;
    case 3:
      if (App.ScreenChanged) MakeText();
      if (Released() || KeyHit(kPadSpace)) return kFinished;
      return 0;
    default: return kFinished;
  }
}
