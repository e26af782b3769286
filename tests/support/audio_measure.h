// Helpers for sound tests: a temporary folder, reading the mixed output (CV5_AUDIO_OUT) and measuring
// levels in decibels relative to full scale.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_wav.h"
#include "platform/test_settings.h"

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    char tmpl[] = "/tmp/cv5snd-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& rel) const { return (path / rel).string(); }
  // The folder with a trailing slash, as the game folder is given.
  std::string Folder() const { return path.string() + "/"; }
};

// Writes a tone WAV at rel (folders made as needed).
inline void WriteTone(const TempFolder& dir, const std::string& rel, const plat::PcmFormat& f, double hz, int ms,
                      double amplitude = 0.5) {
  std::filesystem::create_directories(std::filesystem::path(dir / rel).parent_path());
  ASSERT_TRUE(plat::WriteWavFile(dir / rel, f, plat::MakeTone(f, hz, ms, amplitude)));
}

// The stereo samples of a 44100 Hz stereo 16-bit WAV file.
inline std::vector<int16_t> ReadStereo(const std::string& path) {
  plat::PcmFormat f;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(plat::ReadWavFile(path, &f, &bytes)) << path;
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.rate, 44100);
  EXPECT_EQ(f.bits, 16);
  std::vector<int16_t> s(bytes.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return s;
}

// RMS level in dB full scale of one channel over frames [from, to).
inline double LevelDb(const std::vector<int16_t>& stereo, size_t from, size_t to, int channel = 0) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < to && 2 * i + 1 < stereo.size(); ++i, ++n) {
    double v = stereo[2 * i + channel] / 32768.0;
    sum += v * v;
  }
  return n && sum > 0 ? 10 * std::log10(sum / n) : -200.0;
}

// The RMS level in dB of a sine of the given amplitude.
inline double SineDb(double amplitude) { return 20 * std::log10(amplitude / std::sqrt(2.0)); }

// Sets (or, with null, removes) an environment variable for the life of the object; the program's test
// settings are read again when it is one of theirs.
struct ScopedEnv {
  std::string name;
  bool had = false;
  std::string old;
  ScopedEnv(const char* n, const char* v) : name(n) {
    if (const char* o = std::getenv(n)) had = true, old = o;
    Set(v);
  }
  ~ScopedEnv() { Set(had ? old.c_str() : nullptr); }
  void Set(const char* v) {
    if (v)
      ::setenv(name.c_str(), v, 1);
    else
      ::unsetenv(name.c_str());
    if (name.rfind("CV5_", 0) == 0) plat::ReloadTestSettings();
  }
};
