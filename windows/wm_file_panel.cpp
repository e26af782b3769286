// The save slot panel: SetData draws what the slot's header says, leaving out every icon and figure
// whose value lies outside its range (a damaged or foreign file cannot pick a picture or a character
// that does not exist); the panel arms once the mouse is idle and decides on a left release.
#include "windows/wm_file_panel.h"

#include <cstdio>
#include <cstring>

#include "core/pad.h"
#include "platform/big5.h"
#include "windows/base_win.h"
#include "windows/win_man.h"

// Shows one save slot as five pieces: a background row, three icons and a texture holding the
// texts. SetData redraws the texts and sets the icons; Main runs the press states and picks the
// background by changing the first piece's source row. After reporting a release the panel stays
// decided until Rearm is called, and SetData alone does not make it clickable again.
CV5_PART_FACTORY(WMparts_FilePanel)

namespace {
constexpr int kTexW = 512, kTexH = 64;
constexpr int kIcon = 32;
constexpr int kNameBytes = 31;  // the header's field less its terminator

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

void WMparts_FilePanel::Setup() {
  w_ = kWidth;
  h_ = kHeight;
  const int32_t owner_tex = OwnerTexture();
  const int32_t icon = cWinMan ? cWinMan->GetIconTex() : 0;
  if (text_.Alloc(kTexW, kTexH, "WMparts_FilePanel") != 0) text_.Release();
  pieces_[0] = {0, 0, owner_tex, 0, kRowEmpty, kWidth, kHeight};
  pieces_[1] = {296, 8, icon, 0, 160, kIcon, kIcon};
  pieces_[2] = {328, 8, icon, 352, 128, kIcon, kIcon};
  pieces_[3] = {360, 8, icon, 416, 128, kIcon, kIcon};
  // Without a text texture this piece gets size zero, so nothing is drawn from it.
  pieces_[4] = {0, 0, text_.Handle(), 0, 0, text_.Handle() ? kTexW : 0, text_.Handle() ? kTexH : 0};
  CreateSprite(0);
  sprite_.Point(pieces_.data(), static_cast<int>(pieces_.size()));
}

int WMparts_FilePanel::SetHidden(int flag) {
  if (!hideable_) return 0;
  sprite_.Show(flag != 1);
  // The flag is kept as given; here and in Main only the value 1 counts as hidden.
  hidden_ = flag;
  return 0;
}

void WMparts_FilePanel::Draw(int x, int y, const char* text, const TpxColor& colour) {
  text_.Draw(x, y, text, 1, &colour);
  texts_ += text;
  texts_ += '\n';
}

int WMparts_FilePanel::Rearm() {
  // Going back to waiting rather than armed means the release that decided the panel cannot be
  // reported a second time: the mouse has to be idle first.
  state_ = kWaiting;
  return 0;
}

int WMparts_FilePanel::SetData(int slot, int mode, const FileSlotInfo& info) {
  text_.Clear();
  texts_.clear();
  slot_ = slot;
  mode_ = mode;
  // An icon is hidden by giving its piece size zero; the piece itself stays, so the piece count is
  // fixed.
  auto icon = [&](int i, bool shown, int sx, int sy) {
    SprPart& p = pieces_[static_cast<size_t>(i)];
    p.src_x = sx;
    p.src_y = sy;
    p.width = p.height = shown ? kIcon : 0;
  };
  if (!info.present) {
    present_ = 0;
    const TpxColor grey{255, 60, 60, 60};
    Draw(16, 6, "NO DATA", grey);
    for (int i = 1; i <= 3; ++i) icon(i, false, 0, 0);
    pieces_[0].src_y = kRowEmpty;
    return 0;
  }
  present_ = 1;
  pieces_[0].src_y = kRowData;
  const TpxColor black{255, 0, 0, 0};
  char buf[80];
  std::snprintf(buf, sizeof buf, "%2d", slot);
  Draw(24, 30, buf, black);
  // The names text, never longer than the header's field allows.
  char name[kNameBytes + 1];
  // The length stops at 31 bytes even if no terminator is found, which leaves room for the one
  // written into name below.
  const size_t len = strnlen(info.text, kNameBytes);
  std::memcpy(name, info.text, len);
  name[len] = 0;
  Draw(16, 6, name, black);
  // Without a readable header the numeric fields are ignored, but the slot number, the names text
  // and the file time are still drawn.
  const bool values = info.header != 0;
  if (values && InRange(info.month, 1, 12) && InRange(info.day, 1, 31)) {
    std::snprintf(buf, sizeof buf, B5("%2d月%2d日"), info.month, info.day);
    Draw(226, 6, buf, black);
  }
  if (values && InRange(info.term, 1, 9)) {
    // Builds a two-byte Big5 full-width digit: term 1 gives 0xA2 0xB0 and term 9 gives 0xA2 0xB8.
    // The range check above keeps the second byte within these nine.
    const char term[] = {'\xA2', static_cast<char>(0xAF + info.term), 0};
    std::snprintf(buf, sizeof buf, "%s%s%s", B5("第"), term, B5("年"));
    Draw(65, 30, buf, black);
  }
  std::tm t{};
  // If the time cannot be converted, the date line is left out. tm_year counts from 1900 and
  // tm_mon from 0, hence the additions.
  if (localtime_r(&info.write_time, &t)) {
    std::snprintf(buf, sizeof buf, "DATE %04d/%02d/%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min);
    Draw(132, 30, buf, black);
  }
  // The source x is worked out even for a value out of range, which does no harm since the piece
  // then has size zero. Age 12 gives x 64.
  icon(1, values && InRange(info.age, 10, 18), (info.age - 10) * kIcon, 160);
  icon(2, values && InRange(info.sign, 1, 12), (info.sign - 1) * kIcon, 128);
  // Blood types start at the thirteenth icon of the row: value 2 gives x (2 + 12) * 32 = 448.
  icon(3, values && InRange(info.blood, 0, 3), (info.blood + 12) * kIcon, 128);
  return 0;
}

int WMparts_FilePanel::Main(WinInput& in) {
  if (!enabled_ || hidden_ == 1) return 0;
  const PadMouse& m = *PADgetMouse();
  switch (state_) {
    case kWaiting:
      // A button still down from an earlier click cannot decide the panel, since arming waits for
      // drag state 0.
      if (m.drag_state == 0) state_ = kArmed;
      break;
    case kArmed:
      // The resting row is set first on each armed frame, so the highlight goes away as soon as
      // the mouse leaves.
      pieces_[0].src_y = present_ ? kRowData : kRowEmpty;
      // Leaving before the mouse test means an empty slot in load mode shows no hover row either.
      if (mode_ == 1 && !present_) break;
      if (!MouseIn(in)) break;
      pieces_[0].src_y = (m.held & kPadMouseLeft) ? kRowPressed : kRowHover;
      if (m.drag_state == 3) {
        Report(in, kPartEvFile, slot_);
        // The pressed row stays visible after this, because the decided state no longer touches
        // the background.
        pieces_[0].src_y = kRowPressed;
        state_ = kDecided;
      }
      break;
    default: break;
  }
  return 0;
}
