// The script system: loading and its checks, contexts and their order, the frame budget, waits across
// frames, labels, reloading, variables, the work area's save block and every error box.
#include <gtest/gtest.h>

#include <ostream>

#include "core/app.h"
#include "core/byte_stream.h"
#include "core/env.h"
#include "core/message.h"
#include "script_harness.h"
#include "support/param_name.h"

namespace {

std::string Caption(const char* command, const char* bank_name, int bank) {
  return std::string(command) + "指令  發生劇本='" + bank_name + "'(bank" + std::to_string(bank) + ")";
}

TEST(Loader, BothMagicsLoadAndThePoolIsRestored) {
  ScriptHarness h;
  const std::string src = "S$ = \"plain 文字\"\nPOKE 0, LEN(S$)";
  std::vector<uint8_t> v = ScriptHarness::Compile(src), x = ScriptHarness::Compile(src, true);
  ASSERT_EQ(v.size(), x.size());
  EXPECT_EQ(std::string(v.begin(), v.begin() + 4), "MEV0");
  EXPECT_EQ(std::string(x.begin(), x.begin() + 4), "MEX0");
  EXPECT_EQ(std::search(x.begin(), x.end(), v.begin() + 16, v.begin() + 21), x.end()) << "pool stored plain in MEX0";
  h.Install("v", v);
  h.Install("x", x);
  ASSERT_EQ(cMeveSys->Load(1, "v"), 0);
  ASSERT_EQ(cMeveSys->Load(2, "x"), 0);
  const uint8_t* b1 = cMeveSys->GetBank(1);
  const uint8_t* b2 = cMeveSys->GetBank(2);
  EXPECT_EQ(0, std::memcmp(b1 + 4, b2 + 4, v.size() - 4)) << "MEX0 bank holds the plain pool";
  char name[64];
  cMeveSys->GetBankName(2, name, sizeof name);
  EXPECT_STREQ(name, "MEV\\x");
  cMeveSys->Run(2);
  h.Frame();
  EXPECT_EQ(h.Peek(0), (6 + 4) * 100);
}

TEST(Loader, RefusesWrongMagicAndMalformedFilesKeepingTheBank) {
  ScriptHarness h;
  std::vector<uint8_t> good = ScriptHarness::Compile("POKE 0, 1");
  h.Install("good", good);
  ASSERT_EQ(cMeveSys->Load(3, "good"), 0);
  auto with = [&](auto change) {
    std::vector<uint8_t> f = good;
    change(f);
    return f;
  };
  std::vector<std::vector<uint8_t>> bad = {
      with([](auto& f) { f[3] = '1'; }),
      with([](auto& f) { f[1] = 'X'; }),
      with([](auto& f) { f.resize(10); }),
      with([](auto& f) { mev::PutU32(&f[4], 8); }),              // pool inside the header
      with([](auto& f) { mev::PutU32(&f[8], 0x7FFFFFF0); }),     // label table past the end
      with([](auto& f) { mev::PutU32(&f[12], f.size() + 1); }),  // code past the end
      with([](auto& f) { mev::PutU32(&f[8], 16 + 1); }),         // pool cut inside a string
      with([](auto& f) { f.resize(mev::ReadU32(&f[8]) + 4); }),  // label table without its end
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    h.Install("bad", bad[i]);
    EXPECT_EQ(cMeveSys->Load(3, "bad"), kMeveFail) << "case " << i;
    ASSERT_NE(cMeveSys->GetBank(3), nullptr);
    EXPECT_EQ(0, std::memcmp(cMeveSys->GetBank(3), good.data(), good.size())) << "case " << i;
  }
  EXPECT_TRUE(h.boxes.boxes.empty()) << "wrong files are refused without a message";

  EXPECT_EQ(cMeveSys->Load(3, "missing"), kMeveFail);
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].CaptionUtf8(), "MeveSys::Load");
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "檔案(missing.BBN)的開啟失敗");
  PopupSwitch = 0;
  EXPECT_EQ(cMeveSys->Load(3, "missing"), kMeveFail);
  PopupSwitch = 1;
  EXPECT_EQ(h.boxes.boxes.size(), 1u) << "the load report follows the popup switch";

  EXPECT_EQ(cMeveSys->Load(20, "good"), kMeveFail);
  EXPECT_EQ(cMeveSys->Load(-1, "good"), kMeveFail);
  std::string long_name(61, 'a');  // "MEV\" + 61 bytes does not fit the 64-byte bank name
  h.Install(long_name, good);
  EXPECT_EQ(cMeveSys->Load(3, long_name.c_str()), kMeveFail);
  std::string fits(59, 'b');
  h.Install(fits, good);
  EXPECT_EQ(cMeveSys->Load(3, fits.c_str()), 0);
}

