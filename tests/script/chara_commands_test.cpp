// The daughter, parent, friend and prince commands run from assembled scripts against a live set of
// characters: what each command reads and changes in the model, what the characters' save block holds
// afterwards, the scene tasks the notice and policy commands start and wait for, and a table of bad
// operands per family with their reports and no change.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "script/mvx_musume.h"
#include "script/task_link_policy.h"
#include "script_harness.h"

namespace {

class CharaScript : public ::testing::Test {
 protected:
  // The calendar is published before CharaMan is built and withdrawn after it is destroyed, so
  // cCalendar is set for the manager's whole life.
  void SetUp() override {
    cCalendar = &calendar;
    chara = std::make_unique<CharaMan>();
    cCharaMan = chara.get();
  }
  void TearDown() override {
    // The global is cleared before the object goes, so it does not point at a destroyed manager.
    cCharaMan = nullptr;
    chara.reset();
    cCalendar = nullptr;
  }
  Musume& Daughter() { return chara->Daughter(); }
  Oya& Parent() { return chara->Parent(); }
  // Takes ids that GetFriend accepts. The reference is to the live friend: values set through it
  // are seen by the next script, and a script's changes show through it.
  Tomodachi& Friend(int id) {
    Tomodachi* f = nullptr;
    EXPECT_EQ(chara->GetFriend(id, &f), 0);
    return *f;
  }
  // Gives the number as the model keeps it, without the script's scaling: 1234 for a stamina of
  // 12.34, but 5 for a count of 5.
  int Param(int code) {
    MusumeParam p;
    p.code = code;
    Daughter().GetParam(&p);
    return p.value;
  }
  // Two equal blocks mean that nothing the save keeps has changed; the bad operand test rests on
  // this.
  std::vector<uint8_t> SaveBlock() const {
    ByteWriter w;
    EXPECT_EQ(chara->Save(w), 0);
    return w.Bytes();
  }
  // The characters as a load of the current save block gives them back.
  std::unique_ptr<Characters> Reloaded() const {
    // Loading goes into a separate object, so checks on it cannot be met by the live characters.
    auto c = std::make_unique<Characters>();
    std::vector<uint8_t> block = SaveBlock();
    ByteReader r(block, kSaveVersionWritten);
    EXPECT_EQ(c->Load(r), 0);
    return c;
  }
  static const Tomodachi& FriendIn(const Characters& c, int id) {
    for (const Tomodachi& f : c.friends)
      if (f.GetId() == id) return f;
    ADD_FAILURE() << "no friend " << id;
    // ADD_FAILURE does not leave the function, so a reference is still needed; the test has
    // already failed by then.
    return c.friends[0];
  }

