// The script sub-tasks in the running game: the month report's text against the month's snapshot and
// its first second, the item selection's list, refusal, window and result, the sub-context runner,
// and the sound effect with the room background's shake.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/fontset.h"
#include "core/snd_man.h"
#include "core/spr.h"
#include "core/tex_base.h"
#include "core/tex_man.h"
#include "core/tpx.h"
#include "model/chara_man.h"
#include "model/room_scene.h"
#include "model/skill.h"
#include "platform/audio_wav.h"
#include "platform/big5.h"
#include "platform/input.h"
#include "platform/texture.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_m_seisan.h"
#include "scenes/tsks_sc_seflash.h"
#include "scenes/tsks_sc_selitem.h"
#include "scenes/tsks_sc_subrun.h"
#include "script/meve_sys.h"
#include "script/task_link_item_select.h"
#include "script/task_link_seflash.h"
#include "subtask_app.h"
#include "windows/uit_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

namespace {

// Ids under which the tests create, look up and end the tasks. kReport must also be the id the
// MonthReport script command uses, because one test waits for that task without creating it
// itself.
constexpr int kReport = 0x1F01, kSelect = 0x1F02, kSubrun = 0x1F03, kSeFlash = 0x1F04;

// Shared start for every test below: the base fixture is set up first and the game is then brought
// up quietly, so the tests can use the model, window and sound managers straight away. The report
// and selection fixtures inherit this and add only helpers.
class ScriptSubtasksApp : public SubtaskApp {
 protected:
  void SetUp() override {
    SubtaskApp::SetUp();
    StartQuiet();
  }
};

// ---- the month report ----

class MonthReportApp : public ScriptSubtasksApp {
 protected:
  // The month's values: taken into the snapshot, then changed.
  static void MonthOfChanges() {
    // The order is what matters: old values, Take(), new values. The report prints the live value
    // and its difference from the snapshot, so setting the new values before Take() would make
    // every difference zero. The function returns void because the ASSERT macros need it.
    Skill* skill = nullptr;
    ASSERT_EQ(cMusume->GetSkillObj(&skill), 0);
    // Stored in hundredths: 15050 becomes 15300 below, which the report prints as 153.0 with a
    // gain of 250 / 100 = 2.5. The next three parameters scale the same way, for example 2500
    // against 1000 gives 25 and +15.
    cMusume->SetParam(0x004, 15050);
    cMusume->SetParam(0x005, 4000);
    cMusume->SetParam(0x00A, 150);
    cMusume->SetParam(0x200, 1000);
    cOya->SetMoney(50000);
    skill->Set(0xA01, 2, 0);
    ParamSnapshot* snap = nullptr;
    ASSERT_EQ(cCharaMan->GetSnapshot(&snap), 0);
    snap->Take();
    cMusume->SetParam(0x004, 15300);
    cMusume->SetParam(0x005, 3850);
    cMusume->SetParam(0x00A, 120);
    cMusume->SetParam(0x200, 2500);
    cOya->SetMoney(42000);
    // From level 2 with 0 to level 3 with 500. The expected "+105" fits one level counted as 100
    // plus 500 / 100 = 5.
    skill->Set(0xA01, 3, 500);
  }
  // Whether the report's text texture holds exactly `utf8` at (x, y) over `width` pixels: the text
  // drawn alone into a scratch texture with the same font and colour gives the expected texels.
  static ::testing::AssertionResult Shows(int32_t text, int x, int y, int width, const char* utf8) {
    // The scratch is 512 by 16 texels, one text line high, so `width` may not exceed 512 and only
    // a single line can be compared per call.
    int32_t scratch = 0;
    if (TPXcreate(&scratch, 512, 16, "report line") != kTpxOk) return ::testing::AssertionFailure() << "no texture";
    const TpxColor black{255, 0, 0, 0};
    cFontSet->DrawText(scratch, 0, 0, 0, B5(utf8), &black);
    const plat::Texture* want = TPXgetTexture(scratch);
    const plat::Texture* got = TPXgetTexture(text);
    int differ = 0, inked = 0;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < width; ++i) {
        // Counts texels with any alpha in the expected line. Without this count, a string that
        // draws nothing would match an empty stretch of the report and the check would pass for no
        // reason.
        if (want->Pixel(i, j) >> 24) ++inked;
        // The whole texel is compared, alpha included, and blank columns up to `width` count too,
        // so leftover or overlong text in the report also shows up as a difference.
        if (want->Pixel(i, j) != got->Pixel(x + i, y + j)) ++differ;
      }
    // Released before any of the results below is returned, so a mismatch does not leave the
    // scratch texture behind.
    TPXrelease(scratch);
    if (inked == 0) return ::testing::AssertionFailure() << "the expected line draws nothing";
    if (differ) return ::testing::AssertionFailure() << differ << " texels differ from \"" << utf8 << "\"";
    return ::testing::AssertionSuccess();
  }
};

