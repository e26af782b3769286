// The talk, choice, menu and command-bar windows over the sample game's own pictures (built with
// cvtool sample, as ./run lays out its game folder): a scene with every kind open loads without a
// box and draws each window's frame, face, texts and buttons where they stand.
#include <gtest/gtest.h>

#include <memory>

#include "core/tpx_load.h"
#include "model/item_man.h"
#include "platform/big5.h"
#include "sample_win_fixture.h"
#include "script/meve_sys.h"
#include "windows/adv_textures.h"
#include "windows/balloon_win.h"
#include "windows/bou_sts_win.h"
#include "windows/btl_para_win.h"
#include "windows/cmd_bar_win.h"
#include "windows/cmd_menu_win.h"
#include "windows/cst_win.h"
#include "windows/discard_win.h"
#include "windows/face_win.h"
#include "windows/file_win.h"
#include "windows/info_win.h"
#include "windows/item_win.h"
#include "windows/msg_win.h"
#include "windows/sel_win.h"
#include "windows/stg_win.h"
#include "windows/sts_win.h"
#include "windows/town_info_win.h"
#include "windows/uit_win.h"
#include "windows/wm_item_panel.h"

namespace {

class SampleWindows : public SampleWinTest {
 protected:
  template <class W>
  W* Open(WinKind kind, int x = 0, int y = 0, int count = 0, int variant = 0, const char* picture = nullptr) {
    WinOpenParam p = WinOpenBlock(WinKindNumber(kind), x, y, 0, 0);
    p.count = count;
    p.variant = variant;
    p.picture = picture;
    return OpenAs<W>(p);
  }
};

TEST_F(SampleWindows, EveryKindDrawsFromTheSamplePictures) {
  int32_t msg_handle = 0;
  auto* msg = Open<MsgWin>(WinKind::MsgWin);
  cWinMan->GetHandleOfKind(WinKindNumber(WinKind::MsgWin), &msg_handle);
  auto* left = Open<FaceWin>(WinKind::FaceWin, 0, 0, 0, 0, "a01*");
  auto* right = Open<FaceWin>(WinKind::FaceWin, 0, 0, 0, 1, "a02*");
  auto* info1 = Open<Info1Win>(WinKind::Info1Win);
  auto* info2 = Open<Info2Win>(WinKind::Info2Win);
  auto* sel = Open<SelWin>(WinKind::SelWin, 0, 0, 2);
  auto* menu = Open<CmdMenuWin>(WinKind::CmdMenuWin, 40, 40, 2);
  auto* bar = Open<CmdBarWin>(WinKind::CmdBarWin);
  ASSERT_TRUE(msg && left && right && info1 && info2 && sel && menu && bar);
  EXPECT_EQ(left->Code(), "a010");
  EXPECT_EQ(right->Code(), "a020");
  EXPECT_EQ(right->Name(), B5("吉普"));
  msg->SetText(B5("早安。"));
  msg->SetWait(1);
  info1->SetText(B5("養育費   1000元"));
  info2->SetText(B5("打工"));
  info2->SetIcon(1);
  sel->AddChoice(1, B5("去學校"));
  sel->AddChoice(2, B5("在家休息"));
  menu->SetTitle(1);
  menu->AddItem(1, B5("記錄"));
  menu->AddItem(2, B5("讀取"));
  for (int i = 0; i < 30; ++i) Tick(785, 100);  // long enough for every opening; the bar comes out

  ExpectNoBox();
  struct Spot {
    const char* what;
    int x, y;
  };
  for (Spot s : {Spot{"message frame", 205, 570}, Spot{"wait icon", 200 + 344 + 16, 456 + 98 + 10},
                 Spot{"left face", 24 + 70, 396 + 80}, Spot{"left name plate", 24 + 20, 396 + 170},
                 Spot{"right face", 600 + 70, 396 + 80}, Spot{"info frame", 576 + 4, 328 + 4},
                 Spot{"info icon", 32 + 150, 192 + 18}, Spot{"choice", 320 + 16 + 4, 248 + 16 + 4},
                 Spot{"menu title bar", 40 + 150, 40 + 8}, Spot{"menu entry", 40 + 20, 40 + 32 + 10},
                 Spot{"command button", 768 + 16, 16 + 16}}) {
    EXPECT_TRUE(Drawn(s.x, s.y)) << s.what;
  }
  // The balloon stands where the message window stood.
  cWinMan->Close(msg_handle);
  for (int i = 0; i < 20; ++i) Tick(785, 100);
  EXPECT_FALSE(Drawn(205, 570));
  auto* balloon = Open<BalloonWin>(WinKind::BalloonWin, 0, 0, 0, 1);
  ASSERT_NE(balloon, nullptr);
  balloon->SetText("...");
  for (int i = 0; i < 20; ++i) Tick(785, 100);
  EXPECT_TRUE(Drawn(192 + 4, 456 + 60));
  ExpectNoBox();
}

// The status sheet and the custom status panel beside it, on their own sample sheets.
TEST_F(SampleWindows, StatusWindowsDrawFromTheSampleSheets) {
  auto* cst = Open<CstWin>(WinKind::CstWin);
  ASSERT_NE(cst, nullptr);
  cWinMan->ShowCstWin();
  auto* sts = Open<StsWin>(WinKind::StsWin);
  ASSERT_NE(sts, nullptr);
  for (int i = 0; i < 20; ++i) Tick(0, 599);
  ExpectNoBox();
  EXPECT_TRUE(cst->Compact());
  EXPECT_TRUE(Drawn(8 + 300, 104 + 40));     // the sheet's body
  EXPECT_TRUE(Drawn(8 + 300, 104 + 270));    // its bottom strip
  EXPECT_TRUE(Drawn(512 + 100, 104 + 180));  // the panel's bottom, beside it
}

// The item windows over the sample's items: each tab lists its group of the catalogue, the dress
// window the dresses, and every frame, row and the count picker draws from the sample sheets.
TEST_F(SampleWindows, ItemWindowsListTheSampleItemsByGroup) {
  ItemMan items;
  cItemMan = &items;
  struct Unset {
    ~Unset() { cItemMan = nullptr; }
  } unset;
  for (int id : {80, 81, 32, 1100, 3105, 3121, 3200, 3310, 4000, 4002, 4004, 4006, 5001, 5100}) items.AddItem(id, 1);
  auto shown = [](const ItemListWin& w) {
    std::vector<int> ids;
    for (int i = 0; i < w.Rows(); ++i) {
      auto* r = w.Parts()->Find<WMparts_ItemPanel>(w.FirstRowId() + i);
      if (r && !r->Hidden()) ids.push_back(r->Item());
    }
    return ids;
  };
  auto* item = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(item, nullptr);
  for (int i = 0; i < 3; ++i) Tick(0, 599);
  EXPECT_EQ(shown(*item), (std::vector<int>{5001}));
  struct Tab {
    int tab, button_x;
    std::vector<int> ids;
  } const tabs[] = {{1, 224, {3105, 3121, 3200, 3310}}, {2, 264, {4000, 4002, 4004, 4006}}, {3, 184, {1100, 5100}}};
  for (const Tab& t : tabs) {
    input_->Step({232 + t.button_x + 10, 64 + 10, kPadMouseLeft, 0, {}});
    cWinMan->Main();
    Tick(232 + t.button_x + 10, 64 + 10);
    EXPECT_EQ(item->GetTab(), t.tab);
    EXPECT_EQ(shown(*item), t.ids) << t.tab;
  }

  auto* kise = Open<KiseWin>(WinKind::KiseWin);
  auto* uit = Open<UitWin>(WinKind::UitWin, 0, 400);
  auto* discard = Open<DiscardWin>(WinKind::DiscardWin);
  ASSERT_TRUE(kise && uit && discard);
  const int offer[] = {5001, 1100};
  uit->AddIds(2, offer, 1);
  uit->SetTitle(B5("要買什麼？"));
  for (int i = 0; i < 3; ++i) Tick(0, 599);
  EXPECT_EQ(shown(*kise), (std::vector<int>{32, 80, 81}));
  EXPECT_EQ(shown(*uit), (std::vector<int>{5001, 1100}));
  struct Spot {
    const char* what;
    int x, y;
  };
  for (Spot s : {Spot{"item window top", 232 + 100, 64 + 4}, Spot{"item window bottom", 232 + 100, 64 + 9 * 32 + 16},
                 Spot{"item row", 232 + 8 + 100, 64 + 32 + 16}, Spot{"dress window top", 424 + 310, 64 + 4},
                 Spot{"owner-filled top", 310, 400 + 4}, Spot{"count picker", 568 + 4, 360 + 40}})
    EXPECT_TRUE(Drawn(s.x, s.y)) << s.what;
  ExpectNoBox();
}

// The save file window on the sample's sheet: panels, title, page buttons and dialog buttons.
TEST_F(SampleWindows, FileWindowDrawsFromTheSampleSheet) {
  auto* file = Open<FileWin>(WinKind::FileWin);
  ASSERT_NE(file, nullptr);
  for (int i = 0; i < 3; ++i) Tick(0, 599);
  ExpectNoBox();
  struct Spot {
    const char* what;
    int x, y;
  };
  for (Spot s : {Spot{"first panel", 100, 104 + 4}, Spot{"last panel", 400 + 300, 440 + 40},
                 Spot{"title", 312 + 80, 24 + 8}, Spot{"page button", 376 + 16 * 4 + 8, 48 + 8},
                 Spot{"export button", 504 + 160, 32 + 16}, Spot{"import button", 504 + 160, 64 + 16}}) {
    EXPECT_TRUE(Drawn(s.x, s.y)) << s.what;
  }
}

// The town information window over the sample's first issue: its feature and articles listed, an
// article's picture shown.
TEST_F(SampleWindows, TownInformationDrawsFromTheSampleTables) {
  auto* town = Open<TownInfoWin>(WinKind::TownInfoWin);
  ASSERT_NE(town, nullptr);
  for (int i = 0; i < 3; ++i) Tick(0, 599);
  // The notebook's sheet "win_gnt", which the date box's calendar cell draws from, comes with the
  // notebook's sample; nothing else may be missing.
  for (const RecordedBox& b : boxes.boxes) EXPECT_NE(b.TextUtf8().find("win_gnt"), std::string::npos) << b.TextUtf8();
  boxes.boxes.clear();
  ASSERT_EQ(town->Info()->Lines().size(), 3u);
  EXPECT_EQ(town->Info()->Lines()[0].entry->id, 51);
  EXPECT_TRUE(Drawn(208 + 300, 24 + 20));  // the frame
  int height = 0;
  town->Info()->Show(1, &height);
  Tick(0, 599);
  EXPECT_EQ(height, 720);
  EXPECT_TRUE(Drawn(208 + 100, 24 + 56 + 100));  // the picture
  ExpectNoBox();
}

// The adventure windows over the sample: the four area maps the daughter owns open every stage of the
// stage choice, and the status panel and battle values window draw from the sample's adventure sheet.
TEST_F(SampleWindows, AdventureWindowsDrawFromTheSampleSheets) {
  MeveSys meve;
  ItemMan items;
  cMeveSys = &meve;
  cItemMan = &items;
  struct Scene : AdvSceneTextures {
    int32_t sheet = 0;
    int32_t BoukenTexture() const override { return sheet; }
    int32_t BattleTexture() const override { return 0; }
  } scene;
  struct Unset {
    Scene& scene;
    ~Unset() {
      delete cWinMan;
      cWinMan = nullptr;
      SetAdvSceneTextures(nullptr);
      if (scene.sheet) TPXrelease(scene.sheet);
      cItemMan = nullptr;
      cMeveSys = nullptr;
    }
  } unset{scene};
  ASSERT_EQ(TPXload(&scene.sheet, "bou\\bouken"), 0);
  SetAdvSceneTextures(&scene);
  for (int id : {4000, 4002, 4004, 4006}) items.AddItem(id, 1);

  auto* stg = Open<StgWin>(WinKind::StgWin);
  ASSERT_NE(stg, nullptr);
  EXPECT_EQ(stg->Stages(), (std::array<int, 5>{1, 2, 3, 4, 5}));
  for (int i = 0; i < 3; ++i) Tick(0, 599);
  struct Spot {
    const char* what;
    int x, y;
  };
  for (Spot s : {Spot{"stage frame top", 192 + 200, 48 + 4}, Spot{"stage picture", 192 + 8 + 48, 48 + 32 + 48},
                 Spot{"panel background", 192 + 8 + 96 + 200, 48 + 32 + 90},
                 Spot{"stage frame bottom", 192 + 200, 48 + 288 + 24 + 8}})
    EXPECT_TRUE(Drawn(s.x, s.y)) << s.what;
  cWinMan->Delete(stg->GetHandle());

  auto* sts = Open<BouStsWin>(WinKind::BouStsWin);
  auto* para = Open<BtlParaWin>(WinKind::BtlParaWin);
  ASSERT_TRUE(sts && para);
  for (int i = 0; i < 3; ++i) Tick(0, 599);
  for (Spot s : {Spot{"status panel", 520 + 240, 352 + 100}, Spot{"equipment button", 520 + 16 + 4, 352 + 120 + 4},
                 Spot{"end button", 520 + 8 + 4, 352 + 168 + 4}, Spot{"battle values page", 240 + 250, 104 + 100},
                 Spot{"skills tab", 240 + 196 + 4, 104 + 4}})
    EXPECT_TRUE(Drawn(s.x, s.y)) << s.what;
  ExpectNoBox();
}

}  // namespace