  Calendar calendar;
  std::unique_ptr<CharaMan> chara;
  ScriptHarness h;
};

// ---- the daughter ----

TEST_F(CharaScript, DaughterParametersFollowTheKindRuleAndReachTheSaveBlock) {
  // Two kinds of parameter take the same commands. 0x100 keeps hundredths: 12.34 is stored as
  // 1234, and adding 1 adds 100, giving 1334. 0x009 keeps whole counts: 3 is stored as 3, adding 2
  // gives 5, and D reads 500. NoticeGetCount stands last so that N counts the entries of the
  // commands before it.
  h.RunMain(
      "PrSetParam 0x100, 12.34\nPrGetParam 0x100, A, AB\n"  // scaled and passed whole
      "PrSetParam 0x009, 3\nPrGetParam 0x009, C\n"          // a count: divided by 100, read back x100
      "PrAddParam 0x100, 1\nPrAddParam 0x009, 2\nPrGetParam 0x009, D\n"
      "PrSetParam 1446, 250\nPrGetParam 1446, M\nPrGetParam 1444, BM\nPrGetParam 1443, G\n"
      "PrSetParam 1440, 99\nPrGetParam 1440, AGE\n"
      "NoticeGetCount N\n");
  EXPECT_EQ(h.Var("A"), 1234);
  EXPECT_EQ(h.Var("AB"), 1234);
  EXPECT_EQ(h.Var("C"), 300);
  EXPECT_EQ(Param(mp::kStamina), 1334);
  EXPECT_EQ(Param(mp::kCup), 5);
  EXPECT_EQ(h.Var("D"), 500);
  int money = 0, month = 0, age = 0;
  Daughter().GetMoney(&money);
  Daughter().GetBirthday(&month, nullptr);
  Daughter().GetAge(&age);
  EXPECT_EQ(money, 250);
  // Codes 1446, 1444, 1443 and 1440 read money, birth month, growth stage and age. Money is kept
  // whole, so 250 reads as 25000.
  EXPECT_EQ(h.Var("M"), 25000);
  EXPECT_EQ(h.Var("BM"), month * 100);
  EXPECT_EQ(h.Var("G"), Daughter().GetGrowthStage() * 100);
  EXPECT_EQ(h.Var("AGE"), age * 100) << "the other pseudo-codes change nothing";
  // This pointer is used again after NoticeLogClear, where its count must be 0: the command
  // empties the daughter's own log in place.
  ParamLog* log = nullptr;
  Daughter().GetParamLog(&log);
  EXPECT_GT(log->Count(), 0);
  EXPECT_EQ(h.Var("N"), log->Count() * 100);

  std::unique_ptr<Characters> saved = Reloaded();
  MusumeParam p;
  p.code = mp::kStamina;
  saved->daughter.GetParam(&p);
  EXPECT_EQ(p.value, 1334);
  saved->daughter.GetMoney(&money);
  EXPECT_EQ(money, 250);

  // The mode is set to 1 before the clear, so the 0 read afterwards has to come from the clear.
  // The second script shows that 1 stays when no clear follows.
  h.RunMain("NoticeSetMode 1\nNoticeLogClear\nNoticeGetCount N");
  EXPECT_EQ(h.Var("N"), 0);
  EXPECT_EQ(log->Count(), 0);
  EXPECT_EQ(MVX_GetNoticeMode(), 0) << "clearing the log resets the timing mode";
  h.RunMain("NoticeSetMode 1");
  EXPECT_EQ(MVX_GetNoticeMode(), 1);
}

// Money goes from 0 through 300 to 200. Savings go 30 + 50 - 20 = 60, read as 6000, and taking
// 1000 more stops at 0 instead of going to -940.
TEST_F(CharaScript, MoneySavingsTextsAndTitle) {
  Daughter().SetSavings(30);
  // Text 9 shows the parent's money, although it is asked for with a daughter command, so the
  // amount has to be set before the script runs.
  Parent().SetMoney(123456);
  h.RunMain(
      "PrAddMoney 300\nPrSubMoney 100\nPrAddSavings 50\nPrSubSavings 20\nPrGetSavings S\n"
      "PrSubSavings 1000\nPrGetSavings Z\n"
      "PrGetText 5, T5$\nPrGetText 9, T9$\nPrGetText 1, T1$\nPrGetText 2, T2$\nPrGetText 1442, TZ$\n"
      "PrSetTitle \"x\" + \"y\", 3\nPrGetTitle TT$");
  int money = 0, savings = 0;
  Daughter().GetMoney(&money);
  Daughter().GetSavings(&savings);
  EXPECT_EQ(money, 200);
  EXPECT_EQ(h.Var("S"), 6000);
  EXPECT_EQ(savings, 0) << "savings stay at 0 or more";
  EXPECT_EQ(h.Var("Z"), 0);
  // Script strings are Big5 and the literals here are UTF-8, hence the conversion. The names below
  // are compared as raw bytes because both sides come from the model.
  EXPECT_EQ(plat::Big5ToUtf8(h.StrVar("T5$")), "測試文字列");
  EXPECT_EQ(plat::Big5ToUtf8(h.StrVar("T9$")), " 123456元");
  EXPECT_EQ(h.StrVar("T1$"), Daughter().FamilyName());
  EXPECT_EQ(h.StrVar("T2$"), Daughter().GivenName());
  char sign[32] = {};
  Daughter().GetSeizaName(sign);
  EXPECT_EQ(h.StrVar("TZ$"), sign);
  // The title operand is a string expression and is joined before it is stored; the 3 behind it
  // becomes the title count.
  EXPECT_EQ(h.StrVar("TT$"), "xy");
  EXPECT_EQ(Daughter().GetTitleCount(), 3);
}

TEST_F(CharaScript, ClubElectiveInterestsAndSkills) {
  // Clubs and electives are kept per term. The set commands write the calendar's current term, so
  // the model has to be asked for that same term.
  int term = 0;
  calendar.GetTerm(&term);
  h.RunMain(
      "PrSetClub 3005\nPrGetClub C\nPrGetClub CO, 8\nPrSetElective 3801\nPrGetElective E\n"
      "ShumiGet I1, I2, I3, I4, IN\nShumiHas 19, H0\nPrGetBestSkill B, W\nPrHasMagic 0x4D00, HM, HC");
  EXPECT_EQ(Daughter().GetBukatsu(term), 3005);
  EXPECT_EQ(h.Var("C"), 300500);
  // The optional second operand names a term. The club was set for the current term, so term 8 has
  // none unless the two are the same.
  EXPECT_EQ(h.Var("CO"), term == 8 ? 300500 : 0);
  EXPECT_EQ(Daughter().GetSentaku(term), 3801);
  EXPECT_EQ(h.Var("E"), 380100);

  int count = 0, codes[Shumi::kMax] = {};
  Daughter().Interests().GetList(&count, nullptr, codes);
  // Stops here when the list is empty, because codes[0] is used below as an interest she surely
  // has.
  ASSERT_GT(count, 0) << "a new daughter has interests";
  // The script's count stops at 8 even if the list is longer: 10 interests would read as 800.
  EXPECT_EQ(h.Var("IN"), std::min(count, 8) * 100);
  EXPECT_EQ(h.Var("I1"), codes[0] * 100);
  // A variable without an interest for it reads 0, so a script can go through the four without
  // looking at the count.
  EXPECT_EQ(h.Var("I4"), count > 3 ? codes[3] * 100 : 0);
  const bool has19 = std::find(codes, codes + count, 19) != codes + count;
  EXPECT_EQ(h.Var("H0"), has19 ? 100 : 0);
  h.RunMain("ShumiHas " + std::to_string(codes[0]) + ", H1");
  EXPECT_EQ(h.Var("H1"), 100);

  int best = 0, worst = 0;
  Daughter().Skills().GetBestWorst(&best, &worst);
  EXPECT_EQ(h.Var("B"), best * 100);
  EXPECT_EQ(h.Var("W"), worst * 100);
  EXPECT_EQ(h.Var("HM"), Daughter().Skills().HaveMagic(0x4D00) * 100);
  EXPECT_EQ(h.Var("HC") % 100, 0);

  // C held 300500 before and must be read back the same, so the refused id neither replaces nor
  // clears the current club.
  h.RunMain("PrSetClub 2999\nPrGetClub C");
  EXPECT_EQ(h.Var("C"), 300500) << "a club id out of range is refused by the daughter";
}

TEST_F(CharaScript, ExamPlacing) {
  for (bool high : {false, true}) {
    // The date is moved for the second pass and not moved back, so the pass with school stage 0
    // has to come first.
    if (high) calendar.SetDate(2008, 5, 1);
    // The stage does not follow the date by itself in this test: it is worked out again here,
    // after the calendar is set.
    Daughter().UpdateSchoolStage();
    int stage = 0;
    Daughter().GetParamValue(mp::kSchoolStage, &stage, nullptr, nullptr);
    ASSERT_EQ(stage > 0, high);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      // A fixed seed makes a failing run repeatable, and five seeds give the classmates different
      // draws.
      plat::SeedRand(seed);
      // The two scores are placed independently and each result goes to its own variable. The
      // third command is last on purpose: the friends' values read below belong to an exam in
      // which the daughter has 9999 and so takes place 1.
      h.RunMain("PrExamPlace 200, 200, P, Q\nPrExamPlace 9999, -1, TOP, NONE\nPrExamPlace 9999, 0, A, B");
      EXPECT_EQ(h.Var("P"), h.Var("Q")) << "the same score twice gives the same place";
      EXPECT_GT(h.Var("P"), 0);
      EXPECT_EQ(h.Var("TOP"), 100) << "a score above every classmate is first";
      EXPECT_EQ(h.Var("NONE"), 0) << "a negative score is not placed";
      std::set<int> places;
      for (int id : {0x6604, 0x660A, 0x6602, 0x6601, 0x6605, 0x6606, 0x6603, 0x660B}) {
        // A friend's values 11 and 12 hold place and score in hundredths, so place 3 is stored as
        // 300 and the remainder by 100 must be 0.
        const int place = Friend(id).Value(11), score = Friend(id).Value(12);
        EXPECT_EQ(place % 100, 0);
        EXPECT_EQ(score % 100, 0);
        // insert reports false for a place already in the set, which is how a tie between two of
        // the eight friends shows.
        EXPECT_TRUE(places.insert(place).second) << "two friends share place " << place / 100;
        EXPECT_LE(score / 100, high ? 500 : 400);
      }
      const int first = Friend(0x6604).Value(11) / 100;
      EXPECT_TRUE(first >= 2 && first <= 6) << "place 1 belongs to the daughter: " << first;
    }
  }
}

