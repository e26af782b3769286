// The software device: back, front and depth buffers, clears, scenes, presents and the lost cycle.
#include "platform/device.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {
namespace {

// Keeps colour and depth buffers in memory and imitates a device that can be lost and reset.
// Clears of the whole target are only noted; FlushClear and FlushDepth write them when the
// contents are needed. Present completes the back buffer, swaps it to the front and passes it to a
// handler shared by the process. ForceLoss starts a loss, Present counts it down to NotReset, and
// a successful Reset makes the device ready again.
PresentHandler& Presenter() {
  static PresentHandler handler;
  return handler;
}

DeviceResult g_fail_create = DeviceResult::Ok;

uint16_t DepthValue(float depth) {
  // NaN is replaced first because clamp would let it through to lround. A depth of 0.5 becomes
  // 32767.5 and rounds to 32768.
  float d = std::clamp(std::isnan(depth) ? 0.0f : depth, 0.0f, 1.0f);
  return static_cast<uint16_t>(std::lround(d * 65535.0f));
}

}  // namespace

const char* DeviceResultName(DeviceResult r) {
  switch (r) {
    case DeviceResult::Ok: return "ok";
    case DeviceResult::Lost: return "device lost";
    case DeviceResult::NotReset: return "device not reset";
    case DeviceResult::InvalidCall: return "invalid call";
    case DeviceResult::OutOfVideoMemory: return "out of video memory";
    case DeviceResult::NotAvailable: return "not available";
    case DeviceResult::OutOfMemory: return "out of memory";
  }
  return "?";
}

// Returns the previous handler, so a caller can put it back later.
PresentHandler SetPresentHandler(PresentHandler handler) { return std::exchange(Presenter(), std::move(handler)); }

void FailNextDeviceCreate(DeviceResult why) { g_fail_create = why; }

std::unique_ptr<Device> Device::Create(const PresentParams& params, DeviceResult* result) {
  // Reading the forced failure also disarms it, so it affects one Create only.
  DeviceResult r = std::exchange(g_fail_create, DeviceResult::Ok);
  if (r == DeviceResult::Ok && (params.width != kWidth || params.height != kHeight)) r = DeviceResult::InvalidCall;
  if (result) *result = r;
  if (r != DeviceResult::Ok) return nullptr;
  return std::unique_ptr<Device>(new Device(params));
}

Device::Device(const PresentParams& params)
    : params_(params),
      back_(static_cast<size_t>(kWidth) * kHeight, 0u),
      front_(static_cast<size_t>(kWidth) * kHeight, 0u),
      depth_(static_cast<size_t>(kWidth) * kHeight, 0xFFFF) {}

Device::~Device() = default;

DeviceResult Device::Clear(std::span<const Rect> rects, unsigned flags, uint32_t colour, float depth) {
  if (state_ != State::Ready) return DeviceResult::Lost;
  const Rect whole{0, 0, kWidth, kHeight};
  if (rects.empty()) rects = std::span<const Rect>(&whole, 1);
  const uint16_t z = DepthValue(depth);
  // A single rectangle that overhangs the target counts as whole too. A newer held clear simply
  // replaces the older one, so the last colour wins.
  if (rects.size() == 1 && rects[0].left <= 0 && rects[0].top <= 0 && rects[0].right >= kWidth &&
      rects[0].bottom >= kHeight) {
    // The whole target: written when the pixels are next needed (or only in part, by the sprite
    // interface, over a content it knows).
    if (flags & kClearTarget) clear_held_ = true, held_colour_ = colour;
    if (flags & kClearZBuffer) depth_held_ = true, held_depth_ = z;
    return DeviceResult::Ok;
  }
  // Held clears are older than these rectangles and must land first, or a later flush would wipe
  // them out.
  FlushClear();
  FlushDepth();
  if (flags & kClearTarget) back_tag_ = 0;
  for (const Rect& r : rects) {
    int l = std::max(r.left, 0), t = std::max(r.top, 0);
    int rt = std::min(r.right, kWidth), b = std::min(r.bottom, kHeight);
    // Skips rectangles that are empty, inverted or off the target; filling a reversed range would
    // be undefined.
    if (l >= rt || t >= b) continue;
    for (int y = t; y < b; ++y) {
      size_t row = static_cast<size_t>(y) * kWidth;
      if (flags & kClearTarget) std::fill(back_.begin() + row + l, back_.begin() + row + rt, colour);
      if (flags & kClearZBuffer) std::fill(depth_.begin() + row + l, depth_.begin() + row + rt, z);
    }
  }
  return DeviceResult::Ok;
}

