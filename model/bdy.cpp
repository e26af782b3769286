// Bdy: the standing pictures' name rules, loading, and their fade and slide movements.
#include "model/bdy.h"

#include <cstdio>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "core/value_track.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/musume_codes.h"

// Turns the daughter's state into picture names and runs each standing picture as a small state
// machine. Load fetches the textures and makes a hidden body sprite and, where there is one, a
// face animation. Show, Hide and the slides only record a start state; later Step calls carry the
// movement out, with a ValueTrack supplying the changing alpha or x. Each movement has a start
// state, a running state one higher and an end state two higher, then returns to 0. So Load must
// come before a movement, and Step must keep being called.
Bdy* cBdy = nullptr;

int BdyIsAnyMoving() { return cBdy ? cBdy->IsAnyMoving() : 0; }

namespace {

constexpr int kBodyLayer = 120;
constexpr int kFacePriority = 119;
// Positions are the picture's centre and it is 512 wide: at -256 its right side is at 0, and at
// 1056 its left side is at 800.
constexpr int kLeftEdge = -256;
constexpr int kRightEdge = 1056;
constexpr int kFadeMs = 500;

int Expression(int personality) {
  static constexpr int kByTendency[9] = {0, 7, 1, 5, 8, 6, 4, 3, 2};
  return personality >= 1 && personality <= 8 ? kByTendency[personality] : 0;
}

}  // namespace

// For example term 3, dress 1, a non-zero body type, cup 3, condition 0, personality 2 and health
// rank 0 give stage 2, letter f, cup digit 1 and expression 1: body "bdy\g201f1", face "bdy\g21f",
// animation "bdy\mm\g21f.mm".
BdyNames BdyPictureNames(const BdyLook& in) {
  const int s = in.term == 1 || in.term == 2 ? 1 : in.term >= 3 && in.term <= 5 ? 2 : 3;
  char letter = in.body_type != 0 ? 'f' : 's';
  int c = in.cup <= 1 && in.cup >= 0 ? 0 : in.cup >= 2 && in.cup <= 4 ? 1 : in.cup >= 5 && in.cup <= 6 ? 2 : 3;
  int d = in.dress;
  // These conditions replace the dress before the cup limits below are applied, and they return
  // further down without a face.
  if (in.condition == 10) d = 91, c = 0;
  if (in.condition == 11) d = 92, c = 0;
  if (in.condition == 12) d = 90, letter = 's', c = 0;
  if (s == 1) c = 0;
  if (s == 2 && c > 2) c = 2;
  if ((d == 32 || d == 41 || d == 50 || d == 71 || d == 72 || d == 81) && c > 2) c = 2;
  BdyNames out;
  char buf[64];
  std::snprintf(buf, sizeof buf, "bdy\\g%1d%02d%c%d", s, d, letter, c);
  out.body = buf;
  if (in.condition == 10 || in.condition == 11 || in.condition == 12) return out;
  int e = 0;
  // Any other non-zero condition keeps expression 0. A health rank of 4 or more overrides the
  // personality's expression.
  if (in.condition == 0) {
    e = Expression(in.personality);
    if (in.health_rank >= 4) e = 9;
  }
  // Stage and dress are joined into one number, so stage 2 with dress 11 is 211. The combinations
  // listed below have face names that carry the dress: with letter f and expression 7 that is
  // "bdy\g211f27".
  const int sd = s * 100 + d;
  const bool plain = sd == 140 || ((sd == 101 || sd == 211) && letter == 'f') ||
                     ((sd == 181 || sd == 231 || sd == 304) && letter == 's');
  if (plain) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "g%1d%02d%c", s, d, letter);
    std::snprintf(buf, sizeof buf, "bdy\\%s%1d%1d", prefix, s, e);
    out.face = buf;
    std::snprintf(buf, sizeof buf, "bdy\\mm\\%s%1d%1d.mm", prefix, s, e);
  } else {
    std::snprintf(buf, sizeof buf, "bdy\\%s%1d%1d%c", "g", s, e, letter);
    out.face = buf;
    std::snprintf(buf, sizeof buf, "bdy\\mm\\%s%1d%1d%c.mm", "g", s, e, letter);
  }
  out.face_anim = buf;
  return out;
}

BdyPict::~BdyPict() { Release(); }

void BdyPict::Release() {
  // The sprite and the animation go before the textures they draw with. Load also calls this, so a
  // picture can be loaded again with a new look.
  if (sprite_) SPRrelease(&sprite_);
  if (face_anim_ && cMimeCtrl) cMimeCtrl->DeleteMime(face_anim_);
  face_anim_ = 0;
  if (face_texture_) TPXrelease(face_texture_);
  if (body_texture_) TPXrelease(body_texture_);
  face_texture_ = body_texture_ = 0;
}

