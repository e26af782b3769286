// Shared set-up for the picture-layer, animation and text-surface tests: a device with the texture
// pool and sprites over a temporary game folder, solid test textures and picture files, and a drawn
// frame to read pixels from.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game_folder.h"
#include "core/grp_device.h"
#include "core/pkgf.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "core/tpx_load_format.h"
#include "platform/device.h"
#include "platform/image.h"
#include "platform/texture.h"
#include "support/game_folder_mount.h"
#include "support/temp_dir.h"

namespace layers_test {

inline TpxColor ColourOf(uint32_t argb) {
  return {static_cast<int32_t>(argb >> 24), static_cast<int32_t>(argb >> 16 & 0xFF),
          static_cast<int32_t>(argb >> 8 & 0xFF), static_cast<int32_t>(argb & 0xFF)};
}

inline int32_t SolidTexture(int width, int height, uint32_t argb) {
  int32_t h = 0;
  if (TPXcreate(&h, width, height, "test") != 0) return 0;
  const TpxColor c = ColourOf(argb);
  TPXfillRect(h, 0, 0, width, height, &c);
  return h;
}

// The device, texture pool, sprites and file layer over a temporary game folder.
class ScreenEnv {
 public:
  ScreenEnv() {
    MountTestGameFolder(game_.slash());
    GRPcreateDevice();
    TPXinit();
    SPRinit();
  }
  ~ScreenEnv() {
    SPRterm();
    TPXreleaseAll();
    GRPreleaseDevice();
    UnmountTestGameFolder();
  }
  ScreenEnv(const ScreenEnv&) = delete;
  ScreenEnv& operator=(const ScreenEnv&) = delete;

  // A solid picture file that TPXload finds by `name` (a plain name: "name.bm").
  void WritePicture(const std::string& name, int width, int height, uint32_t argb) const {
    plat::Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(width) * height, argb);
    game_.Write(name + ".bm", TpxWriteBm(img));
  }
  // A file under the game folder (host path, '/' separators).
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) const { game_.Write(rel, bytes); }
  const TempDir& Game() const { return game_; }

  // Draws the sprites over opaque black and keeps the frame.
  void Draw() {
    GRPbeginScene();
    SPRmain();
    GRPendScene();
    plat::Surface s = GRPgetDevice()->BackBuffer();
    frame_.assign(s.pixels, s.pixels + static_cast<size_t>(s.pitch) * s.height);
  }
  uint32_t Pixel(int x, int y) const { return frame_[static_cast<size_t>(y) * plat::Device::kWidth + x]; }
  // Pixels of a rectangle, row by row.
  std::vector<uint32_t> Region(int x, int y, int w, int h) const {
    std::vector<uint32_t> out;
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) out.push_back(Pixel(col, row));
    return out;
  }

 private:
  TempDir game_;
  std::vector<uint32_t> frame_;
};

}  // namespace layers_test
