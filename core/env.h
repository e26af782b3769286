// EnvSettings, the player's settings, and the settings file "CV5.env" in the game folder: the 32
// settings bytes followed by the unlock flags of the registry.
#pragma once
#include <cstdint>

class ByteReader;
class ByteWriter;

// Indices of the 14 int16 settings.
enum EnvIndex : int {
  kEnvVoice = 0,          // 1 on, 0 off
  kEnvMasterVolume = 1,   // percent
  kEnvMusicVolume = 2,    // percent
  kEnvEffectVolume = 3,   // percent
  kEnvVoiceVolume = 4,    // percent
  kEnvWaitTime = 5,       // 1 slow, 2 normal, 3 fast
  kEnvEventAuto = 6,      // 0 manual, 1 automatic
  kEnvScheduleAuto = 7,   // 0 manual, 1 automatic
  kEnvFastMode = 8,       // 0 while held, 1 each press toggles
  kEnvFastState = 9,      // the toggle's state
  kEnvValidity = 10,      // must be 0 for the file's settings to be taken
  kEnvScreenMode = 11,    // 0 window, 1 full screen
  kEnvScheduleAnim = 12,  // 0 on, 1 off
  kEnvLastSavePage = 13,  // last page of the file window
  kEnvValues = 14,
};

constexpr int32_t kProgressNewGame = 4;  // a new game has been registered
constexpr int32_t kProgressEnding = 8;   // an ending has been reached
constexpr int kEnvBytes = 32;
constexpr int kEnvFileError = 0x10000000;

struct EnvSettingsBlock {
  int16_t value[kEnvValues];
  int32_t progress;
  int16_t& operator[](int i) { return value[i]; }
  int16_t operator[](int i) const { return value[i]; }
  // The fields in their saved order, for both directions (see core/save_transfer.h).
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);
};
static_assert(sizeof(EnvSettingsBlock) == kEnvBytes, "the settings are 32 bytes in memory and on disk");

// The settings of the application state block (App.EnvSettings), by their own name.
extern EnvSettingsBlock& EnvSettings;

// The defaults: 1, 42, 24, 100, 100, 2, 1, 1, 0, 0, 0, 0, 0, 0 and no progress flags.
EnvSettingsBlock EnvDefaults();
void EnvSetDefaults();

// 0 when the file's settings were taken, else kEnvFileError (no file, a short file, or a validity word
// other than 0: the settings stay as they were). The unlock flags are loaded in either case.
int EnvRead();
// 0, or kEnvFileError when the file could not be written (the old file is then left as it was).
// Nothing is written before EnvRead has run or while the unlock registry is absent, so an early stop
// of start-up cannot replace a good file with zeros.
int EnvWrite();

// The 32-byte form of the settings.
void EnvEncode(const EnvSettingsBlock& s, ByteWriter& w);
bool EnvDecode(ByteReader& r, EnvSettingsBlock* out);
