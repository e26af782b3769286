// The PNG writer: pixels read back through libpng match what was written, with and without alpha.
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/png_read.h"

namespace {

// The pitch of 8 is wider than the 5 pixel rows, so source pixel (x, y) sits at y * pitch + x
// while the pixels read back are packed at y * w + x. A writer that took the pitch for the width
// would go wrong from the second row on.
TEST(PngWriter, RoundTripsPixelsAndHonoursThePitch) {
  char dir[] = "/tmp/cv5pngXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const int w = 5, h = 3, pitch = 8;
  std::vector<uint32_t> src(pitch * h, 0xDEADBEEF);  // padding that must not leak into the file
  // No two pixels are alike, so a swapped axis or channel shows: (4, 2) becomes 0x80C8C806.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src[y * pitch + x] = 0x80000000u | (x * 50) << 16 | (y * 100) << 8 | (x + y);
  for (bool alpha : {false, true}) {
    std::string path = std::string(dir) + (alpha ? "/a.png" : "/rgb.png");
    std::string error;
    ASSERT_TRUE(plat::WritePng(path, src.data(), w, h, pitch, alpha, &error)) << error;
    int rw = 0, rh = 0;
    std::vector<uint32_t> back = ReadPngArgb(path, &rw, &rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Written without alpha, the source's 0x80 must be dropped and the pixel read back as
        // opaque.
        uint32_t want = alpha ? src[y * pitch + x] : (src[y * pitch + x] | 0xFF000000u);
        ASSERT_EQ(back[y * w + x], want) << x << "," << y << " alpha " << alpha;
      }
    std::remove(path.c_str());
  }
  rmdir(dir);
}

TEST(PngWriter, FailsWithTheReasonForAnUnwritablePath) {
  uint32_t px = 0;
  std::string error;
  EXPECT_FALSE(plat::WritePng("/nonexistent-folder/x.png", &px, 1, 1, 1, false, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