TEST(Loader, BankOperations) {
  ScriptHarness h;
  EXPECT_EQ(cMeveSys->Run(5), kMeveFail) << "empty bank";
  EXPECT_EQ(cMeveSys->Run(20), kMeveFail);
  EXPECT_EQ(cMeveSys->GetBank(5), nullptr);
  EXPECT_EQ(cMeveSys->FreeBank(5), kMeveFail);
  ASSERT_TRUE(h.LoadSource(5, "b", "END"));
  char small[4];
  cMeveSys->GetBankName(5, small, sizeof small);
  EXPECT_STREQ(small, "MEV") << "the length is the destination's size";
  EXPECT_EQ(cMeveSys->FreeBank(5), 0);
  EXPECT_EQ(cMeveSys->GetBank(5), nullptr);
  EXPECT_EQ(cMeveSys->AllocBank(5, 32), 0);
  cMeveSys->Run(5);  // a bank of zeros has no code: it stops with the instruction box
  h.Frame();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(h.boxes.boxes.size(), 1u);
}

TEST(Contexts, FrameBudgetAndRunOn) {
  ScriptHarness h;
  std::string src;
  for (int i = 0; i < 200; ++i) src += "A = A + 1\n";
  ASSERT_TRUE(h.LoadSource(0, "b", src));
  cMeveSys->Run(0);
  h.Frame();
  EXPECT_EQ(h.Var("A"), 9000);
  h.Frame();
  EXPECT_EQ(h.Var("A"), 18000);
  EXPECT_TRUE(cMeveSys->IsRunning());
  h.Frame();
  EXPECT_EQ(h.Var("A"), 20000);
  EXPECT_FALSE(cMeveSys->IsRunning());

  ASSERT_TRUE(h.LoadSource(0, "c", "RunOn\n" + src + "RunOff\n" + src));
  cMeveSys->Run(0);
  h.Frame();
  EXPECT_EQ(h.Var("A"), 40000 + 8900) << "run-on lifts the budget until RunOff";
}

TEST(Contexts, SubContextsHandlesAndOrder) {
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(1, "wait", "Wait 100"));
  int handle = -1;
  EXPECT_EQ(cMeveSys->RunSub(&handle, 1), 0);
  EXPECT_EQ(handle, 0x20001);
  EXPECT_EQ(cMeveSys->RunSub(&handle, 1), 0);
  EXPECT_EQ(handle, 0x20002);
  EXPECT_EQ(cMeveSys->RunSub(&handle, 1), 0);
  EXPECT_EQ(handle, 0x20003);
  EXPECT_EQ(cMeveSys->RunSub(&handle, 1), kMeveFail);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(cMeveSys->RunSub(&handle, 4), kMeveFail) << "empty bank";
  cMeveSys->Context(2)->Stop();
  EXPECT_EQ(cMeveSys->RunSub(&handle, 1), 0);
  EXPECT_EQ(handle, 0x20002);
  EXPECT_EQ(cMeveSys->IsRunningSub(0x20003), 1);
  EXPECT_EQ(cMeveSys->IsRunningSub(0x20004), 0);
  EXPECT_EQ(cMeveSys->IsRunningSub(0x1FFFF), 0);
  EXPECT_EQ(cMeveSys->IsRunningSub(0x20000), 0) << "0x20000 reports the main context";
  cMeveSys->Run(1);
  EXPECT_EQ(cMeveSys->IsRunningSub(0x20000), 1);

  // Contexts run 0, 1, 2, 3 in a frame: a later one sees what an earlier one wrote in the same frame.
  ASSERT_TRUE(h.LoadSource(2, "w", "POKE 0, 7"));
  ASSERT_TRUE(h.LoadSource(3, "r", "POKE 1, PEEK(0)"));
  for (int i = 1; i < 4; ++i) cMeveSys->Context(i)->Stop();
  cMeveSys->Context(0)->Stop();
  cMeveSys->RunSub(&handle, 3);  // context 1 reads
  cMeveSys->Run(2);              // context 0 writes
  h.Frame();
  EXPECT_EQ(h.Peek(1), 700);
}

