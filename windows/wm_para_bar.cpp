// The parameter-change bar: its pieces, the counting step and the numbers text.
#include "windows/wm_para_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/env.h"
#include "core/fontset.h"
#include "core/pad.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "windows/win_man.h"

namespace {
// Animates a parameter's change as a name, a gauge and a number, with values held in hundredths.
// SetParam reads the range and draws the start value; Start begins the count, and Main moves the
// shown value each frame and redraws until the target is reached. One texture holds all the text,
// split at x 112: the name on the left, and on the right the numbers, which can be cleared without
// touching the name.
constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr TpxColor kBlue{255, 0, 0, 255};
constexpr TpxColor kRed{255, 255, 0, 0};
}  // namespace

std::string WMparts_ParaBar::Hundredths(int v) {
  char body[32];
  // The sign is written apart because -50 / 100 is 0 and would lose it; -50 becomes -0.50, padded
  // with one space to six characters.
  std::snprintf(body, sizeof body, "%s%d.%02d", v < 0 ? "-" : "", std::abs(v) / 100, std::abs(v) % 100);
  std::string s = body;
  if (s.size() < 6) s.insert(0, 6 - s.size(), ' ');
  return s;
}

// The fast-forward key (or its toggle), or the schedule animation switched off.
bool WMparts_ParaBar::FastForward() {
  return (PADgetKeys()->held & kPadFast) != 0 || EnvSettings[kEnvScheduleAnim] == 1;
}

void WMparts_ParaBar::Setup() {
  text_.Alloc(256, 32, "WMparts_ParaBar");
  CreateSprite(5);
  const int32_t parts = cWinMan ? cWinMan->GetPartsTex() : 0;
  sprite_.Piece(0) = {0, 0, parts, 0, 448, 376, 24};
  sprite_.Piece(1) = {8, 4, text_.Handle(), 0, 0, 112, 24};
  sprite_.Piece(2) = {238, 4, text_.Handle(), 112, 0, 144, 24};
  sprite_.Piece(3) = {99, 4, parts, 0, 488, 136, 16};
  sprite_.Piece(4) = {99, 4, parts, 0, 472, 0, 16};
}

int WMparts_ParaBar::SetParam(int code, int start, int target) {
  char name[64] = {};
  // An unknown code returns here, before any field changes, so the bar keeps its previous
  // parameter.
  if (const int r = Musume::GetParamName(code, name, sizeof name); r != 0) return r;
  int value = 0;
  min_ = max_ = 0;
  if (cMusume) cMusume->GetParamValue(code, &value, &min_, &max_);
  code_ = code;
  start_ = shown_value_ = start;
  // std::clamp needs ordered bounds, so the upper one is raised to min_ if needed. Without cMusume
  // both are 0 and so is the target.
  target_ = std::clamp(target, min_, std::max(min_, max_));
  sign_ = start < target_ ? 1 : -1;
  // The kind selects the number format in DrawNumbers, and kind 1 also takes its gauge images from
  // x 284.
  kind_ = code >= 0x300 && code <= 0x307 ? 1 : code >= 0xA00 && code <= 0xA62 ? 2 : 0;
  const int sx = kind_ == 1 ? 284 : 0;
  sprite_.Piece(3).src_x = sx;
  sprite_.Piece(4).src_x = sx;
  text_.Clear();
  DrawName();
  DrawNumbers();
  return 0;
}

void WMparts_ParaBar::DrawName() {
  char name[64] = {};
  Musume::GetParamName(code_, name, sizeof name);
  text_.Draw(0, 0, name, 0, &kBlack);
}

void WMparts_ParaBar::DrawNumbers() {
  // The counting area is cleared first: the numbers are drawn again every frame.
  text_.Fill(112, 0, 144, 32, nullptr);
  char buf[48];
  if (kind_ == 2) {
    // A skill value holds its level in the ten-thousands: 34550 shows level 3 and 45.50.
    const int level = shown_value_ / 10000;
    // The level sits inside the name's half of the texture, which the clearing above does not
    // reach, so its own strip is cleared too.
    text_.Fill(67, 0, 45, 32, nullptr);
    std::snprintf(buf, sizeof buf, "%2d", level);
    text_.Draw(level < 10 ? 67 : 70, 0, buf, 0, &kBlack);
    text_.Draw(112, 0, Hundredths(shown_value_ % 10000).c_str(), 0, &kBlack);
  } else if (kind_ == 1 && shown_value_ == -10000) {
    // Hundredths would give -100.00, seven characters, so one decimal is dropped to keep the width
    // at six.
    text_.Draw(112, 0, "-100.0", 0, &kBlack);
  } else {
    text_.Draw(112, 0, Hundredths(shown_value_).c_str(), 0, &kBlack);
  }
  const int span = max_ - min_;
  // The gauge is 136 pixels for the whole range: 5000 in a range of -10000 to 10000 gives 15000 *
  // 136 / 20000 = 102. An empty range gives width 0 and avoids dividing by zero.
  sprite_.Piece(4).width = span > 0 ? std::clamp((shown_value_ - min_) * 136 / span, 0, 136) : 0;

  // Taken from the start value, not the shown one, so the difference stays the same while the
  // number counts.
  const int diff = target_ - start_;
  if (diff != 0) {
    std::snprintf(buf, sizeof buf, "%s%3d.%02d", diff > 0 ? B5("▲") : B5("▼"), std::abs(diff) / 100,
                  std::abs(diff) % 100);
  } else {
    std::snprintf(buf, sizeof buf, "  %3d.%02d", 0, 0);
  }
  // A rise is good (blue) except for stress, where it is bad (red).
  const bool good = (diff > 0) != (code_ == 0x200);
  text_.Draw(176, 0, buf, 0, good ? &kBlue : &kRed);
}

int WMparts_ParaBar::RedrawText() {
  if (code_ == kNone) return 0;
  DrawName();
  DrawNumbers();
  return 0;
}

int WMparts_ParaBar::Start() {
  // Nothing can be counted before a successful SetParam.
  if (code_ == kNone) return 0xFFFF;
  state_ = kCounting;
  // With fast-forward on, the bar is done when Start returns, without waiting for a frame of Main.
  if (FastForward()) {
    shown_value_ = target_;
    state_ = kDone;
    DrawNumbers();
  }
  return 0;
}

int WMparts_ParaBar::Main(WinInput&) {
  if (state_ != kIdle && state_ != kCounting && state_ != kDone) state_ = kIdle;
  if (state_ != kCounting) return 0;
  if (FastForward()) {
    shown_value_ = target_;
    state_ = kDone;
  } else {
    const int d = std::abs(target_ - shown_value_);
    // Each step is smaller than the distance that selects it (777 under 1000, 77 under 100, 7
    // under 10), so these branches cannot pass the target and only the last one tests for arrival.
    // A distance of 2000 takes 2, 5, 8 and 5 steps of the four sizes, 20 frames in all.
    if (d > 1000) {
      shown_value_ += 777 * sign_;
    } else if (d > 100) {
      shown_value_ += 77 * sign_;
    } else if (d > 10) {
      shown_value_ += 7 * sign_;
    } else {
      shown_value_ += sign_;
      // Testing for at or past the target also ends a count whose start equals its target: sign_
      // is then -1, the value steps one below and is put back in the same frame.
      if ((sign_ > 0 && shown_value_ >= target_) || (sign_ < 0 && shown_value_ <= target_)) {
        shown_value_ = target_;
        state_ = kDone;
      }
    }
  }
  DrawNumbers();
  return 0;
}

CV5_PART_FACTORY(WMparts_ParaBar)
