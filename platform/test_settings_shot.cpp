// CV5_SHOT: the presented frame as dir/frameNNNNN.png at the chosen loop ticks.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/png_writer.h"
#include "platform/test_settings.h"
#include "platform/window.h"

namespace plat {
namespace {

void MakeFolders(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i)
    if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0777);
}

}  // namespace

bool WriteShotIfWanted(long frame) {
  const TestSettings& s = GetTestSettings();
  if (s.shot_dir.empty() || !s.shot_frames.count(frame)) return true;
  int w = 0, h = 0;
  const std::vector<uint32_t>& pixels = LastFrame(&w, &h);
  // Nothing presented yet: the shot shows the black client area, as the window does.
  std::vector<uint32_t> black;
  const uint32_t* data = pixels.data();
  if (pixels.empty()) {
    w = 800;
    h = 600;
    black.assign(static_cast<size_t>(w) * h, 0xFF000000u);
    data = black.data();
  }
  MakeFolders(s.shot_dir);
  char name[32];
  std::snprintf(name, sizeof name, "/frame%05ld.png", frame);
  std::string error;
  if (!WritePng(s.shot_dir + name, data, w, h, w, false, &error)) {
    std::fprintf(stderr, "CV5_SHOT: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace plat