TEST(Contexts, WaitAcrossFramesSkipsAndRelease) {
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(0, "w", "POKE 0, PEEK(0) + 1\nWait 15\nPOKE 1, 1"));
  cMeveSys->Run(0);
  h.now = 10000;
  h.Frame();
  h.now = 10999;
  h.Frame();
  EXPECT_EQ(h.Peek(0), 100) << "the instructions before a wait are not repeated";
  EXPECT_EQ(h.Peek(1), 0);
  h.now = 11000;  // one second reached: state 2, then the wait ends the next frame
  h.Frame();
  h.Frame();
  EXPECT_EQ(h.Peek(1), 100);
  EXPECT_EQ(cMeveSys->Context(0)->GetWait(), 0);

  // The left button ends it at once, but the script goes on only after the button is released.
  ASSERT_TRUE(h.LoadSource(0, "w", "Wait 150\nPOKE 2, 1"));
  cMeveSys->Run(0);
  h.Frame();
  h.input.buttons = kPadMouseLeft;
  h.Frames(5);
  EXPECT_EQ(h.Peek(2), 0);
  h.input.buttons = 0;
  h.Frame();
  EXPECT_EQ(h.Peek(2), 100);

  // Fast-forward skips too; with skippable 0 neither shortens it.
  ASSERT_TRUE(h.LoadSource(0, "w", "Wait 150\nPOKE 3, 1\nWait 150, 0\nPOKE 4, 1"));
  cMeveSys->Run(0);
  EnvSettings[kEnvFastMode] = 0;  // fast-forward while Ctrl is held (the default)
  h.input.keys = {plat::kKeyLCtrl};
  h.Frames(3);
  EXPECT_EQ(h.Peek(3), 100);
  h.input.buttons = kPadMouseLeft;
  h.Frames(20);
  EXPECT_EQ(h.Peek(4), 0);
  h.now += 10000;
  h.Frames(2);
  EXPECT_EQ(h.Peek(4), 100);

  // A negative time is no wait; a restart abandons a pending wait.
  h.input = {};
  ASSERT_TRUE(h.LoadSource(0, "w", "Wait -5\nPOKE 5, 1\nWait 1000"));
  cMeveSys->Run(0);
  h.Frames(2);
  EXPECT_EQ(h.Peek(5), 100);
  EXPECT_NE(cMeveSys->Context(0)->GetWait(), 0);
  cMeveSys->Run(0);
  EXPECT_EQ(cMeveSys->Context(0)->GetWait(), 0);
}

// What a waiting command holds outside its scratch block is given back once when its wait is abandoned
// (stop, run, run at a label), and not at all once the wait has ended by itself.
TEST(Contexts, AnAbandonedWaitGivesBackWhatItHolds) {
  static int released = 0;
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(0, "w", "*TOP\nWait 1000\nPOKE 1, 1"));
  Meve* m = cMeveSys->Context(0);
  for (int how = 0; how < 4; ++how) {
    released = 0;
    cMeveSys->Run(0);
    h.Frame();
    ASSERT_NE(m->GetWait(), 0);
    m->SetAbandon([](Meve&) { ++released; });
    if (how == 0) m->Stop();
    if (how == 1) cMeveSys->Run(0);
    if (how == 2) cMeveSys->ExecLabel(0, "TOP");
    if (how == 3) {
      h.now += 100000;
      h.Frames(3);
      EXPECT_EQ(m->GetWait(), 0);
      m->Stop();
    }
    EXPECT_EQ(released, how == 3 ? 0 : 1) << how;
    m->Stop();
    EXPECT_EQ(released, how == 3 ? 0 : 1) << "given back once " << how;
  }
}

