// The sample game's calendar, flag and schedule scripts, built by the sample tool and run headless
// from the game folder over the game model; what they change is read back from the save blocks.
#include <gtest/gtest.h>

#include <memory>

#include "core/byte_stream.h"
#include "core/env.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/sch_man.h"
#include "script_harness.h"
#include "support/game_folder_mount.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace {

class SampleScripts : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    build_ = new ToolRun(CvtoolSample(folder_->path()));
  }
  static void TearDownTestSuite() {
    delete build_;
    delete folder_;
    build_ = nullptr;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(build_->code, 0) << build_->out;
    MountTestGameFolder(folder_->slash());
    // Replaces the in-memory loader that h_ installed when the fixture was constructed, before
    // SetUp. The harness destructor puts back the hook from before both.
    mev::SetLoadHook(mev::DefaultLoad);  // the scripts come from the game folder
    cCalendar = &cal_;
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    sch_ = std::make_unique<SchMan>();
    cSchMan = sch_.get();
    // The settings are global, so they are kept for TearDown to restore. Clearing progress lets a
    // test compare the whole value with what its script set.
    env_ = EnvSettings;
    EnvSettings.progress = 0;
  }
  void TearDown() override {
    EnvSettings = env_;
    cSchMan = nullptr;
    sch_.reset();
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    UnmountTestGameFolder();
  }
  // Loads the script into bank 0 and runs it to its end in 16 ms frames.
  void RunScript(const char* name) {
    ASSERT_EQ(cMeveSys->Load(0, name), 0) << name;
    ASSERT_EQ(cMeveSys->Run(0), 0);
    // The limit of 5000 frames is 80 seconds of script time; a script still running then fails the
    // check below.
    for (int n = 0; cMeveSys->IsRunning() && n < 5000; ++n) h_.Frame();
    EXPECT_FALSE(cMeveSys->IsRunning()) << name;
    EXPECT_TRUE(h_.boxes.boxes.empty()) << h_.BoxLog();
  }
  // Cells hold hundredths, so 200200 reads as 2002, and a fraction is cut off. If Peek leaves its
  // result untouched, the harness default of -999999 shows up as -9999.
  int32_t Cell(int c) const { return h_.Peek(c) / 100; }

  Calendar cal_;
  std::unique_ptr<CharaMan> chara_;
  std::unique_ptr<SchMan> sch_;

 private:
  ScriptHarness h_;
  EnvSettingsBlock env_{};
  static inline TempDir* folder_ = nullptr;
  static inline ToolRun* build_ = nullptr;
};

TEST_F(SampleScripts, CalendarScriptSkipsToTheNextDayOff) {
  cal_.SetDate(2002, 6, 3);
  cMusume->SetBirthday(9, 9);
  RunScript("sample\\calendar");
  EXPECT_EQ(Cell(100), 2002);
  EXPECT_EQ(Cell(101), 6);
  EXPECT_EQ(Cell(102), 3);
  EXPECT_EQ(Cell(103), 6);
  EXPECT_EQ(Cell(104), 9);  // the Sunday after
  EXPECT_EQ(Cell(105), 7);
  EXPECT_EQ(Cell(106), 7);  // 2002-07-01 was a Monday
  EXPECT_EQ(Cell(107), 1);
  // Saves and loads into a fresh calendar, so the checks see what the save block carries and not
  // the live object.
  ByteWriter w;
  ASSERT_EQ(cal_.Save(w), 0);
  Calendar saved;
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(saved.Load(r), 0);
  int y, m, d;
  saved.GetDate(&y, &m, &d);
  // Packs the date into one number, 2002 * 10000 + 6 * 100 + 9 = 20020609, so a failure shows all
  // three parts at once.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20020609);
  EXPECT_EQ(saved.GetHour(), 17);
}

TEST_F(SampleScripts, FlagScriptSetsTheDaughtersAndTheProgressFlags) {
  FlagArray* flags = nullptr;
  cMusume->GetFlags(&flags);
  // Set beforehand so that the script has a flag to clear: the saved block must show 21 off and 20
  // on.
  flags->Set(21);
  RunScript("sample\\flags");
  EXPECT_EQ(Cell(110), 1);
  EXPECT_EQ(Cell(111), 0);
  EXPECT_EQ(Cell(112), 1);
  // Equality, not a bit test: bit 5 must be set and all others still clear, which relies on SetUp
  // having zeroed the value.
  EXPECT_EQ(EnvSettings.progress, 1 << 5);
  ByteWriter w;
  // The flags reached through cMusume are expected in the block that cCharaMan writes, so this
  // also checks that both work on the same daughter.
  ASSERT_EQ(cCharaMan->Save(w), 0);
  Characters saved;
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(saved.Load(r), 0);
  EXPECT_EQ(saved.daughter.Flags().Get(20), 1);
  EXPECT_EQ(saved.daughter.Flags().Get(21), 0);
}

TEST_F(SampleScripts, ScheduleScriptCountsAndMakesAnAppointment) {
  cal_.SetDate(2003, 10, 1);
  RunScript("sample\\schedule");
  EXPECT_EQ(Cell(120), 1);
  EXPECT_EQ(Cell(121), 1);
  EXPECT_EQ(Cell(122), 17);
  EXPECT_EQ(Cell(123), 0x6603);
  EXPECT_EQ(Cell(124), 8000);
  ByteWriter w;
  // SaveExtra and LoadExtra are a pair of their own, and both the counts and the appointments are
  // read back through them.
  ASSERT_EQ(cSchMan->SaveExtra(w), 0);
  SchMan saved;
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(saved.LoadExtra(r), 0);
  EXPECT_EQ(saved.GetCount(1001, 0), 1);
  EXPECT_EQ(saved.GetCount(1001, 6), 1);
  YoteiEntry e;
  // Must succeed before e is looked at, because e has no values of its own. The appointment lies
  // ten days after the starting date, and its type matches the one the script left in cell 123.
  ASSERT_EQ(saved.Yotei().GetEntry(2003, 10, 11, &e), 0);
  EXPECT_EQ(e.type, 0x6603);
  EXPECT_STREQ(e.name, "tm03");
}

}  // namespace
