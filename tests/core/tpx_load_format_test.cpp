// Picture names and the ".bm" form: the name rule, the header disguise and its round trip, and real
// BMP files left alone under their own names.
#include "core/tpx_load_format.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "platform/image.h"

namespace {

// A suffix of one to three characters is kept, so a.b and a.png stay. A longer one, a bare final
// dot or a dot in a folder name does not count, and .bm is appended. A .tga suffix in either case
// becomes .bm.
TEST(TpxLoadFormatTest, NameRule) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"title", "title.bm"},
      {"x.TGA", "x.bm"},
      {"x.tga", "x.bm"},
      {"a.png", "a.png"},
      {"ev\\x01", "ev\\x01.bm"},
      {"a.b", "a.b"},
      {"abcd.e", "abcd.e"},
      {"a.long", "a.long.bm"},
      {"win.bm", "win.bm"},
      {"dir.v\\pic", "dir.v\\pic.bm"},
      {"", ".bm"},
      {"x.", "x..bm"},
  };
  for (const Case& c : cases) EXPECT_EQ(TpxPictureName(c.name), c.file) << c.name;
  EXPECT_TRUE(TpxIsBmName("A.BM"));
  EXPECT_FALSE(TpxIsBmName("a.bmp"));
}

TEST(TpxLoadFormatTest, BmFilesAreDisguisedTgasThatDecodeBack) {
  plat::Image img;
  img.width = 3;
  img.height = 2;
  img.pixels = {0xFF000000, 0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x12345678, 0xFFFFFFFF};
  std::vector<uint8_t> tga = TpxWriteTga(img);
  std::vector<uint8_t> bm = TpxWriteBm(img);
  // Has to stop the test on failure: the std::equal below reads as many bytes from tga as bm
  // holds.
  ASSERT_EQ(bm.size(), tga.size());
  EXPECT_EQ(bm[0], 'B');
  EXPECT_EQ(bm[1], 'M');
  int changed = 0;
  // Of the 14 header bytes compared, up to two may happen to match.
  for (int i = 2; i < 16; ++i) changed += bm[i] != tga[i];
  EXPECT_GE(changed, 12);
  EXPECT_TRUE(std::equal(bm.begin() + 16, bm.end(), tga.begin() + 16));  // depth, descriptor, pixels stay
  plat::Image got;
  ASSERT_TRUE(TpxDecodePicture("pic.bm", bm.data(), bm.size(), &got));
  EXPECT_EQ(got.width, 3);
  EXPECT_EQ(got.pixels, img.pixels);
  // Data shorter than the header is handled without reading past it.
  std::vector<uint8_t> stub(bm.begin(), bm.begin() + 5);
  EXPECT_FALSE(TpxDecodePicture("pic.bm", stub.data(), stub.size(), &got));
}

// The stb writer may deliver the file in several pieces, so each call appends.
void Append(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(ctx);
  v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A real BMP also begins with "BM", so the name has to decide whether the header is treated as
// disguised.
TEST(TpxLoadFormatTest, RealBmpUnderItsOwnNameIsNotDisguised) {
  const uint8_t rgb[] = {10, 20, 30, 40, 50, 60};
  std::vector<uint8_t> bmp;
  stbi_write_bmp_to_func(Append, &bmp, 2, 1, 3, rgb);
  plat::Image got;
  std::vector<uint8_t> copy = bmp;
  ASSERT_TRUE(TpxDecodePicture("photo.bmp", copy.data(), copy.size(), &got));
  // 10, 20, 30 are 0x0A, 0x14, 0x1E; the 24-bit file has no alpha, so the decoder supplies FF.
  EXPECT_EQ(got.At(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(got.At(1, 0), 0xFF28323Cu);
}

}  // namespace