TEST(Labels, EqualInTenBytesTheFirstWins) {
  ScriptHarness h;
  mev::AsmResult r = mev::Assemble("GOTO *ABCDEFGHIJ2\n*ABCDEFGHIJ1\nPOKE 0, 1\nEND\n*ABCDEFGHIJ2\nPOKE 0, 2");
  ASSERT_TRUE(r.ok) << r.Report();
  ASSERT_EQ(r.diagnostics.size(), 1u);
  EXPECT_TRUE(r.diagnostics[0].warning);
  h.Install("l", r.bytes);
  ASSERT_EQ(cMeveSys->Load(0, "l"), 0);
  cMeveSys->Run(0);
  h.Frame();
  EXPECT_EQ(h.Peek(0), 100);
  EXPECT_EQ(cMeveSys->ExecLabel(0, "ABCDEFGHIJ-anything"), 0);
  h.Frame();
  EXPECT_EQ(h.Peek(0), 100);
}

TEST(GeneralCommands, DbgGetModeReadsTheDebugMode) {
  for (int mode : {0, 1}) {
    ScriptHarness h;
    App.DebugMode = mode;
    ASSERT_TRUE(h.LoadSource(0, "dbg", "DbgGetMode D\nPOKE 3, D"));
    cMeveSys->Run(0);
    h.Frame();
    EXPECT_EQ(h.Peek(3), mode * 100);
    EXPECT_TRUE(h.boxes.boxes.empty());
  }
  App.DebugMode = 0;
}

TEST(Labels, ExecLabelGosubAcrossBanksAndGetRunBank) {
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(4, "lib", "*TOP2\nPOKE 9, 9\nGetGosubBank B\nPOKE 10, B\nRETURN"));
  ASSERT_TRUE(h.LoadSource(6, "main", ".extern *TOP2\nGOSUB *TOP2, 4\nPOKE 8, 1\nGetGosubBank B\nPOKE 11, B + 1"));
  EXPECT_EQ(cMeveSys->GetRunBank(), -1);
  ASSERT_EQ(cMeveSys->Run(6), 0);
  EXPECT_EQ(cMeveSys->GetRunBank(), 6);
  h.Frame();
  EXPECT_EQ(h.Peek(9), 900);
  EXPECT_EQ(h.Peek(10), 600);
  EXPECT_EQ(h.Peek(8), 100) << "RETURN comes back to the calling bank behind the GOSUB";
  EXPECT_EQ(h.Peek(11), 100);
  EXPECT_EQ(cMeveSys->GetRunBank(), -1);

  EXPECT_EQ(cMeveSys->ExecLabel(4, "NOPE"), kMeveFail);
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].CaptionUtf8(), Caption("ExecLabel", "", 0)) << "captioned with the main context's bank";
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "資料庫4中標籤名稱'NOPE'無法發現");
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(cMeveSys->ExecLabel(4, "TOP2"), 0);
}

TEST(Reload, RunningBankContinuesAtItsPositionAndLoadRestarts) {
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(0, "a", "POKE 0, 1\nWait 1\nPOKE 1, 1"));
  cMeveSys->Run(0);
  h.Frame();
  // Same layout up to the wait, another cell behind it.
  ASSERT_TRUE(h.LoadSource(0, "b", "POKE 0, 1\nWait 1\nPOKE 2, 1"));
  EXPECT_TRUE(cMeveSys->IsRunning());
  h.now += 1000;
  h.Frames(3);
  EXPECT_EQ(h.Peek(1), 0);
  EXPECT_EQ(h.Peek(2), 100);

  // LOAD into its own bank warns, then runs the new script from its start.
  h.Install("t\\other", ScriptHarness::Compile("POKE 5, PEEK(5) + 1"));
  ASSERT_TRUE(h.LoadSource(0, "t\\main", "LOAD \"t\\other\"\nPOKE 6, 1"));
  cMeveSys->Run(0);
  h.Frame();
  EXPECT_EQ(h.Peek(5), 100);
  EXPECT_EQ(h.Peek(6), 0);
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].CaptionUtf8(), Caption("Load", "MEV\\t\\main", 0));
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "執行中的資料庫0(MEV\\t\\main)被't\\other'所覆蓋.\n有可能引起錯誤.");

  // RUN of another bank switches the context there; LOAD into another bank goes on.
  ASSERT_TRUE(h.LoadSource(0, "t\\main", "LOAD \"t\\other\", 7\nPOKE 7, 1\nRUN \"t\\other\", 8\nPOKE 8, 1"));
  cMeveSys->Run(0);
  h.Frame();
  EXPECT_EQ(h.Peek(7), 100);
  EXPECT_EQ(h.Peek(8), 0);
  EXPECT_EQ(h.Peek(5), 200);
  EXPECT_NE(cMeveSys->GetBank(7), nullptr);
}

