// The sample game's character scripts run headless from the built game folder: each one changes the
// daughter, the parent or a friend, and the characters' save block written afterwards holds the values.
#include <gtest/gtest.h>

#include <memory>

#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "script/meve_sys.h"
#include "support/sample_game_fixture.h"

namespace {

// Plays sample scripts from the game folder on the real interpreter and checks the characters they
// leave behind. SetUp publishes the calendar and the characters before it starts the interpreter,
// and TearDown undoes this in reverse. A test runs a script to its end, reads the cells it filled
// as hundredths, and compares them with characters loaded from a freshly written save block.
class CharaSampleTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be looked
    // for here before anything is built on it.
    if (HasFatalFailure()) return;
    cCalendar = &calendar_;
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    MEVEinit();
  }
  void TearDown() override {
    MEVEterm();
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    SampleGameTest::TearDown();
  }
  // Loads and runs the sample script until it ends; false when it does not end within 300 frames.
  bool Run(const char* name) {
    if (cMeveSys->Load(0, name) != 0 || cMeveSys->Run(0) != 0) return false;
    // Each Exec is one frame. The limit turns a script that never ends into a false result.
    for (int i = 0; i < 300 && cMeveSys->IsRunning(); ++i) cMeveSys->Exec();
    return !cMeveSys->IsRunning();
  }
  int32_t Cell(int i) const {
    int32_t v = 0;
    cMeveSys->Peek(i, &v);
    return v;
  }
  // The writer lives until the load is done, and the result is separate from the live characters,
  // so it shows what the save really holds.
  std::unique_ptr<Characters> Saved() const {
    ByteWriter w;
    EXPECT_EQ(chara_->Save(w), 0);
    auto c = std::make_unique<Characters>();
    ByteReader r(w.Bytes(), kSaveVersionWritten);
    EXPECT_EQ(c->Load(r), 0);
    return c;
  }

  Calendar calendar_;
  std::unique_ptr<CharaMan> chara_;
};

TEST_F(CharaSampleTest, DaughterScriptChangesHerAndTheSaveHoldsIt) {
  if (HasFatalFailure()) return;
  MusumeParam before;
  before.code = mp::kIntelligence;
  // Read before the script runs, because the expected value is worked out from it.
  chara_->Daughter().GetParam(&before);
  ASSERT_TRUE(Run("sample\\musume"));
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size();
  std::unique_ptr<Characters> saved = Saved();
  MusumeParam p;
  p.code = mp::kIntelligence;
  saved->daughter.GetParam(&p);
  // The script adds 2.5, which is 250 in hundredths, and the parameter stops at its maximum: 9900
  // with a maximum of 10000 would end at 10000.
  EXPECT_EQ(p.value, std::min(before.value + 250, p.max));
  EXPECT_EQ(Cell(0), p.value);
  int savings = 0;
  saved->daughter.GetSavings(&savings);
  EXPECT_EQ(savings, 200);
  // Savings are whole numbers in the model and read times 100 in a cell, while the parameter in
  // cell 0 is in hundredths already.
  EXPECT_EQ(Cell(1), 20000);
  EXPECT_EQ(Cell(2), 100) << "her first interest is among her interests";
  EXPECT_GT(Cell(3), 0) << "the notice log holds the changes";
  EXPECT_EQ(saved->daughter.GetTitleCount(), 3);
}

TEST_F(CharaSampleTest, ParentScriptPaysAndTheSaveHoldsIt) {
  if (HasFatalFailure()) return;
  int v = 0;
  chara_->Parent().GetParam(20, &v);
  ASSERT_TRUE(Run("sample\\oya"));
  EXPECT_TRUE(boxes.boxes.empty());
  std::unique_ptr<Characters> saved = Saved();
  int visits = 0, money = 0;
  saved->parent.GetParam(20, &visits);
  saved->parent.GetMoney(&money);
  EXPECT_EQ(visits, v + 1);
  EXPECT_EQ(money * 100, Cell(11));
  // Cell 10 is the money before and cell 11 after, with a gift of 2000 and the allowance in cell
  // 12. With 5000 and an allowance of 300: 500000 + 200000 - 30000 = 670000.
  EXPECT_EQ(Cell(11), Cell(10) + 200000 - Cell(12)) << "the gift and the allowance paid";
}

TEST_F(CharaSampleTest, FriendScriptChangesAFriendAndTheSaveHoldsIt) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Run("sample\\friend"));
  EXPECT_TRUE(boxes.boxes.empty());
  std::unique_ptr<Characters> saved = Saved();
  const Tomodachi* f = nullptr;
  for (const Tomodachi& t : saved->friends)
    if (t.GetId() == 0x6601) f = &t;
  ASSERT_NE(f, nullptr);
  int yujo = 0;
  f->GetYujo(&yujo);
  EXPECT_EQ(Cell(20), yujo * 100);
  EXPECT_EQ(f->IsMet(), 1);
  EXPECT_EQ(f->Flags().Get(30), 1);
  // Kept in hundredths, so this is 2.5.
  EXPECT_EQ(f->Value(40), 250);
  EXPECT_EQ(Cell(21), 100);
  EXPECT_EQ(Cell(22), 0x6601 * 100) << "the only friend she has met";
  int prince = 0;
  saved->princes[0].GetLove(&prince);
  EXPECT_EQ(prince, 10);
}

}  // namespace
