// WAV files built byte by byte from the RIFF layout ("RIFF", size, "WAVE", then chunks of a 4-byte tag,
// a 32-bit size and contents padded to an even length): the reader finds "fmt " and "data" past other
// chunks, and the writer's 44-byte header is the layout's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_wav.h"
#include "support/temp_dir.h"

namespace {

struct Riff {
  std::string b = std::string("RIFF\0\0\0\0WAVE", 12);
  void U16(int v) {
    b += static_cast<char>(v);
    b += static_cast<char>(v >> 8);
  }
  void U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
  void Chunk(const char* tag, const std::string& body) {
    b += tag;
    U32(static_cast<uint32_t>(body.size()));
    b += body;
    if (body.size() & 1) b += '\0';
  }
  static std::string Fmt(int tag, int channels, int rate, int bits) {
    Riff f;
    f.b.clear();
    f.U16(tag);
    f.U16(channels);
    f.U32(rate);
    f.U32(rate * channels * bits / 8);
    f.U16(channels * bits / 8);
    f.U16(bits);
    return f.b;
  }
  std::string Done() {
    std::string out = b;
    const uint32_t size = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(size >> (8 * i));
    return out;
  }
};

TEST(WavLayout, TheReaderFindsItsChunksPastOthersAndPadBytes) {
  TempDir t;
  Riff w;
  w.Chunk("LIST", "odd");  // 3 bytes and a pad byte
  w.Chunk("fmt ", Riff::Fmt(1, 2, 22050, 16));
  w.Chunk("junk", std::string(5, 'j'));
  w.Chunk("data", "\x01\x02\x03\x04\x05\x06\x07\x08");
  t.Write("a.wav", w.Done());
  plat::PcmFormat f;
  std::vector<uint8_t> data;
  ASSERT_TRUE(plat::ReadWavFile(t / "a.wav", &f, &data));
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.rate, 22050);
  EXPECT_EQ(f.bits, 16);
  EXPECT_EQ(f.block_align, 4);
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  Riff floats;  // not integer PCM
  floats.Chunk("fmt ", Riff::Fmt(3, 1, 44100, 32));
  floats.Chunk("data", std::string(8, '\0'));
  t.Write("f.wav", floats.Done());
  EXPECT_FALSE(plat::ReadWavFile(t / "f.wav", &f, &data));
}

TEST(WavLayout, TheWritersHeaderIsTheLayouts) {
  Riff w;
  w.Chunk("fmt ", Riff::Fmt(1, 1, 11025, 8));
  w.b += "data";
  w.U32(100);
  std::string want = w.b;
  const uint32_t riff = 36 + 100;
  for (int i = 0; i < 4; ++i) want[4 + i] = static_cast<char>(riff >> (8 * i));
  const std::vector<uint8_t> got = plat::WavHeader(plat::PcmFormat{1, 11025, 8, 1}, 100);
  EXPECT_EQ(std::string(got.begin(), got.end()), want);
}

}  // namespace
