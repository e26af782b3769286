// The friends view: its gauge rules and steps, single gems on the running game (met and not met, the
// gauge animation each value picks, the faces by school stage, fade-in, hover and click), and the view
// from the hub's holiday menu: the gems of the friends the model holds on the screen, a click that the
// script answers, the close by its button or the right button, and the ways it ends without opening
// (the script refuses, ends without an answer, or is missing) and with a missing picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/mime_ctrl.h"
#include "core/pad.h"
#include "core/snd_man.h"
#include "core/spr.h"
#include "core/tsks_find.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/room.h"
#include "model/room_scene.h"
#include "model/tomodachi.h"
#include "scenes/hub_fixture.h"
#include "scenes/kouyuu_gem.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_kouyuu.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

constexpr int kView = Tsks_sc_kouyuu::kCode;
// Colours of the sample's sheets (sample/kou/*.pic).
constexpr uint32_t kBackdrop = 0xFF34505F, kHover = 0xFFFFD040;
constexpr uint32_t kFirstFace = 0xFF4D90C0;  // friend 1's face before the first school stage
constexpr uint32_t kCloseLook = 0xFF505870, kCloseHoverLook = 0xFF8090C0;
constexpr uint32_t kFriendshipA = 0xFF3060C0, kFriendshipB = 0xFF80B0FF;

Tomodachi* Friend(int id) {
  Tomodachi* f = nullptr;
  cCharaMan->GetFriend(id, &f);
  return f;
}
void Meet(int id, int yujo, int love, bool lover_flag = false) {
  Tomodachi* f = Friend(id);
  ASSERT_NE(f, nullptr);
  f->Hello();
  f->SetYujo(yujo);
  f->SetLove(love);
  FlagArray* flags = nullptr;
  f->GetFlags(&flags);
  if (lover_flag) flags->Set(Tomodachi::kLover);
}
SprRec* Sprite(int32_t handle) {
  SprRec* s = nullptr;
  return SPRgetPtr(handle, &s) == 0 ? s : nullptr;
}

TEST(FriendsGauge, StepsOfAValue) {
  const struct {
    int value, step;
  } cases[] = {{-50, 0}, {-20, 0}, {-19, 1}, {-1, 1}, {0, 2},  {19, 2}, {20, 3},
               {59, 3},  {60, 4},  {79, 4},  {80, 5}, {89, 5}, {90, 6}, {100, 6}};
  for (const auto& c : cases) EXPECT_EQ(KouyuuGem::Bucket(c.value), c.step) << c.value;
}

TEST(FriendsGauge, EachFriendsRuleForFriendshipOrLove) {
  const struct {
    int id, yujo, love;
    bool lover;
    int term;
    char letter;
    int value;
  } cases[] = {
      {0x6601, 85, 95, true, 6, 'b', 85},   // girls always show friendship
      {0x6608, 10, 90, false, 1, 'b', 10},  //
      {0x660F, 10, 80, false, 1, 'r', 60},  // always love, capped until the lover flag
      {0x660F, 10, 40, false, 1, 'r', 40},  //
      {0x660F, 10, 80, true, 1, 'r', 80},   //
      {0x660A, 90, 0, true, 1, 'r', 0},     // the lover flag
      {0x660E, 20, 0, false, 3, 'r', 0},    // third term on: friendship 20 and love at least 20 below it
      {0x660C, 40, 20, false, 4, 'r', 20},  //
      {0x660C, 40, 19, false, 4, 'b', 40},  //
      {0x660B, 19, 90, false, 5, 'b', 19},  // friendship below 20
      {0x660D, 50, 50, false, 2, 'b', 50},  // before the third term
  };
  for (const auto& c : cases) {
    const KouyuuGem::Gauge g = KouyuuGem::ChooseGauge(c.id, c.yujo, c.love, c.lover, c.term);
    EXPECT_EQ(g.letter, c.letter) << std::hex << c.id << std::dec << " " << c.yujo << "/" << c.love;
    EXPECT_EQ(g.value, c.value) << std::hex << c.id << std::dec << " " << c.yujo << "/" << c.love;
  }
}

