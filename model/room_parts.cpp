// The room's parts: poster, view outside, window animation, item symbols and hot spots.
#include "model/room_parts.h"

#include <algorithm>
#include <cstdio>

#include "core/hit_area.h"
#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/pad.h"
#include "core/tips.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/owned_items.h"
#include "model/shumi.h"
#include "platform/big5.h"
#include "script/meve_sys.h"

namespace {

// Makes and animates the pieces of the room. The poster, window and item symbols are animations
// held by handle, while the view outside is a pair of sprites; a handle of 0 marks a piece that
// could not be made, and the lookups turn it into null so that work on it is skipped. The view
// outside and the window change scene alike: the new one is prepared on a second layer, faded in
// by a ValueTrack and then made the current one. Those fades advance only through the Step
// methods, so the owner must keep calling them.
Mime* MimeOf(int32_t handle) {
  Mime* m = nullptr;
  if (cMimeCtrl && handle) cMimeCtrl->GetMime(handle, &m);
  return m;
}

SprRec* Rec(int32_t sprite) {
  SprRec* r = nullptr;
  if (sprite) SPRgetPtr(sprite, &r);
  return r;
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

void MakeSprite(int32_t* handle, int layer, int x, int y, SprPart* part) {
  const SprRec desc = SPRdesc(layer, x, y, part);
  if (SPRcreate(handle, &desc) == 0) SPRshow(*handle, 0);
}

}  // namespace

// Bit b of the mask selects bank b: 0x5 is binary 0101 and tints banks 0 and 2, while 1 tints bank
// 0 alone. Colours are written as given, so limiting them to 0..255 is up to the caller.
void RoomTintAnim(int32_t anim, int red, int green, int blue, int banks_mask) {
  Mime* m = MimeOf(anim);
  if (!m) return;
  for (int b = 0; b < Mime::kBanks; ++b) {
    if (!(banks_mask & (1 << b))) continue;
    int32_t sprite = 0;
    m->GetBankSprite(b, &sprite);
    if (SprRec* r = Rec(sprite)) {
      r->red = red;
      r->green = green;
      r->blue = blue;
    }
  }
}

// ---- poster

RoomPoster::RoomPoster() {
  if (TPXload(&texture_, "room\\poster") != 0) texture_ = 0;
  if (cMimeCtrl && cMimeCtrl->CreateMime(&anim_) != 0) anim_ = 0;
}

RoomPoster::~RoomPoster() {
  if (anim_ && cMimeCtrl) cMimeCtrl->DeleteMime(anim_);
  if (texture_) TPXrelease(texture_);
}

// A poster of 10 to 14 is chosen when all interests fall into one group; otherwise the work cell
// decides. Codes 1 and 3 give a = 2 = n and so poster 10; codes 1 and 4 give a = 1 and b = 1, and
// a cell of 250 then yields poster 2.
int RoomPoster::Choose() {
  int cell = 0;
  if (cMeveSys) cMeveSys->Peek(112, &cell);
  int n = 0, left = 0, codes[Shumi::kMax] = {};
  if (cMusume) cMusume->Interests().GetList(&n, &left, codes);
  // Keeps the loop inside codes, whatever count came back.
  n = std::clamp(n, 0, Shumi::kMax);
  // With no interests every counter would equal n at 0, and the last test below would pick poster
  // 14.
  if (n == 0) return cell / 100;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  for (int i = 0; i < n; ++i) {
    const int k = codes[i];
    a += k == 1 || k == 3 || k == 8;
    b += k == 4 || k == 5;
    c += k == 6;
    d += k == 14;
    e += k == 19;
  }
  int poster = -1;
  // The groups share no code, so with n above 0 at most one of these tests can hold and their
  // order does not matter.
  if (a == n) poster = 10;
  if (b == n) poster = 11;
  if (c == n) poster = 12;
  if (d == n) poster = 13;
  if (e == n) poster = 14;
  return poster < 0 ? cell / 100 : poster;
}

// An unchanged choice is skipped unless force is set. While the room is not live the new poster is
// loaded but not played; SetActive(1) starts it later.
int RoomPoster::Update(int force) {
  const int poster = Choose();
  if (poster == shown_ && force == 0) return 0;
  shown_ = poster;
  Mime* m = MimeOf(anim_);
  if (!m) return 0;
  char name[32];
  std::snprintf(name, sizeof name, "room\\poster%02d.mm", poster);
  cMimeCtrl->Load(anim_, name);
  m->SetPos(400, 300);
  m->SetTexture(texture_);
  m->SetPriority(kPriority);
  if (live_) m->Play(0);  // a new poster while the room is live plays from its start
  return 0;
}

int RoomPoster::SetActive(int flag) {
  live_ = flag;
  Mime* m = MimeOf(anim_);
  if (!m) return 0;
  if (flag)
    m->Play(0);
  else
    m->Stop(0);
  m->ShowBank(0, flag);
  return 0;
}

int RoomPoster::SetTint(int red, int green, int blue) {
  RoomTintAnim(anim_, red, green, blue, 1);
  return 0;
}

// ---- view outside

RoomMainBg::RoomMainBg() {
  if (TPXload(&texture_, "room\\mainbg") != 0) texture_ = 0;
  part_a_ = SprPart{0, 0, texture_, 0, 0, kWidth, kHeight};
  part_b_ = part_a_;
  MakeSprite(&sprite_a_, kLayerA, 0, kY, &part_a_);
  MakeSprite(&sprite_b_, kLayerB, 0, kY, &part_b_);
}

RoomMainBg::~RoomMainBg() {
  if (sprite_a_) SPRrelease(&sprite_a_);
  if (sprite_b_) SPRrelease(&sprite_b_);
  if (texture_) TPXrelease(texture_);
}

void RoomMainBg::SetTexture(int32_t texture) { part_a_.texture = part_b_.texture = texture; }

// The picture is a sheet of cells 288 apart across and 240 down. Band 2 has a cell for each
// season, so season 33 gives (576, 0); the other bands ignore the season, with band 4 at (576,
// 240) and the rest at (288, 240).
void RoomMainBg::CellOf(int season, int band, int* x, int* y) {
  if (band == 2) {
    switch (season) {
      case 17: *x = 288, *y = 0; return;
      case 33: *x = 576, *y = 0; return;
      case 49: *x = 0, *y = 240; return;
      default: *x = 0, *y = 0; return;
    }
  }
  if (band == 4)
    *x = 576, *y = 240;
  else
    *x = 288, *y = 240;
}

// With duration 0 sprite A gets the new cell at once. Otherwise B takes it and fades in over A,
// and Step hands the cell to A at the end.
int RoomMainBg::SetScene(int season, int band, int duration) {
  season_ = season;
  band_ = band;
  int x = 0, y = 0;
  CellOf(season, band, &x, &y);
  if (duration == 0 || state_ == 512) {
    part_a_.src_x = x;
    part_a_.src_y = y;
    return 0;
  }
  part_b_.src_x = x;
  part_b_.src_y = y;
  // Alpha must be 0 before the sprite is shown, or the new view could appear at full strength
  // before the fade begins.
  if (SprRec* b = Rec(sprite_b_)) b->alpha = 0;
  SPRshow(sprite_b_, 1);
  track_.SetCount(2);
  track_.SetKey(0, 0.0, 0.0);
  track_.SetKey(1, 1.0, 255.0);
  track_.SetDuration(static_cast<uint32_t>(duration > 0 ? duration : 0));
  track_.Start();
  state_ = 512;
  return 0;
}

// Touches A alone; B is visible just for the length of a crossfade.
int RoomMainBg::SetShow(int flag) {
  shown_ = flag;
  SPRshow(sprite_a_, flag);
  return 0;
}

int RoomMainBg::SetTint(int red, int green, int blue) {
  // A refused colour is not kept, so the caller has to set it again after the crossfade.
  if (state_ == 512) return 0xffff;
  if (SprRec* a = Rec(sprite_a_)) {
    a->red = Clamp(red);
    a->green = Clamp(green);
    a->blue = Clamp(blue);
  }
  return 0;
}

void RoomMainBg::Step() {
  if (state_ == 0) {
    state_ = 256;
    return;
  }
  if (state_ != 512) return;
  double v = 0;
  const int done = track_.GetValue(&v);
  if (SprRec* b = Rec(sprite_b_)) b->alpha = static_cast<int>(v);
  if (!done) return;
  // A takes over B's cell before B is hidden, so the old view does not come back for a moment.
  part_a_.src_x = part_b_.src_x;
  part_a_.src_y = part_b_.src_y;
  if (SprRec* b = Rec(sprite_b_)) b->alpha = 0;
  SPRshow(sprite_b_, 0);
  state_ = 256;
}

// ---- window

RoomWindow::RoomWindow() {
  if (cMimeCtrl) {
    if (cMimeCtrl->CreateMime(&current_) != 0) current_ = 0;
    if (cMimeCtrl->CreateMime(&spare_) != 0) spare_ = 0;
  }
}

RoomWindow::~RoomWindow() {
  if (!cMimeCtrl) return;
  if (current_) cMimeCtrl->DeleteMime(current_);
  if (spare_) cMimeCtrl->DeleteMime(spare_);
}

// Stage 1, month 4, band 3 gives room\w\1\roomw04b.mm with the texture room\w\1\roomw04. The
// texture name has no letter, so the bands of a month share it. Both buffers must hold size bytes.
void RoomWindow::NamesOf(int stage, int month, int band, char* anim, char* texture, int size) {
  const char letter = band == 3 ? 'b' : band == 4 ? 'c' : 'a';
  std::snprintf(anim, static_cast<size_t>(size), "room\\w\\%d\\roomw%02d%c.mm", stage, month, letter);
  std::snprintf(texture, static_cast<size_t>(size), "room\\w\\%d\\roomw%02d", stage, month);
}

// The season is ignored; stage and month are read here, and the month is 0 without a calendar.
// Loading goes into the spare animation, so the one on screen is left alone until the swap.
int RoomWindow::SetScene(int, int band, int duration) {
  const int stage = DaughterParamValue(mp::kSchoolStage);
  int year = 0, month = 0, day = 0;
  if (cCalendar) cCalendar->GetDate(&year, &month, &day);
  char anim[64], texture[64];
  NamesOf(stage, month, band, anim, texture, sizeof anim);
  Mime* s = MimeOf(spare_);
  if (s) {
    s->StopAll();
    s->ShowAll(0);
    s->LoadTexture(texture);
    cMimeCtrl->Load(spare_, anim);
    s->SetPos(kX, kY);
    s->SetPriority(kSparePriority);
    s->ShowBank(0, 0);
    s->ShowBank(2, 0);
  }
  if (duration <= 0) {
    TakeSpare();
    // The freshly loaded animation has not had the room's colour yet, so the stored one is
    // applied. It stays hidden until SetActive(1).
    RoomTintAnim(current_, red_, green_, blue_, 0x5);
    return 0;
  }
  fade_ms_ = duration;
  state_ = 512;
  return 0;
}

// The shown animation stopped and hidden behind; the spare one takes its place in front.
void RoomWindow::TakeSpare() {
  if (Mime* c = MimeOf(current_)) {
    c->StopAll();
    c->ShowAll(0);
    c->SetPriority(0);
  }
  std::swap(current_, spare_);
  if (Mime* c = MimeOf(current_)) c->SetPriority(kPriority);
}

int RoomWindow::SetActive(int flag) {
  Mime* c = MimeOf(current_);
  if (!c) return 0;
  if (flag) {
    c->ShowAll(1);
    c->PlayAll();
  } else {
    c->StopAll();
    c->ShowAll(0);
  }
  return 0;
}

int RoomWindow::SetTint(int red, int green, int blue) {
  // During a fade the stored colour stays as it was, and state 512 gives the incoming animation
  // that same colour.
  if (state_ == 512 || state_ == 513) return 0xffff;
  red_ = Clamp(red);
  green_ = Clamp(green);
  blue_ = Clamp(blue);
  RoomTintAnim(current_, red_, green_, blue_, 0x5);
  return 0;
}

// A fade passes through 512, which prepares the spare, 513, which raises its alpha, and 514, which
// lasts one step before rest at 256. Room waits for 256 before it ends its own scene change.
void RoomWindow::Step() {
  auto alpha = [&](int a) {
    Mime* s = MimeOf(spare_);
    if (!s) return;
    for (int b : {0, 2}) {
      int32_t sprite = 0;
      s->GetBankSprite(b, &sprite);
      if (SprRec* r = Rec(sprite)) r->alpha = a;
    }
  };
  switch (state_) {
    case 0:
    case 514: state_ = 256; break;
    case 512: {
      // The spare is made fully transparent before ShowAll, so it does not flash up before the
      // fade.
      alpha(0);
      RoomTintAnim(spare_, red_, green_, blue_, 0x5);
      if (Mime* s = MimeOf(spare_)) {
        s->SetPriority(kSparePriority);
        s->ShowAll(1);
        s->PlayAll();
      }
      track_ = std::make_unique<ValueTrack>();
      track_->SetCount(2);
      track_->SetKey(0, 0.0, 0.0);
      track_->SetKey(1, 1.0, 1.0);
      track_->SetDuration(static_cast<uint32_t>(fade_ms_));
      track_->Start();
      state_ = 513;
      break;
    }
    case 513: {
      double v = 0;
      if (!track_ || track_->GetValue(&v)) {
        // Full alpha is set while the handle is still the spare; TakeSpare then makes it the
        // current animation.
        alpha(255);
        track_.reset();
        TakeSpare();
        state_ = 514;
      } else {
        // The track runs from 0 to 1, so 0.5 gives an alpha of 127.
        alpha(static_cast<int>(v * 255));
      }
      break;
    }
    default: break;
  }
}

// ---- item symbols and hot spots

const std::array<RoomHotSpot, 7>& RoomHotSpotTable() {
  // Points are four x, y pairs. The ids run from 2 to 8, leaving 1 for a click on the figure in
  // Room::StepClicks. Where areas overlap, the earlier row wins.
  static const std::array<RoomHotSpot, 7> kTable = {{
      {8, {488, 24, 536, 48, 512, 112, 480, 96}, "狀態"},
      {7, {624, 160, 664, 184, 632, 224, 592, 200}, "系統"},
      {3, {608, 64, 704, 96, 600, 152, 600, 120}, "教育方針"},
      {2, {384, 104, 480, 160, 472, 208, 384, 160}, "道具"},
      {5, {488, 144, 520, 144, 528, 176, 496, 176}, "女兒的筆記本"},
      {4, {648, 216, 744, 288, 704, 328, 624, 272}, "更換衣服"},
      {6, {368, 496, 448, 496, 448, 552, 392, 552}, "打工／才藝班／都市資訊"},
  }};
  return kTable;
}

const std::array<RoomSymbol, 4>& RoomSymbolTable() {
  // Unfilled places in a row are 0 and are skipped by Update. The second row uses all six places
  // and has no closing 0.
  static const std::array<RoomSymbol, 4> kTable = {{
      {"room\\kanyou.mm", {2700}},
      {"room\\keshou.mm", {1600, 1601, 1602, 1603, 1610, 1611}},
      {"room\\tv.mm", {2601}},
      {"room\\cdraji.mm", {2600}},
  }};
  return kTable;
}

// hits_ follows the rows of the hot spot table and anims_ those of the symbol table, so index i
// must mean the same row in both. An entry that fails stays 0 and is passed over later.
RoomItemSymbols::RoomItemSymbols() {
  if (cTips && cTips->Create(&tips_, kTipOwner) != 0) tips_ = 0;
  const auto& spots = RoomHotSpotTable();
  for (size_t i = 0; i < spots.size(); ++i) {
    if (!cHitAreaMan || cHitAreaMan->Create(&hits_[i]) != 0) {
      hits_[i] = 0;
      continue;
    }
    cHitAreaMan->AddQuad(hits_[i], spots[i].points);
    if (tips_) cTips->AddItem(tips_, hits_[i], B5(spots[i].tip));
  }
  // Tips start off, since the room is neither shown nor live yet.
  if (tips_) cTips->SetEnable(tips_, 0);
  if (TPXload(&texture_, "room\\itmsym") != 0) texture_ = 0;
  const auto& symbols = RoomSymbolTable();
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (!cMimeCtrl || cMimeCtrl->CreateMime(&anims_[i]) != 0) {
      anims_[i] = 0;
      continue;
    }
    cMimeCtrl->Load(anims_[i], symbols[i].anim);
    Mime* m = MimeOf(anims_[i]);
    m->SetTexture(texture_);
    m->SetPos(400, 300);
    m->SetPriority(kPriority);
  }
}