// A bank that gets other contents while a sub-context waits in it: the context goes on in what the bank
// holds now (code and pool strings), whoever replaced it; a freed bank stops it with the unknown-
// instruction box.
TEST(Reload, ASubContextReadsWhatItsBankHoldsNow) {
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(2, "a", "S$ = \"ab\"\nWait 1\nS$ = \"cd\"\nWait 1\nPOKE 0, 1"));
  int handle = 0;
  ASSERT_EQ(cMeveSys->RunSub(&handle, 2), 0);
  h.Frame();
  EXPECT_EQ(h.StrVar("S$"), "ab");

  // Context 0 runs first in the frame and replaces bank 2 by a file of the same layout.
  h.Install("b", ScriptHarness::Compile("S$ = \"ab\"\nWait 1\nS$ = \"xyz\"\nWait 1\nPOKE 1, 1"));
  ASSERT_TRUE(h.LoadSource(0, "m", "LOAD \"b\", 2"));
  ASSERT_EQ(cMeveSys->Run(0), 0);
  h.now += 1000;
  h.Frames(2);  // the wait ends, then the context goes on
  EXPECT_EQ(h.StrVar("S$"), "xyz");
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();

  ASSERT_EQ(cMeveSys->FreeBank(2), 0);
  h.now += 1000;
  h.Frame();
  EXPECT_EQ(cMeveSys->IsRunningSub(handle), 0);
  EXPECT_EQ(h.Peek(0), 0);
  EXPECT_EQ(h.Peek(1), 0);
  ASSERT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8().rfind("無法處理的指令", 0), 0u);
}
TEST(Variables, NamesTablesAndClear) {
  ScriptHarness h;
  MeveVarInt* a = cMeveSys->GetVI("ABCDEFGHIJKLMNOPQRST_one");
  MeveVarInt* b = cMeveSys->GetVI("ABCDEFGHIJKLMNOPQRST_two");
  EXPECT_EQ(a, b) << "names agreeing in 20 bytes are one variable";
  EXPECT_NE(static_cast<void*>(cMeveSys->GetVI("N")), static_cast<void*>(cMeveSys->GetVS("N")));
  for (int i = 0; i < 254; ++i) ASSERT_NE(cMeveSys->GetVI(("v" + std::to_string(i)).c_str()), nullptr);
  EXPECT_EQ(cMeveSys->GetVI("one too many"), nullptr);
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].CaptionUtf8(), "MeveSys::GetVI");
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "因為可使用的數值變是已用完\n無法建立新的變數.");
  EXPECT_NE(cMeveSys->GetVI("v0"), nullptr) << "the first 256 keep working";
  for (int i = 0; i < 255; ++i) ASSERT_NE(cMeveSys->GetVS(("s" + std::to_string(i) + "$").c_str()), nullptr);
  EXPECT_EQ(cMeveSys->GetVS("one too many$"), nullptr);
  ASSERT_EQ(h.boxes.boxes.size(), 2u);
  EXPECT_EQ(h.boxes.boxes[1].CaptionUtf8(), "MeveSys::GetVS");
  EXPECT_EQ(h.boxes.boxes[1].TextUtf8(), "因為可使用的文字列變數已經用完\n無法建立新的變數.");
  h.boxes.boxes.clear();
  // A full table gives the assignment no record: the script goes on without storing.
  h.RunMain("NEWVAR = 5\nPOKE 0, 1");
  EXPECT_EQ(h.Peek(0), 100);
  h.RunMain("CLEAR\nX = 2\nS$ = \"x\"");
  EXPECT_EQ(h.Var("X"), 200);
  EXPECT_EQ(cMeveSys->IntVars()[0].number, 0);
  EXPECT_EQ(cMeveSys->IntVars()[0].reserved, -1);

  std::string longs(300, 'z');
  h.RunMain("S$ = \"" + longs + "\"");
  EXPECT_EQ(h.StrVar("S$").size(), 255u);
}