// Reads the report at two levels: its text texture, where lines are 16 texels apart and the right
// column starts at x 240, and then the composed screen, where the sprite's place and two frame
// pixels are checked.
TEST_F(MonthReportApp, TheReportShowsTheMonthsValuesAgainstTheSnapshot) {
  MonthOfChanges();
  auto* report = Create<Tsks_sc_M_Seisan>(kReport);
  ASSERT_NE(report, nullptr);
  Frames(2);
  const int32_t text = report->TextTexture();
  ASSERT_NE(TPXgetTexture(text), nullptr);
  EXPECT_TRUE(Shows(text, 0, 0, 240, "身高　　　153.0cm（+  2.5）"));
  EXPECT_TRUE(Shows(text, 0, 16, 240, "體重　　　 38.5kg（-  1.5）"));
  EXPECT_TRUE(Shows(text, 0, 80, 240, "視力　　　  1.2　←   1.5"));
  EXPECT_TRUE(Shows(text, 0, 224, 240, "壓力　　　 25（+ 15）"));
  EXPECT_TRUE(Shows(text, 240, 256, 272, "養育費　　　　　　　 42000元"));
  // The difference stands on its own line under the amount: 42000 - 50000 = -8000. The checked
  // span runs from 376 to the texture's right edge, 376 + 136 = 512.
  EXPECT_TRUE(Shows(text, 376, 272, 136, "（-  8000元）"));
  EXPECT_TRUE(Shows(text, 240, 0, 272, "劍術技能　　　Lv. 3（+105）"));
  // A skill that MonthOfChanges never touches still gets its line, with level 0 and a zero
  // difference.
  EXPECT_TRUE(Shows(text, 240, 16, 272, "格鬥技能　　　Lv. 0（+  0）"));

  // On screen: the frame picture at (136, 72) with the text over it from (160, 96).
  SprRec* s = nullptr;
  ASSERT_EQ(SPRgetPtr(report->Sprite(), &s), 0);
  EXPECT_EQ(s->x, Tsks_sc_M_Seisan::kX);
  EXPECT_EQ(s->y, Tsks_sc_M_Seisan::kY);
  EXPECT_EQ(s->layer, Tsks_sc_M_Seisan::kLayer);
  EXPECT_EQ(Pixel(136 + 2, 72 + 300), 0xFFF4EAD2u) << "the frame's paper";
  EXPECT_EQ(Pixel(136, 72 + 300), 0xFF6B4A2Bu) << "the frame's outline";
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MonthReportApp, TheReportClosesOnlyAfterItsFirstSecond) {
  ASSERT_NE(Create<Tsks_sc_M_Seisan>(kReport), nullptr);
  Frames(2);
  // Thirteen rounds of a click and a key make the 52 frames named in the message, four a round.
  // With the two frames before and the ten after, the next click comes 64 frames in, when input is
  // accepted.
  for (int i = 0; i < 13; ++i) {
    Click(400, 300);
    Key(plat::kKeySpace);
  }
  EXPECT_TRUE(Exists(kReport)) << "52 frames in: clicks and Space are not taken yet";
  Frames(10);
  Click(400, 300);
  Frames(1);
  EXPECT_FALSE(Exists(kReport)) << "a mouse release closes it";

  // A fresh task under the same id starts its waiting time again, hence the 70 frames before Space
  // is tried.
  ASSERT_NE(Create<Tsks_sc_M_Seisan>(kReport), nullptr);
  Frames(70);
  EXPECT_TRUE(Exists(kReport));
  Key(plat::kKeySpace);
  EXPECT_FALSE(Exists(kReport)) << "Space closes it";
}

