// The settings block, its defaults and the settings file "CV5.env" (through the bounded byte stream).
#include "core/env.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/gallery_man.h"
#include "core/game_folder.h"
#include "core/save_transfer.h"
#include "platform/paths.h"

// Keeps the player's settings and moves them between memory and the settings file. Reading goes
// from file to byte vector to ByteReader to a scratch block, which replaces EnvSettings only when
// it is complete and its validity word is 0; the registry's unlock flags come from the same
// stream, straight after the settings. Writing puts the two parts out in the same order, so both
// directions must change together. EnvRead has to run before EnvWrite will write.
EnvSettingsBlock& EnvSettings = App.EnvSettings;

namespace {

constexpr const char* kEnvName = "CV5.env";
bool env_was_read = false;

std::string EnvGamePath(const char* suffix = "") { return std::string(GameFolder) + kEnvName + suffix; }

}  // namespace

EnvSettingsBlock EnvDefaults() {
  EnvSettingsBlock s{};
  const int16_t values[kEnvValues] = {1, 42, 24, 100, 100, 2, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < kEnvValues; ++i) s[i] = values[i];
  s.progress = 0;
  return s;
}

void EnvSetDefaults() {
  EnvSettings = EnvDefaults();
  // Going back to the defaults also closes the write gate: EnvWrite fails until EnvRead has run
  // again.
  env_was_read = false;
}

template <class Self, class IO>
int EnvSettingsBlock::Transfer(Self& s, IO& io) {
  // The 14 int16 values take 28 bytes and progress takes 4, which makes the 32 of kEnvBytes;
  // swapping the two would change the file format.
  io.Field(s.value);
  io.Field(s.progress);
  return io.Ok() ? 0 : kEnvFileError;
}

void EnvEncode(const EnvSettingsBlock& s, ByteWriter& w) { SaveBlock(s, w); }

bool EnvDecode(ByteReader& r, EnvSettingsBlock* out) { return LoadBlock(*out, r, kEnvFileError) == 0; }

int EnvRead() {
  // Set before the open, so that a missing file still lets EnvWrite create the first one.
  env_was_read = true;
  std::FILE* f = plat::OpenGameFile(EnvGamePath(), "rb");
  if (!f) return kEnvFileError;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);

  ByteReader r(bytes);
  EnvSettingsBlock scratch{};
  const bool complete = EnvDecode(r, &scratch);
  // Only a complete decode leaves r at the flags' count. The validity word is tested afterwards,
  // so a nonzero one rejects the settings but not the flags.
  if (complete && cGalleryMan) cGalleryMan->Load(r);
  // A short file is not taken, whatever its validity word happens to read.
  if (!complete || scratch[kEnvValidity] != 0) return kEnvFileError;
  EnvSettings = scratch;
  return 0;
}

int EnvWrite() {
  if (!env_was_read || !cGalleryMan) return kEnvFileError;
  ByteWriter w;
  EnvEncode(EnvSettings, w);
  cGalleryMan->Save(w);

  // Written beside the old file and renamed over it, so a failed write keeps the old settings.
  const std::string target = plat::ResolvePath(EnvGamePath());
  const std::string temp = plat::ResolvePath(EnvGamePath(".new"));
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return kEnvFileError;
  const bool written = std::fwrite(w.Bytes().data(), 1, w.Size(), f) == w.Size();
  // fclose flushes what is still buffered, so a full disk may show only here; its result counts as
  // much as that of fwrite.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    return kEnvFileError;
  }
  return 0;
}