TEST(FriendsGauge, EveryFriendButOneHasAGemInsideTheScreen) {
  EXPECT_EQ(KouyuuGem::Find(0x6609), nullptr);
  int count = 0;
  for (const FriendRow* r = FriendTable(); r->id != 0; ++r, ++count) {
    const KouyuuGem::Row* g = KouyuuGem::Find(r->id);
    ASSERT_NE(g, nullptr) << std::hex << r->id;
    EXPECT_LE(g->x + KouyuuGem::kWidth, 800);
    EXPECT_LE(g->y + KouyuuGem::kHeight, 600);
  }
  EXPECT_EQ(count, KouyuuGem::kRows);
}

// Single gems on the running game, stepped by the test.
class FriendsGem : public SampleAppTest {
 protected:
  void SetUp() override {
    SampleAppTest::SetUp();
    Start();
    Frames(2);
    cCharaMan->Reset();
  }
  // Frames until the gem has faded in, stepping it once a frame.
  bool FadeIn(KouyuuGem& gem) {
    return Until([&] { return gem.Main(), !gem.IsBusy(); }, 200);
  }
};

TEST_F(FriendsGem, AnIdWithoutAGemIsRefused) {
  for (int id : {0x6609, 0x6600, 0x6610, 0}) {
    KouyuuGem gem;
    EXPECT_EQ(gem.Setup(id, 0, 0, 0, 0), 0xFFFF) << id;
    EXPECT_EQ(gem.Sprite(), 0);
  }
}

TEST_F(FriendsGem, AMetFriendGetsTheGaugeAnimationOfItsValue) {
  const struct {
    int id, yujo, love;
    bool lover;
    const char* name;
  } cases[] = {
      {0x6601, 85, 0, false, "kou\\jemb5.mm"}, {0x6602, -30, 0, false, "kou\\jemb0.mm"},
      {0x660B, 30, 95, true, "kou\\jemr6.mm"}, {0x660F, 0, 80, false, "kou\\jemr4.mm"},
      {0x660F, 0, 80, true, "kou\\jemr5.mm"},
  };
  for (const auto& c : cases) {
    cCharaMan->Reset();
    Meet(c.id, c.yujo, c.love, c.lover);
    KouyuuGem gem;
    ASSERT_EQ(gem.Setup(c.id, 100, 100, 0, 0), 0);
    EXPECT_STREQ(gem.GaugeName(), c.name);
    ASSERT_NE(gem.GaugeMime(), 0) << c.name;
    EXPECT_EQ(cMimeCtrl->IsPlaying(gem.GaugeMime(), 0), 1) << c.name;
    int32_t bank_sprite = 0;
    cMimeCtrl->GetBankSprite(gem.GaugeMime(), 0, &bank_sprite);
    ASSERT_NE(Sprite(bank_sprite), nullptr);
    EXPECT_EQ(Sprite(bank_sprite)->layer, KouyuuGem::kLayer);
    EXPECT_EQ(Sprite(bank_sprite)->x, 100 + KouyuuGem::kGaugeX);
  }
}

TEST_F(FriendsGem, FadesInThenShowsItsHoverFrameAndReportsTheRelease) {
  Meet(0x6603, 40, 0);
  KouyuuGem gem;
  ASSERT_EQ(gem.Setup(0x6603, 216, 72, 0, 0), 0);
  SprRec* s = Sprite(gem.Sprite());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->alpha, 0);
  EXPECT_EQ(s->visible, 1);
  EXPECT_EQ(s->layer, KouyuuGem::kLayer);
  EXPECT_TRUE(gem.IsBusy());
  int halfway = -1;
  ASSERT_TRUE(Until(
      [&] {
        gem.Main();
        if (s->alpha > 0 && s->alpha < 255) halfway = s->alpha;
        return !gem.IsBusy();
      },
      200));
  EXPECT_GT(halfway, 0);  // it faded rather than appearing at once
  EXPECT_EQ(s->alpha, 255);
  // The face of the first school stage, the plate of the friend.
  EXPECT_EQ(s->parts[2].src_x, 192);
  EXPECT_EQ(s->parts[2].src_y, 600);
  EXPECT_EQ(s->parts[3].src_x, 896);
  EXPECT_EQ(s->parts[3].src_y, 176);

  Frame(300, 100);
  EXPECT_EQ(gem.Main(), 0);
  EXPECT_TRUE(gem.Hovered());
  EXPECT_EQ(s->parts[0].width, KouyuuGem::kWidth);
  Frame(300, 100, kPadMouseLeft);
  EXPECT_EQ(gem.Main(), 0);  // the press is not the click
  Frame(300, 100);
  EXPECT_EQ(gem.Main(), 0x6603);
  Frame(600, 100);
  EXPECT_EQ(gem.Main(), 0);
  EXPECT_FALSE(gem.Hovered());
  EXPECT_EQ(s->parts[0].width, 0);
}

