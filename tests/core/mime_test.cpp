// Cell-part animations: timing over frames on a fixed clock, loop and stop frames, the ".mm" reader
// (skipped chunks, surplus records, truncated files), status codes, messages, hit tests and drawing.
#include "core/mime.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/mime_ctrl.h"
#include "core/mime_format.h"
#include "core/spr.h"
#include "core/tex_base_env.h"
#include "platform/big5.h"
#include "platform/device_trace.h"
#include "support/msgbox_recorder.h"
#include "support/test_clock.h"

namespace {

using layers_test::ScreenEnv;

// A table whose frame j shows one cell at (10 * j, 0) of size 4 x 4, cut from (4 * j, 0).
MmChunk Table(const std::vector<int32_t>& times) {
  MmChunk c;
  for (size_t j = 0; j < times.size(); ++j) {
    MmFrame f;
    f.time = times[j];
    f.cells.push_back({static_cast<int16_t>(10 * j), 0, static_cast<int16_t>(4 * j), 0, 4, 4});
    c.frames.push_back(f);
  }
  return c;
}

std::vector<uint8_t> File(std::vector<MmChunk> chunks) {
  MmFile f;
  f.chunks = std::move(chunks);
  return MmWrite(f);
}

class MimeTest : public ::testing::Test {
 protected:
  MimeTest() : clock_(1000) { cMimeCtrl = &ctrl_; }
  ~MimeTest() override { cMimeCtrl = nullptr; }

  // Creates an animation loaded from bytes written as "a.mm".
  int32_t Loaded(const std::vector<uint8_t>& bytes) {
    screen_.Write("mm/a.mm", bytes);
    int32_t h = 0;
    EXPECT_EQ(ctrl_.CreateMime(&h), 0);
    EXPECT_EQ(ctrl_.Load(h, "mm\\a.mm"), 0);
    return h;
  }
  Mime* Get(int32_t h) {
    Mime* m = nullptr;
    ctrl_.GetMime(h, &m);
    return m;
  }
  int FrameAt(int32_t h, int bank, uint32_t ms) {
    clock_.Frame(ms);
    int frame = -1;
    EXPECT_EQ(Get(h)->GetFrame(bank, &frame), 0);
    return frame;
  }