// Modes 2 and 1 run silently, so the single box must come from mode 3, whose number appears in the
// report.
TEST_F(CharaScript, DaughterUpdates) {
  h.RunMain("PrUpdate 2\nPrUpdate 1\nPrUpdate 3");
  ASSERT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "指定的模式(3)發生異常");
  // rfind with start 0 returns 0 only when the caption begins with this text; whatever follows it
  // is left open.
  EXPECT_EQ(h.boxes.boxes[0].CaptionUtf8().rfind("PrUpdate指令", 0), 0u);
}

// ---- the parent ----

TEST_F(CharaScript, ParentValuesMoneyTextsAndAllowance) {
  Parent().SetMoney(10000);
  Parent().SetTitleText("abc");
  // PM is read before the money commands and so shows the starting 10000 as 1000000. The second
  // operand of OyaAddMoney and OyaSubMoney concerns showing the change and may be left out, as in
  // the last one.
  h.RunMain(
      "OyaSetParam 5, 7\nOyaGetParam 5, P\nOyaGetParam 4352, PM\n"
      "OyaAddMoney 5000, 0\nOyaSubMoney 2000, 0\nOyaAddMoney 1\n"
      "OyaGetText 3, T$\nOyaGetText 9, E$\nOyaGetAllowance A\nOyaGetAllowance A9, 9\n"
      "OyaGetPolicyMonths 4097, PMO\nOyaGetPolicyMonths 5000, PBAD\nOyaGetPolicyFlags F1, F2, F3, F4");
  int v = 0, money = 0;
  Parent().GetParam(5, &v);
  Parent().GetMoney(&money);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(h.Var("P"), 700);
  EXPECT_EQ(h.Var("PM"), 1000000);
  // 10000 + 5000 - 2000 + 1 = 13001.
  EXPECT_EQ(money, 13001) << "shown or not, the money changes (no window manager: at once)";
  EXPECT_EQ(h.StrVar("T$"), "abc");
  EXPECT_EQ(h.StrVar("E$"), "");
  EXPECT_EQ(h.Var("A"), Parent().GetAllowance() * 100);
  EXPECT_EQ(h.Var("A9"), 0) << "no policy window open";
  int months = 0;
  // The script's code 4097 reads the entry that the model calls 1. Code 5000 gives 0 in PBAD, not
  // a value left from before.
  Parent().GetPolicyMonths(1, &months);
  EXPECT_EQ(h.Var("PMO"), months * 100);
  EXPECT_EQ(h.Var("PBAD"), 0);
  int s[4];
  Parent().GetPolicyFlags(&s[0], &s[1], &s[2], &s[3]);
  EXPECT_EQ(h.Var("F4"), s[3] * 100);

  std::unique_ptr<Characters> saved = Reloaded();
  saved->parent.GetParam(5, &v);
  saved->parent.GetMoney(&money);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(money, 13001);

  // The allowance moves from parent to daughter. She starts without money, so afterwards she has
  // exactly the allowance, and the parent has 13001 less that amount.
  h.RunMain("OyaPayAllowance\nOyaAddRecord 1\nOyaGetRecordState R1, R2, R3");
  int daughter_money = 0;
  Daughter().GetMoney(&daughter_money);
  EXPECT_EQ(daughter_money, Parent().GetAllowance());
  Parent().GetMoney(&money);
  EXPECT_EQ(money, 13001 - Parent().GetAllowance());
  int st = 0, last = 0, before = 0;
  Parent().GetRecordState(&st, &last, &before);
  EXPECT_EQ(h.Var("R1"), st * 100);
  EXPECT_EQ(h.Var("R2"), last * 100);
}