// A name operand resolves to its slot once; the remembered slot must follow CLEAR (the slot goes to
// another name), a bank reloaded with other names at the same pool offsets, and the same offset in two
// banks naming different variables.
TEST(Variables, ResolvedSlotsFollowClearReloadAndBanks) {
  ScriptHarness h;
  // The first names of the two banks lie at the same pool offset.
  ASSERT_TRUE(h.LoadSource(0, "a", "X = X + 1\nS$ = S$ + \"x\""));
  ASSERT_TRUE(h.LoadSource(1, "b", "Y = Y + 10\nT$ = T$ + \"y\""));
  auto run = [&](int bank) {
    ASSERT_EQ(cMeveSys->Run(bank), 0);
    h.Frame();
    ASSERT_FALSE(cMeveSys->IsRunning());
  };
  for (int i = 0; i < 2; ++i) run(0), run(1);
  EXPECT_EQ(h.Var("X"), 200);
  EXPECT_EQ(h.Var("Y"), 2000) << "the same offset in another bank is another variable";
  EXPECT_EQ(h.StrVar("S$"), "xx");
  EXPECT_EQ(h.StrVar("T$"), "yy");

  // After CLEAR bank 1's names take the first slots, where bank 0's were.
  cMeveSys->ClearVI();
  cMeveSys->ClearVS();
  run(1);
  run(0);
  EXPECT_EQ(h.Var("X"), 100);
  EXPECT_EQ(h.Var("Y"), 1000);
  EXPECT_EQ(h.StrVar("S$"), "x");
  EXPECT_EQ(h.StrVar("T$"), "y");

  // Bank 0 again with other names at the same offsets.
  ASSERT_TRUE(h.LoadSource(0, "c", "Z = Z + 1\nU$ = U$ + \"z\""));
  run(0);
  run(0);
  EXPECT_EQ(h.Var("Z"), 200);
  EXPECT_EQ(h.StrVar("U$"), "zz");
  EXPECT_EQ(h.Var("X"), 100) << "X is no longer named by that offset";
  EXPECT_EQ(h.StrVar("S$"), "x");
}

// Run-on lifts the budget, but a script that never yields still ends its turn after a bounded number
// of instructions each frame, and goes on in the next.
TEST(Contexts, RunOnWithoutYieldEndsEachTurn) {
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(0, "spin", "RunOn\n*top\nA = A + 1\nGOTO *top"));
  cMeveSys->Run(0);
  h.Frame();
  const int32_t first = h.Var("A") / 100;
  EXPECT_GT(first, kMeveBudget) << "run-on ran past the budget";
  EXPECT_LE(first, 1 << 14) << "the turn ended within the guard";
  h.Frame();
  EXPECT_EQ(h.Var("A") / 100, 2 * first) << "the next frame goes on where the turn ended";
  EXPECT_TRUE(cMeveSys->IsRunning());
}

TEST(WorkArea, SaveBlockAndShortLoad) {
  ScriptHarness h;
  h.RunMain("POKE 5, 2\nPOKE 1023, -1");
  ByteWriter w;
  ASSERT_EQ(cMeveSys->SaveWork(w), 0);
  ASSERT_EQ(w.Size(), 4096u);
  EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin() + 20, w.Bytes().begin() + 24),
            (std::vector<uint8_t>{0xC8, 0, 0, 0}));
  cMeveSys->ClearWork();
  EXPECT_EQ(h.Peek(5), 0);
  ByteReader r(w.Bytes());
  ASSERT_EQ(cMeveSys->LoadWork(r), 0);
  EXPECT_EQ(h.Peek(5), 200);
  EXPECT_EQ(h.Peek(1023), -100);
  cMeveSys->Poke(5, 77);
  ByteReader shortr(std::span<const uint8_t>(w.Bytes().data(), 4000));
  EXPECT_EQ(cMeveSys->LoadWork(shortr), kMeveFail);
  EXPECT_EQ(h.Peek(5), 77) << "a short block leaves the cells as they were";
  int32_t keep = 42;
  EXPECT_EQ(cMeveSys->Peek(1024, &keep), kMeveFail);
  EXPECT_EQ(keep, 42);
}