  ScreenEnv screen_;
  TestClock clock_;
  MimeCtrl ctrl_;
  MsgBoxRecorder boxes_;
};

struct TimingCase {
  const char* name;
  std::vector<int32_t> times;
  std::vector<std::pair<uint32_t, int>> ms_frame;  // ms after the start -> frame
  int playing_at_end;
};

TEST_F(MimeTest, FramesFollowTheTicksOfTheTable) {
  const std::vector<TimingCase> cases = {
      // 3 ticks = 0.1 s each, then the stop frame stays.
      {"stop", {3, 3, 0}, {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {5000, 2}}, 0},
      // Wraps before the loop point every 0.2 s.
      {"loop", {3, 3, -1}, {{0, 0}, {100, 1}, {199, 1}, {200, 0}, {300, 1}, {1000, 0}, {1150, 1}}, 1},
      // Nothing after 3, 3: the next prepared frame holds -1, so it loops too.
      {"open end", {3, 3}, {{0, 0}, {150, 1}, {250, 0}}, 1},
      // Unequal times: 1 tick, then 30 ticks (1 s).
      {"unequal", {1, 30, 0}, {{0, 0}, {33, 0}, {34, 1}, {1033, 1}, {1034, 2}}, 0},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t h = Loaded(File({Table(c.times)}));
    clock_.Frame(10000);
    ASSERT_EQ(Get(h)->Play(0), 0);
    EXPECT_EQ(ctrl_.IsPlaying(h, 0), 1);
    for (auto [ms, frame] : c.ms_frame) EXPECT_EQ(FrameAt(h, 0, 10000 + ms), frame) << "at " << ms << " ms";
    EXPECT_EQ(ctrl_.IsPlaying(h, 0), c.playing_at_end);
    ctrl_.DeleteMime(h);
  }
}

TEST_F(MimeTest, TableOfPositiveTimesOnlyEndsOnItsLastFrameAndKeepsPlaying) {
  int32_t h = 0;
  ASSERT_EQ(ctrl_.CreateMime(&h), 0);
  Mime* m = Get(h);
  // A bank of exactly 3 frames: no stop and no loop entry after them.
  ASSERT_EQ(m->AllocFrames(1, 3), 0);
  for (int j = 0; j < 3; ++j) ASSERT_EQ(m->SetFrameTime(1, j, 3), 0);
  ASSERT_EQ(m->Play(1), 0);
  EXPECT_EQ(FrameAt(h, 1, 1000 + 250), 2);
  EXPECT_EQ(FrameAt(h, 1, 1000 + 9000), 2);
  EXPECT_EQ(m->IsPlaying(1), 1);
}

TEST_F(MimeTest, MainPutsTheCurrentFrameIntoTheBankSpriteAndLeavesAStoppedBank) {
  int32_t h = Loaded(File({Table({3, 3, 0})}));
  int32_t spr = 0;
  ASSERT_EQ(ctrl_.GetBankSprite(h, 0, &spr), 0);
  SprRec* rec = nullptr;
  ASSERT_EQ(SPRgetPtr(spr, &rec), 0);
  ctrl_.SetPos(h, 100, 50);
  EXPECT_EQ(rec->x, 100);
  EXPECT_EQ(rec->y, 50);
  ASSERT_EQ(ctrl_.Play(h, 0), 0);
  EXPECT_EQ(rec->parts[0].x, 0);  // Play shows frame 0 at once
  EXPECT_EQ(rec->parts[0].width, 4);
  EXPECT_EQ(rec->parts[1].width, 0);  // the other prepared cells are zero
  clock_.Frame(1000 + 120);
  ctrl_.Main();
  EXPECT_EQ(rec->parts[0].x, 10);
  EXPECT_EQ(rec->parts[0].src_x, 4);
  clock_.Frame(1000 + 240);
  ctrl_.Main();  // reaches the stop frame: shown once more, then the bank is left alone
  EXPECT_EQ(rec->parts[0].x, 20);
  EXPECT_EQ(ctrl_.IsPlaying(h, 0), 0);
  rec->parts[0].x = 777;
  clock_.Frame(1000 + 500);
  ctrl_.Main();
  EXPECT_EQ(rec->parts[0].x, 777);
}

TEST_F(MimeTest, StopKeepsTheShownFrameAndPlayRestartsFromFrameZero) {
  int32_t h = Loaded(File({Table({3, 3, -1})}));
  int32_t spr = 0;
  ctrl_.GetBankSprite(h, 0, &spr);
  SprRec* rec = nullptr;
  SPRgetPtr(spr, &rec);
  ctrl_.Play(h, 0);
  clock_.Frame(1000 + 150);
  ctrl_.Main();
  ASSERT_EQ(rec->parts[0].x, 10);
  ctrl_.Stop(h, 0);
  EXPECT_EQ(ctrl_.IsPlaying(h, 0), 0);
  clock_.Frame(1000 + 250);
  ctrl_.Main();
  EXPECT_EQ(rec->parts[0].x, 10);
  ctrl_.Play(h, 0);
  EXPECT_EQ(rec->parts[0].x, 0);
  EXPECT_EQ(FrameAt(h, 0, 1000 + 250 + 100), 1);
}

TEST_F(MimeTest, BankWithoutTimeDoesNotStartAndItsHitTestIsSafe) {
  // No table filled bank 0 (a missing file); then a table that starts at its loop point.
  int32_t h = 0;
  ASSERT_EQ(ctrl_.CreateMime(&h), 0);
  EXPECT_EQ(ctrl_.Load(h, "mm\\missing.mm"), kMimeError);
  Mime* m = Get(h);
  EXPECT_EQ(m->Play(0), kMimeNoTable);
  EXPECT_EQ(m->IsPlaying(0), 0);
  clock_.Frame(5000);
  EXPECT_EQ(m->HitTest(0, 0, 0), 0);  // loop set with a total of 0: must not divide by it
  int frame = -1;
  EXPECT_EQ(m->GetFrame(0, &frame), 0);
  EXPECT_EQ(frame, 0);

  int32_t h2 = Loaded(File({Table({0})}));
  EXPECT_EQ(Get(h2)->Play(0), kMimeNoTable);
  EXPECT_EQ(Get(h2)->HitTest(0, 1, 1), 1);  // a bank that is not playing is hit on frame 0
  EXPECT_EQ(Get(h2)->HitTest(0, 4, 1), 0);
}

TEST_F(MimeTest, TimesSummingPastTheInt32RangeStillPlay) {
  // Frame times from a file whose sum overflows 32 bits: the pass length saturates.
  int32_t h = Loaded(File({Table({INT32_MAX, INT32_MAX, 0})}));
  EXPECT_EQ(Get(h)->Play(0), 0);
  EXPECT_EQ(Get(h)->IsPlaying(0), 1);
  EXPECT_EQ(FrameAt(h, 0, 1000 + 60000), 0);
  EXPECT_EQ(Get(h)->IsPlaying(0), 1);
}

TEST_F(MimeTest, ReaderSkipsOtherChunksAndFillsBanksInOrder) {
  MmChunk other;
  other.tag = 0x77;
  other.bytes = {1, 2, 3, 4, 5, 6, 7};
  int32_t h = Loaded(File({other, Table({5, 0}), other, Table({7, 8, -1})}));
  Mime* m = Get(h);
  int32_t t = 0;
  m->GetFrameTime(0, 0, &t);
  EXPECT_EQ(t, 5);
  m->GetFrameTime(1, 1, &t);
  EXPECT_EQ(t, 8);
  m->GetFrameTime(1, 2, &t);
  EXPECT_EQ(t, -1);
  m->GetFrameTime(2, 0, &t);
  EXPECT_EQ(t, -1);  // untouched
  MimeCellpart c{};
  ASSERT_EQ(m->GetCellpart(1, 1, 0, &c), 0);
  EXPECT_EQ(c.x, 10);
  EXPECT_EQ(c.u, 4);
  EXPECT_EQ(c.w, 4);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(MimeTest, ReaderReadsPastSurplusCellsFramesAndTables) {
  // Frame 0 has 10 cells (8 kept), frame 1 follows them; 45 frames (40 kept); 5 tables (4 kept).
  MmChunk big;
  MmFrame ten;
  ten.time = 2;
  for (int k = 0; k < 10; ++k) ten.cells.push_back({static_cast<int16_t>(k), 0, 0, 0, 1, 1});
  big.frames.push_back(ten);
  for (int j = 1; j < 45; ++j) big.frames.push_back(MmFrame{j == 1 ? 9 : 1, {{99, 0, 0, 0, 2, 2}}});
  int32_t h = Loaded(File({big, Table({1}), Table({1}), Table({1}), Table({4, 0})}));
  Mime* m = Get(h);
  MimeCellpart c{};
  EXPECT_EQ(m->GetCellpart(0, 0, 7, &c), 0);
  EXPECT_EQ(c.x, 7);
  EXPECT_EQ(m->GetCellpart(0, 0, 8, &c), kMimeOutOfRange);
  int32_t t = 0;
  m->GetFrameTime(0, 1, &t);
  EXPECT_EQ(t, 9);  // the record after the 10 cells is read from the right place
  m->GetCellpart(0, 1, 0, &c);
  EXPECT_EQ(c.x, 99);
  m->GetCellpart(0, 1, 1, &c);
  EXPECT_EQ(c.w, 0);  // cleared, not left from before
  m->GetFrameTime(0, 39, &t);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(m->GetFrameTime(0, 40, &t), kMimeOutOfRange);
  m->GetFrameTime(3, 0, &t);
  EXPECT_EQ(t, 1);  // the fourth table; the fifth went nowhere
  EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].TextUtf8();
}

TEST_F(MimeTest, ReaderStopsAtTheEndOfAFileWithCountsBeyondIt) {
  std::vector<uint8_t> bytes = File({Table({3, 3, 0})});
  // The frame count says 0xFFFFFFFF; the file holds three frames.
  bytes[16] = bytes[17] = bytes[18] = bytes[19] = 0xFF;
  plat::ClearTraceLog();
  int32_t h = Loaded(bytes);
  // The trace gives the count as the file states it.
  EXPECT_EQ(plat::TraceLog(), std::vector<std::string>{B5("時間表格(bank=0):ts=-1\n")});
  int32_t t = 0;
  Get(h)->GetFrameTime(0, 2, &t);
  EXPECT_EQ(t, 0);
  Get(h)->GetFrameTime(0, 3, &t);
  EXPECT_EQ(t, -1);
  EXPECT_TRUE(boxes_.boxes.empty());

  // Cut inside the cells of the second frame: the first frame is kept.
  std::vector<uint8_t> cut = File({Table({6, 7, 0})});
  cut.resize(8 + 8 + 4 + (8 + 12) + 8 + 5);
  int32_t h2 = Loaded(cut);
  Get(h2)->GetFrameTime(0, 0, &t);
  EXPECT_EQ(t, 6);
  EXPECT_EQ(Get(h2)->Play(0), 0);
}

TEST_F(MimeTest, WrongMagicOrMissingFileIsRefused) {
  std::vector<uint8_t> bytes = File({Table({3, 0})});
  bytes[0] = 'M';
  screen_.Write("bad.mm", bytes);
  int32_t h = 0;
  ctrl_.CreateMime(&h);
  EXPECT_EQ(ctrl_.Load(h, "bad.mm"), kMimeError);
  EXPECT_EQ(ctrl_.Load(h, "none.mm"), kMimeError);
  EXPECT_EQ(ctrl_.Load(0x310000 | 5, "bad.mm"), kMimeError);
  EXPECT_EQ(Get(h)->Play(0), kMimeNoTable);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(MimeTest, CodesForBadHandlesBanksAndIndexes) {
  int32_t h = 0;
  ASSERT_EQ(ctrl_.CreateMime(&h), 0);
  EXPECT_EQ(h, 0x310000);
  Mime* m = Get(h);
  MimeCellpart cp{1, 2, 3, 4, 5, 6};
  MimeCellpart out{9, 9, 9, 9, 9, 9};
  int32_t t = 5;
  struct Case {
    const char* what;
    int got, want;
  };
  const Case cases[] = {
      {"SetCellparts bank", m->SetCellparts(4, 0, 1), kMimeError},
      {"SetCellparts frame", m->SetCellparts(0, 40, 1), kMimeOutOfRange},
      {"SetCellparts count 0", m->SetCellparts(0, 0, 0), kMimeOutOfRange},
      {"SetCellparts count 9", m->SetCellparts(0, 0, 9), kMimeOutOfRange},
      {"SetCellpart null", m->SetCellpart(0, 0, 0, nullptr), kMimeError},
      {"SetCellpart bank", m->SetCellpart(-1, 0, 0, &cp), kMimeError},
      {"SetCellpart cell", m->SetCellpart(0, 0, 8, &cp), kMimeOutOfRange},
      {"SetCellpart frame", m->SetCellpart(0, -1, 0, &cp), kMimeOutOfRange},
      {"GetCellpart null", m->GetCellpart(0, 0, 0, nullptr), kMimeOk},
      {"GetCellpart cell", m->GetCellpart(0, 0, 8, &out), kMimeOutOfRange},
      {"SetFrameTime bank", m->SetFrameTime(4, 0, 1), kMimeError},
      {"SetFrameTime frame", m->SetFrameTime(0, 40, 1), kMimeOutOfRange},
      {"GetFrameTime frame", m->GetFrameTime(0, 40, &t), kMimeOutOfRange},
      {"Play bank", m->Play(4), kMimeError},
      {"Stop bank", m->Stop(-1), kMimeError},
      {"ShowBank bank", m->ShowBank(4, 1), kMimeError},
      {"GetBankSprite bank", m->GetBankSprite(4, &t), kMimeError},
      {"AllocFrames bank", m->AllocFrames(4, 1), kMimeError},
      {"FreeFrames bank", m->FreeFrames(4), kMimeError},
      {"IsPlaying bank", m->IsPlaying(4), 0},
      {"HitTest bank", m->HitTest(4, 0, 0), 0},
      {"ctrl tag", ctrl_.SetPos(0x320000, 1, 1), kMimeError},
      {"ctrl slot 32", ctrl_.Play(0x310020, 0), kMimeError},
      {"ctrl empty slot", ctrl_.Stop(0x310001, 0), kMimeError},
      {"ctrl LoadTexture", ctrl_.LoadTexture(0x310003, "x"), kMimeError},
      {"ctrl DeleteMime", ctrl_.DeleteMime(0x310002), kMimeError},
      {"ctrl IsPlaying", ctrl_.IsPlaying(0x310002, 0), 0},
      {"ctrl GetBankSprite", ctrl_.GetBankSprite(0x310002, 0, &t), kMimeError},
      // The control passes none of the animation's refusals on.
      {"ctrl Play bad bank", ctrl_.Play(h, 7), kMimeOk},
      {"ctrl ShowBank bad bank", ctrl_.ShowBank(h, 7, 1), kMimeOk},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(out.x, 0);  // zeroed before the refusal
  EXPECT_EQ(t, 0);
  Mime* none = reinterpret_cast<Mime*>(1);
  EXPECT_EQ(ctrl_.GetMime(0x310009, &none), kMimeError);
  EXPECT_EQ(none, nullptr);
  // A bank whose table was freed has none: 0x1010 to fill, 0xFFFF to free again.
  ASSERT_EQ(m->FreeFrames(2), 0);
  EXPECT_EQ(m->SetCellparts(2, 0, 1), kMimeNoTable);
  EXPECT_EQ(m->FreeFrames(2), kMimeError);
  EXPECT_EQ(m->ShowBank(2, 1), kMimeError);  // no sprite any more
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(MimeTest, ClearCellpartsReportsEachRefusal) {
  int32_t h = 0;
  ctrl_.CreateMime(&h);
  Mime* m = Get(h);
  EXPECT_EQ(m->ClearCellparts(5, 1, 2), kMimeError);
  EXPECT_EQ(m->ClearCellparts(0, 41, 2), kMimeOutOfRange);
  EXPECT_EQ(m->ClearCellparts(0, 1, 8), kMimeOutOfRange);
  EXPECT_EQ(m->ClearCellpartsAll(6, 3), kMimeError);
  EXPECT_EQ(m->ClearCellpartsAll(0, 40), kMimeOutOfRange);
  ASSERT_EQ(boxes_.boxes.size(), 5u);
  const char* want[5][2] = {
      {"Mime::ClearCellparts", "資料庫的編號在範圍之外(bank=5,ofs=1,ofscp=2)"},
      {"Mime::ClearCellparts", "工作時間紀錄群組在範圍外(bank=0,ofs=41,ofscp=2)"},
      {"Mime::ClearCellparts", "部份基本組在範圍外(bank=0,ofs=1,ofscp=8)"},
      {"Mime::ClearCellpartsAll", "資料庫的編號在範圍之外(bank=6,ofs=3)"},
      {"Mime::ClearCellparts", "工作時間紀錄群組在範圍外(bank=0,ofs=40"},
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(boxes_.boxes[i].CaptionUtf8(), want[i][0]);
    EXPECT_EQ(boxes_.boxes[i].TextUtf8(), want[i][1]);
  }
  // Silent while the message switch is off.
  PopupSwitch = 0;
  m->ClearCellparts(9, 0, 0);
  PopupSwitch = 1;
  EXPECT_EQ(boxes_.boxes.size(), 5u);
  // A successful clear zeroes the six fields.
  MimeCellpart cp{1, 2, 3, 4, 5, 6};
  m->SetCellpart(0, 3, 2, &cp);
  EXPECT_EQ(m->ClearCellparts(0, 3, 2), 0);
  m->GetCellpart(0, 3, 2, &cp);
  EXPECT_EQ(cp.w, 0);
  EXPECT_EQ(cp.x, 0);
}

TEST_F(MimeTest, ThirtyThirdCreateReportsAndGivesHandleZero) {
  int32_t h = 0;
  for (int i = 0; i < MimeCtrl::kSlots; ++i) {
    ASSERT_EQ(ctrl_.CreateMime(&h), 0);
    EXPECT_EQ(h, 0x310000 | i);
  }
  EXPECT_EQ(ctrl_.CreateMime(&h), kMimeError);
  EXPECT_EQ(h, 0);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].CaptionUtf8(), "MimeCtrl::CreateMime");
  EXPECT_EQ(boxes_.boxes[0].TextUtf8(), "Mime物件作成失敗");
  // Deleting one frees its slot (and its four sprites) for the next.
  ASSERT_EQ(ctrl_.DeleteMime(0x310007), 0);
  EXPECT_EQ(ctrl_.CreateMime(&h), 0);
  EXPECT_EQ(h, 0x310007);
}

TEST_F(MimeTest, HitTestUsesHalfOpenCellsOfTheCurrentFrame) {
  // Frame 0: a 20 x 10 cell at (5, 6); frame 1: a 3 x 3 cell at (100, 100); a zero-width cell too.
  MmChunk t;
  t.frames.push_back({3, {{5, 6, 0, 0, 20, 10}, {0, 0, 0, 0, 0, 50}}});
  t.frames.push_back({3, {{100, 100, 0, 0, 3, 3}}});
  t.frames.push_back({0, {}});
  int32_t h = Loaded(File({t}));
  ctrl_.SetPos(h, 200, 300);
  Mime* m = Get(h);
  ASSERT_EQ(m->Play(0), 0);
  struct P {
    int x, y, hit;
  } pts[] = {{205, 306, 1}, {224, 315, 1}, {225, 306, 0}, {205, 316, 0},
             {204, 306, 0}, {205, 305, 0}, {200, 300, 0} /* zero-width cell */};
  for (const P& p : pts) EXPECT_EQ(m->HitTest(0, p.x, p.y), p.hit) << p.x << "," << p.y;
  clock_.Frame(1000 + 100);  // frame 1 now, whether or not Main has run
  EXPECT_EQ(m->HitTest(0, 205, 306), 0);
  EXPECT_EQ(m->HitTest(0, 300, 400), 1);
  EXPECT_EQ(m->HitTest(0, 303, 400), 0);
}

TEST_F(MimeTest, TexturesAreOwnedOnlyWhenLoaded) {
  int32_t h = 0;
  ctrl_.CreateMime(&h);
  Mime* m = Get(h);
  const int32_t shared = layers_test::SolidTexture(16, 16, 0xFF00FF00);
  m->SetTexture(shared);
  int32_t spr = 0;
  m->GetBankSprite(3, &spr);
  SprRec* rec = nullptr;
  SPRgetPtr(spr, &rec);
  EXPECT_EQ(rec->parts[5].texture, shared);
  screen_.WritePicture("face", 32, 32, 0xFFFF0000);
  ASSERT_EQ(ctrl_.LoadTexture(h, "face"), 0);
  const int32_t owned = m->GetTexture();
  EXPECT_NE(owned, shared);
  EXPECT_NE(TPXgetTexture(shared), nullptr);  // the borrowed texture is left alone
  EXPECT_EQ(rec->parts[0].texture, owned);
  // A failed load releases the owned texture first and reports.
  EXPECT_EQ(ctrl_.LoadTexture(h, "nothing"), kTpxFileFailed);
  EXPECT_EQ(TPXgetTexture(owned), nullptr);
  EXPECT_EQ(rec->parts[0].texture, 0);
  ASSERT_EQ(boxes_.boxes.size(), 2u);  // the pool's own report, then the animation's
  EXPECT_EQ(boxes_.boxes[0].CaptionUtf8(), "TPXload");
  EXPECT_EQ(boxes_.boxes[1].CaptionUtf8(), "Mime::LoadTexture");
  EXPECT_EQ(boxes_.boxes[1].TextUtf8(), "結構(nothing)的讀取失敗了.");
  // Deleting releases an owned texture and the four bank sprites.
  ASSERT_EQ(ctrl_.LoadTexture(h, "face"), 0);
  const int32_t again = m->GetTexture();
  ctrl_.DeleteMime(h);
  EXPECT_EQ(TPXgetTexture(again), nullptr);
  EXPECT_EQ(SPRgetPtr(spr, &rec), kSprError);
}

TEST_F(MimeTest, PlayingBankDrawsItsCellsAtTheAnimationPosition) {
  // A 16 x 8 texture: left half red, right half blue. Frame 0 shows the red half, frame 1 the blue one.
  int32_t tex = layers_test::SolidTexture(16, 8, 0xFFFF0000);
  const TpxColor blue{255, 0, 0, 255};
  TPXfillRect(tex, 8, 0, 8, 8, &blue);
  MmChunk t;
  t.frames.push_back({3, {{0, 0, 0, 0, 8, 8}}});
  t.frames.push_back({3, {{4, 2, 8, 0, 8, 8}}});
  int32_t h = Loaded(File({t}));
  Mime* m = Get(h);
  m->SetTexture(tex);
  ctrl_.SetPos(h, 40, 30);
  ctrl_.Play(h, 0);
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(40, 30), 0xFFFF0000u);
  EXPECT_EQ(screen_.Pixel(47, 37), 0xFFFF0000u);
  EXPECT_EQ(screen_.Pixel(48, 30), 0xFF000000u);
  clock_.Frame(1000 + 100);
  ctrl_.Main();
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(40, 30), 0xFF000000u);
  EXPECT_EQ(screen_.Pixel(44, 32), 0xFF0000FFu);
  EXPECT_EQ(screen_.Pixel(51, 39), 0xFF0000FFu);
  ctrl_.ShowBank(h, 0, 0);
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(44, 32), 0xFF000000u);
}