// ---- friends and princes ----

TEST_F(CharaScript, FriendsChangeAndTheSaveBlockHoldsThem) {
  // The order in this script matters. TmHello marks 0x6601 and 0x6602 as met before the three
  // highest and lowest queries, while TmSetLf, which also marks a friend met, comes after them.
  // Moved up, it would add 0x6603 and 0x6604 to the friends compared.
  h.RunMain(
      "TmSetYujo 0x6601, 150\nTmGetYujo 0x6601, Y\nTmSetLove 0x6602, 40\nTmAddLove 0x6602, 5\n"
      "TmGetLove 0x6602, L\nTmGetName 0x6601, FN$, GN$\nTmHello 0x6601\nTmHello 0x6602\n"
      "TmGetMaxYujo MY\nTmGetMaxLove ML\nTmGetMinLove NL\n"
      "TmSetFlg 0x6601, 63\nTmGetFlg 0x6601, 63, G1\nTmSetFlg 0x6601, 40\nTmClrFlg 0x6601, 40\n"
      "TmGetFlg 0x6601, 40, G2\nTmSetParam 0x6601, 50, 1.25\nTmGetParam 0x6601, 50, TP\n"
      "TmSetLf 0x6603, 1\nTmGetLf 0x6603, LF\nTmSetLf 0x6604, 1\nTmSetLf 0x6604, 0\nTmGetLf 0x6604, LF0\n"
      "TmOffSitto 0x6605\nPrnSetKankei 0x7301, 120\nPrnGetKankei 0x7301, K");
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
  int v = 0;
  Friend(0x6601).GetYujo(&v);
  // 150 is stored as 100, so Y reads 10000. The prince's 120 is cut to 100 in the same way.
  EXPECT_EQ(v, 100) << "friendship is clamped by the friend";
  EXPECT_EQ(h.Var("Y"), 10000);
  Friend(0x6602).GetLove(&v);
  EXPECT_EQ(v, 45);
  EXPECT_EQ(h.Var("L"), 4500);
  EXPECT_EQ(h.StrVar("FN$"), Friend(0x6601).FamilyName());
  EXPECT_EQ(h.StrVar("GN$"), Friend(0x6601).GivenName());
  // These queries return a friend's id, not the value that won. The id is scaled like other
  // numbers: 0x6601 is 26113 and reads as 2611300.
  EXPECT_EQ(h.Var("MY"), 0x6601 * 100);
  EXPECT_EQ(h.Var("ML"), 0x6602 * 100);
  EXPECT_EQ(h.Var("NL"), 0x6601 * 100) << "the lowest love of the two met then";
  EXPECT_EQ(h.Var("G1"), 100);
  // Flag 40 is set and then cleared while 63 stays set, which shows that clearing one flag leaves
  // the other alone.
  EXPECT_EQ(h.Var("G2"), 0);
  EXPECT_EQ(Friend(0x6601).Flags().Get(63), 1);
  // 1.25 is kept as 125 and read back as 125, without the further factor of 100 that friendship
  // and love get.
  EXPECT_EQ(Friend(0x6601).Value(50), 125) << "kept in hundredths";
  EXPECT_EQ(h.Var("TP"), 125) << "read back as kept";
  EXPECT_EQ(h.Var("LF"), 100);
  EXPECT_EQ(Friend(0x6603).IsMet(), 1) << "the lover flag also marks the friend met";
  EXPECT_EQ(h.Var("LF0"), 0);
  // TmOffSitto sets the remaining cooldown to the friend's full cooldown, kept in hundredths.
  EXPECT_EQ(Friend(0x6605).Value(Tomodachi::kCooldownLeft), Friend(0x6605).GetCooldown() * 100);
  Ouji* prince = nullptr;
  ASSERT_EQ(chara->GetOuji(0x7301, &prince), 0);
  prince->GetLove(&v);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(h.Var("K"), 10000);

  std::unique_ptr<Characters> saved = Reloaded();
  FriendIn(*saved, 0x6601).GetYujo(&v);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(FriendIn(*saved, 0x6601).Flags().Get(63), 1);
  EXPECT_EQ(FriendIn(*saved, 0x6601).Value(50), 125);
  EXPECT_EQ(FriendIn(*saved, 0x6603).GetLf(), 1);
  // The saved princes are reached by position: id 0x7301 is entry 1.
  saved->princes[1].GetLove(&v);
  EXPECT_EQ(v, 100);
}