int BdyPict::Load(const BdyLook& look) {
  Release();
  const BdyNames names = BdyPictureNames(look);
  TPXload(&body_texture_, names.body.c_str());  // a failure is reported by the pool; the texture stays 0
  part_ = SprPart{0, 0, body_texture_, 0, 0, 512, 600};
  // x_ and y_ mark the bottom centre: 400, 600 puts the top left corner at 144, 0.
  const SprRec desc = SPRdesc(kBodyLayer, x_ - 256, y_ - 600, &part_);
  // The sprite starts hidden; a movement shows it.
  if (SPRcreate(&sprite_, &desc) == 0) SPRshow(sprite_, 0);
  if (names.face.empty()) return 0;
  TPXload(&face_texture_, names.face.c_str());
  if (!cMimeCtrl || cMimeCtrl->CreateMime(&face_anim_) != 0) {
    // Without an animation the body still works alone, so this is not reported as a failure.
    face_anim_ = 0;
    return 0;
  }
  cMimeCtrl->Load(face_anim_, names.face_anim.c_str());
  Mime* m = nullptr;
  cMimeCtrl->GetMime(face_anim_, &m);
  if (m) {
    m->SetTexture(face_texture_);
    m->SetPos(x_, y_);
    m->SetPriority(kFacePriority);
  }
  return 0;
}

int BdyPict::IsShown() const {
  SprRec* r = nullptr;
  if (!sprite_ || SPRgetPtr(sprite_, &r) != 0 || !r) return 0;
  return r->visible ? 1 : 0;
}

void BdyPict::Start(int state, int duration, int side) {
  state_ = state;
  duration_ = duration;
  side_ = side;
}

void BdyPict::Place() {
  if (sprite_) SPRsetXY(sprite_, x_ - 256, y_ - 600);
  if (face_anim_ && cMimeCtrl) cMimeCtrl->SetPos(face_anim_, x_, y_);
}

// Body and face must fade together. The face's sprite belongs to the animation, so it is looked up
// on each call.
void BdyPict::SetAlpha(int alpha) {
  SprRec* r = nullptr;
  if (sprite_ && SPRgetPtr(sprite_, &r) == 0 && r) r->alpha = alpha;
  int32_t face = 0;
  if (face_anim_ && cMimeCtrl && cMimeCtrl->GetBankSprite(face_anim_, 0, &face) == 0 && face &&
      SPRgetPtr(face, &r) == 0 && r)
    r->alpha = alpha;
}

void BdyPict::ShowFace(int flag, int play) {
  if (!face_anim_ || !cMimeCtrl) return;
  cMimeCtrl->ShowBank(face_anim_, 0, flag);
  if (play)
    cMimeCtrl->Play(face_anim_, 0);
  else
    cMimeCtrl->Stop(face_anim_, 0);
}

void BdyPict::StartTrack(double from, double to) {
  track_ = std::make_unique<ValueTrack>();
  track_->SetCount(2);
  track_->SetKey(0, 0.0, from);
  track_->SetKey(1, 1.0, to);
  // A negative duration becomes 0 instead of a huge unsigned value.
  track_->SetDuration(static_cast<uint32_t>(duration_ > 0 ? duration_ : 0));
  track_->Start();
}

