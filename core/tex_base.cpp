// TexBase: layout of the picture, next-picture and backdrop sprites, and the per-frame effect and
// shake steps.
#include "core/tex_base.h"

#include <algorithm>

#include "core/message.h"
#include "core/timer_man.h"
#include "core/tpx_load.h"
#include "platform/big5.h"

namespace {

// Without a timer manager the clock stays at 0, so the 50 ms start delay of a flash or shake never
// runs out and neither one moves.
uint32_t Now() { return cTimerMan ? cTimerMan->GetNow() : 0; }

// Values from the track become sprite colours by truncation.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

}  // namespace

// The numbers are width, height, x, y and layer. Types 4 and 6 both cover 800 x 600 from the
// origin and differ only in layer; type 5 ends at y 368 + 232 = 600, the bottom edge of those two.
TexBase::Layout TexBase::LayoutOf(int type) {
  switch (type) {
    case 2: return {256, 192, 272, 136, 132};
    case 3: return {480, 320, 160, 48, 134};
    case 4: return {800, 600, 0, 0, 136};
    case 5: return {288, 232, 0, 368, 197};
    case 6: return {800, 600, 0, 0, 100};
    default: return {256, 256, 272, 172, 100};
  }
}

TexBase::TexBase(int32_t white_texture) : white_texture_(white_texture) {}

// The white texture is only borrowed by the backdrop tiles, so it is not released here.
TexBase::~TexBase() {
  if (next_texture_) TPXrelease(next_texture_);
  if (next_sprite_) SPRrelease(&next_sprite_);
  if (backdrop_sprite_) SPRrelease(&backdrop_sprite_);
  ReleasePicture();
}

// The texture handle is passed by value and has to be zeroed by hand; otherwise the destructor
// would release it a second time after a failed reload.
void TexBase::ReleasePicture() {
  if (picture_texture_) TPXrelease(picture_texture_);
  picture_texture_ = 0;
  if (picture_sprite_) SPRrelease(&picture_sprite_);
  part_ = SprPart{};
}

// Looks the record up afresh on each call and gives null while there is no picture sprite, so
// callers check the result before writing through it.
SprRec* TexBase::Picture() const {
  SprRec* rec = nullptr;
  if (picture_sprite_) SPRgetPtr(picture_sprite_, &rec);
  return rec;
}

// A live sprite is kept and only gets its parts, count and layer replaced. Its position is not
// touched in that case, which is why the caller sets x and y afterwards. Either way the sprite
// ends hidden.
void TexBase::MakeSprite(int32_t* handle, int layer, SprPart* parts, int count) {
  SprRec* rec = nullptr;
  if (*handle && SPRgetPtr(*handle, &rec) == 0) {
    rec->parts = parts;
    rec->part_count = count;
    SPRsetLayer(*handle, layer);
  } else {
    const SprRec desc = SPRdesc(layer, x_, y_, parts, count);
    SPRcreate(handle, &desc);
  }
  SPRshow(*handle, 0);
}