// While the block is on, love that would be added goes to friendship. Love stays at 10, and
// friendship becomes 10 + 5 + 1 = 16, the 5 coming from TmAddLove and the 1 from TmAddYujo.
TEST_F(CharaScript, LoveBlockTurnsLoveIntoFriendship) {
  Friend(0x6601).SetYujo(10);
  Friend(0x6601).SetLove(10);
  h.RunMain("TmDisLove 0x6601, 2\nTmAddLove 0x6601, 5\nTmAddYujo 0x6601, 1");
  int yujo = 0, love = 0;
  Friend(0x6601).GetYujo(&yujo);
  Friend(0x6601).GetLove(&love);
  EXPECT_EQ(Friend(0x6601).GetLoveBlock(), 2);
  EXPECT_EQ(love, 10);
  EXPECT_EQ(yujo, 16);
}

TEST_F(CharaScript, BirthdaysAndPartners) {
  int month = 0, day = 0;
  Friend(0x6603).GetBirthday(&month, &day);
  // Today is made this friend's own birthday, so the first result is known in advance whatever her
  // date is.
  calendar.SetDate(2002, month, day);
  // The greeting marks her as met before the birthday and partner commands run.
  Friend(0x6603).Hello();
  h.RunMain("TmGetBirthday A, B, C\nTmChoosePartner 0x6603, P");
  int today = 0, tomorrow = 0, yesterday = 0;
  chara->GetBirthdayFriends(&today, &tomorrow, &yesterday);
  EXPECT_EQ(today, 0x6603);
  EXPECT_EQ(h.Var("A"), 0x6603 * 100);
  EXPECT_EQ(h.Var("B"), tomorrow * 100);
  EXPECT_EQ(h.Var("C"), yesterday * 100);
  int partner = -1;
  // The model is asked again after the script with nothing changed in between, so the comparison
  // relies on it choosing the same partner twice.
  chara->ChooseFriendPartner(0x6603, &partner);
  EXPECT_EQ(h.Var("P"), partner * 100);
}