TEST_F(MonthReportApp, TheScriptCommandWaitsUntilTheReportIsClosed) {
  // Cell 0 tells where the script stands: 0 while the command holds it, and 100 after the last
  // line, since a poked 1 is read back by ScenePeek as 100.
  WriteScript("test/report", "POKE 0, 0\nMonthReport\nPOKE 0, 1\n");
  ASSERT_TRUE(SceneRunScript("test\\report"));
  ASSERT_TRUE(UntilTask(kReport, 5));
  Frames(70);
  EXPECT_EQ(ScenePeek(0), 0) << "the script waits while the report shows";
  Key(plat::kKeySpace);
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 100; }, 10));
  EXPECT_FALSE(Exists(kReport));
}

// ---- the item selection ----

class SelectApp : public ScriptSubtasksApp {
 protected:
  // Finds the selection window by its kind, not through a task, so it also shows whether a window
  // is left over after its task has gone. Gives null when none is open.
  static UitWin* Window() {
    BaseWin* w = nullptr;
    if (cWinMan->SearchKind(WinKindNumber(WinKind::UitWin), &w) != 0) return nullptr;
    return dynamic_cast<UitWin*>(w);
  }
};

TEST_F(SelectApp, IdsAreListedOnceAndThe257thIsRefusedWithTheMessage) {
  auto* sel = Create<Tsks_sc_selitem>(kSelect);
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->AddItem(5001), 0);
  EXPECT_EQ(sel->AddItem(5001), 0);
  EXPECT_EQ(sel->Count(), 1) << "the same id twice is listed once";
  // Ids 1 to 255 join 5001, which lies outside that range, so the list holds exactly 256 entries.
  for (int id = 1; id < Tsks_sc_selitem::kMaxItems; ++id) ASSERT_EQ(sel->AddItem(id), 0) << id;
  EXPECT_EQ(sel->Count(), 256);
  EXPECT_TRUE(boxes.boxes.empty());
  // The duplicate check has to come before the full check: a listed id still returns 0 on a full
  // list and raises no message, so the single box counted below belongs to 9999.
  EXPECT_EQ(sel->AddItem(5001), 0) << "a listed id is no new item";
  EXPECT_EQ(sel->AddItem(9999), Tsks_sc_selitem::kRefused);
  EXPECT_EQ(sel->Count(), 256);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Tsks_sc_selitem::AddItem");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "無法繼續增加道具了");
}

