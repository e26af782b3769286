// Plain PCM WAV files for the sound stand-in: the streaming writer behind CV5_AUDIO_OUT, a whole-file
// writer for the tools, and a reader (standard RIFF rules) for tests and tools.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat {

// Writes a WAV file as it grows; the header's sizes are brought up to date after every write, so the
// file is complete even if the program ends without closing it.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter() { Close(); }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, const PcmFormat& format);
  void Write(const void* data, size_t bytes);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  void UpdateSizes();
  std::FILE* file_ = nullptr;
  uint32_t data_bytes_ = 0;
};

// A sine tone of hz (0 for silence) lasting ms, at amplitude (1.0 = full scale) on every channel.
std::vector<uint8_t> MakeTone(const PcmFormat& format, double hz, int ms, double amplitude = 0.5);

// The 44-byte header of a PCM WAV file with data_bytes of data.
std::vector<uint8_t> WavHeader(const PcmFormat& format, uint32_t data_bytes);
bool WriteWavFile(const std::string& path, const PcmFormat& format, std::span<const uint8_t> data);
// Reads "fmt " and the first "data" chunk (pad bytes after odd chunks skipped); false on anything else.
bool ReadWavFile(const std::string& path, PcmFormat* format, std::vector<uint8_t>* data);

}  // namespace plat
