// The engine's default seams: scripts load through the package layer from the game folder, and the
// waits measure with the frame clock TimerMan.
#include <gtest/gtest.h>

#include "core/game_folder.h"
#include "core/pkgf.h"
#include "script/mev_asm.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "support/msgbox_recorder.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"

namespace {

TEST(Defaults, LoadsThroughThePackageLayerAndWaitsOnTheFrameClock) {
  TempDir dir;
  std::snprintf(GameFolder, sizeof GameFolder, "%s", dir.slash().c_str());
  PKGFinit();
  ASSERT_EQ(PKGFmount(nullptr), 1);  // loose-file mode
  mev::AsmResult r = mev::Assemble("POKE 0, 1\nWait 15\nPOKE 1, 1");
  ASSERT_TRUE(r.ok);
  dir.Write("MEV/talk/main.BBN", r.bytes);
  TestClock clock(5000);
  MsgBoxRecorder boxes;
  MEVEinit();
  ASSERT_EQ(cMeveSys->Load(0, "talk\\main"), 0);
  EXPECT_EQ(cMeveSys->Load(1, "talk\\none"), kMeveFail);
  ASSERT_EQ(cMeveSys->Run(0), 0);
  cMeveSys->Exec();
  clock.Advance(999);
  cMeveSys->Exec();
  cMeveSys->Exec();
  int32_t v = 0;
  cMeveSys->Peek(1, &v);
  EXPECT_EQ(v, 0);
  clock.Advance(1);
  cMeveSys->Exec();
  cMeveSys->Exec();
  cMeveSys->Peek(1, &v);
  EXPECT_EQ(v, 100);
  MEVEterm();
  EXPECT_EQ(cMeveSys, nullptr);
  PKGFterm();
  PKGFinit();
  GameFolder[0] = '\0';
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "MeveSys::Load");
}

}  // namespace
