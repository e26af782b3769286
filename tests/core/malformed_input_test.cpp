// Damaged data files never crash or read outside their buffers (run under the sanitizers): packages
// with mutated directories, tables of random bytes, pictures with mutated headers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "core/game_folder.h"
#include "core/pkgf.h"
#include "core/pkgf_format.h"
#include "core/str.h"
#include "core/tpx_load_format.h"
#include "platform/image.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> Mutate(std::vector<uint8_t> data, std::mt19937& rng, size_t span) {
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !data.empty(); ++e)
    data[rng() % std::min(span, data.size())] = static_cast<uint8_t>(rng());
  if (rng() % 4 == 0) data.resize(rng() % (data.size() + 1));
  return data;
}

TEST(MalformedInputTest, MutatedPackagesMountOrFailCleanly) {
  TempDir dir;
  std::snprintf(GameFolder, sizeof GameFolder, "%s", dir.slash().c_str());
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(
      PkgfBuild({{"et\\a.b", {'1', '2'}}, {"sys\\b.bm", std::vector<uint8_t>(40, 7)}, {"c", {}}}, &good, &error));
  // The unmutated package mounts and gives its files back, so the loop below reaches the readers.
  PKGFinit();
  dir.Write("m.pak", good);
  ASSERT_EQ(PKGFmount("m.pak"), 1);
  uint8_t* first = nullptr;
  int32_t first_size = 0;
  ASSERT_EQ(PKGFload("SYS\\B.BM", &first, &first_size), 0);
  EXPECT_EQ(first_size, 40);
  PKGFfree(first);
  std::mt19937 rng(1234);
  int mounted = 0, loaded = 0;
  for (int i = 0; i < 300; ++i) {
    PKGFinit();
    dir.Write("m.pak", Mutate(good, rng, 16 + 3 * 32 + 3 * 24));
    if (PKGFmount("m.pak") != 1) continue;
    ++mounted;
    for (const char* path : {"et\\a.b", "SYS\\B.BM", "c"}) {
      uint8_t* block = nullptr;
      int32_t size = 0;
      if (PKGFload(path, &block, &size) == 0) {
        ++loaded;
        PKGFfree(block);
      }
      if (PkgfFile* f = PKGFfopen(path, "rb")) {
        char line[8];
        while (PKGFfgets(line, sizeof line, f)) {
        }
        PKGFclose(f);
      }
    }
  }
  PKGFterm();
  GameFolder[0] = '\0';
  // Many mutations leave a package that still mounts and reads: those are the cases that test the readers.
  EXPECT_GT(mounted, 30);
  EXPECT_GT(loaded, 30);
}

TEST(MalformedInputTest, RandomTableLinesParseWithinTheirBuffers) {
  std::mt19937 rng(99);
  for (int i = 0; i < 2000; ++i) {
    size_t n = rng() % 40;
    std::unique_ptr<char[]> line(new char[n + 1]);  // exact size: the terminator is the last byte
    for (size_t k = 0; k < n; ++k) line[k] = static_cast<char>(rng() % 255 + 1);
    line[n] = '\0';
    STRdecodeLine(line.get());
    int pos = 0, v = 0;
    double d = 0;
    char text[9];
    while (line[pos] && pos < static_cast<int>(n)) {
      int before = pos;
      pos += STRgetInt(line.get() + pos, &v);
      pos += STRgetHex(line.get() + pos, &v);
      pos += STRgetReal(line.get() + pos, &d);
      pos += STRgetQuoted(line.get() + pos, text, sizeof text);
      ASSERT_LT(std::strlen(text), sizeof text);
      if (pos == before) ++pos;
    }
    EXPECT_LE(pos, static_cast<int>(n) + 1);
  }
}

TEST(MalformedInputTest, MutatedPicturesDecodeOrFailCleanly) {
  plat::Image img;
  img.width = 9;
  img.height = 7;
  for (int i = 0; i < 63; ++i) img.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 4099));
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(img, &png));
  std::vector<uint8_t> dds(128, 0);
  const uint32_t head[] = {0x20534444, 124, 0x1007, 7, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 4, 0x31545844};
  std::memcpy(dds.data(), head, sizeof head);
  dds.resize(128 + 3 * 2 * 8, 0x5A);
  const std::vector<uint8_t> seeds[] = {png, TpxWriteTga(img), TpxWriteBm(img), dds};
  const char* const names[] = {"x.png", "x.tga", "x.bm", "x.dds"};
  // Every seed decodes as it stands, under the name it is mutated with.
  for (int k = 0; k < 4; ++k) {
    plat::Image out;
    std::vector<uint8_t> copy = seeds[k];
    ASSERT_TRUE(TpxDecodePicture(names[k], copy.data(), copy.size(), &out)) << names[k];
    EXPECT_EQ(out.width, 9) << names[k];
  }
  std::mt19937 rng(7);
  int decoded[4] = {};
  for (int i = 0; i < 400; ++i) {
    const std::vector<uint8_t>& seed = seeds[i % 4];
    std::vector<uint8_t> bad = Mutate(seed, rng, 64);
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bad.size() + 1]);
    if (!bad.empty()) std::memcpy(exact.get(), bad.data(), bad.size());
    plat::Image out;
    if (TpxDecodePicture(names[i % 4], exact.get(), bad.size(), &out)) {
      ASSERT_EQ(out.pixels.size(), static_cast<size_t>(out.width) * out.height);
      ++decoded[i % 4];
    }
  }
  // Some mutations of every format still decode (a changed pixel or a harmless field; PNG checks its
  // chunks, so few), so the decoders themselves were run on damaged data, not only their first checks.
  for (int k = 0; k < 4; ++k) EXPECT_GT(decoded[k], 0) << names[k];
}

}  // namespace
