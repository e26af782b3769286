// The game-drawn cursor: shapes with their hot spots, the pressed arrow, following the mouse.
#include "core/cursor.h"

#include "core/pad.h"
#include "core/ui_queries.h"

Mscsr* cMscsr = nullptr;

namespace {

struct Shape {
  int x, y;  // hot-spot offset: the picture is drawn at the mouse position plus this
  int column;
};
constexpr Shape kShapes[4] = {{-3, -2, 0}, {-3, -2, 32}, {-8, -3, 96}, {-8, -3, 64}};

}  // namespace

Mscsr::Mscsr() {
  part_ = SprPart{};
  part_.src_y = 416;
  part_.width = 32;
  part_.height = 32;
  part_.texture = UiPartsTexture();
  shape_ = 1;
  const SprRec desc = SPRdesc(1, 0, 0, &part_);
  SPRcreate(&sprite_, &desc);
}

Mscsr::~Mscsr() {
  if (sprite_) SPRrelease(&sprite_);
}

void Mscsr::ShowShape(int shape) {
  const Shape& s = kShapes[shape - 1];
  part_.x = s.x;
  part_.y = s.y;
  part_.src_x = s.column;
}

int Mscsr::SetType(int shape) {
  if (shape < 1 || shape > 4) return 0xFFFF;
  ShowShape(shape);
  shape_ = shape;
  return 0;
}

void Mscsr::Main() {
  SetType(shape_);
  const PadMouse* m = PADgetMouse();
  if ((m->held & 1) && shape_ == 1) ShowShape(2);  // the pressed arrow; the shape stays 1
  SPRsetXY(sprite_, m->x, m->y);
}
