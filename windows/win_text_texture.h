// WinTextTexture: a blank texture of the pool that a part or window draws its text into. Sizes are
// rounded per side to 16, 32, ... 1024 (above 512 gives 1024); the requested size is kept for the
// piece that shows it. Making a new one releases the old one; the owner's destructor releases it.
#pragma once
#include <cstdint>
#include <string>

#include "core/spr.h"
#include "core/tpx.h"

// The side a text texture gets for a requested side.
int WinTextSide(int requested);

class WinTextTexture {
 public:
  WinTextTexture() = default;
  ~WinTextTexture() { Release(); }
  WinTextTexture(const WinTextTexture&) = delete;
  WinTextTexture& operator=(const WinTextTexture&) = delete;

  // Returns the pool's status; on failure there is no texture.
  int Alloc(int width, int height, const char* name);
  void Release();
  int32_t Handle() const { return handle_; }
  int Width() const { return width_; }  // the requested size
  int Height() const { return height_; }
  int TexWidth() const { return WinTextSide(width_); }
  int TexHeight() const { return WinTextSide(height_); }

  // Fills (x, y, w, h) with the colour, null for transparent black; clipped to the texture.
  int Fill(int x, int y, int w, int h, const TpxColor* colour);
  int Clear();  // the whole texture, transparent black
  int Draw(int x, int y, const char* text, int font, const TpxColor* colour);

 private:
  int32_t handle_ = 0;
  int width_ = 0, height_ = 0;
};

// The label of a button: its text texture shown through one piece of the button's sprite, the text kept
// (cut to the button's limit) so that it can be drawn again after a display reset, and its colour.
class WinButtonLabel {
 public:
  explicit WinButtonLabel(int max_bytes) : max_(max_bytes) {}
  // Makes the texture and points the piece at it (width and height 0 when that failed).
  int Alloc(int w, int h, const char* name, SprPart& piece);
  // Keeps and draws the text at (x, y) of the texture; returns its length in bytes.
  int Set(int x, int y, const char* text);
  void Redraw();
  void SetColour(const TpxColor& c) { colour_ = c; }
  int Clear() { return texture_.Clear(); }
  int32_t Handle() const { return texture_.Handle(); }

 private:
  WinTextTexture texture_;
  int max_;
  int x_ = 0, y_ = 0;
  std::string text_;
  TpxColor colour_{255, 255, 255, 255};
};

// Text helpers the windows share (Big5 aware).
// x that centres `bytes` bytes of 8-pixel text in a span of `cells` bytes, never below 0.
int WinCentreX(int cells, int bytes);
// The length of text cut to at most n bytes without splitting a two-byte character.
int WinBig5Cut(const char* text, int n);
