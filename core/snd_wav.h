// The WAV chunk walk of sounds loaded whole: RIFF/WAVE, a "fmt " chunk for the format (integer PCM,
// plain or extensible), the first "data" chunk for the samples. Chunks follow each other at size + 8 (no pad byte).
#pragma once
#include <cstdint>
#include <span>

#include "platform/audio.h"

struct SndWav {
  plat::PcmFormat format;         // 1 channel, 22050 Hz, 16 bits unless a "fmt " chunk says otherwise
  std::span<const uint8_t> data;  // empty when there is no "data" chunk
};

// False when the bytes are not a RIFF WAVE file, or hold a "fmt " chunk shorter than 16 bytes or of
// a format other than integer PCM (float, ADPCM and the like, extensible with another sub-format).
// The data is bounded by the bytes present, whatever its chunk size says.
bool SndParseWav(std::span<const uint8_t> file, SndWav* out);
