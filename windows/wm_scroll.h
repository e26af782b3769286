// The horizontal slider (a thumb on a track; reports every change while dragged, the release over
// it and the moment the mouse leaves) and the vertical scroll bar (arrows, track, thumb drag and the
// wheel, which scrolls every enabled bar of every window).
#pragma once
#include <array>

#include "windows/wm_parts.h"

class WMparts_Slider : public WMparts {
 public:
  static constexpr int kType = kPartSlider;

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override { return HideSprite(flag); }

  int SetLength(int length);
  int SetRange(int minimum, int maximum);
  int SetPos(int position);  // the slider's position; 1 when it changed
  int SetPos(int x, int y) override { return WMparts::SetPos(x, y); }
  int GetPos(int* out) const;

  int Position() const { return pos_; }
  double Scale() const { return scale_; }
  const SprPart& Thumb() const { return thumb_; }

 private:
  SprPart thumb_{};
  int length_ = 288;
  int min_ = 0, max_ = 100, pos_ = 0;
  int pointed_ = 0;
  double scale_ = 288.0 / 100.0;
};

class WMparts_ScrollBar : public WMparts {
 public:
  static constexpr int kType = kPartScrollBar;
  static constexpr int kMaxSegments = 13;

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  int SetLength(int length);
  int SetRange(int minimum, int maximum);
  int SetPage(int step);
  int SetPos(int position);  // the bar's position; 1 when it changed
  int SetPos(int x, int y) override { return WMparts::SetPos(x, y); }
  int ScrollBy(int amount) { return SetPos(pos_ + amount); }
  int ScrollBack(int amount) { return SetPos(pos_ - amount); }
  int GetPos(int* out) const;

  int Segments() const { return segments_; }
  int Position() const { return pos_; }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }
  const SprPart& UpArrow() const { return pieces_[static_cast<size_t>(segments_)]; }
  const SprPart& DownArrow() const { return pieces_[static_cast<size_t>(segments_) + 1]; }
  const SprPart& ThumbPiece() const { return pieces_[static_cast<size_t>(segments_) + 2]; }

 private:
  SprPart& Up() { return pieces_[static_cast<size_t>(segments_)]; }
  SprPart& Down() { return pieces_[static_cast<size_t>(segments_) + 1]; }
  SprPart& ThumbRef() { return pieces_[static_cast<size_t>(segments_) + 2]; }
  void ScrollReport(WinInput& in, int amount);
  std::array<SprPart, 16> pieces_{};
  int segments_ = 0;
  int travel_ = 0;
  int min_ = 0, max_ = 100, pos_ = 0;
  int page_ = 1;
  int thumb_drag_ = 0;
};