void BdyPict::Step() {
  // Side 1 is the left; any other value means the right.
  const int edge = side_ == 1 ? kLeftEdge : kRightEdge;
  double v = 0.0;
  switch (state_) {
    case 256:  // fade in
      track_.reset();
      // A fade-in does not travel, so a centre given to SetCenter is taken up here at once.
      x_ = target_x_;
      Place();
      if (sprite_) SPRshow(sprite_, 1);
      SetAlpha(0);
      ShowFace(1, 1);
      StartTrack(0.0, 1.0);
      state_ = 257;
      break;
    case 257:
      // A missing track counts as finished, so the state cannot hang. While it runs, a value of
      // 0.5 gives alpha 127.
      if (!track_ || track_->GetValue(&v)) {
        SetAlpha(255);
        track_.reset();
        state_ = 258;
      } else {
        SetAlpha(static_cast<int>(v * 255));
      }
      break;
    case 512:  // fade out
      StartTrack(1.0, 0.0);
      state_ = 513;
      break;
    case 513:
      if (!track_ || track_->GetValue(&v)) {
        if (sprite_) SPRshow(sprite_, 0);
        ShowFace(0, 0);
        track_.reset();
        state_ = 514;
      } else {
        SetAlpha(static_cast<int>(v * 255));
      }
      break;
    case 768:  // slide in
      if (sprite_) SPRshow(sprite_, 1);
      SetAlpha(255);  // a picture faded out before slides in opaque
      ShowFace(1, 1);
      StartTrack(edge, target_x_);
      x_ = edge;
      Place();
      state_ = 769;
      break;
    case 769:
      if (!track_ || track_->GetValue(&v)) {
        x_ = target_x_;
        track_.reset();
        state_ = 770;
      } else {
        x_ = static_cast<int>(v);
      }
      Place();
      break;
    case 1024:  // slide out
      if (sprite_) SPRshow(sprite_, 1);
      ShowFace(1, 1);
      // Starting from the current x lets a picture leave from wherever an interrupted movement
      // left it.
      StartTrack(x_, edge);
      state_ = 1025;
      break;
    case 1025:
      if (!track_ || track_->GetValue(&v)) {
        if (sprite_) SPRshow(sprite_, 0);
        ShowFace(0, 0);
        track_.reset();
        // Once hidden, the picture goes back to its initial centre instead of staying at the edge.
        x_ = 400;
        state_ = 1026;
      } else {
        x_ = static_cast<int>(v);
      }
      Place();
      break;
    // The end states last until the next Step, so State() can report a finished movement before it
    // returns to 0.
    case 258:
    case 514:
    case 770:
    case 1026: state_ = 0; break;
    default: break;
  }
}

Bdy::~Bdy() = default;

// A handle is the base plus the slot: 0x220002 is slot 2, while 0x220004 is out of range. An empty
// slot gives null just like a bad handle, so callers need one test.
BdyPict* Bdy::Get(int32_t handle) const {
  if ((handle & 0xFFFF0000) != kHandleBase) return nullptr;
  const int slot = handle & 0xFFFF;
  if (slot < 0 || slot >= kSlots) return nullptr;
  return slots_[static_cast<size_t>(slot)].get();
}

void Bdy::Step() {
  for (auto& p : slots_)
    if (p) p->Step();
}

// Takes the lowest free slot, so a deleted picture's handle value can come back for a new one.
// When all slots are taken the handle is set to 0.
int Bdy::Create(int32_t* handle) {
  for (int i = 0; i < kSlots; ++i) {
    if (slots_[static_cast<size_t>(i)]) continue;
    slots_[static_cast<size_t>(i)] = std::make_unique<BdyPict>();
    if (handle) *handle = kHandleBase | i;
    return 0;
  }
  if (handle) *handle = 0;
  return kBad;
}

int Bdy::Delete(int32_t handle) {
  if (!Get(handle)) return kBad;
  slots_[static_cast<size_t>(handle & 0xFFFF)].reset();
  return 0;
}

int Bdy::Load(int32_t handle) {
  BdyPict* p = Get(handle);
  if (!p || !cMusume) return kBad;
  BdyLook look;
  // Without a calendar the term keeps its default of 1.
  if (cCalendar) cCalendar->GetTerm(&look.term);
  cMusume->GetParamValue(mp::kBodyType, &look.body_type, nullptr, nullptr);
  cMusume->GetParamValue(mp::kCup, &look.cup, nullptr, nullptr);
  look.dress = cMusume->GetDress();
  look.condition = cMusume->GetCondition();
  look.personality = cMusume->GetPersonality();
  look.health_rank = cMusume->GetHealthRank();
  return p->Load(look);
}

int Bdy::Show(int32_t handle) {
  BdyPict* p = Get(handle);
  if (!p) return kBad;
  p->Start(256, kFadeMs, 0);
  return 0;
}

int Bdy::Hide(int32_t handle) {
  BdyPict* p = Get(handle);
  if (!p) return kBad;
  p->Start(512, kFadeMs, 0);
  return 0;
}

int Bdy::SlideIn(int32_t handle, int side, int duration) {
  BdyPict* p = Get(handle);
  if (!p) return kBad;
  p->Start(768, duration, side);
  return 0;
}

int Bdy::SlideOut(int32_t handle, int side, int duration) {
  BdyPict* p = Get(handle);
  if (!p) return kBad;
  p->Start(1024, duration, side);
  return 0;
}

int Bdy::SetCenter(int32_t handle, int x) {
  BdyPict* p = Get(handle);
  if (!p) return kBad;
  p->SetCenter(x);
  return 0;
}

int Bdy::IsShown(int32_t handle) const {
  BdyPict* p = Get(handle);
  return p ? p->IsShown() : 0;
}

// Tests visibility, not the movement state: a picture standing still on screen counts too.
int Bdy::IsAnyMoving() const {
  for (const auto& p : slots_)
    if (p && p->IsShown()) return 1;
  return 0;
}
