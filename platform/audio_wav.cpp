// PCM WAV writing and reading for the sound stand-in.
#include "platform/audio_wav.h"

#include <string_view>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {
namespace {

// Builds WAV headers byte by byte in little-endian order and parses them back, independent of the
// host's byte order. WavHeader supplies the bytes that both the streaming WavWriter and the
// one-shot WriteWavFile put before the samples. WavWriter starts with a data size of zero and
// patches the size fields after each write, while ReadWavFile walks the chunks until it reaches
// the data.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<uint8_t> MakeTone(const PcmFormat& f, double hz, int ms, double amplitude) {
  // Widened before multiplying: 192000 Hz for 60000 ms is 11,520,000,000, too big for an int. The
  // division truncates, so 22050 Hz for 1 ms gives 22 frames.
  size_t frames = size_t(int64_t(f.rate) * ms / 1000);
  std::vector<uint8_t> out;
  out.reserve(frames * f.block_align);
  for (size_t i = 0; i < frames; ++i) {
    double v = amplitude * std::sin(2 * M_PI * hz * double(i) / f.rate);
    for (int c = 0; c < f.channels; ++c) {
      if (f.bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128. The upper clamp of 127 makes the
        // peak 255 instead of 256, which would wrap to 0.
        out.push_back(uint8_t(std::lround(128 + std::clamp(v * 128, -128.0, 127.0))));
      } else {
        int s = int(std::lround(std::clamp(v * 32768, -32768.0, 32767.0)));
        Put16(out, uint16_t(s));
      }
    }
  }
  return out;
}

std::vector<uint8_t> WavHeader(const PcmFormat& f, uint32_t data_bytes) {
  std::vector<uint8_t> h;
  h.reserve(44);
  auto tag = [&h](std::string_view t) { h.insert(h.end(), t.begin(), t.end()); };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
  Put32(h, 36 + data_bytes);
  tag("WAVEfmt ");
  Put32(h, 16);
  Put16(h, 1);
  Put16(h, f.channels);
  Put32(h, f.rate);
  Put32(h, f.rate * f.block_align);
  Put16(h, f.block_align);
  Put16(h, f.bits);
  tag("data");
  Put32(h, data_bytes);
  return h;
}

bool WavWriter::Open(const std::string& path, const PcmFormat& format) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  data_bytes_ = 0;
  auto h = WavHeader(format, 0);
  std::fwrite(h.data(), 1, h.size(), file_);
  return true;
}

void WavWriter::Write(const void* data, size_t bytes) {
  if (!file_ || bytes == 0) return;
  std::fwrite(data, 1, bytes, file_);
  data_bytes_ += uint32_t(bytes);
  UpdateSizes();
}

void WavWriter::UpdateSizes() {
  uint8_t b[4];
  auto put = [&](long at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
    std::fseek(file_, at, SEEK_SET);
    std::fwrite(b, 1, 4, file_);
  };
  // Offsets 4 and 40 are where WavHeader puts the two sizes, so a change to its layout must be
  // repeated here.
  put(4, 36 + data_bytes_);
  put(40, data_bytes_);
  // Without this seek the next Write would land at offset 44, over the first samples.
  std::fseek(file_, 0, SEEK_END);
  std::fflush(file_);
}

void WavWriter::Close() {
  if (!file_) return;
  UpdateSizes();
  std::fclose(file_);
  file_ = nullptr;
}

bool WriteWavFile(const std::string& path, const PcmFormat& format, std::span<const uint8_t> data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto h = WavHeader(format, uint32_t(data.size()));
  bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size();
  ok = ok && std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose comes first in the expression so that the file is closed even after a failed write; a
  // failure while closing also counts.
  return (std::fclose(f) == 0) && ok;
}

bool ReadWavFile(const std::string& path, PcmFormat* format, std::vector<uint8_t>* data) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> all;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.insert(all.end(), buf, buf + n);
  std::fclose(f);
  if (all.size() < 12 || std::memcmp(all.data(), "RIFF", 4) || std::memcmp(all.data() + 8, "WAVE", 4)) return false;
  bool have_fmt = false;
  size_t pos = 12;
  while (pos + 8 <= all.size()) {
    const uint8_t* c = all.data() + pos;
    uint32_t size = Get32(c + 4);
    size_t body = pos + 8;
    size_t avail = all.size() - body;
    if (!std::memcmp(c, "fmt ", 4) && size >= 16 && avail >= 16) {
      format->channels = Get16(c + 10);
      format->rate = int(Get32(c + 12));
      format->block_align = Get16(c + 20);
      format->bits = Get16(c + 22);
      have_fmt = Get16(c + 8) == 1;
    } else if (!std::memcmp(c, "data", 4)) {
      if (!have_fmt) return false;
      // A data size larger than the rest of the file is cut to the bytes present.
      data->assign(all.begin() + body, all.begin() + body + std::min<size_t>(size, avail));
      return true;
    }
    // Chunks start on even offsets: a body of 5 bytes advances by 6.
    pos = body + size + (size & 1);
  }
  return false;
}

}  // namespace plat
