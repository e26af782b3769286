// The settings block and "CV5.env": defaults, the 32-byte form, the validity word, short files and
// the unlock flags stored behind the settings.
#include "core/env.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/byte_stream.h"
#include "core/gallery_man.h"
#include "core/game_folder.h"
#include "core/pkgf.h"
#include "support/game_folder_mount.h"
#include "support/table_fixture.h"

namespace {

// Each test gets its own game folder, a three-row picture table and a new registry that the global
// cGalleryMan points to.
class EnvTest : public testing::Test {
 protected:
  void SetUp() override {
    MountTestGameFolder(dir.slash());
    // Flags follow the row order: 1001 is flag 0, 1002 is flag 1 and 2001, named q1, is flag 2.
    WriteTable(dir, "et/11.b", {"1001,\"p1\",\"L\"", "1002,\"p2\",\"L\"", "2001,\"q1\",\"M\""});
    gallery = new GalleryMan;
    cGalleryMan = gallery;
    EnvSetDefaults();
  }
  void TearDown() override {
    // The global is cleared before the registry is deleted, so nothing can reach the freed object
    // through it.
    cGalleryMan = nullptr;
    delete gallery;
    UnmountTestGameFolder();
    EnvSetDefaults();
  }
  // Builds a file image: 32 bytes of settings, a 32-bit count, then the flag bytes. The count is
  // passed apart from the number of bytes so that a test can make them disagree. File(s, 144, 144,
  // 1) gives 32 + 4 + 144 = 180 bytes.
  static std::string File(const EnvSettingsBlock& s, int32_t count, int flag_bytes, uint8_t fill) {
    ByteWriter w;
    EnvEncode(s, w);
    w.I32(count);
    for (int i = 0; i < flag_bytes; ++i) w.U8(fill);
    return std::string(w.Bytes().begin(), w.Bytes().end());
  }
  TempDir dir;
  GalleryMan* gallery = nullptr;
};

TEST_F(EnvTest, DefaultsAndTheirBytes) {
  ByteWriter w;
  EnvEncode(EnvDefaults(), w);
  const std::vector<uint8_t> expected = {1, 0, 42, 0, 24, 0, 100, 0, 100, 0, 2, 0, 1, 0, 1, 0,
                                         0, 0, 0,  0, 0,  0, 0,   0, 0,   0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(w.Bytes(), expected);
  EnvSettingsBlock s = EnvDefaults();
  // A negative word must survive the 16-bit form: -2 is 0xFFFE, stored low byte first at offsets
  // 26 and 27, and decoding has to extend the sign again.
  s[kEnvLastSavePage] = -2;
  s.progress = kProgressNewGame | kProgressEnding;
  ByteWriter w2;
  EnvEncode(s, w2);
  EXPECT_EQ(w2.Bytes()[26], 0xFE);
  EXPECT_EQ(w2.Bytes()[27], 0xFF);
  EXPECT_EQ(w2.Bytes()[28], 12);
  ByteReader r(w2.Bytes());
  EnvSettingsBlock back{};
  ASSERT_TRUE(EnvDecode(r, &back));
  EXPECT_EQ(back[kEnvLastSavePage], -2);
  EXPECT_EQ(back.progress, 12);
}

TEST_F(EnvTest, NoFileKeepsTheDefaultsAndAnEmptyRegistry) {
  EXPECT_EQ(EnvRead(), kEnvFileError);
  EXPECT_EQ(EnvSettings[kEnvMasterVolume], 42);
  EXPECT_EQ(cGalleryMan->IsOpen(1001), 0);
}

TEST_F(EnvTest, WriteThenReadRoundTrips) {
  // The read fails here for want of a file, but it still has to come first, because EnvWrite
  // refuses to run until a read was tried.
  EnvRead();
  EnvSettings[kEnvMusicVolume] = 77;
  EnvSettings[kEnvScreenMode] = 1;
  EnvSettings.progress = kProgressNewGame;
  gallery->Unlock("q1");
  ASSERT_EQ(EnvWrite(), 0);
  const std::string bytes = dir.Read("CV5.env");
  ASSERT_EQ(bytes.size(), 180u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 77);
  EXPECT_EQ(static_cast<uint8_t>(bytes[32]), 144);
  // The flags start at offset 36, behind the settings and the count, so q1 with flag 2 lands at
  // 38.
  EXPECT_EQ(static_cast<uint8_t>(bytes[36 + 2]), 1);

  // Both the settings and the registry are replaced, so the values checked below can only have
  // come from the file.
  EnvSetDefaults();
  cGalleryMan = nullptr;
  delete gallery;
  gallery = new GalleryMan;
  cGalleryMan = gallery;
  EXPECT_EQ(EnvRead(), 0);
  EXPECT_EQ(EnvSettings[kEnvMusicVolume], 77);
  EXPECT_EQ(EnvSettings[kEnvScreenMode], 1);
  EXPECT_EQ(EnvSettings.progress, kProgressNewGame);
  EXPECT_EQ(gallery->IsOpen(2001), 1);
  EXPECT_EQ(gallery->IsOpen(1001), 0);
}

// An error from EnvRead does not mean that nothing was loaded: the settings are dropped, but the
// flags behind them are still taken.
TEST_F(EnvTest, ValidityWordOneKeepsDefaultsButLoadsFlags) {
  EnvSettingsBlock s = EnvDefaults();
  s[kEnvMasterVolume] = 5;
  s[kEnvValidity] = 1;
  dir.Write("CV5.env", File(s, 144, 144, 1));
  EXPECT_EQ(EnvRead(), kEnvFileError);
  EXPECT_EQ(EnvSettings[kEnvMasterVolume], 42);
  EXPECT_EQ(EnvSettings[kEnvValidity], 0);
  EXPECT_EQ(gallery->IsOpen(1001), 1);
  EXPECT_EQ(gallery->IsOpen(2001), 1);
}

TEST_F(EnvTest, ShortOrBadFilesAreRefused) {
  EnvSettingsBlock s = EnvDefaults();
  s[kEnvMasterVolume] = 5;
  const std::string full = File(s, 144, 144, 1);
  // Settings and flags are judged apart. With 100 bytes the settings are whole, but only 64 of 144
  // flag bytes are left, so no flag is loaded and the result is still 0.
  struct Case {
    const char* what;
    std::string bytes;
    bool settings_taken;
    bool flags_loaded;
  } cases[] = {
      {"truncated settings", full.substr(0, 20), false, false}, {"settings only", full.substr(0, 32), true, false},
      {"flags cut short", full.substr(0, 100), true, false},    {"negative count", File(s, -5, 144, 1), true, false},
      {"huge count", File(s, 0x7FFFFFFF, 144, 1), true, false}, {"fewer flags", File(s, 2, 2, 1), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvSetDefaults();
    cGalleryMan = nullptr;
    delete gallery;
    // A new registry for each case keeps flags loaded by one case from showing up in the next.
    gallery = new GalleryMan;
    cGalleryMan = gallery;
    dir.Write("CV5.env", c.bytes);
    EXPECT_EQ(EnvRead(), c.settings_taken ? 0 : kEnvFileError);
    EXPECT_EQ(EnvSettings[kEnvMasterVolume], c.settings_taken ? 5 : 42);
    EXPECT_EQ(gallery->IsOpen(1001), c.flags_loaded ? 1 : 0);
    EXPECT_EQ(gallery->IsOpen(2001), 0);  // flag 2 is never set by these files, except beyond the count
    EXPECT_EQ(gallery->Flags().Size(), 144);
  }
}

TEST_F(EnvTest, NothingIsWrittenBeforeTheSettingsWereRead) {
  // The file has every flag set while the registry in memory has none, so a write at this point
  // would wipe the stored unlocks.
  dir.Write("CV5.env", File(EnvDefaults(), 144, 144, 1));
  EXPECT_EQ(EnvWrite(), kEnvFileError);
  EXPECT_EQ(dir.Read("CV5.env"), File(EnvDefaults(), 144, 144, 1));
  EnvRead();
  cGalleryMan = nullptr;
  EXPECT_EQ(EnvWrite(), kEnvFileError);  // no registry: its flags would be lost
  cGalleryMan = gallery;
  EXPECT_EQ(EnvWrite(), 0);
}

TEST_F(EnvTest, AFailedWriteKeepsTheOldFile) {
  EnvRead();
  // Written after the read, so the registry stays empty and differs from the file; had the write
  // replaced it, the comparison below would show it.
  dir.Write("CV5.env", File(EnvDefaults(), 144, 144, 1));
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directory(dir / "CV5.env.new");
  EXPECT_EQ(EnvWrite(), kEnvFileError);
  EXPECT_EQ(dir.Read("CV5.env"), File(EnvDefaults(), 144, 144, 1));
}

// The name is matched without regard to case and the file keeps its own spelling, so no second
// settings file appears beside it.
TEST_F(EnvTest, ExistingFileInAnotherCaseIsReplaced) {
  dir.Write("cv5.ENV", File(EnvDefaults(), 144, 144, 0));
  EXPECT_EQ(EnvRead(), 0);
  EnvSettings[kEnvVoice] = 0;
  ASSERT_EQ(EnvWrite(), 0);
  EXPECT_EQ(dir.Read("cv5.ENV")[0], 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "CV5.env"));
}

}  // namespace