void Device::FlushClear() {
  if (!clear_held_) return;
  clear_held_ = false;
  back_tag_ = 0;
  std::fill(back_.begin(), back_.end(), held_colour_);
}

void Device::FlushDepth() {
  if (!depth_held_) return;
  depth_held_ = false;
  std::fill(depth_.begin(), depth_.end(), held_depth_);
}

// The caller can write through the returned surface, so the held clear is applied now; left
// pending, it would later erase that drawing.
Surface Device::BackBuffer() {
  FlushClear();
  back_tag_ = 0;
  return {back_.data(), kWidth, kHeight, kWidth};
}

// Leaves a held clear pending, so the pixels may be out of date until the caller deals with it,
// for instance through TakeWholeClear.
Surface Device::BackBufferKeepingTag() { return {back_.data(), kWidth, kHeight, kWidth}; }

// The coordinates are not checked and must lie inside the target.
uint16_t Device::DepthAt(int x, int y) {
  FlushDepth();
  return depth_[static_cast<size_t>(y) * kWidth + x];
}

// Hands the pending clear to the caller: after true the device no longer paints that colour, so
// the caller has to. On false the output is untouched.
bool Device::TakeWholeClear(uint32_t* colour) {
  if (!clear_held_) return false;
  clear_held_ = false;
  *colour = held_colour_;
  return true;
}

DeviceResult Device::BeginScene() {
  if (state_ != State::Ready) return DeviceResult::Lost;
  if (in_scene_) return DeviceResult::InvalidCall;
  in_scene_ = true;
  return DeviceResult::Ok;
}

DeviceResult Device::EndScene() {
  if (!in_scene_) return DeviceResult::InvalidCall;
  in_scene_ = false;
  return DeviceResult::Ok;
}

DeviceResult Device::Present() {
  if (state_ == State::Lost) {
    // After ForceLoss(2), the first Present leaves one frame and the second moves to NotReset;
    // both still return Lost.
    if (lost_frames_ > 0) --lost_frames_;
    if (lost_frames_ == 0) state_ = State::NotReset;
    return DeviceResult::Lost;
  }
  if (state_ == State::NotReset) return DeviceResult::Lost;
  if (in_scene_) return DeviceResult::InvalidCall;
  FlushClear();
  // Swapping vectors exchanges their storage without copying pixels, so the back buffer now holds
  // the previous front frame. The tags move with their buffers.
  std::swap(back_, front_);
  std::swap(back_tag_, front_tag_);
  ++presents_;
  if (Presenter()) Presenter()(FrontBuffer());
  return DeviceResult::Ok;
}

DeviceResult Device::TestCooperativeLevel() const {
  switch (state_) {
    case State::Ready: return DeviceResult::Ok;
    case State::Lost: return DeviceResult::Lost;
    case State::NotReset: return DeviceResult::NotReset;
  }
  return DeviceResult::Ok;
}

DeviceResult Device::Reset(const PresentParams& params) {
  if (state_ == State::Lost) return DeviceResult::Lost;
  // Live sprites block a reset, so they have to be released first.
  if (live_sprites_ > 0 || params.width != kWidth || params.height != kHeight) return DeviceResult::InvalidCall;
  params_ = params;
  states_ = RenderStates{};
  in_scene_ = false;
  state_ = State::Ready;
  // Held clears are dropped, or an old colour would later overwrite the freshly filled buffers.
  clear_held_ = depth_held_ = false;
  back_tag_ = front_tag_ = 0;
  std::fill(back_.begin(), back_.end(), 0u);
  std::fill(depth_.begin(), depth_.end(), uint16_t{0xFFFF});
  return DeviceResult::Ok;
}

std::unique_ptr<Texture> Device::CreateTexture(int width, int height, DeviceResult* result) {
  DeviceResult r = DeviceResult::Ok;
  std::unique_ptr<Texture> t;
  // Forced failures are used up before the size is looked at, one for each call.
  if (fail_textures_ > 0) {
    --fail_textures_;
    r = fail_textures_why_;
  } else {
    t = Texture::Create(width, height);
    if (!t) r = DeviceResult::InvalidCall;
  }
  if (result) *result = r;
  return t;
}

// Abandons an open scene, so a following EndScene returns InvalidCall. Zero or negative frames
// skip Lost and go straight to NotReset.
void Device::ForceLoss(int frames) {
  in_scene_ = false;
  lost_frames_ = std::max(frames, 0);
  state_ = lost_frames_ > 0 ? State::Lost : State::NotReset;
}

void Device::FailTextureCreates(int n, DeviceResult why) {
  fail_textures_ = std::max(n, 0);
  fail_textures_why_ = why;
}

}  // namespace plat
