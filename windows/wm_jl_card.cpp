// The planner's item card: the frame follows the mouse, a release over the card reports its item
// (on every release, so the same card can be picked again), and SetItem draws the item's texts.
#include "windows/wm_jl_card.h"

#include <cstdio>
#include <cstring>

#include "model/sch_man.h"
#include "platform/big5.h"
#include "windows/base_win.h"
#include "windows/win_man.h"
#include "windows/wm_pick.h"

// Shows a schedule item as a framed card and leaves the mouse logic to WMpick::Step, which works
// directly on state_ and on a copy of the shown background. A pick is reported with the item, held
// for one frame as just picked, and then the card is active again. SetState can put the card in a
// selected state, which Main keeps drawn as picked, without looking at the mouse, until SetState
// is called again.
CV5_PART_FACTORY(WMparts_JLListCard)
static_assert(WMparts_JLListCard::kWaiting == WMpick::kWaiting && WMparts_JLListCard::kActive == WMpick::kArmed);
// Main hands the state and the background to WMpick::Step as plain integers and casts the result
// back, so the values on both sides have to stay equal.
static_assert(WMparts_JLListCard::kHover == static_cast<int>(WMpick::kHover) &&
              WMparts_JLListCard::kPicked == static_cast<int>(WMpick::kPicked));

namespace {
constexpr int kBackX = 552;
// Indexed by Background, so the order has to be normal, hover, picked.
constexpr int kBackY[3] = {128, 248, 368};
constexpr int kTexW = 256;
}  // namespace

void WMparts_JLListCard::Setup() {
  w_ = kWidth;
  h_ = kHeight;
  const int32_t owner_tex = OwnerTexture();
  if (text_.Alloc(kTexW, kHeight, "WMparts_JLListCard") != 0) text_.Release();
  pieces_[0] = {0, 0, owner_tex, kBackX, kBackY[0], kTexW, kHeight};
  pieces_[1] = {0, 0, text_.Handle(), 0, 0, text_.Handle() ? kTexW : 0, text_.Handle() ? kHeight : 0};
  pieces_[2] = {216, 64, cWinMan ? cWinMan->GetIconTex() : 0, 288, 224, 32, 32};
  pieces_[3] = {182, 64, 0, 0, 0, 0, 0};
  CreateSprite(0);
  sprite_.Point(pieces_.data(), 4);
}

void WMparts_JLListCard::ShowBackground(Background b) {
  bg_ = b;
  pieces_[0].src_y = kBackY[b];
}

int WMparts_JLListCard::SetState(int state) {
  state_ = state;
  // Only kSelected shows the picked frame at once; for the waiting and active states Main sets the
  // frame from the mouse on its next run.
  ShowBackground(state == kSelected ? kPicked : kNormal);
  return 0;
}

int WMparts_JLListCard::SetItem(int id) {
  item_ = id;
  hours_ = 0;
  text_.Clear();
  CvxSchedule* item = nullptr;
  // The texts and hours were cleared above, so an unknown id leaves a blank card with 0 hours. The
  // call still returns 0 and item_ keeps the id.
  if (!cSchMan || cSchMan->GetItem(id, &item) != 0 || !item) return 0;
  item->GetHours(&hours_);
  const TpxColor black{255, 0, 0, 0};
  const TpxColor fee{255, 128, 64, 0};
  char buf[256];
  item->GetName(3, buf, sizeof buf);
  text_.Draw(16, 8, buf, 0, &black);
  for (int i = 0; i < 3; ++i) {
    // Name parts 4 to 6 are the detail lines, at y 28, 42 and 56.
    item->GetName(4 + i, buf, sizeof buf);
    text_.Draw(16, 28 + 14 * i, buf, 2, &black);
  }
  std::snprintf(buf, sizeof buf, B5("%d時間　%5d元"), hours_, item->GetPay());
  text_.Draw(120, 72, buf, 0, &fee);
  item->GetName(2, buf, sizeof buf);
  const int len = static_cast<int>(std::strlen(buf));
  // Right-aligns the text at x 240 with 8 pixels a byte: 4 bytes start at (30 - 4) * 8 = 208.
  text_.Draw((30 - len) * 8, 88, buf, 0, &black);
  return 0;
}

int WMparts_JLListCard::Main(WinInput& in) {
  if (!enabled_) return 0;
  switch (state_) {
    case kWaiting:
    case kActive: {
      int look = bg_;
      const bool picked = WMpick::Step(&state_, MouseIn(in), &look);
      ShowBackground(static_cast<Background>(look));
      if (picked) {
        Report(in, kPartEvCard, item_);
        // Overrides the state left by Step. The next frame then skips the mouse test, so one
        // release is not read twice, and makes the card active again.
        state_ = kJustPicked;
      }
      break;
    }
    case kJustPicked:
      ShowBackground(kNormal);
      state_ = kActive;
      break;
    default: ShowBackground(kPicked); break;
  }
  return 0;
}
