// The friends view's gems: the table of positions and cuts, the gauge rules, the set-up of the sprite
// and the gauge animation, and the frame step (fade-in, hover, click).
#include "scenes/kouyuu_gem.h"

#include <algorithm>
#include <cstdio>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/pad.h"
#include "core/value_track.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/tomodachi.h"

namespace {

// Builds and runs one friend's gem button. Setup finds the friend's row, fills parts_ with the
// cut-outs, creates the sprite and, for a friend already met, loads a gauge file picked by
// ChooseGauge and Bucket. Main then steps state_ from 0 through 4096 and 4097 to kIdle, raising
// the alpha of sprite and gauge together, and from there tests the mouse each frame. Setup comes
// first, as it creates the fade track and resets the state.
constexpr int kFaceW = 56, kFaceH = 64, kPlateW = 96, kPlateH = 24;
constexpr int kFrameX = 800, kFrameY = 0, kHoverX = 800, kHoverY = 248;
constexpr int kFaceYChild = 600, kFaceYOlder = 664;
constexpr int kLoverFlag = Tomodachi::kLover;
constexpr int kLoveCapBeforeLover = 60;

constexpr std::array<KouyuuGem::Row, KouyuuGem::kRows> kTable{{
    {0x6601, 216, 160, 896, 152, 256},
    {0x6602, 32, 280, 800, 152, 128},
    {0x6603, 216, 72, 896, 176, 192},
    {0x6604, 216, 336, 800, 200, 384},
    {0x6605, 400, 72, 800, 224, 448},
    {0x6606, 400, 160, 896, 200, 512},
    {0x6607, 400, 248, 800, 176, 576},
    {0x6608, 584, 192, 896, 224, 768},
    {0x660A, 32, 104, 800, 80, 0},
    {0x660B, 32, 192, 896, 80, 64},
    {0x660C, 216, 248, 800, 104, 320},
    {0x660D, 400, 336, 800, 128, 640},
    {0x660E, 584, 280, 896, 104, 832},
    {0x660F, 584, 104, 896, 128, 704},
}};

int SchoolStage() { return DaughterParamValue(KouyuuGem::kStageParam); }

int Term() {
  int term = 0;
  if (cCalendar) cCalendar->GetTerm(&term);
  return term;
}

Mime* MimeOf(int32_t handle) {
  Mime* m = nullptr;
  if (cMimeCtrl && handle) cMimeCtrl->GetMime(handle, &m);
  return m;
}

void SpriteAlpha(int32_t sprite, int alpha) {
  SprRec* s = nullptr;
  if (sprite && SPRgetPtr(sprite, &s) == 0 && s) s->alpha = alpha;
}

}  // namespace

const std::array<KouyuuGem::Row, KouyuuGem::kRows>& KouyuuGem::Table() { return kTable; }

const KouyuuGem::Row* KouyuuGem::Find(int id) {
  for (const Row& r : kTable)
    if (r.id == id) return &r;
  return nullptr;
}

KouyuuGem::Gauge KouyuuGem::ChooseGauge(int id, int yujo, int love, bool lover_flag, int term) {
  // This friend's gauge is red at any value, but before the lover flag a love of 85 counts as 60,
  // which holds it at step 4.
  if (id == 0x660F) return {'r', lover_flag ? love : std::min(love, kLoveCapBeforeLover)};
  // Without the lover flag, red needs term 3 or later and love no more than 20 behind friendship:
  // with friendship 50, love 30 shows red and love 29 shows blue.
  if (id >= 0x660A && id <= 0x660E && (lover_flag || (term >= 3 && yujo >= 20 && love >= yujo - 20)))
    return {'r', love};
  return {'b', yujo};
}

// Steps are uneven: -20 and below give 0, -19 to -1 give 1, and from 80 up each step is narrower
// than those in the middle.
int KouyuuGem::Bucket(int value) {
  if (value < -19) return 0;
  if (value < 0) return 1;
  if (value < 20) return 2;
  if (value < 60) return 3;
  if (value < 80) return 4;
  if (value < 90) return 5;
  return 6;
}

KouyuuGem::KouyuuGem() = default;

KouyuuGem::~KouyuuGem() {
  fade_.reset();
  SPRrelease(&sprite_);
  if (mime_ && cMimeCtrl) cMimeCtrl->DeleteMime(mime_);
}