TEST_F(FriendsGem, AFriendNotMetIsHiddenAndNeverReacts) {
  KouyuuGem gem;
  ASSERT_EQ(gem.Setup(0x6604, 216, 336, 0, 0), 0);
  EXPECT_EQ(gem.Met(), 0);
  EXPECT_EQ(gem.GaugeMime(), 0);
  EXPECT_STREQ(gem.GaugeName(), "");
  ASSERT_NE(Sprite(gem.Sprite()), nullptr);
  EXPECT_EQ(Sprite(gem.Sprite())->visible, 0);
  ASSERT_TRUE(FadeIn(gem));
  for (int buttons : {0, int{kPadMouseLeft}, 0}) {
    Frame(300, 370, buttons);
    EXPECT_EQ(gem.Main(), 0);
    EXPECT_FALSE(gem.Hovered());
  }
}

TEST_F(FriendsGem, FacesFollowTheSchoolStage) {
  Meet(0x660E, 10, 10);
  cCalendar->SetDate(2003, 6, 1);  // third term: the first school stage change is behind her
  ASSERT_GT(Calendar::GetTermOf(2003, 6, 1), 2);
  KouyuuGem gem;
  ASSERT_EQ(gem.Setup(0x660E, 584, 280, 0, 0), 0);
  EXPECT_EQ(Sprite(gem.Sprite())->parts[2].src_x, 832);
  EXPECT_EQ(Sprite(gem.Sprite())->parts[2].src_y, 664);
}

TEST_F(FriendsGem, DeletingAGemFreesItsSpriteAndAnimation) {
  Meet(0x6601, 50, 0);
  int32_t sprite = 0, mime = 0;
  {
    KouyuuGem gem;
    ASSERT_EQ(gem.Setup(0x6601, 216, 160, 0, 0), 0);
    sprite = gem.Sprite();
    mime = gem.GaugeMime();
  }
  EXPECT_EQ(Sprite(sprite) ? Sprite(sprite)->in_use : 0, 0);
  Mime* m = nullptr;
  EXPECT_NE(cMimeCtrl->GetMime(mime, &m), 0);
}

// The view reached from the hub's holiday menu.
class FriendsView : public Hub {
 protected:
  static Tsks_sc_kouyuu* View() { return FindTaskAs<Tsks_sc_kouyuu>(kView); }
  // The hub in its loop, the daughter clicked and the friends entry of the holiday menu taken.
  void Open() {
    ToLoop();
    cRoomScene->GetRoom()->SetClick(1);
    ASSERT_TRUE(UntilState(1539)) << State();
    ClickEntry(4);
    ASSERT_TRUE(UntilTask(kView, 30));
  }
  bool UntilShown() {
    return Until([] { return View() && ScenePeek(Tsks_sc_kouyuu::kCellHandshake) == Tsks_sc_kouyuu::kShown; }, 300);
  }
  // The view gone and the hub back in its loop.
  bool UntilBack() {
    return Until([] { return !cTsks->IsExist(kView) && State() == 1537; }, 300);
  }
  static int CstX() {
    int x = 0, y = 0, w = 0, h = 0;
    cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
    return x;
  }
  // A click inside the message window.
  void ClickMessage() {
    int32_t handle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(cWinMan->GetHandleOfKind(WinKindNumber(WinKind::MsgWin), &handle), 0);
    cWinMan->GetRect(handle, &x, &y, &w, &h);
    Click(x + w / 2, y + h / 2);
  }
  static bool MessageOpen() {
    BaseWin* w = nullptr;
    return cWinMan->SearchKind(WinKindNumber(WinKind::MsgWin), &w) == 0;
  }
};

