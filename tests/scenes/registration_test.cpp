// The new-game registration in-process on the sample game: the title's "重新開始", every step answered
// by scripted clicks on the panels (with a refused name asked again), the review, a change made from
// the review that comes back to it, and the commit: the model, the calendar, the work cells, the
// progress flag and the game start that follows.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/app.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "platform/big5.h"
#include "scenes/scene_script.h"
#include "support/registration_answers.h"
#include "support/sample_app.h"

namespace {

std::string JobName(const Oya& o) {
  char b[64] = {};
  o.GetJobName(b, sizeof b);
  return b;
}
std::string TitleText(const Oya& o) {
  char b[64] = {};
  o.GetTitleText(b, sizeof b);
  return b;
}
int Sex(const Profile& p) {
  int s = -1;
  p.GetSex(&s);
  return s;
}

class Registration : public SampleAppTest {
 protected:
  int State() {
    Tsks_task* t = nullptr;
    return cTsks && cTsks->Search(0x1C, &t) == 0 ? t->GetState() : -1;
  }
  bool UntilState(int s, int limit = 600) {
    return Until([&] { return State() == s; }, limit);
  }
  // From the title's menu into the registration, past its fade-in, at the first panel.
  void ToRegistration() {
    Start();
    ASSERT_TRUE(UntilTask(0x02, 900));
    Frames(40);
    Click(400, 300);
    Frames(12);
    Click(333, 449);  // "重新開始", the only entry on a first run
    ASSERT_TRUE(UntilTask(0x1C, 120));
    ASSERT_TRUE(UntilState(257)) << State();
  }
  // A click, then frames for the panel to take it.
  void Tap(int x, int y) {
    Click(x, y);
    Frames(2);
  }
  RegistrationAnswers Answers() {
    return {[this](int x, int y) { Tap(x, y); }, [this](int frames) { Frames(frames); }};
  }
  void Name(std::initializer_list<const char*> chars) { Answers().Name(chars); }
  void Birthday(int month, int day) { Answers().Birthday(month, day); }
  void Blood(int type) { Answers().Blood(type); }
  // The whole first pass: a mother, 林 美雪 and 志明, job category 4 "ＡＢＣ商會".
  void FirstPass() {
    Tap(296 + 108 + 10, 216 + 50);  // mother
    ASSERT_TRUE(UntilState(513));
    Name({"林"});
    ASSERT_TRUE(UntilState(769));
    Name({"志", "明"});
    ASSERT_TRUE(UntilState(1025));
    Birthday(11, 3);
    ASSERT_TRUE(UntilState(1282));
    Blood(3);
    ASSERT_TRUE(UntilState(1537));
    Name({"美", "雪"});
    ASSERT_TRUE(UntilState(1793));
    Birthday(2, 14);
    ASSERT_TRUE(UntilState(2050));
    Blood(1);
    ASSERT_TRUE(UntilState(2306));
    Tap(328 + 40, 104 + 16 + 32 * 3 + 10);  // category 4
    ASSERT_TRUE(UntilState(2561));
    Name({"商", "會"});
  }
};

TEST_F(Registration, EveryStepAnsweredCommitsTheFamilyAndStartsTheGame) {
  ToRegistration();
  FirstPass();
  // The sample's script commits at the review; the game start follows the fade-out.
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 10000; }, 300));
  EXPECT_EQ(ScenePeek(1), 200);
  Musume& d = cCharaMan->Daughter();
  Oya& o = cCharaMan->Parent();
  EXPECT_EQ(std::string(d.FamilyName()), B5("林"));
  EXPECT_EQ(std::string(d.GivenName()), B5("美雪"));
  EXPECT_EQ(std::string(o.GivenName()), B5("志明"));
  EXPECT_EQ(std::string(o.FamilyName()), B5("林"));
  EXPECT_EQ(JobName(o), B5("商會"));
  EXPECT_EQ(TitleText(o), B5("母親"));
  EXPECT_EQ(o.GetJobCategory(), 4);
  EXPECT_EQ(Sex(d), 1);
  EXPECT_EQ(Sex(o), 1);
  int month = 0, day = 0, blood = -1;
  d.GetBirthday(&month, &day);
  d.GetBlood(&blood);
  EXPECT_EQ((std::array<int, 3>{month, day, blood}), (std::array<int, 3>{2, 14, 1}));
  o.GetBirthday(&month, &day);
  o.GetBlood(&blood);
  EXPECT_EQ((std::array<int, 3>{month, day, blood}), (std::array<int, 3>{11, 3, 3}));
  int year = 0;
  cCalendar->GetDate(&year, &month, &day);
  EXPECT_EQ((std::array<int, 4>{year, month, day, cCalendar->GetHour()}), (std::array<int, 4>{2001, 4, 8, 10}));
  EXPECT_TRUE(EnvSettings.progress & kProgressNewGame);
  EXPECT_TRUE(UntilTask(0x1D, 120));
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].CaptionUtf8() << ": " << boxes.boxes[0].TextUtf8();
}