// The old picture goes before the new one is loaded, so a failed load leaves the layer without a
// picture sprite. The next-picture and backdrop sprites of an earlier call survive and are reused
// by MakeSprite.
int TexBase::CreateTexBase(const char* name, int type) {
  type_ = 0;
  ReleasePicture();
  if (TPXload(&picture_texture_, name) != 0) {
    picture_texture_ = 0;
    ReportMessage(B5("TexBase::CreateTexBase"), FormatMessage(B5("結構(%s)的讀取失敗了"), name ? name : ""));
    return 0xFFFF;
  }
  const Layout l = LayoutOf(type);
  colour_ = {255, 255, 255, 255};
  layer_ = l.layer;
  x_ = l.x;
  y_ = l.y;
  width_ = l.width;
  height_ = l.height;
  // The part's own offset starts at 0,0 inside the sprite. The shake moves this offset, not the
  // sprite, so x_ and y_ stay the resting position.
  part_ = SprPart{0, 0, picture_texture_, 0, 0, width_, height_};

  SprRec desc{};
  desc.layer = layer_;
  desc.x = x_;
  desc.y = y_;
  desc.alpha = colour_.alpha;
  desc.red = colour_.red;
  desc.green = colour_.green;
  desc.blue = colour_.blue;
  desc.part_count = 1;
  desc.parts = &part_;
  SPRcreate(&picture_sprite_, &desc);
  SPRshow(picture_sprite_, 0);
  shown_ = 0;

  // The white backdrop: 256 x 256 tiles, the last column and row taking what is left.
  const int columns = (width_ - 1) / kTile + 1, rows = (height_ - 1) / kTile + 1;
  backdrop_count_ = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns && backdrop_count_ < kMaxTiles; ++c) {
      // For 800 x 600 there are 799 / 256 + 1 = 4 columns and 599 / 256 + 1 = 3 rows, 12 tiles in
      // all; the last column is 800 - 768 = 32 wide and the last row 600 - 512 = 88 high.
      // Subtracting 1 before dividing keeps an exact multiple such as 256 from gaining an empty
      // tile.
      const int w = c == columns - 1 ? width_ - c * kTile : kTile;
      const int h = r == rows - 1 ? height_ - r * kTile : kTile;
      backdrop_parts_[backdrop_count_++] = SprPart{c * kTile, r * kTile, white_texture_, 0, 0, w, h};
    }
  }
  MakeSprite(&backdrop_sprite_, layer_ + 1, backdrop_parts_.data(), backdrop_count_);
  SPRsetXY(backdrop_sprite_, x_, y_);
  backdrop_shown_ = 0;

  // A next texture loaded earlier is kept across a new picture and takes the new layout's size.
  next_part_ = SprPart{0, 0, next_texture_, 0, 0, width_, height_};
  MakeSprite(&next_sprite_, layer_ + 1, &next_part_, 1);
  SPRsetXY(next_sprite_, x_, y_);

  type_ = type;
  return 0;
}

int TexBase::LoadTextureNext(const char* name) {
  if (next_texture_) TPXrelease(next_texture_);
  next_texture_ = 0;
  // The part holds its own copy of the handle, so it is cleared along with the member; after a
  // failed load the sprite must not refer to the released texture.
  next_part_.texture = 0;
  if (TPXload(&next_texture_, name) != 0) {
    next_texture_ = 0;
    ReportMessage(B5("TexBase::LoadTextureNext"), FormatMessage(B5("結構(%s)的讀取失敗了"), name ? name : ""));
    return 0xFFFF;
  }
  next_part_.texture = next_texture_;
  return 0;
}

int TexBase::SetXY(int x, int y) {
  x_ = x;
  y_ = y;
  SPRsetXY(picture_sprite_, x, y);
  SPRsetXY(next_sprite_, x, y);
  return 0;
}

int TexBase::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  part_.width = next_part_.width = width;
  part_.height = next_part_.height = height;
  return 0;
}

int TexBase::Show(int flag) {
  shown_ = flag;
  SPRshow(picture_sprite_, flag);
  return 0;
}

void TexBase::ShowBackdrop(int flag) {
  backdrop_shown_ = flag;
  SPRshow(backdrop_sprite_, flag);
}

void TexBase::ShowNext(int flag) { SPRshow(next_sprite_, flag); }

int TexBase::SetLayer(int layer) {
  layer_ = layer;
  SPRsetLayer(picture_sprite_, layer);
  SPRsetLayer(next_sprite_, layer + 1);  // refused past the last layer: they stay where they are
  SPRsetLayer(backdrop_sprite_, layer + 1);
  return 0;
}

int TexBase::GetColor(TpxColor* out) const {
  SprRec* rec = Picture();
  if (!rec || !out) return 0xFFFF;
  *out = {rec->alpha, rec->red, rec->green, rec->blue};
  return 0;
}

// Writes the sprite only. A later fade-out starts from this alpha, because it reads the sprite,
// while a fade to black or white scales colour_ and does not see the change.
int TexBase::SetColor(const TpxColor* colour) {
  SprRec* rec = Picture();
  if (!rec || !colour) return 0xFFFF;
  rec->alpha = colour->alpha;
  rec->red = colour->red;
  rec->green = colour->green;
  rec->blue = colour->blue;
  return 0;
}

void TexBase::WriteColour() { SetColor(&colour_); }