// ---- every error box -------------------------------------------------------------------------------

struct ErrorCase {
  std::string name;
  std::string src;
  std::vector<std::pair<std::string, std::string>> boxes;  // caption, text (UTF-8)
  bool stops;
};
// Shown by its name in test output.
inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const char* kMain = "MEV\\t\\main";

std::vector<ErrorCase> ErrorCases() {
  auto cap = [](const char* c) { return Caption(c, kMain, 0); };
  return {
      {"goto missing",
       ".extern *NOPE\nGOTO *NOPE\nPOKE 0, 1",
       {{cap("Goto"), "資料庫0(MEV\\t\\main)內指定跳躍的名稱'NOPE'不存在.\n指令停止"}},
       true},
      {"goto other bank",
       "GOTO *L, 25\n*L\nPOKE 0, 1",
       {{cap("Goto"), "資料庫25()內指定跳躍的名稱'L'不存在.\n指令停止"}},
       true},
      {"gosub missing",
       ".extern *NOPE\nGOSUB *NOPE",
       {{cap("Gosub"), "資料庫0(MEV\\t\\main)內指定跳躍的名稱'NOPE'不存在.\n指令停止"}},
       true},
      {"gosub too deep", "*L\nGOSUB *L", {{cap("Gosub"), "子回圈太深.\n指令停止"}}, true},
      {"on without goto",
       ".bytes 0x92, 0xB0, 100, 0, 0, 0, 0x84, 0xBF",
       {{cap("On-Goto/Gosub"), "ON [評價式]之後沒有GOTO/GOSUB."}},
       true},
      {"on label missing",
       ".extern *X\nON 1 GOTO *X",
       {{cap("On-Goto/Gosub"), "指定跳躍的名稱'X'不存在.\n指令停止"}},
       true},
      {"on gosub too deep", "*L\nON 1 GOSUB *L", {{cap("On-Goto/Gosub"), "ON-GOSUB:子回圈太深.\n指令停止"}}, true},
      {"poke outside",
       "POKE 1024, 1\nPOKE -1, 1\nPOKE 0, 1",
       {{cap("Poke"), "POKE:位址(1024)在範圍外. 請指定0-1023之間的數值."},
        {cap("Poke"), "POKE:位址(-1)在範圍外. 請指定0-1023之間的數值."}},
       false},
      {"load bank outside",
       "LOAD \"x\", 20\nRUN \"y\", -1\nPOKE 0, 1",
       {{cap("Load"), "'x'所指定的讀取資料庫在範圍之外(20)"}, {cap("Run"), "'y'所指定的讀取資料庫在範圍之外(-1)"}},
       false},
      {"load missing",
       "LOAD \"nope\", 1\nPOKE 0, 1",
       {{"MeveSys::Load", "檔案(nope.BBN)的開啟失敗"}, {cap("Load"), "'nope'的讀取失敗了"}},
       false},
      {"load name too long",
       "RUN \"" + std::string(70, 'n') + "\", 1\nPOKE 0, 1",
       {{cap("Run"), "'" + std::string(70, 'n') + "'的讀取失敗了"}},
       false},
      {"command without handler", ".raw 0xC922", {{cap("??"), "無法處理的指令 (inst=00 [22] C9 BF BE)"}}, true},
      {"bad second byte",
       "A = 1\n.bytes 0x20, 0x05, 0xBF\nPOKE 0, 1",
       {{"Meve::SearchReservedWord", "無法找到指定目錄"}, {cap("??"), "無法處理的指令 (inst=BF [20] 05 BF 91)"}},
       true},
      {"unknown statement byte", ".bytes 0x01", {{cap("??"), "無法處理的指令 (inst=00 [01] BE 00 00)"}}, true},
      {"choice width",
       "ChoiceRnd 20, M, R\nPOKE 0, 1",
       {{cap("ChoiceRnd"), "所指定的選擇範圍超出15(iWidth=20)"}},
       false},
      {"choice none", "ChoiceRnd 0, M, R\nPOKE 0, 1", {{cap("ChoiceRnd"), "沒有任何ㄧ個可以選擇"}}, false},
      {"selrnd short",
       ".raw GetSelRnd 5, 3, A\nPOKE 0, 1",
       {{cap("GetSelRnd"), "取得變數的數目不足。請確認（選擇範圍=5,選擇數=3）\n"}},
       false},
      {"selrnd range",
       "GetSelRnd 2, 3, A, B, C\nPOKE 0, 1",
       {{cap("GetSelRnd"), "選擇範圍在0以下，或是選擇數比選擇範圍還大。請確認。（選擇範圍=2,選擇數=3）\n"}},
       false},
      {"selrnd over limits",
       ".raw GetSelRnd 200, 1, A\nPOKE 0, 1",
       {{cap("GetSelRnd"), "選擇範圍在0以下，或是選擇數比選擇範圍還大。請確認。（選擇範圍=200,選擇數=1）\n"}},
       false},
      {"selrnd nine variables",
       ".raw GetSelRnd 9, 9, A, B, C, D, E, F, G, H, I\nPOKE 0, 1",
       {{cap("GetSelRnd"), "選擇範圍在0以下，或是選擇數比選擇範圍還大。請確認。（選擇範圍=9,選擇數=9）\n"}},
       false},
      {"selrnd more variables than the count",
       ".raw GetSelRnd 5, 1, A, B\nPOKE 0, 1",
       {{cap("??"), "無法處理的指令 (inst=00 [20] 24 B0 F4)"}},
       true},
      {"popup", "Popup \"hello\"\nPOKE 0, 1", {{"Popup : MEV\\t\\main (bank0)", "hello"}}, false},
      {"silent stops", "RETURN\nPOKE 0, 1", {}, true},
      {"let error", ".bytes 0x81, 0xB0, 0, 0, 0, 0, 0xBF\nPOKE 0, 1", {}, true},
      {"goto without label", ".bytes 0x82, 0xBF\nPOKE 0, 1", {}, true},
  };
}