TEST_F(SelectApp, TheWindowTakesTheListTitleModePlaceAndCloseSwitchAndReportsTheChoice) {
  // As the item-select commands reach it: through the task's link.
  auto* task = Create<Tsks_sc_selitem>(kSelect);
  ASSERT_NE(task, nullptr);
  // A cross-cast: from the task base to the link interface, which works only because the task's
  // class derives from both. It yields null if the task does not offer the link.
  TaskLinkItemSelect* sel = dynamic_cast<TaskLinkItemSelect*>(static_cast<Tsks_task*>(task));
  ASSERT_NE(sel, nullptr);
  sel->AddItem(5001);
  sel->AddItem(1100);
  sel->SetTitle(B5("要用哪個"));
  // The three parameters reappear in the window as the price rate (80), the position (100, 50) and
  // the close switch (0 for off).
  sel->SetParam1(80);
  sel->SetParam2(100, 50);
  sel->SetParam3(0);
  Frames(3);
  EXPECT_EQ(Window(), nullptr) << "nothing opens before the start";
  EXPECT_EQ(sel->Start(), 0);
  EXPECT_EQ(sel->Start(), Tsks_sc_selitem::kRefused) << "already started";
  // Also waits for the window manager to be idle, so the clicks that follow do not arrive while
  // the window is still opening.
  ASSERT_TRUE(Until([] { return Window() && !cWinMan->IsBusy(); }, 60));
  UitWin* w = Window();
  EXPECT_EQ(w->Count(), 2);
  EXPECT_EQ(w->ListAt(0), 5001);
  EXPECT_EQ(w->ListAt(1), 1100);
  EXPECT_EQ(std::string(w->Title()), B5("要用哪個"));
  EXPECT_EQ(w->PriceRate(), 80);
  EXPECT_EQ(w->CloseEnabled(), 0);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);

  // Without the close button the right button does not cancel.
  Click(x + 150, y + 10, kPadMouseRight);
  Frames(2);
  // A result of 0 means undecided, which is how an owner polls the task.
  EXPECT_EQ(sel->GetResult(), 0);
  // The first row is chosen.
  Click(x + ItemListWin::kRowX + 100, y + ItemListWin::kRowH + 16);
  Frames(1);
  // The result is the chosen item's id, not its row number.
  EXPECT_EQ(sel->GetResult(), 5001);
  // task->Window() is the handle the task holds, unlike the fixture's Window(), which searches by
  // kind.
  EXPECT_EQ(cWinMan->IsActive(task->Window()), 0) << "the decided window takes no more input";
  Frames(30);
  EXPECT_TRUE(Exists(kSelect)) << "it waits for its owner";
  EXPECT_NE(Window(), nullptr);
  // A decision does not end the task. The owner reads the result first and then ends the task,
  // which takes the window down with it.
  cTsks->End(kSelect);
  ASSERT_TRUE(Until([] { return !Exists(kSelect) && !Window(); }, 60));
}

TEST_F(SelectApp, ACancelGivesMinusOneAndAnEndBeforeADecisionClosesAtOnce) {
  auto* sel = Create<Tsks_sc_selitem>(kSelect);
  ASSERT_NE(sel, nullptr);
  sel->AddItem(5001);
  sel->Start();
  ASSERT_TRUE(Until([] { return Window() && !cWinMan->IsBusy(); }, 60));
  EXPECT_EQ(Window()->PriceRate(), 100) << "the default mode";
  EXPECT_EQ(Window()->CloseEnabled(), 1);
  int x = 0, y = 0, wd = 0, ht = 0;
  Window()->GetRect(&x, &y, &wd, &ht);
  Click(x + 150, y + 10, kPadMouseRight);
  ASSERT_TRUE(Until([&] { return sel->GetResult() != 0; }, 10));
  EXPECT_EQ(sel->GetResult(), Tsks_sc_selitem::kCancelled);
  cTsks->End(kSelect);
  ASSERT_TRUE(Until([] { return !Exists(kSelect); }, 10));

  sel = Create<Tsks_sc_selitem>(kSelect);
  sel->AddItem(5001);
  sel->Start();
  // Waits only for the window to exist, not for it to be idle, so the end may come while it is
  // still opening and before any choice is made.
  ASSERT_TRUE(Until([] { return Window() != nullptr; }, 10));
  cTsks->End(kSelect);
  ASSERT_TRUE(Until([] { return !Exists(kSelect) && !Window(); }, 60));
}

// ---- the sub-context runner ----