int TexBase::Start(int32_t effect, int ms) {
  effect_ = effect;
  // Negative times are raised to 0 first, since the duration is unsigned and -1 would become
  // 4294967295 ms.
  duration_ = static_cast<uint32_t>(std::max(ms, 0));
  // Step 0 makes the next Main run SetUp. An effect still running is replaced on the spot, without
  // its Finish.
  step_ = 0;
  return 0;
}

int TexBase::ShakeEx(int amplitude_x, int amplitude_y, int step_x, int step_y) {
  amplitude_x_ = amplitude_x;
  amplitude_y_ = amplitude_y;
  shake_step_x_ = step_x;
  shake_step_y_ = step_y;
  shake_ = kShaking;
  shake_step_ = 0;
  return 0;
}

// A shake has no end of its own and runs until this call, which also puts the part back at its
// resting offset.
int TexBase::StopShake() {
  if (shake_ == kShaking) {
    shake_ = 0;
    part_.x = part_.y = 0;
  }
  return 0;
}

void TexBase::Main() {
  // The first Main turns a new layer idle, so IsEffect gives 1 until then. An effect started
  // before that overwrites kCreated and is set up straight away.
  if (effect_ == kCreated)
    effect_ = kIdle;
  else if (effect_ >= kFadeIn && effect_ <= kFlash)
    StepEffect();
  if (shake_ == kShaking) StepShake();
}

// One Main sets the effect up, the following ones sample the track until it reports its end, and
// one more returns to idle. IsEffect therefore still gives 1 on the frame where Finish has run.
void TexBase::StepEffect() {
  if (step_ == 0) {
    SetUp();
    step_ = 1;
  } else if (step_ == 1) {
    double value = 0.0;
    if (track_.GetValue(&value)) {
      Finish();
      step_ = kStepDone;
    } else {
      Apply(value);
    }
  } else if (step_ == kStepDone) {
    effect_ = kIdle;
    step_ = 0;
  }
}

void TexBase::SetUp() {
  double from = 0.0, to = 1.0;
  switch (effect_) {
    case kFadeIn:
      // Alpha is 0 before the sprite is shown, so the picture cannot appear opaque first.
      colour_ = {0, 255, 255, 255};
      WriteColour();
      Show(1);
      from = 0.0, to = 255.0;
      break;
    case kFadeOut: {
      Show(1);
      TpxColor now = colour_;
      // Starts from the alpha on the sprite, so a picture set to 128 fades from 128 instead of
      // jumping to 255. Without a sprite, colour_ supplies the value.
      GetColor(&now);
      from = now.alpha, to = 0.0;
      break;
    }
    case kCrossFade:
      colour_ = {255, 255, 255, 255};
      WriteColour();
      Show(1);
      // The next picture lies one layer below and is uncovered as the current one fades out, so it
      // has to be loaded beforehand.
      ShowNext(1);
      from = 255.0, to = 0.0;
      break;
    case kFadeFromBlack:
      Show(1);
      from = 0.0, to = 255.0;
      break;
    case kFadeToBlack:
      Show(1);
      from = 1.0, to = 0.0;
      break;
    case kFadeFromWhite:
      Show(1);
      ShowBackdrop(1);
      from = 0.0, to = 1.0;
      break;
    case kFadeToWhite:
      Show(1);
      ShowBackdrop(1);
      from = 1.0, to = 0.0;
      break;
    case kFlash:
      timer_start_ = Now();
      flash_phase_ = 0;
      Show(1);
      from = 0.0, to = 1.0;
      break;
  }
  track_ = ValueTrack();
  track_.SetCount(2);
  track_.SetKey(0, 0.0, from);
  track_.SetKey(1, 1.0, to);
  track_.SetDuration(duration_);
  track_.SetLoop(0);
  track_.Start();
  // The set-up frame already shows the track's start, so a fade from white or black does not show
  // the whole picture for one frame before it begins.
  if (effect_ != kFlash) Apply(from);
}

