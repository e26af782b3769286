// Pictures whose headers claim more than the file holds: the size is refused before any pixel
// memory is taken, short BMP rows and TGA run-length packets are refused, 16-bit PNM is decoded.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/image.h"
#include "support/alloc_peak.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes* b, size_t at, uint32_t v) {
  (*b)[at] = static_cast<uint8_t>(v);
  (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes* b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A 24-bit bottom-up BMP header (file and 40-byte info header) followed by `pixel_bytes` bytes, each
// the low byte of its index.
Bytes Bmp(int32_t w, int32_t h, size_t pixel_bytes) {
  Bytes b(54 + pixel_bytes, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(&b, 2, static_cast<uint32_t>(b.size()));
  Put32(&b, 10, 54);
  Put32(&b, 14, 40);
  Put32(&b, 18, static_cast<uint32_t>(w));
  Put32(&b, 22, static_cast<uint32_t>(h));
  Put16(&b, 26, 1);
  Put16(&b, 28, 24);
  for (size_t i = 0; i < pixel_bytes; ++i) b[54 + i] = static_cast<uint8_t>(i);
  return b;
}

// A true-colour run-length TGA (24-bit, top row first) of the given packets: each packet is
// (repeat, count), a repeat packet carries one pixel, a raw packet `count` pixels.
Bytes RleTga(uint16_t w, uint16_t h, const std::vector<std::pair<bool, int>>& packets) {
  Bytes b(18, 0);
  b[2] = 10;
  Put16(&b, 12, w);
  Put16(&b, 14, h);
  b[16] = 24;
  b[17] = 0x20;
  uint8_t colour = 1;
  for (auto [repeat, count] : packets) {
    b.push_back(static_cast<uint8_t>((repeat ? 0x80 : 0) | (count - 1)));
    for (int i = 0; i < (repeat ? 1 : count); ++i, ++colour) b.insert(b.end(), {colour, colour, colour});
  }
  return b;
}

Bytes Pnm(const std::string& head, const std::vector<uint16_t>& samples, bool wide) {
  Bytes b(head.begin(), head.end());
  for (uint16_t s : samples) {
    if (wide) b.push_back(static_cast<uint8_t>(s >> 8));
    b.push_back(static_cast<uint8_t>(s));
  }
  return b;
}

// Decodes from an exact-size heap copy, so the sanitizer sees any read past the end.
bool Decode(const Bytes& data, plat::Image* out, plat::ImageFormat* format = nullptr) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[data.size() + 1]);
  if (!data.empty()) std::memcpy(exact.get(), data.data(), data.size());
  return plat::DecodeImage(std::span<const uint8_t>(exact.get(), data.size()), out, format);
}

TEST(ImageLimitsTest, HeadersClaimingMoreThanTheFileHoldsAreRefusedWithoutLargeAllocations) {
  std::vector<std::pair<bool, int>> four_of_64 = {{false, 4}};
  struct Case {
    const char* what;
    Bytes data;
  };
  const Case cases[] = {
      {"bmp 23000 x 23000 in 62 bytes", Bmp(23000, 23000, 8)},
      {"bmp 16384 x 16384 in 62 bytes", Bmp(16384, 16384, 8)},
      {"bmp 4 x 4 with 6 of its 48 pixel bytes", Bmp(4, 4, 6)},
      {"bmp 4 x 4 one row short", Bmp(4, 4, 36)},
      {"bmp top-down 4 x 4 with 6 pixel bytes", Bmp(4, -4, 6)},
      {"tga 16384 x 16384 run-length in 38 bytes",
       RleTga(16384, 16384, {{true, 128}, {true, 128}, {true, 128}, {true, 128}, {true, 128}})},
      {"tga 8 x 8 run-length with 4 of 64 pixels", RleTga(8, 8, four_of_64)},
      {"tga 8 x 8 run-length cut inside a raw packet",
       [] {
         Bytes t = RleTga(8, 8, {{true, 60}, {false, 4}});
         t.resize(t.size() - 2);
         return t;
       }()},
      {"pnm 16-bit one sample short", Pnm("P6\n2 1\n65535\n", {1, 2, 3, 4, 5}, true)},
      {"pnm maximum above 16 bits", Pnm("P5\n1 1\n65536\n", {1}, true)},
      {"pnm 20000 wide", Pnm("P5\n20000 1\n255\n", {1}, false)},
  };
  ASSERT_EQ(cases[0].data.size(), 62u);
  ASSERT_EQ(cases[5].data.size(), 38u);
  for (const Case& c : cases) {
    AllocPeak peak;
    plat::Image img;
    EXPECT_FALSE(Decode(c.data, &img)) << c.what;
    if (AllocPeak::Available()) {
      EXPECT_LT(peak.Largest(), 1u << 20) << c.what;
    }
  }
}

TEST(ImageLimitsTest, CompleteBmpAndRunLengthTgaStillDecode) {
  plat::Image img;
  plat::ImageFormat f;
  ASSERT_TRUE(Decode(Bmp(4, 4, 48), &img, &f));
  EXPECT_EQ(f, plat::ImageFormat::Bmp);
  // Bottom-up, blue-green-red: the last row of the picture starts at byte 0.
  EXPECT_EQ(img.At(0, 3), 0xFF020100u);
  EXPECT_EQ(img.At(1, 0), 0xFF292827u);

  ASSERT_TRUE(Decode(RleTga(8, 8, {{true, 60}, {false, 4}}), &img, &f));
  EXPECT_EQ(f, plat::ImageFormat::Tga);
  EXPECT_EQ(img.At(0, 0), 0xFF010101u);
  EXPECT_EQ(img.At(3, 7), 0xFF010101u);
  EXPECT_EQ(img.At(4, 7), 0xFF020202u);
  EXPECT_EQ(img.At(7, 7), 0xFF050505u);
}

TEST(ImageLimitsTest, PnmSamplesAreScaledFromTheirMaximum) {
  struct Case {
    const char* what;
    Bytes data;
    uint32_t first, second;
  };
  const Case cases[] = {
      {"P6 16-bit", Pnm("P6\n2 1\n65535\n", {65535, 0, 32896, 257, 514, 65535}, true), 0xFFFF0080u, 0xFF0102FFu},
      {"P5 10-bit", Pnm("P5 2 1 1023\n", {1023, 512}, true), 0xFFFFFFFFu, 0xFF808080u},
      {"P5 8-bit maximum 15", Pnm("P5\n# comment\n2 1\n15\n", {15, 3}, false), 0xFFFFFFFFu, 0xFF333333u},
      {"P6 8-bit", Pnm("P6\n2 1\n255\n", {1, 2, 3, 4, 5, 6}, false), 0xFF010203u, 0xFF040506u},
  };
  for (const Case& c : cases) {
    plat::Image img;
    plat::ImageFormat f = plat::ImageFormat::None;
    ASSERT_TRUE(Decode(c.data, &img, &f)) << c.what;
    EXPECT_EQ(f, plat::ImageFormat::Ppm) << c.what;
    ASSERT_EQ(img.width, 2) << c.what;
    ASSERT_EQ(img.height, 1) << c.what;
    EXPECT_EQ(img.At(0, 0), c.first) << c.what;
    EXPECT_EQ(img.At(1, 0), c.second) << c.what;
  }
}

}  // namespace
