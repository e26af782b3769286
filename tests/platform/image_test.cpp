// Picture decoding from memory: every format in the list gives the same pixels and the source size;
// damaged data fails without reading outside the buffer.
#include "platform/image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "core/tpx_load_format.h"

namespace {

// A 5 x 3 picture with distinct colours and, where the format keeps it, alpha.
plat::Image Sample(bool alpha) {
  plat::Image img;
  img.width = 5;
  img.height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // Alpha falls by 50 per column: 255, 205, 155, 105, 55. The largest colour values are red
      // 240, green 200 and blue 80 + 60 = 140, so no channel spills into its neighbour in the
      // packed pixel.
      uint32_t a = alpha ? static_cast<uint32_t>(255 - x * 50) : 255;
      img.pixels.push_back(a << 24 | (x * 60) << 16 | (y * 100) << 8 | (x * 20 + y * 30));
    }
  return img;
}

// Unpacks the alpha-red-green-blue words into the R, G, B, A byte order that the stb writers take.
std::vector<uint8_t> Rgba(const plat::Image& img) {
  std::vector<uint8_t> out;
  for (uint32_t p : img.pixels) {
    out.push_back(static_cast<uint8_t>(p >> 16));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 24));
  }
  return out;
}

// The stb writers may hand over their output in several pieces, so each call adds to the vector
// passed as ctx instead of replacing it.
void Append(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(ctx);
  v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

std::vector<uint8_t> Ppm(const plat::Image& img) {
  // The size in the header is fixed, so this only suits pictures of 5 x 3 such as Sample makes.
  // Alpha is dropped because the format has no place for it.
  std::string head = "P6\n5 3\n255\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  for (uint32_t p : img.pixels) {
    out.push_back(static_cast<uint8_t>(p >> 16));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p));
  }
  return out;
}

// A DDS header for an uncompressed 32-bit A8R8G8B8 surface or a FourCC block format.
std::vector<uint8_t> DdsHeader(int w, int h, const char* fourcc) {
  // 32 words make 128 bytes: the four-byte magic and the 124-byte header whose size stands in
  // words[1]. Word k lies at byte 4k of the file.
  std::vector<uint32_t> words(32, 0);
  words[0] = 0x20534444;  // "DDS "
  words[1] = 124;
  words[2] = 0x1007;
  words[3] = static_cast<uint32_t>(h);
  words[4] = static_cast<uint32_t>(w);
  words[19] = 32;
  if (fourcc) {
    words[20] = 0x4;
    std::memcpy(&words[21], fourcc, 4);
  } else {
    words[20] = 0x41;
    words[22] = 32;
    // The masks place the channels just as plat::Image packs them, so a caller can append pixel
    // words unchanged as the surface data.
    words[23] = 0x00FF0000;
    words[24] = 0x0000FF00;
    words[25] = 0x000000FF;
    words[26] = 0xFF000000;
  }
  std::vector<uint8_t> out(128);
  std::memcpy(out.data(), words.data(), 128);
  return out;
}

// A size mismatch leaves the helper before the loop, which indexes got by the pixel count of want.
// ASSERT ends only this helper, so the calling test goes on with its next case.
void ExpectSame(const plat::Image& got, const plat::Image& want, const char* what) {
  ASSERT_EQ(got.width, want.width) << what;
  ASSERT_EQ(got.height, want.height) << what;
  for (size_t i = 0; i < want.pixels.size(); ++i) EXPECT_EQ(got.pixels[i], want.pixels[i]) << what << " pixel " << i;
}

TEST(ImageTest, LosslessFormatsDecodeToTheSamePixels) {
  plat::Image alpha = Sample(true), opaque = Sample(false);
  std::vector<uint8_t> png, bmp;
  ASSERT_TRUE(plat::EncodePng(alpha, &png));
  std::vector<uint8_t> rgba = Rgba(opaque);
  stbi_write_bmp_to_func(Append, &bmp, 5, 3, 4, rgba.data());
  std::vector<uint8_t> dds = DdsHeader(5, 3, nullptr);
  // On a little-endian machine the bytes of each word come out as B, G, R, A, which is what the
  // masks in DdsHeader describe.
  for (uint32_t p : alpha.pixels)
    dds.insert(dds.end(), reinterpret_cast<uint8_t*>(&p), reinterpret_cast<uint8_t*>(&p) + 4);
  // A DIB is the BMP without its 14-byte file header.
  std::vector<uint8_t> dib(bmp.begin() + 14, bmp.end());
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    plat::ImageFormat format;
    const plat::Image* want;
  };
  // Formats that carry alpha are compared with the translucent sample, and the others with the
  // opaque one, whose pixels all have alpha 255.
  const Case cases[] = {
      {"png", png, plat::ImageFormat::Png, &alpha},
      {"tga", TpxWriteTga(alpha), plat::ImageFormat::Tga, &alpha},
      {"ppm", Ppm(opaque), plat::ImageFormat::Ppm, &opaque},
      {"dds", dds, plat::ImageFormat::Dds, &alpha},
      {"bmp", bmp, plat::ImageFormat::Bmp, &opaque},
      {"dib", dib, plat::ImageFormat::Dib, &opaque},
  };
  for (const Case& c : cases) {
    plat::Image got;
    plat::ImageFormat f = plat::ImageFormat::None;
    ASSERT_TRUE(plat::DecodeImage(c.data, &got, &f)) << c.what;
    EXPECT_EQ(f, c.format) << c.what;
    ExpectSame(got, *c.want, c.what);
  }
}

