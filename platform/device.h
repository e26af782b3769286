// The graphics device: an 800 x 600 A8R8G8B8 software back buffer with a 16-bit depth plane.
// Promises: exact, deterministic pixels (tests read them); clear of the whole target or of rectangles
// (colour and/or depth), begin/end scene, present, and the lost-device cycle of the old hardware API:
// a lost device fails clears and presents until its cooperative-level test says it may be reset, and
// Reset needs every sprite interface released first (textures are CPU-side and survive).
// Present swaps the back buffer into the front buffer and hands the front buffer to the presenter
// (the window layer installs one; headless there is none and the frame is only kept and counted).
// A clear of the whole target is held back until the pixels are next needed, so that the sprite
// interface can redraw only what changed over a buffer whose content it knows (its content tag).
// Never: touches a window, sleeps, or waits for a vertical blank.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/texture.h"

namespace plat {

enum class DeviceResult {
  Ok = 0,
  Lost,              // the device is lost and cannot be reset yet
  NotReset,          // lost, and ready to be reset
  InvalidCall,       // a call out of order (scene nesting, reset with live sprites, ...)
  OutOfVideoMemory,  // creation failures the device can report
  NotAvailable,
  OutOfMemory,
};
const char* DeviceResultName(DeviceResult r);

enum class PixelFormat { X8R8G8B8, A8R8G8B8 };

// The presentation block given at creation and at every reset.
struct PresentParams {
  int width = 800;
  int height = 600;
  PixelFormat format = PixelFormat::X8R8G8B8;
  int back_buffer_count = 1;
  bool windowed = true;
  bool auto_depth_stencil = true;  // always D16
  int refresh_hz = 0;              // full screen only
  int interval = 0;                // 0 immediate, 1 vertical sync
};

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
};

// A view of the pixels of a frame: 0xAARRGGBB words, rows `pitch` words apart.
struct Surface {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * pitch + x]; }
};

enum ClearFlags : unsigned { kClearTarget = 1, kClearZBuffer = 2 };

// Render states the sprite pass relies on; kept, and the ones sprites use are honoured.
enum class BlendFactor { One, Zero, SrcAlpha, InvSrcAlpha };
enum class TextureOp { Modulate, Subtract, SelectArg1 };
struct RenderStates {
  bool z_enable = false;
  bool z_write = false;
  bool colour_vertex = false;
  bool specular = false;
  BlendFactor src_blend = BlendFactor::SrcAlpha;
  BlendFactor dst_blend = BlendFactor::InvSrcAlpha;
  TextureOp colour_op = TextureOp::Modulate;  // texture stage 0
  TextureOp alpha_op = TextureOp::Modulate;   // texture stage 0: Modulate or Subtract
};

// Receives each presented frame (the window layer copies it to the screen, or to a shot file).
using PresentHandler = std::function<void(const Surface& frame)>;
// Installs the presenter for every device; an empty one means none. Returns the previous one.
PresentHandler SetPresentHandler(PresentHandler handler);

class Device {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  // Creates the device; on failure returns null and sets *result.
  static std::unique_ptr<Device> Create(const PresentParams& params, DeviceResult* result = nullptr);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // rects empty: the whole target. Rectangles are clipped to the target. depth is 0.0-1.0.
  DeviceResult Clear(std::span<const Rect> rects, unsigned flags, uint32_t colour, float depth);
  DeviceResult BeginScene();
  DeviceResult EndScene();
  DeviceResult Present();
  DeviceResult TestCooperativeLevel() const;
  DeviceResult Reset(const PresentParams& params);

  // A8R8G8B8 managed texture; null (and *result) when the sides are not powers of two or the
  // failure hook says so.
  std::unique_ptr<Texture> CreateTexture(int width, int height, DeviceResult* result = nullptr);

  RenderStates& States() { return states_; }
  const RenderStates& States() const { return states_; }
  bool InScene() const { return in_scene_; }
  const PresentParams& Params() const { return params_; }

  // The back buffer as it is now (a held-back clear done first). Its holder may write into it, so
  // its content counts as unknown afterwards.
  Surface BackBuffer();
  // The last presented frame (black before the first present).
  Surface FrontBuffer() { return {front_.data(), kWidth, kHeight, kWidth}; }
  uint16_t DepthAt(int x, int y);

  // For the sprite interface: takes the held-back clear of the whole target (its colour) when there
  // is one, leaving the back buffer's pixels as they were; the back buffer's content tag (0 unknown)
  // and its setting by whoever has just drawn a known content; the pixels without forgetting the tag.
  bool TakeWholeClear(uint32_t* colour);
  uint64_t BackTag() const { return back_tag_; }
  void SetBackTag(uint64_t tag) { back_tag_ = tag; }
  Surface BackBufferKeepingTag();
  uint64_t PresentCount() const { return presents_; }

  // Test hooks. ForceLoss: the device is lost now; its cooperative-level test reports Lost until
  // `frames` more presents have failed, then NotReset. FailTextureCreates: the next n texture
  // creations fail with `why`.
  void ForceLoss(int frames);
  void FailTextureCreates(int n, DeviceResult why = DeviceResult::OutOfVideoMemory);

  // Bookkeeping of the sprite interfaces made on this device (see device_sprite.h).
  void AddSpriteRef() { ++live_sprites_; }
  void ReleaseSpriteRef() { --live_sprites_; }
  int LiveSprites() const { return live_sprites_; }

 private:
  explicit Device(const PresentParams& params);
  enum class State { Ready, Lost, NotReset };

  PresentParams params_;
  RenderStates states_;
  std::vector<uint32_t> back_, front_;
  std::vector<uint16_t> depth_;
  void FlushClear();
  void FlushDepth();
  bool clear_held_ = false, depth_held_ = false;  // a whole-target clear not yet written
  uint32_t held_colour_ = 0;
  uint16_t held_depth_ = 0;
  uint64_t back_tag_ = 0, front_tag_ = 0;  // what each buffer holds, for the sprite interface
  bool in_scene_ = false;
  State state_ = State::Ready;
  int lost_frames_ = 0;
  uint64_t presents_ = 0;
  int fail_textures_ = 0;
  DeviceResult fail_textures_why_ = DeviceResult::OutOfVideoMemory;
  int live_sprites_ = 0;
};

// Test hook: the next Device::Create fails with `why` (Ok clears it).
void FailNextDeviceCreate(DeviceResult why);

}  // namespace plat