TEST_F(FriendsView, ShowsTheMetFriendsAnswersAClickAndClosesBackToTheHub) {
  ToHub();
  Meet(0x6601, 85, 0);
  Meet(0x660F, 0, 80);
  Open();
  const int music = lpcSndMan->GetMusicNumber();
  ASSERT_EQ(music, 4);
  const int cst_x = CstX();
  ASSERT_TRUE(UntilShown());
  Tsks_sc_kouyuu* view = View();
  EXPECT_EQ(view->SavedMusic(), music);
  EXPECT_EQ(CstX(), 800);  // the status panel is out of sight
  EXPECT_EQ(cRoomScene->GetState() & 2, 0);
  // A gem for every friend with one, in the table's order; only the met two show.
  for (int i = 0; i < KouyuuGem::kRows; ++i) {
    const KouyuuGem* gem = view->Gem(i);
    ASSERT_NE(gem, nullptr) << i;
    EXPECT_EQ(gem->Id(), KouyuuGem::Table()[static_cast<size_t>(i)].id);
    const bool met = gem->Id() == 0x6601 || gem->Id() == 0x660F;
    EXPECT_EQ(gem->Met(), met ? 1 : 0) << std::hex << gem->Id();
    EXPECT_EQ(Sprite(gem->Sprite())->visible, met ? 1 : 0) << std::hex << gem->Id();
  }
  EXPECT_EQ(view->Gem(KouyuuGem::kRows), nullptr);
  EXPECT_STREQ(view->Gem(0)->GaugeName(), "kou\\jemb5.mm");
  EXPECT_STREQ(view->Gem(13)->GaugeName(), "kou\\jemr4.mm");

  Frame(700, 40);
  DumpFrame("friends_view");
  EXPECT_EQ(Pixel(268, 198), kFirstFace);                                     // friend 0x6601's face
  EXPECT_EQ(Pixel(84, 318), kBackdrop);                                       // 0x6602 not met: the background
  const uint32_t gauge = Pixel(216 + KouyuuGem::kGaugeX + 20, 160 + 6 + 21);  // its friendship bar
  EXPECT_TRUE(gauge == kFriendshipA || gauge == kFriendshipB) << std::hex << gauge;
  EXPECT_EQ(Pixel(217, 161), kBackdrop);
  EXPECT_EQ(Pixel(640, 400), kCloseLook);

  Frame(316, 200);  // over 0x6601's gem: its hover frame shows round it
  Frame(316, 200);
  EXPECT_EQ(Pixel(217, 161), kHover);
  Click(316, 200);
  EXPECT_TRUE(Until([] { return MessageOpen(); }, 60));
  EXPECT_EQ(ScenePeek(Tsks_sc_kouyuu::kCellRequest), 0x6601 * 100);
  Frames(20);
  ClickMessage();  // the line read
  EXPECT_TRUE(Until([] { return ScenePeek(0) == 0 && !MessageOpen(); }, 60));

  Click(122, 320);  // 0x6602's place: nothing
  Frames(5);
  EXPECT_EQ(ScenePeek(Tsks_sc_kouyuu::kCellRequest), 0);
  EXPECT_FALSE(MessageOpen());

  Frame(680, 390);
  Frame(680, 390);
  EXPECT_EQ(Pixel(640, 400), kCloseHoverLook);
  Click(680, 390);
  ASSERT_TRUE(UntilBack()) << State();
  EXPECT_EQ(ScenePeek(Tsks_sc_kouyuu::kCellRequest), Tsks_sc_kouyuu::kClose);
  EXPECT_EQ(CstX(), cst_x);
  EXPECT_NE(cRoomScene->GetState() & 2, 0);
  EXPECT_EQ(lpcSndMan->GetMusicNumber(), music);
  EXPECT_EQ(lpcSndMan->IsMusicPlaying(), 1);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

TEST_F(FriendsView, TheRightButtonHeldClosesIt) {
  ToHub();
  Meet(0x6605, 30, 0);
  Open();
  ASSERT_TRUE(UntilShown());
  Frame(400, 560, 2);
  Frame(400, 560, 2);
  ASSERT_TRUE(UntilBack()) << State();
  EXPECT_NE(cRoomScene->GetState() & 2, 0);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// The close taken while the script's line about a friend still shows ends the view all the same.
TEST_F(FriendsView, ACloseWhileTheLineShowsEndsTheView) {
  ToHub();
  Meet(0x6601, 85, 0);
  Open();
  ASSERT_TRUE(UntilShown());
  Click(316, 200);
  ASSERT_TRUE(Until([] { return MessageOpen(); }, 60));
  Frames(20);
  Click(680, 390);
  ASSERT_TRUE(UntilBack()) << State();
  EXPECT_FALSE(MessageOpen());
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// The sample's script meets four classmates when the daughter knows no one, so its view has gems.
TEST_F(FriendsView, TheSampleScriptIntroducesClassmatesToAnEmptyView) {
  ToHub();
  Open();
  ASSERT_TRUE(UntilShown());
  int shown = 0;
  for (int i = 0; i < KouyuuGem::kRows; ++i) shown += View()->Gem(i)->Met();
  EXPECT_EQ(shown, 4);
  Frame(400, 560, 2);
  ASSERT_TRUE(UntilBack()) << State();
}

// Without the script's consent the view ends before it changes the room or the status panel; a missing
// script gives its load box and ends the same way.
class FriendsViewRefused : public FriendsView {
 protected:
  void Check(const char* box_caption) {
    ToHub();
    Meet(0x6601, 50, 0);
    const int32_t background = cRoomScene->Background();
    Open();
    const int cst_x = CstX();
    ASSERT_TRUE(UntilBack()) << State();
    EXPECT_EQ(cRoomScene->Background(), background);
    EXPECT_NE(cRoomScene->GetState() & 2, 0);
    EXPECT_EQ(CstX(), cst_x);
    EXPECT_EQ(lpcSndMan->GetMusicNumber(), 4);
    EXPECT_EQ(lpcSndMan->IsMusicPlaying(), 1);
    if (box_caption) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), box_caption);
      EXPECT_NE(boxes.boxes[0].TextUtf8().find("sys\\kouyuu.BBN"), std::string::npos);
    } else {
      EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
    }
  }
};

