// WinSprite: the owned sprite record of windows and parts.
#include "windows/win_sprite.h"

// Releases the old sprite before resizing pieces_, because its record may still point into that
// array. A negative count gives no pieces. When creation fails, handle_ stays 0 and the other
// methods do nothing or return defaults.
int WinSprite::Create(int layer, int x, int y, int pieces) {
  Release();
  pieces_.assign(static_cast<size_t>(pieces > 0 ? pieces : 0), SprPart{});
  const SprRec desc =
      SPRdesc(layer, x, y, pieces_.empty() ? nullptr : pieces_.data(), static_cast<int>(pieces_.size()));
  int32_t h = 0;
  int r = SPRcreate(&h, &desc);
  handle_ = r == 0 ? h : 0;
  return r;
}

void WinSprite::Release() {
  if (handle_) SPRrelease(&handle_);
  handle_ = 0;
}

SprRec* WinSprite::Rec() const {
  SprRec* rec = nullptr;
  if (handle_) SPRgetPtr(handle_, &rec);
  return rec;
}

// Also points the record back at the sprite's own pieces after Point() aimed it elsewhere. With 5
// pieces, 9 draws 5 and -1 draws none.
void WinSprite::SetDrawCount(int n) {
  if (SprRec* r = Rec()) {
    if (n < 0) n = 0;
    if (n > PieceCount()) n = PieceCount();
    r->parts = pieces_.empty() ? nullptr : pieces_.data();
    r->part_count = n;
  }
}

// Only the address is kept, so later edits to the caller's array show without another call. n is
// not clamped here, so it must fit that array.
void WinSprite::Point(SprPart* pieces, int n) {
  if (SprRec* r = Rec()) {
    r->parts = pieces;
    r->part_count = pieces ? n : 0;
  }
}

void WinSprite::MoveTo(int x, int y) {
  if (handle_) SPRsetXY(handle_, x, y);
}

void WinSprite::SetLayer(int layer) {
  if (handle_) SPRsetLayer(handle_, layer);
}

void WinSprite::Show(bool shown) {
  if (handle_) SPRshow(handle_, shown ? 1 : 0);
}

void WinSprite::SetScale(float sx, float sy) {
  if (SprRec* r = Rec()) {
    r->scale_x = sx;
    r->scale_y = sy;
  }
}

bool WinSprite::Shown() const {
  SprRec* r = Rec();
  return r && r->visible == 1;
}

int WinSprite::X() const {
  SprRec* r = Rec();
  return r ? r->x : 0;
}
int WinSprite::Y() const {
  SprRec* r = Rec();
  return r ? r->y : 0;
}
// Returns -1 without a sprite, since 0 is a real layer.
int WinSprite::Layer() const {
  SprRec* r = Rec();
  return r ? r->layer : -1;
}