class ErrorBoxes : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorBoxes, ShowTheirTextsAndStopOrGoOn) {
  const ErrorCase& c = GetParam();
  ScriptHarness h;
  h.RunMain(c.src);
  ASSERT_EQ(h.boxes.boxes.size(), c.boxes.size()) << h.BoxLog();
  for (size_t i = 0; i < c.boxes.size(); ++i) {
    EXPECT_EQ(h.boxes.boxes[i].CaptionUtf8(), c.boxes[i].first);
    EXPECT_EQ(h.boxes.boxes[i].TextUtf8(), c.boxes[i].second);
  }
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(cMeveSys->GetRunBank(), -1);
  EXPECT_EQ(h.Peek(0), c.stops ? 0 : 100) << (c.stops ? "the context stops" : "execution goes on");
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorBoxes, ::testing::ValuesIn(ErrorCases()), kByCaseName);

TEST(ErrorBoxes, BopomofoLetterInChoiceText) { EXPECT_EQ(std::string(B5("ㄧ")), "\xA3\xB8"); }

TEST(Traces, GotoLetAndTraceSwitch) {
  ScriptHarness h;
  h.RunMain("A = 2\nGOTO *L\n*L\nTraceOff\nA = 3\nTraceOn\nA = 4");
  std::vector<std::string> utf8;
  for (const std::string& t : h.trace) utf8.push_back(plat::Big5ToUtf8(t));
  std::vector<std::string> want = {"變數A=0→200\n", "GOTO文:label=L adr=0:0013h\n", "變數A=300→400\n", "end:.\n"};
  EXPECT_EQ(utf8, want);
}

}  // namespace
