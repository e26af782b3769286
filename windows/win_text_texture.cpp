// WinTextTexture and the shared text helpers.
#include "windows/win_text_texture.h"

#include <algorithm>

#include "core/fontset.h"
#include "core/tpx.h"
#include "platform/big5.h"

// 17 gives 32, 512 stays 512 and 513 gives 1024; zero or less gives 16.
int WinTextSide(int requested) {
  for (int side = 16; side <= 512; side *= 2)
    if (requested <= side) return side;
  return 1024;
}

int WinTextTexture::Alloc(int width, int height, const char* name) {
  Release();
  int32_t h = 0;
  int r = TPXcreate(&h, width, height, name);
  if (r != kTpxOk) {
    // A failed create may still have set a handle, so it is given back here. The size fields stay
    // 0 from Release().
    if (h) TPXrelease(h);
    return r;
  }
  handle_ = h;
  width_ = width;
  height_ = height;
  return kTpxOk;
}

void WinTextTexture::Release() {
  if (handle_) TPXrelease(handle_);
  handle_ = 0;
  width_ = height_ = 0;
}

int WinTextTexture::Fill(int x, int y, int w, int h, const TpxColor* colour) {
  if (!handle_) return 0xFFFF;
  // Clips both edges before filling: x = -4 with w = 10 becomes columns 0 to 5. A rectangle wholly
  // outside counts as success, not as an error.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(TexWidth(), x + w), y1 = std::min(TexHeight(), y + h);
  if (x1 <= x0 || y1 <= y0) return 0;
  const TpxColor clear{0, 0, 0, 0};
  return TPXfillRect(handle_, x0, y0, x1 - x0, y1 - y0, colour ? colour : &clear);
}

int WinTextTexture::Clear() { return Fill(0, 0, TexWidth(), TexHeight(), nullptr); }

int WinTextTexture::Draw(int x, int y, const char* text, int font, const TpxColor* colour) {
  if (!handle_) return 0xFFFF;
  return cFontSet ? cFontSet->DrawText(handle_, font, x, y, text, colour) : 0xFFFF;
}

int WinButtonLabel::Alloc(int w, int h, const char* name, SprPart& piece) {
  const int r = texture_.Alloc(w, h, name);
  piece.texture = texture_.Handle();
  piece.src_x = piece.src_y = 0;
  piece.width = r == 0 ? w : 0;
  piece.height = r == 0 ? h : 0;
  return r;
}

// Cuts the text before keeping it, so Redraw() repeats exactly what was drawn here. The buttons
// use the returned byte count, at 8 pixels a byte, to centre the label.
int WinButtonLabel::Set(int x, int y, const char* text) {
  if (!text) text = "";
  x_ = x;
  y_ = y;
  text_.assign(text, static_cast<size_t>(WinBig5Cut(text, max_)));
  texture_.Draw(x, y, text_.c_str(), 0, &colour_);
  return static_cast<int>(text_.size());
}

void WinButtonLabel::Redraw() {
  if (!text_.empty()) texture_.Draw(x_, y_, text_.c_str(), 0, &colour_);
}

// 9 bytes in 20 cells leave 11 cells, so x is 11 * 8 / 2 = 44.
int WinCentreX(int cells, int bytes) { return std::max(0, (cells - bytes) * 8 / 2); }

int WinBig5Cut(const char* text, int n) {
  if (!text) return 0;
  int i = 0;
  while (text[i] && i < n) {
    // A lead byte right before the terminator counts as one byte, so the scan can't step past the
    // end of the text.
    const int step = plat::IsBig5Lead(static_cast<uint8_t>(text[i])) && text[i + 1] ? 2 : 1;
    // With two 2-byte characters and n = 3, this stops at 2 instead of keeping half of the second.
    if (i + step > n) break;
    i += step;
  }
  return i;
}