TEST_F(FriendsViewRefused, TheScriptRefuses) {
  Script("sys/kouyuu", "POKE 1, 2\nEND\n");
  Check(nullptr);
}

TEST_F(FriendsViewRefused, TheScriptEndsWithoutAnAnswer) {
  Script("sys/kouyuu", "END\n");
  Check(nullptr);
}

TEST_F(FriendsViewRefused, TheScriptIsMissing) {
  std::filesystem::remove(Path("MEV/sys/kouyuu.BBN"));
  Check("MeveSys::Load");
}

// A missing sheet is reported; the view still opens, takes its close and gives the room back.
class FriendsViewMissingPicture : public FriendsView {
 protected:
  void Check(const char* file, const std::vector<std::string>& expected_captions) {
    std::filesystem::remove(Path(file));
    ToHub();
    Meet(0x6601, 50, 0);
    Open();
    ASSERT_TRUE(UntilShown());
    std::vector<std::string> captions;
    for (const RecordedBox& b : boxes.boxes) captions.push_back(b.CaptionUtf8());
    EXPECT_EQ(captions, expected_captions);
    Frame(400, 560, 2);
    ASSERT_TRUE(UntilBack()) << State();
    EXPECT_NE(cRoomScene->GetState() & 2, 0);
  }
};

TEST_F(FriendsViewMissingPicture, TheBackground) { Check("kou/kouyuu.bm", {"TPXload", "TexBase::CreateTexBase"}); }

TEST_F(FriendsViewMissingPicture, TheGauges) { Check("kou/jem.bm", {"TPXload"}); }

}  // namespace
