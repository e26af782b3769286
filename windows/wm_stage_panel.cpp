// The stage panel: the five stages' pictures and texts, the frame following the mouse, and the one
// report per arming.
#include "windows/wm_stage_panel.h"

#include "platform/big5.h"
#include "windows/base_win.h"
#include "windows/win_man.h"
#include "windows/wm_pick.h"

// Shows one stage as three sprite pieces (picture, background, text) and turns a mouse pick into a
// single report. Setup points the sprite at pieces_, so SetStage and ShowBackground change what is
// drawn just by editing source coordinates in that array. Main passes state_ through WMpick::Step
// while the panel is waiting or active; after a pick it does nothing until Rearm.
CV5_PART_FACTORY(WMparts_StagePanel)
static_assert(WMparts_StagePanel::kWaiting == WMpick::kWaiting && WMparts_StagePanel::kActive == WMpick::kArmed);
// WMpick::Step works on state_ and look through plain int pointers, and Main casts look back to
// Background, so both numberings must agree.
static_assert(WMparts_StagePanel::kHover == static_cast<int>(WMpick::kHover) &&
              WMparts_StagePanel::kPickedLook == static_cast<int>(WMpick::kPicked));

namespace {

struct StageRow {
  int pic_x, pic_y;
  const char* text[3];  // UTF-8 source: title, line 1, line 2
};
constexpr StageRow kStageRows[WMparts_StagePanel::kStages] = {
    {416, 0, {"＜邊境的森林＞", "在人間界的郊外", "從草原前往森林的道路"}},
    {288, 104, {"＜妖精的花園＞", "有很多的妖精居住著", "妖精界的花園"}},
    {392, 104, {"＜星靈的城塞＞", "星靈們隱密的蠕動", "古老的城塞都市"}},
    {288, 208, {"＜地底的洞窟＞", "存在於地底的深處", "魔物們所棲息的魔界洞窟"}},
    {392, 208, {"＜天上的樂園＞", "在非常高的空中", "空中庭園可通往天界的神殿"}},
};
constexpr int kBackY[3] = {40, 136, 232};
constexpr int kTexW = 256, kTexH = 128;

}  // namespace

const char* WMparts_StagePanel::StageText(int stage, int line) {
  if (stage < 1 || stage > kStages || line < 0 || line > 2) return nullptr;
  return B5(kStageRows[stage - 1].text[line]);
}

void WMparts_StagePanel::Setup() {
  w_ = kWidth;
  h_ = kHeight;
  const int32_t owner_tex = OwnerTexture();
  if (text_.Alloc(kTexW, kTexH, "WMparts_StagePanel") != 0) text_.Release();
  pieces_[0] = {0, 0, owner_tex, 0, 0, 96, 96};
  pieces_[1] = {96, 0, owner_tex, 0, kBackY[kNormal], 280, 96};
  // With a zero handle the text piece gets zero size, so a failed allocation leaves the picture
  // and background drawn without text.
  pieces_[2] = {112, 16, text_.Handle(), 0, 0, text_.Handle() ? 256 : 0, text_.Handle() ? 96 : 0};
  CreateSprite(0);
  sprite_.Point(pieces_.data(), 3);
}

void WMparts_StagePanel::ShowBackground(Background b) {
  bg_ = b;
  pieces_[1].src_y = kBackY[b];
}

int WMparts_StagePanel::SetStage(int stage) {
  if (stage < 1 || stage > kStages) return 0xFFFF;
  stage_ = stage;
  text_.Clear();
  const TpxColor black{255, 0, 0, 0};
  for (int line = 0; line < 3; ++line) text_.Draw(0, 22 * line, StageText(stage, line), 0, &black);
  pieces_[0].src_x = kStageRows[stage - 1].pic_x;
  pieces_[0].src_y = kStageRows[stage - 1].pic_y;
  return 0;
}

int WMparts_StagePanel::Rearm() {
  state_ = kWaiting;
  return 0;
}

int WMparts_StagePanel::SetHidden(int flag) {
  if (hideable_) hidden_ = flag;
  return 0;
}

int WMparts_StagePanel::Main(WinInput& in) {
  if (!enabled_ || (state_ != kWaiting && state_ != kActive)) return 0;
  int look = bg_;
  const bool picked = WMpick::Step(&state_, MouseIn(in, 0, 0, kWidth, kHeight), &look);
  ShowBackground(static_cast<Background>(look));
  if (picked) {
    Report(in, kPartEvRow, stage_);
    // From here the state check at the top of Main fails, so no second report goes out and the
    // background stays as Step left it.
    state_ = kPicked;
  }
  return 0;
}
