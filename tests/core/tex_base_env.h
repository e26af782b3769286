// Shared set-up for the picture-layer, animation and text-surface tests: a device with the texture
// pool and sprites, solid test textures, a picture loader that makes named test pictures, a drawn
// frame to read pixels from, and a temporary working folder for data files.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/grp_device.h"
#include "core/spr.h"
#include "core/tex_base_picture.h"
#include "core/tpx.h"
#include "platform/device.h"
#include "platform/texture.h"

namespace layers_test {

// A picture the test loader makes: a solid colour of the given size (ARGB).
struct TestPicture {
  int width, height;
  uint32_t argb;
};

inline std::map<std::string, TestPicture>& Pictures() {
  static std::map<std::string, TestPicture> pictures;
  return pictures;
}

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

inline int LoadTestPicture(int32_t* handle, const char* name) {
  auto it = Pictures().find(name ? name : "");
  if (it == Pictures().end()) {
    *handle = 0;
    return kTpxFileFailed;
  }
  *handle = SolidTexture(it->second.width, it->second.height, it->second.argb);
  return *handle ? 0 : kTpxDeviceFailed;
}

class ScreenEnv {
 public:
  ScreenEnv() {
    GRPcreateDevice();
    TPXinit();
    SPRinit();
    previous_loader_ = SetTexBasePictureLoader(&LoadTestPicture);
    Pictures().clear();
  }
  ~ScreenEnv() {
    SetTexBasePictureLoader(previous_loader_);
    Pictures().clear();
    SPRterm();
    TPXreleaseAll();
    GRPreleaseDevice();
  }
  ScreenEnv(const ScreenEnv&) = delete;
  ScreenEnv& operator=(const ScreenEnv&) = delete;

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
  TexBasePictureLoader previous_loader_ = nullptr;
  std::vector<uint32_t> frame_;
};

// A fresh temporary folder made the working folder for the object's lifetime (data paths are relative
// to the game folder, which is the working folder while none is set).
class TempWorkDir {
 public:
  TempWorkDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "cv5layers.XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempWorkDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path p = path_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_, old_;
};

}  // namespace layers_test
