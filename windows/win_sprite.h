// WinSprite: one sprite record owned by a window or a part, with its own piece array, released when
// the owner goes. Windows and parts create it at their layer and position in white, then point it
// at their pieces, move it, relayer it, show or hide it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/spr.h"

class WinSprite {
 public:
  WinSprite() = default;
  ~WinSprite() { Release(); }
  WinSprite(const WinSprite&) = delete;
  WinSprite& operator=(const WinSprite&) = delete;

  // Makes the sprite with `pieces` cleared pieces of its own, all drawn; colour (255, 255, 255, 255).
  // Releases an earlier one first. Returns the sprite layer's status.
  int Create(int layer, int x, int y, int pieces);
  void Release();
  bool Exists() const { return handle_ != 0; }
  int32_t Handle() const { return handle_; }
  SprRec* Rec() const;  // null when there is none

  int PieceCount() const { return static_cast<int>(pieces_.size()); }
  SprPart& Piece(int i) { return pieces_[static_cast<size_t>(i)]; }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }
  // Draws the first n of its own pieces.
  void SetDrawCount(int n);
  // Draws n pieces held elsewhere (a button's piece of the current state); they must outlive the use.
  void Point(SprPart* pieces, int n);

  void MoveTo(int x, int y);
  void SetLayer(int layer);
  void Show(bool shown);
  // Scales every piece about its own centre (1: natural size).
  void SetScale(float sx, float sy);
  bool Shown() const;
  int X() const;
  int Y() const;
  int Layer() const;

 private:
  int32_t handle_ = 0;
  std::vector<SprPart> pieces_;
};