// ---- bad operands: the report under the command's name, and nothing changed or stored ----

struct BadOperand {
  // Used in the failure trace, to show which group a failing row belongs to.
  const char* family;
  // The script line to run. The two .raw rows leave out the variable that should receive the
  // result.
  const char* line;
  // With a text, the caption must start with this name followed by 指令; without one, it must be the
  // whole caption.
  const char* command;
  const char* text;  // the report (UTF-8); null: the daughter reports through her own box
};
// Most reports print ids in decimal, so 0x6610 appears as 26128. The flag and parameter rows sit
// at or beyond the edges of the accepted ranges: 0 and 64 for flags 1-63, 0 and 128 for parameters
// 1-127. PrAddParam is reported under Musume::GetParam, from the read that an add needs.
const BadOperand kBadOperands[] = {
    {"daughter", "PrUpdate 0", "PrUpdate", "指定的模式(0)發生異常"},
    {"daughter", "PrSetParam 0x7777, 5", "Musume::SetParam", nullptr},
    {"daughter", "PrAddParam 0x7777, 5", "Musume::GetParam", nullptr},
    {"daughter", "PrSetElective 1234", "Musume::SetSentaku", nullptr},
    {"parent", "OyaSetParam 128, 5", "Oya::SetParam", nullptr},
    {"parent", "OyaGetParam -1, V", "Oya::GetParam", nullptr},
    {"friend", ".raw TmGetYujo 0x6601", "TmGetYujo", "沒有指定接受友情值的變數"},
    {"friend", ".raw TmGetLove 0x6601", "TmGetLove", "沒有指定接受愛情值的變數"},
    {"friend", "TmGetYujo 0x6600, V", "TmGetYujo", "朋友編號出現異常(26112)"},
    {"friend", "TmSetYujo 0x6610, 5", "TmSetYujo", "朋友編號出現異常(26128)"},
    {"friend", "TmSetLove 0, 5", "TmSetLove", "朋友編號出現異常(0)"},
    {"friend", "TmAddLove 0x7300, 5", "TmAddLove", "朋友編號出現異常(29440)"},
    {"friend", "TmHello -1", "TmHello", "朋友編號出現異常(-1)"},
    {"friend", "TmGetName 0x6699, A$, B$", "TmGetName", "朋友編號6699h不存在"},
    {"friend", "TmSetFlg 0x6601, 64", "TmSetFlg", "旗標編號請設定在1-63的範圍內(朋友=26113, 64)"},
    {"friend", "TmClrFlg 0x6601, 0", "TmClrFlg", "旗標編號請設定在1-63的範圍內(朋友=26113, 0)"},
    {"friend", "TmGetFlg 0x6601, -5, V", "TmGetFlg", "旗標編號請設定在1-63的範圍內(朋友=26113, -5)"},
    {"friend", "TmSetFlg 0x6699, 3", "TmSetFlg", "朋友編號出現異常(26265)"},
    {"friend", "TmSetParam 0x6699, 5, 1", "TmSetParam", "朋友編號出現異常(26265)"},
    {"friend", "TmSetParam 0x6601, 128, 1", "TmSetParam", "參數編號請設定在1-127的範圍內(朋友=26113, 128)"},
    {"friend", "TmGetParam 0x6601, 0, V", "TmGetParam", "參數編號請設定在1-127的範圍內(朋友=26113, 0)"},
    {"friend", "TmChoosePartner 1, V", "TmChoosePartner", "朋友編號出現異常(1)"},
    {"friend", "TmOffSitto 0x6700", "TmOffSitto", "朋友編號出現異常(26368)"},
    {"friend", "TmDisLove 0x6610, 2", "TmDisLove", "朋友編號出現異常(26128)"},
    {"prince", "PrnGetKankei 0x7302, V", "PrnGetKankei", "角色29442不是王子"},
    {"prince", "PrnSetKankei 0x6601, 5", "PrnSetKankei", "角色26113不是王子"},
};