TEST(MimeFormat, WriteThenParseKeepsEveryChunk) {
  MmFile f;
  f.reserved = 0x12345678;
  MmChunk other;
  other.tag = 5;
  other.bytes = {9, 8, 7};
  f.chunks = {Table({3, -1}), other, Table({0})};
  std::vector<uint8_t> bytes = MmWrite(f);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "mIMe");
  MmFile g;
  ASSERT_TRUE(MmParse(bytes, &g));
  EXPECT_FALSE(g.truncated);
  EXPECT_EQ(g.reserved, 0x12345678u);
  ASSERT_EQ(g.chunks.size(), 3u);
  EXPECT_EQ(g.chunks[0].frames[1].time, -1);
  EXPECT_EQ(g.chunks[0].frames[1].cells[0].x, 10);
  EXPECT_EQ(g.chunks[1].tag, 5u);
  EXPECT_EQ(g.chunks[1].bytes, other.bytes);
  EXPECT_EQ(MmWrite(g), bytes);
  // A skip size past the end marks the file cut.
  bytes.resize(bytes.size() - 1);
  ASSERT_TRUE(MmParse(bytes, &g));
  EXPECT_TRUE(g.truncated);
  EXPECT_FALSE(MmParse(std::vector<uint8_t>{'m', 'I', 'M', 'e'}, &g));
}

}  // namespace