int KouyuuGem::Setup(int id, int x, int y, int32_t bg_texture, int32_t gem_texture) {
  const Row* row = Find(id);
  if (!row) return 0xFFFF;
  id_ = id;
  x_ = x;
  y_ = y;
  bg_texture_ = bg_texture;
  Tomodachi* f = nullptr;
  if (cCharaMan) cCharaMan->GetFriend(id, &f);
  // A friend the manager does not supply counts as not met; the met_ test further down is what
  // keeps f from being used while null.
  met_ = f && f->IsMet() ? 1 : 0;

  const int face_y = SchoolStage() > 0 ? kFaceYOlder : kFaceYChild;
  // The hover frame starts with no size, so it covers nothing until Main gives it one.
  parts_[0] = SprPart{0, 0, bg_texture, kHoverX, kHoverY, 0, 0};
  parts_[1] = SprPart{0, 0, bg_texture, kFrameX, kFrameY, kWidth, kHeight};
  parts_[2] = SprPart{8, 8, bg_texture, row->face_x, face_y, kFaceW, kFaceH};
  parts_[3] = SprPart{80, 40, bg_texture, row->plate_x, row->plate_y, kPlateW, kPlateH};
  SprRec desc = SPRdesc(kLayer, x, y, parts_.data(), static_cast<int>(parts_.size()));
  desc.alpha = 0;
  SPRcreate(&sprite_, &desc);
  // The sprite is made even for a friend not met, and its fade still runs, so IsBusy ends for
  // hidden gems too.
  if (!met_) SPRshow(sprite_, 0);

  if (met_) {
    int yujo = 0, love = 0;
    f->GetYujo(&yujo);
    f->GetLove(&love);
    const Gauge g = ChooseGauge(id, yujo, love, f->Flags().Get(kLoverFlag) != 0, Term());
    // Friendship 85 falls in step 5 and gives kou\jemb5.mm.
    std::snprintf(gauge_name_, sizeof gauge_name_, "kou\\jem%c%d.mm", g.letter, Bucket(g.value));
    if (cMimeCtrl && cMimeCtrl->CreateMime(&mime_) == 0) {
      cMimeCtrl->Load(mime_, gauge_name_);
      if (Mime* m = MimeOf(mime_)) {
        m->SetTexture(gem_texture);
        m->SetPos(x + kGaugeX, y);
        // Keeps the gauge's sprite handle so that SetAlpha can fade it along with the gem.
        m->GetBankSprite(0, &mime_sprite_);
        SpriteAlpha(mime_sprite_, 0);
        m->SetPriority(kLayer);
        m->Play(0);
      }
    } else {
      // A zero handle tells the destructor that there is no gauge to delete.
      mime_ = 0;
    }
  }

  fade_ = std::make_unique<ValueTrack>();
  state_ = 0;
  return 0;
}

void KouyuuGem::SetAlpha(int alpha) {
  SpriteAlpha(sprite_, alpha);
  SpriteAlpha(mime_sprite_, alpha);
}

int KouyuuGem::Main() {
  switch (state_) {
    case 0: state_ = 4096; return 0;
    case 4096:
      if (fade_) {
        fade_->SetCount(2);
        fade_->SetLoop(0);
        fade_->SetDuration(kFadeMs);
        fade_->SetKey(0, 0.0, 0.0);
        fade_->SetKey(1, 1.0, 1.0);
        fade_->Start();
      }
      state_ = 4097;
      return 0;
    case 4097: {
      double v = 1.0;
      // Without a track the fade counts as done at once, and the gem goes straight to full alpha.
      const int done = fade_ ? fade_->GetValue(&v) : 1;
      if (done) {
        SetAlpha(255);
        state_ = kIdle;
      } else {
        SetAlpha(static_cast<int>(v * 255.0));
      }
      return 0;
    }
    case kIdle: {
      if (!met_) return 0;
      const PadMouse* mouse = PADgetMouse();
      const bool over = mouse && Inside(mouse->x, mouse->y);
      parts_[0].width = over ? kWidth : 0;
      parts_[0].height = over ? kHeight : 0;
      // A null mouse makes over false, so the pointer is not read here.
      return over && mouse->released ? id_ : 0;
    }
    default: return 0;
  }
}