RoomItemSymbols::~RoomItemSymbols() {
  for (int32_t& a : anims_)
    if (a && cMimeCtrl) cMimeCtrl->DeleteMime(a);
  if (texture_) TPXrelease(texture_);
  for (int32_t& h : hits_)
    if (h && cHitAreaMan) cHitAreaMan->Delete(&h);
  if (tips_ && cTips) cTips->Delete(&tips_);
}

// Tips need both shown_ and live_, so this and SetActive each check the other's flag. The symbol
// animations do not depend on shown_: hiding turns off tips and clicks but leaves the pictures.
int RoomItemSymbols::SetShow(int flag) {
  shown_ = flag;
  if (tips_ && cTips) cTips->SetEnable(tips_, flag && live_ ? 1 : 0);
  return 0;
}

void RoomItemSymbols::Apply() {
  for (size_t i = 0; i < anims_.size(); ++i) {
    Mime* m = MimeOf(anims_[i]);
    if (!m) continue;
    const int on = live_ && owned_[i];
    if (on)
      m->Play(0);
    else
      m->Stop(0);
    m->ShowBank(0, on);
  }
}

int RoomItemSymbols::SetActive(int flag) {
  live_ = flag;
  if (tips_ && cTips) cTips->SetEnable(tips_, flag && shown_ ? 1 : 0);
  Apply();
  return 0;
}