void TexBase::Apply(double value) {
  SprRec* rec = Picture();
  if (effect_ == kFlash) {
    // The track value is ignored by a flash; the track only decides when it ends. After the delay,
    // each call swaps picture and backdrop.
    if (Now() - timer_start_ < kStartDelayMs) return;
    if (flash_phase_ == 1) {
      Show(1);
      ShowBackdrop(0);
      flash_phase_ = 0;
    } else {
      Show(0);
      ShowBackdrop(1);
      flash_phase_ = 1;
    }
    return;
  }
  if (!rec) return;
  switch (effect_) {
    case kFadeIn:
    case kFadeOut:
    case kCrossFade: rec->alpha = Trunc(value); break;
    case kFadeFromBlack:
      rec->red = Trunc(target_.red * value / 255.0);
      rec->green = Trunc(target_.green * value / 255.0);
      rec->blue = Trunc(target_.blue * value / 255.0);
      break;
    case kFadeToBlack:
      // Scales from colour_ and not from the record, which already holds the last frame's result.
      // From 255, factors 0.5 and 0.25 give 127 and 63; scaling the record again would give 31.
      rec->red = Trunc(colour_.red * value);
      rec->green = Trunc(colour_.green * value);
      rec->blue = Trunc(colour_.blue * value);
      break;
    case kFadeFromWhite:
      rec->alpha = Trunc(target_.alpha * value);
      rec->red = target_.red;
      rec->green = target_.green;
      rec->blue = target_.blue;
      break;
    case kFadeToWhite: rec->alpha = Trunc(colour_.alpha * value); break;
  }
}

// Sets the exact end state, as the last sampled value may fall short of it, and brings colour_
// into line for the next effect.
void TexBase::Finish() {
  SprRec* rec = Picture();
  switch (effect_) {
    case kFadeIn:
      colour_.alpha = 255;
      if (rec) rec->alpha = 255;
      break;
    case kFadeOut:
      colour_.alpha = 255;
      // The alpha is restored as the picture is hidden, so a later Show brings it back opaque.
      if (rec) rec->alpha = 255;
      Show(0);
      break;
    case kCrossFade:
      colour_.alpha = 255;
      if (rec) rec->alpha = 255;
      ShowNext(0);
      // The new picture is the picture now; the old one stays loaded as the next texture.
      std::swap(picture_texture_, next_texture_);
      // The parts keep copies of the handles and must follow the swap, or the sprites would go on
      // drawing the old pair.
      part_.texture = picture_texture_;
      next_part_.texture = next_texture_;
      break;
    case kFadeFromBlack:
      colour_.red = target_.red;
      colour_.green = target_.green;
      colour_.blue = target_.blue;
      if (rec) rec->red = target_.red, rec->green = target_.green, rec->blue = target_.blue;
      break;
    case kFadeToBlack:
      colour_.red = colour_.green = colour_.blue = 0;
      if (rec) rec->red = rec->green = rec->blue = 0;
      break;
    case kFadeFromWhite:
      colour_.alpha = target_.alpha;
      if (rec) rec->alpha = target_.alpha;
      ShowBackdrop(0);
      break;
    case kFadeToWhite:
      colour_.alpha = target_.alpha;
      if (rec) rec->alpha = target_.alpha;
      // The backdrop stays on, so the area remains white until a fade from white or a flash
      // finishes and hides it.
      Show(0);
      break;
    case kFlash:
      // A flash can end in either phase, so the picture is forced on and the backdrop off.
      Show(1);
      ShowBackdrop(0);
      break;
  }
}

void TexBase::StepShake() {
  if (shake_step_ == 0) {
    Show(1);
    // The flash uses the same start time, so beginning either one restarts the other's 50 ms wait.
    timer_start_ = Now();
    // An axis with amplitude 0 gets direction 0 and stays still; the others move to the negative
    // side first.
    direction_x_ = amplitude_x_ != 0 ? -1 : 0;
    direction_y_ = amplitude_y_ != 0 ? -1 : 0;
    shake_step_ = 1;
    return;
  }
  if (Now() - timer_start_ < kStartDelayMs) return;
  part_.x += shake_step_x_ * direction_x_;
  part_.y += shake_step_y_ * direction_y_;
  // The turn comes after the limit is reached or passed. Amplitude 4 with step 3 runs 0, -3, -6,
  // then back through -3, 0 and 3 to 6.
  if (part_.x <= -amplitude_x_ || part_.x >= amplitude_x_) direction_x_ = -direction_x_;
  if (part_.y <= -amplitude_y_ || part_.y >= amplitude_y_) direction_y_ = -direction_y_;
}