// A script that asks for a change at the first review and commits at the second; the entry changed
// is the parent's sex (row 4 of the parent's sheet), which comes back to the review, not onward.
TEST_F(Registration, AChangeFromTheReviewComesBackToTheReview) {
  Write("MEV/sys/inpcube.BBN", "");  // unlinked from the shared sample, then assembled over
  const ToolRun built = RunCommand(
      "printf '%s' '"
      "R = 0\n"
      "*LOOP\n"
      "S = PEEK(0)\n"
      "IF S = 0 THEN Wait 1 : GOTO *LOOP\n"
      "IF S = 100 THEN END\n"
      "IF S = 10 THEN POKE 8, 0\n"
      "IF S = 15 THEN POKE 8, 0\n"
      "IF S = 20 THEN POKE 3, 1 - R : R = 1\n"
      "POKE 0, 0\n"
      "GOTO *LOOP\n' > '" +
      Path("change.mev") + "' && " + CV5_BUILD_DIR + "/cvtool mev '" + Path("change.mev") + "' '" +
      Path("MEV/sys/inpcube.BBN") + "'");
  ASSERT_EQ(built.code, 0) << built.out;
  ToRegistration();
  FirstPass();
  ASSERT_TRUE(UntilState(4353));
  Tap(408 + 34 + 100, 80 + 50 + 22 * 4 + 11);  // the parent's sex
  ASSERT_TRUE(UntilState(257));
  Tap(296 + 68 + 10, 216 + 50);  // father this time
  // Back at the review, not at the family name; the second review commits.
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 10000; }, 300)) << State();
  EXPECT_EQ(Sex(cCharaMan->Parent()), 0);
  EXPECT_EQ(TitleText(cCharaMan->Parent()), B5("父親"));
  EXPECT_EQ(std::string(cCharaMan->Daughter().GivenName()), B5("美雪"));
}

}  // namespace

// The road on from the commit: the game start fades out and the first Sunday's hub opens its command
// loop on the room, with no box on the way.
namespace {

TEST_F(Registration, TheGameStartLeadsIntoTheFirstSundaysHub) {
  ToRegistration();
  FirstPass();
  ASSERT_TRUE(UntilTask(0x03, 600));
  ASSERT_TRUE(Until(
      [] {
        Tsks_task* t = nullptr;
        return cTsks->Search(0x03, &t) == 0 && t->GetState() == 1537;
      },
      600));
  EXPECT_EQ(cCalendar->GetHour(), 10);
  Frames(30);
  EXPECT_NE(Pixel(200, 200) & 0xFFFFFF, 0u);  // the room, not the registration's fade
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].CaptionUtf8() << ": " << boxes.boxes[0].TextUtf8();
}

}  // namespace
