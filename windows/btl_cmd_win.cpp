// The daughter's command panel: layout, opening and folding with the active flag, the hover and
// choice highlight, and the command results.
#include "windows/btl_cmd_win.h"

#include <array>

#include "model/musume.h"
#include "model/musume_codes.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_layout.h"
#include "windows/win_man.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"

CV5_WIN_FACTORY(BtlCmdWin)

namespace {

// The panel's top (frame piece 0) and its lower part: open (active) or just the bottom edge.
constexpr SprPart Top(int32_t tex) { return {0, 0, tex, 248, 0, 248, 114}; }
constexpr SprPart OpenForm(int32_t tex) { return {0, 114, tex, 248, 114, 248, 94}; }
constexpr SprPart FoldedForm(int32_t tex) { return {0, 114, tex, 248, 194, 248, 14}; }

// One "icon" picture for every look of a command button.
constexpr WinPartSpec Command(int id, int x, int sx, const char* tip, int group) {
  return {id, kPartImageButton, x, 164, 32, 32, WinSheet::Icon, sx, 96, sx, 96, sx, 96, sx, 96, tip, group};
}

}  // namespace

int BtlCmdWin::Open(WinOpenParam& p) {
  OpenPanel(p, kX, kY, kW, kH, 2, 128, cMusume ? cMusume->GivenName() : "", {mp::kHp, mp::kMp, mp::kFightingSpirit});
  frame_->Piece(0) = Top(tex_);
  frame_->Piece(1) = FoldedForm(tex_);
  const std::array<WinPartSpec, 5> layout{{
      Command(kFightId, 28, 224, B5("戰鬥開始"), 13),
      Command(kObserveId, 68, 256, B5("觀察"), 14),
      Command(kTalkId, 108, 288, B5("交談"), 15),
      Command(kAutoId, 148, 320, B5("交給女兒"), 16),
      Command(kFleeId, 188, 352, B5("逃跑"), 17),
  }};
  WinBuildParts(*parts_, layout, tex_);
  for (int id = kFirstButton; id <= kLastButton; ++id)
    if (auto* b = parts_->Find<WMparts_ImageButton>(id)) b->SetHoverReport(1);
  highlight_.Create(depth_, x_, y_, 1);
  HideHighlight();
  SetActive(0);
  return 0;
}

void BtlCmdWin::MoveButtons(int x, int y) {
  for (int id = kFirstButton; id <= kLastButton; ++id)
    if (WMparts* b = parts_ ? parts_->Find<WMparts>(id) : nullptr) b->Move(x, y);
}

void BtlCmdWin::HideHighlight() {
  if (highlight_.PieceCount() > 0) highlight_.Piece(0) = {0, 0, cWinMan ? cWinMan->GetIconTex() : 0, 448, 0, 0, 0};
}

void BtlCmdWin::ShowHighlight(int id) {
  int px = 0, py = 0;
  if (!parts_ || parts_->GetPartPos(id, &px, &py) != 0 || highlight_.PieceCount() == 0) return;
  highlight_.Piece(0) = {px, py, cWinMan ? cWinMan->GetIconTex() : 0, 448, 0, 32, 32};
}

// While inactive the buttons stay off the screen whatever the move: only activation brings them back.
int BtlCmdWin::Move(int x, int y) {
  StdWin::Move(x, y);
  if (!active_) MoveButtons(kOffScreen, kOffScreen);
  highlight_.MoveTo(x, y);
  return 0;
}

int BtlCmdWin::SetActive(int flag) {
  active_ = flag;
  if (flag == 1) {
    if (frame_) frame_->Piece(1) = OpenForm(tex_);
    MoveButtons(x_, y_);
  } else {
    if (frame_) frame_->Piece(1) = FoldedForm(tex_);
    MoveButtons(kOffScreen, kOffScreen);
    HideHighlight();
    choice_ = 0;
  }
  return 0;
}

// The highlight is relayered last, so that it stays over the buttons it frames.
int BtlCmdWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  StdWin::SetDepth(depth);
  highlight_.SetLayer(depth);
  return 0;
}

int BtlCmdWin::ClearChoice() {
  choice_ = 0;
  return 0;
}

int BtlCmdWin::DisableTalk() {
  if (WMparts* b = parts_ ? parts_->Find<WMparts>(kTalkId) : nullptr) b->SetEnable(0);
  return 0;
}

int BtlCmdWin::SetBackmost(int flag) {
  backmost_ = flag;
  return 0;
}

bool BtlCmdWin::OnOpening() {
  choice_ = 0;
  return true;
}

bool BtlCmdWin::OnBeforeParts(WinInput& in) {
  if (!active_) {
    StepGauges(in);
    return false;
  }
  return backmost_ != 1;
}

void BtlCmdWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose) {
    backmost_ = 1;
    Cancel();
    return;
  }
  HideHighlight();
  if (in.event == kPartEvHover) ShowHighlight(in.value);
  if (in.event == kPartEvClick) {
    Decide(in.value);
    if (in.value >= 10 && in.value <= 22) choice_ = in.value;
  }
  if (choice_) ShowHighlight(choice_);
}
