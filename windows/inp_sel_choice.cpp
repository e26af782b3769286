// The sex, blood-type and job panels of the registration.
#include "windows/inp_sel_choice.h"

namespace {
// Builds and runs the icon-button panels and the five-row job list. Build or Create must come
// first, since it stores the panel texture and lays out the sprite pieces; repeated calls of Main
// then move the highlight to what the mouse is over and store an answer when the button is
// released there. The call that takes the release still returns 0. The next one hands out the
// answer with kInpSelDecided, and so do later calls, as nothing here resets the decision.
constexpr int kButton = 32;
constexpr int kHighlightSx = 448, kHighlightSy = 0;  // in the icon sheet
}  // namespace

InpSelButtons::InpSelButtons(std::vector<Button> buttons, bool sticky_highlight)
    : buttons_(std::move(buttons)), sticky_(sticky_highlight) {}

int InpSelButtons::Build(int32_t panel_texture) {
  panel_tex_ = panel_texture;
  const int32_t icons = IconTex();
  const int n = static_cast<int>(buttons_.size());
  sprite_.Create(kLayer, kX, kY, n + 2);
  sprite_.Piece(0) = {0, 0, panel_tex_, 0, 0, 208, 112};
  for (int i = 0; i < n; ++i) {
    const Button& b = buttons_[static_cast<size_t>(i)];
    sprite_.Piece(i + 1) = {b.x, b.y, icons, b.sx, b.sy, kButton, kButton};
  }
  // The highlight goes last so that Main can reach it as the final piece whatever the number of
  // buttons: with two buttons it is piece 3, with four it is piece 5. Its zero size hides it until
  // a button is hovered.
  sprite_.Piece(n + 1) = {0, 0, icons, kHighlightSx, kHighlightSy, 0, 0};
  return 0;
}

int InpSelButtons::Main(int* answer) {
  if (decided_) {
    if (answer) *answer = answer_;
    return kInpSelDecided;
  }
  int candidate = -1;
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    const Button& b = buttons_[static_cast<size_t>(i)];
    if (MouseIn(kX + b.x, kY + b.y, kButton, kButton)) {
      candidate = i;
      break;
    }
  }
  if (sprite_.Exists()) {
    SprPart& hl = sprite_.Piece(sprite_.PieceCount() - 1);
    if (candidate >= 0) {
      const Button& b = buttons_[static_cast<size_t>(candidate)];
      hl = {b.x, b.y, IconTex(), kHighlightSx, kHighlightSy, kButton, kButton};
    } else if (!sticky_) {
      Hide(hl);
    }
  }
  // A release outside the buttons decides nothing, even while a sticky highlight still marks the
  // button last hovered.
  if (Released() && candidate >= 0) {
    answer_ = candidate;
    decided_ = 1;
  }
  return 0;
}

InpSelSex::InpSelSex() : InpSelButtons({{68, 40, 320, 160}, {108, 40, 352, 160}}, true) {}

InpSelBlood::InpSelBlood()
    : InpSelButtons({{28, 40, 384, 128}, {68, 40, 416, 128}, {108, 40, 448, 128}, {148, 40, 480, 128}}, false) {}

// ---- InpSelJob

namespace {
enum { kListBack, kListHighlight, kListTexts };
constexpr int kRows = 5, kRowX = 16, kRowY = 16, kRowW = 112, kRowH = 32;
}  // namespace

int InpSelJob::Create(int32_t panel_texture) {
  panel_tex_ = panel_texture;
  sprite_.Create(kLayer, kX, kY, 3);
  sprite_.Piece(kListBack) = {0, 0, panel_tex_, 208, 0, 144, 192};
  sprite_.Piece(kListHighlight) = {0, 0, panel_tex_, 0, 224, 0, 0};
  sprite_.Piece(kListTexts) = {0, 0, panel_tex_, 352, 0, 144, 192};
  return 0;
}

int InpSelJob::Main(int* output) {
  if (output) *output = 0;
  // The first call only arms the list, so a release seen in that call cannot pick a row.
  if (state_ == 0) {
    state_ = 1;
    return 0;
  }
  if (state_ == 2) {
    if (output) *output = answer_;
    return kInpSelDecided;
  }
  if (!enabled) return 0;
  SprPart dummy{};
  SprPart& hl = sprite_.Exists() ? sprite_.Piece(kListHighlight) : dummy;
  Hide(hl);
  for (int i = 0; i < kRows; ++i) {
    // Row i = 2 starts at 16 + 32 * 2 = 80 on the panel, which is 184 on the screen, and answers
    // 3.
    const int y = kRowY + kRowH * i;
    if (!MouseIn(kX + kRowX, kY + y, kRowW, kRowH)) continue;
    hl = {kRowX, y, panel_tex_, Held() ? 112 : 0, 224, kRowW, kRowH};
    if (output) *output = i + 1;
    if (Released()) {
      answer_ = i + 1;
      state_ = 2;
    }
    break;
  }
  return 0;
}
