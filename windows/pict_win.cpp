// The picture viewer: the requested registry picture loaded and centred by its size class, stepping
// to the next unlocked picture of the category on a click.
#include "windows/pict_win.h"

#include "core/gallery_man.h"
#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"

// Shows one registry picture at a time. A wanted number goes into requested_, and Update consumes
// it, swapping the texture and the sprite's rectangle; Open takes the number from its mode and a
// left click from the gallery. The window owns tex_, which is released before each load and in the
// destructor.
CV5_WIN_FACTORY(PictWin)

PictWin::~PictWin() {
  if (tex_) TPXrelease(tex_);
}

int PictWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  OpenFixed(0, 0, 800, 600);
  requested_ = param.mode;
  shown_ = 0;
  sprite_ = &AddSprite(1);
  Update();
  return 0;
}

int PictWin::Update() {
  if (requested_ < kFirstId || requested_ > kLastId) {
    requested_ = 0;
    return 0;
  }
  if (requested_ == shown_) return 0;
  shown_ = requested_;
  requested_ = 0;
  if (tex_) TPXrelease(tex_);
  tex_ = 0;
  char name[GalleryMan::kNameSize] = {};
  int size_class = 0;
  if (cGalleryMan) cGalleryMan->GetEntry(shown_, name, &size_class, nullptr);
  if (name[0] && TPXload(&tex_, name) != 0) tex_ = 0;  // the pool has reported it
  int w = 0, h = 0;
  switch (size_class) {
    case 1: w = 256, h = 192; break;
    case 2: w = 480, h = 320; break;
    case 3: w = 800, h = 600; break;
    default: break;
  }
  // Class 2 is 480 x 320, so its corner is (160, 140); an unknown class leaves an empty rectangle.
  if (sprite_) sprite_->Piece(0) = {(800 - w) / 2, (600 - h) / 2, tex_, 0, 0, w, h};
  return 0;
}

int PictWin::SetDepth(int depth) {
  depth_ = depth;
  return 0;
}

bool PictWin::OnBeforeParts(WinInput&) { return active_ && backmost_ != 1; }

void PictWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose) {
    backmost_ = 1;
    Cancel();
    return;
  }
  const PadMouse* m = PADgetMouse();
  if (!m) return;
  if (m->pressed & 1) {
    requested_ = cGalleryMan ? cGalleryMan->NextOpen(shown_, 1) : 0;
    // Without a next picture the number returns to its category's first: 2057 gives 2001.
    if (requested_ == 0) requested_ = shown_ / 1000 * 1000 + 1;
    Update();
  } else if (m->pressed & 2) {
    backmost_ = 1;
    Cancel();
  }
}