TEST_F(ScriptSubtasksApp, TheRunnerLastsAsLongAsItsSubContextRuns) {
  WriteScript("test/sub", "POKE 40, 1\nWait 15\nPOKE 40, 2\n");
  // The script is loaded into context 18 beforehand; the runner is given only that number, with a
  // second argument of 0 to run it or 1 to skip it.
  ASSERT_EQ(cMeveSys->Load(18, "test\\sub"), 0);
  auto* run = Create<Tsks_sc_subrun>(kSubrun);
  ASSERT_NE(run, nullptr);
  run->SetParam(18, 0);
  // Three frames land inside the script's Wait 15, after the first POKE and before the second, so
  // cell 40 reads 100.
  Frames(3);
  EXPECT_NE(run->SubContext(), 0);
  EXPECT_EQ(ScenePeek(40), 100);
  EXPECT_TRUE(Exists(kSubrun));
  ASSERT_TRUE(Until([] { return !Exists(kSubrun); }, 60));
  EXPECT_EQ(ScenePeek(40), 200) << "it ended with its script";

  // Told to skip, it runs nothing and ends.
  ScenePoke(40, 0);
  run = Create<Tsks_sc_subrun>(kSubrun);
  run->SetParam(18, 1);
  ASSERT_TRUE(Until([] { return !Exists(kSubrun); }, 5));
  // Extra frames give a script started by mistake time to write cell 40, which was cleared before
  // this run.
  Frames(3);
  EXPECT_EQ(ScenePeek(40), 0);
}

// ---- the sound with the shaking background ----

TEST_F(ScriptSubtasksApp, TheEffectPlaysAfterTheFirstDelayWithTheBackgroundShakingUntilTheSecond) {
  const plat::PcmFormat f;  // 22050 Hz mono 16-bit
  std::filesystem::create_directories(Path("snd"));
  ASSERT_TRUE(plat::WriteWavFile(Path("snd/hit.wav"), f, plat::MakeTone(f, 440, 1500)));
  ASSERT_EQ(cRoomScene->GetState() & 1, 1) << "the room shows its background picture (the logo)";
  TexBase* bg = cTexMan->GetTexBase(cRoomScene->Background());
  ASSERT_NE(bg, nullptr);
  auto bg_x = [bg] { return bg->PicturePart().x; };
  // The resting position must be read before the effect exists, as the end of the test compares
  // against it.
  const int rest = bg_x();

  // As the command hands it over: through the task's link.
  auto* fx = Create<Tsks_sc_seflash>(kSeFlash);
  ASSERT_NE(fx, nullptr);
  auto* link = dynamic_cast<TaskLinkSeFlash*>(static_cast<Tsks_task*>(fx));
  ASSERT_NE(link, nullptr);
  // The first delay ends between frames 10 and 20, when the sound begins. The task is still there
  // 20 frames later and must be gone within 30 more. The bare name "hit" is completed to the path
  // checked next.
  link->SetParam(250, 500, "hit");
  EXPECT_STREQ(fx->Path(), "snd\\hit.wav");
  Frames(10);
  EXPECT_EQ(lpcSndMan->IsPlaying(Tsks_sc_seflash::kChannel), 0) << "not before the first delay";
  Frames(10);
  EXPECT_EQ(lpcSndMan->IsPlaying(Tsks_sc_seflash::kChannel), 1);
  EXPECT_EQ(lpcSndMan->Channel(Tsks_sc_seflash::kChannel).volume, Tsks_sc_seflash::kVolume);
  EXPECT_EQ(lpcSndMan->Channel(Tsks_sc_seflash::kChannel).loop.load(), 0);
  bool moved = false;
  // Samples every frame and remembers any movement, because a shake can pass through the resting
  // position on a given frame. It runs on after the first movement, so the check that the task
  // still exists comes a full 20 frames later.
  for (int i = 0; i < 20 && Exists(kSeFlash); ++i) {
    Frames(1);
    moved = moved || bg_x() != rest;
  }
  EXPECT_TRUE(moved) << "the background shakes";
  EXPECT_TRUE(Exists(kSeFlash));
  ASSERT_TRUE(Until([] { return !Exists(kSeFlash); }, 30));
  Frames(2);
  EXPECT_EQ(bg_x(), rest) << "the shake stopped with the task";
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