TEST_F(CharaScript, BadOperandsAreReportedAndChangeNothing) {
  for (const BadOperand& c : kBadOperands) {
    SCOPED_TRACE(std::string(c.family) + ": " + c.line);
    // Boxes pile up over the runs, so the last row's have to go before this row's are counted.
    h.boxes.boxes.clear();
    const std::vector<uint8_t> before = SaveBlock();
    // V and A$ get known values first, so a command that stores a result in spite of its report
    // would show. The POKE behind the bad line also proves that the script goes on after the
    // report.
    h.RunMain(std::string("V = 77\nA$ = \"a\"\n") + c.line + "\nPOKE 0, V");
    ASSERT_FALSE(h.boxes.boxes.empty()) << "no report";
    const RecordedBox& box = h.boxes.boxes.back();
    if (c.text) {
      EXPECT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
      EXPECT_EQ(box.TextUtf8(), c.text);
      EXPECT_EQ(box.CaptionUtf8().rfind(std::string(c.command) + "指令", 0), 0u) << box.CaptionUtf8();
      EXPECT_EQ(h.Peek(0), 7700) << "nothing stored";
    } else {
      // Rows without a text check the last box's caption and leave open how many boxes came and
      // what V holds.
      EXPECT_EQ(box.CaptionUtf8(), c.command);
    }
    EXPECT_EQ(h.StrVar("A$"), "a");
    // Compared inside EXPECT_TRUE so that a failure does not print two whole save blocks.
    EXPECT_TRUE(SaveBlock() == before) << "the characters changed";
  }
}

// ---- the scene tasks: the parameter-change notice and the policy screen ----

// A stand-in scene task that lives a given number of frames.
struct FramesTask : Tsks_task, TaskLinkPolicy {
  // Copied into a task when it is built, so a test has to set it before its script creates the
  // task.
  static inline int frames_to_live = 3;
  static inline int created = 0;
  // -1 means that SetMode was not called, which keeps a call with mode 0 apart from no call.
  static inline int mode_set = -1;
  explicit FramesTask(int c) : code(c) { ++created; }
  int GetCode() override { return code; }
  // Returns 0 while frames remain and 16 on the last one, which ends the task. With 3 frames the
  // results are 0, 0, 16; with 1 the first call ends it.
  int Main(Tsks*) override { return --left <= 0 ? 16 : 0; }
  int SetMode(int mode) override { return mode_set = mode, 0; }
  int code;
  int left = frames_to_live;
};
Tsks_task* NewNoticeTask() { return new FramesTask(kNoticeTask); }
Tsks_task* NewPolicyTask() { return new FramesTask(0x1022); }