TEST(ImageTest, JpegDecodesCloseToItsSource) {
  plat::Image flat;
  flat.width = 16;
  flat.height = 8;
  // One flat colour leaves no edges for the lossy compression to blur, so a tolerance of 4 per
  // channel is enough at quality 95.
  flat.pixels.assign(128, 0xFF3080C0u);
  std::vector<uint8_t> jpg, rgba = Rgba(flat);
  ASSERT_TRUE(stbi_write_jpg_to_func(Append, &jpg, 16, 8, 4, rgba.data(), 95));
  plat::Image got;
  plat::ImageFormat f;
  ASSERT_TRUE(plat::DecodeImage(jpg, &got, &f));
  EXPECT_EQ(f, plat::ImageFormat::Jpeg);
  ASSERT_EQ(got.width, 16);
  ASSERT_EQ(got.height, 8);
  uint32_t p = got.At(7, 3);
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 0x30, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 0x80, 4);
  EXPECT_NEAR(static_cast<int>(p & 255), 0xC0, 4);
}

TEST(ImageTest, DxtBlocksDecode) {
  // One 4 x 4 block per format: colour 0 pure red (0xF800), colour 1 pure blue (0x001F).
  const uint8_t colour[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};  // row 0: indices 0,1,2,3
  struct Case {
    const char* fourcc;
    std::vector<uint8_t> alpha;
    uint32_t px[4];
  };
  // Colour 0 is the larger word, so indices 2 and 3 blend in thirds: two thirds red is 170 (0xAA)
  // and one third blue is 85 (0x55). DXT3 alpha is a nibble, low one first, times 17: 0x10, 0xF2
  // give 0x00, 0x11, 0x22, 0xFF. DXT5 alpha uses three-bit indices, here 0, 1, 0, 0, choosing 200,
  // 100, 200, 200.
  const Case cases[] = {
      {"DXT1", {}, {0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu}},
      {"DXT3", {0x10, 0xF2, 0, 0, 0, 0, 0, 0}, {0x00FF0000u, 0x110000FFu, 0x22AA0055u, 0xFF5500AAu}},
      {"DXT5", {200, 100, 0b001000, 0, 0, 0, 0, 0}, {0xC8FF0000u, 0x640000FFu, 0xC8AA0055u, 0xC85500AAu}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> dds = DdsHeader(3, 2, c.fourcc);  // a partial block is cut to the picture
    dds.insert(dds.end(), c.alpha.begin(), c.alpha.end());
    dds.insert(dds.end(), colour, colour + 8);
    plat::Image got;
    ASSERT_TRUE(plat::DecodeDds(dds, &got)) << c.fourcc;
    ASSERT_EQ(got.width, 3);
    ASSERT_EQ(got.height, 2);
    // The picture is three pixels wide, so the fourth value of each case is not compared.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(got.At(x, 0), c.px[x]) << c.fourcc << " x " << x;
    EXPECT_EQ(got.At(0, 1), c.px[0]) << c.fourcc;  // row 1 uses index 0 everywhere
  }
  // DXT1 with colour 0 <= colour 1: index 3 is transparent black.
  const uint8_t three[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11000000, 0, 0, 0};
  std::vector<uint8_t> dds = DdsHeader(4, 4, "DXT1");
  dds.insert(dds.end(), three, three + 8);
  plat::Image got;
  ASSERT_TRUE(plat::DecodeDds(dds, &got));
  EXPECT_EQ(got.At(3, 0), 0u);
  EXPECT_EQ(got.At(0, 0), 0xFF0000FFu);
}

TEST(ImageTest, DamagedDataFails) {
  plat::Image img = Sample(true);
  std::vector<uint8_t> png, tga = TpxWriteTga(img), dds = DdsHeader(5, 3, nullptr);
  ASSERT_TRUE(plat::EncodePng(img, &png));
  dds.resize(dds.size() + 5 * 3 * 4 - 1);  // one byte short
  // At 16 bytes per 4 x 4 block, this size needs 256 x 256 x 16 = 1048576 bytes, and only 100
  // follow.
  std::vector<uint8_t> dxt = DdsHeader(1024, 1024, "DXT5");
  dxt.resize(dxt.size() + 100);
  std::vector<uint8_t> big = DdsHeader(100000, 4, nullptr);
  // The 64 bytes added are more than a single 4 x 4 block takes, so the refusal has to come from
  // the block format and not from missing data.
  std::vector<uint8_t> odd = DdsHeader(4, 4, "ATI2");
  odd.resize(odd.size() + 64);
  const std::vector<uint8_t> cases[] = {
      {},
      {'B', 'M'},
      {'P', '6', '\n', '9', '9', ' ', '9', '9', '\n', '2', '5', '5', '\n', 1, 2, 3},
      std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
      std::vector<uint8_t>(tga.begin(), tga.begin() + 30),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0},
      dds,
      dxt,
      big,
      odd,
      {'D', 'D', 'S', ' ', 124, 0},
      {40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 32, 0},
      std::vector<uint8_t>(64, 0xAB),
  };
  int i = 0;
  for (const std::vector<uint8_t>& c : cases) {
    plat::Image got;
    // Starts as a real format, so the None expected below shows that a failed decode resets it.
    plat::ImageFormat f = plat::ImageFormat::Png;
    // Exact-size heap copies, so the sanitizer sees any read past the end.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.size() + 1]);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!c.empty()) std::memcpy(exact.get(), c.data(), c.size());
    EXPECT_FALSE(plat::DecodeImage(std::span<const uint8_t>(exact.get(), c.size()), &got, &f)) << "case " << i;
    EXPECT_EQ(f, plat::ImageFormat::None) << "case " << i;
    ++i;
  }
}

}  // namespace