// Ownership is rebuilt from 0, so the symbol of a lost item goes away. One item of a row is
// enough: 1603 alone lights the second symbol. If the room is not live, the result is applied by
// the next SetActive.
int RoomItemSymbols::Update() {
  const auto& symbols = RoomSymbolTable();
  for (size_t i = 0; i < symbols.size(); ++i) {
    owned_[i] = 0;
    for (int id : symbols[i].items)
      if (id != 0 && DaughterOwnsItem(id)) owned_[i] = 1;
  }
  if (live_) Apply();
  return 0;
}

// Returns 1 at the first area hit. On a miss *clicked keeps its value, so an earlier click stays
// until it is cleared.
int RoomItemSymbols::HitTest(int* clicked) {
  if (!live_ || !shown_ || !cHitAreaMan) return 0;
  const PadMouse* mouse = PADgetMouse();
  if (!mouse || !(mouse->pressed & kPadMouseLeft)) return 0;
  const auto& spots = RoomHotSpotTable();
  for (size_t i = 0; i < spots.size(); ++i) {
    if (!hits_[i] || !cHitAreaMan->HitTest(hits_[i], mouse->x, mouse->y)) continue;
    if (clicked) *clicked = spots[i].id;
    return 1;
  }
  return 0;
}

int RoomItemSymbols::SetTint(int red, int green, int blue) {
  for (int32_t a : anims_) RoomTintAnim(a, red, green, blue, 1);
  return 0;
}