class TaskScript : public CharaScript {
 protected:
  void SetUp() override {
    CharaScript::SetUp();
    // The factory table outlives the test, so the previous entries are kept here and put back in
    // TearDown.
    prev_notice = SetTaskFactory(kNoticeTask, &NewNoticeTask);
    prev_policy = SetTaskFactory(0x1022, &NewPolicyTask);
    cTsks = &tsks;
    // These are statics and would carry over from the test before.
    FramesTask::created = 0;
    FramesTask::mode_set = -1;
  }
  void TearDown() override {
    cTsks = nullptr;
    SetTaskFactory(kNoticeTask, prev_notice);
    SetTaskFactory(0x1022, prev_policy);
    CharaScript::TearDown();
  }
  // Loads the script and runs frames (tasks, then scripts) until it ends; the frames it took.
  int Run(const std::string& src) {
    EXPECT_TRUE(h.LoadSource(0, "t\\task", src));
    EXPECT_EQ(cMeveSys->Run(0), 0);
    int n = 0;
    while (cMeveSys->IsRunning() && n < 100) tsks.Main(), h.Frame(), ++n;
    // A script that hangs gives 100 here, so the tests fail on the frame count instead of running
    // forever.
    return n;
  }
  Tsks tsks;
  TaskFactory prev_notice = nullptr, prev_policy = nullptr;
};

// Run steps tasks before scripts, so a notice created in frame 1 first runs in frame 2. With 5
// frames to live it ends in frame 6, and the script finishes in frame 7.
TEST_F(TaskScript, NoticeRunWaitsForTheNoticeToEnd) {
  for (int live : {1, 5}) {
    FramesTask::frames_to_live = live;
    FramesTask::created = 0;
    const int frames = Run("POKE 0, 1\nNoticeRun\nPOKE 0, 2");
    EXPECT_EQ(FramesTask::created, 1);
    EXPECT_FALSE(tsks.IsExist(kNoticeTask));
    EXPECT_EQ(h.Peek(0), 200);
    EXPECT_EQ(frames, live + 2) << "one frame to create, the notice's frames, one more";
  }
}

TEST_F(TaskScript, NoticeStartGoesOnAndNoticeWaitWaits) {
  FramesTask::frames_to_live = 6;
  EXPECT_TRUE(h.LoadSource(0, "t\\task", "NoticeStart\nPOKE 0, 1\nNoticeWait\nPOKE 0, 2"));
  ASSERT_EQ(cMeveSys->Run(0), 0);
  // Frames are stepped by hand without tsks.Main, so the notice does not age. The first frame
  // creates it and stops there; the second reaches the POKE and then waits.
  h.Frame();
  EXPECT_TRUE(tsks.IsExist(kNoticeTask));
  EXPECT_NE(h.Peek(0), 100);
  h.Frame();
  EXPECT_EQ(h.Peek(0), 100) << "one frame after the start";
  for (int i = 0; i < 20 && tsks.IsExist(kNoticeTask); ++i) {
    // As long as the notice exists, the line behind NoticeWait must not have run.
    EXPECT_NE(h.Peek(0), 200);
    tsks.Main(), h.Frame();
  }
  // One more frame gives the waiting script the chance to see that the task has gone.
  h.Frame();
  EXPECT_EQ(h.Peek(0), 200);
}

TEST_F(TaskScript, PolicyScreenOpensInModeZeroAndIsWaitedFor) {
  FramesTask::frames_to_live = 4;
  const int frames = Run("OyaPolicy\nPOKE 0, 9");
  EXPECT_EQ(FramesTask::created, 1);
  EXPECT_EQ(FramesTask::mode_set, 0);
  EXPECT_EQ(h.Peek(0), 900);
  // Creation, four frames of the screen and one more give at least 6; a script that did not wait
  // would finish sooner.
  EXPECT_GE(frames, 6);
}

TEST_F(TaskScript, WithoutItsTaskClassTheNoticeDoesNotHang) {
  // Without a factory no notice can be created, so the run and wait commands have nothing to wait
  // for and must go on. TearDown puts the earlier factory back.
  SetTaskFactory(kNoticeTask, nullptr);
  h.boxes.set_aside.insert(B5("Tsks::Create"));
  EXPECT_LT(Run("NoticeRun\nNoticeStart\nNoticeWait\nPOKE 0, 3"), 10);
  EXPECT_EQ(h.Peek(0), 300);
}

}  // namespace
