// The places: the place list and its edge cases, the opening rules, the hour table, the hover and click
// tests, where the picture opens and slides, the icons drawn on the map, and the visit counters' save
// block (round trip, unknown ids, a cut block at every length, a new game).
#include "model/spot_man.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../core/graphics_fixture.h"
#include "core/byte_stream.h"
#include "core/flag_array.h"
#include "core/pad.h"
#include "core/save_game.h"
#include "core/tpx.h"
#include "core/tpx_load_format.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/sch_man.h"
#include "model/tomodachi.h"
#include "platform/big5.h"
#include "platform/image.h"
#include "script/meve_sys.h"
#include "support/game_folder_mount.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"

namespace {

std::string Line(int id, int area, int kind, int x, int y, const char* name = "店", const char* c1 = "一",
                 const char* c2 = "", const char* c3 = "") {
  char line[256];
  std::snprintf(line, sizeof line, "%d, %d,\t%d,%d,%d,\"%s\",\"%s\",\"%s\",\"%s\"", id, area, kind, x, y, name, c1, c2,
                c3);
  return line;
}

// Hour table records: for each id from 1 to max_id and each stage, hour h's values are
// (id, stage, h, 0) so that a record read from the wrong place shows.
std::string HourTable(int max_id) {
  std::string out;
  for (int id = 1; id <= max_id; ++id)
    for (int s = 0; s < 3; ++s)
      for (int h = 11; h <= 18; ++h) {
        const int32_t v[4] = {id, s + 1, h, 0};
        out.append(reinterpret_cast<const char*>(v), sizeof v);
      }
  return out;
}

class SpotManTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    MountTestGameFolder(folder.slash());
    // One schedule item: the job 1102 that opens place 27 once done.
    WriteTable(folder, "et/40.b",
               {"500,1000", "1102,\"工作室\",\"打工\"", "\"幫忙\"", "\"幫忙\",\"\",\"\"", ",,", ",,", "\"小學\",64,64",
                "2,300,400,500", "\"0x100\",,1", "\"0x100\",1.0,0.5,0.0", "\"-\"", "\"-\"", "\"-\"", "\"-\"", "\"-\"",
                "\"-\"", "\"-\""});
    cCalendar = new Calendar;
    cCharaMan = new CharaMan;
    cSchMan = new SchMan;
    cMeveSys = new MeveSys;
  }
  void TearDown() override {
    delete spots;
    spots = nullptr;
    delete cMeveSys;
    cMeveSys = nullptr;
    delete cSchMan;
    cSchMan = nullptr;
    delete cCharaMan;
    cCharaMan = nullptr;
    delete cCalendar;
    cCalendar = nullptr;
    UnmountTestGameFolder();
    GraphicsTest::TearDown();
  }
  // A manager with this place list.
  SpotMan& Load(const std::vector<std::string>& lines) {
    WriteTable(folder, "et/50.b", lines);
    delete spots;
    spots = new SpotMan;
    EXPECT_EQ(spots->LoadSpotList(), 0);
    return *spots;
  }
  BaseSpot* Find(int id) {
    BaseSpot* s = nullptr;
    spots->SearchSpot(id, &s);
    return s;
  }
  static void Meet(int id) {
    Tomodachi* f = nullptr;
    ASSERT_EQ(cCharaMan->GetFriend(id, &f), 0);
    f->Hello();
  }
  static void Mouse(int x, int y, int drag_state = 0) {
    PadMouse* m = PADgetMouse();
    m->x = static_cast<int16_t>(x);
    m->y = static_cast<int16_t>(y);
    m->drag_state = static_cast<int16_t>(drag_state);
  }
  std::vector<int> Closed() {
    std::vector<int> ids;
    for (int id : {1, 23, 24, 25, 26, 27, 28, 29, 34, 69, 70, 71, 72})
      if (BaseSpot* s = Find(id); s && !s->IsEnable()) ids.push_back(id);
    return ids;
  }
  std::vector<std::string> Lines(const std::vector<int>& ids) {
    std::vector<std::string> lines;
    int x = 0;
    for (int id : ids) lines.push_back(Line(id, 1, 1, x += 40, 100));
    return lines;
  }

  TempDir folder;
  SpotMan* spots = nullptr;
};

TEST_F(SpotManTest, ThePlaceListFillsTheSlotsInFileOrder) {
  SpotMan& m = Load({Line(5, 2, 1, 10, 20, "公園", "A", "", "C"), Line(3, 1, 16, 30, 40, "書店", "甲", "乙", ""),
                     Line(7, 1, 17, 50, 60)});
  BaseSpot* park = Find(5);
  ASSERT_NE(park, nullptr);
  EXPECT_EQ(park->GetArea(), 2);
  EXPECT_STREQ(park->Name(), B5("公園"));
  EXPECT_STREQ(park->Comment(), "A\nC");  // an empty middle line leaves no break
  EXPECT_STREQ(Find(3)->Comment(), B5("甲\n乙"));
  int w = 0, h = 0;
  park->GetIconSize(&w, &h);
  EXPECT_EQ(w, 32);
  // Icon kind 17 is reported and the place keeps no icon size: never drawn or hit.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "BaseSpot::SetIconTypeAndXY");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "圖示種類(0011h)異常");
  Find(7)->GetIconSize(&w, &h);
  EXPECT_EQ(w, 0);
  m.Start();
  m.Main();
  EXPECT_EQ(m.IconPart(2).width, 0);
  Mouse(70, 75, 3);
  m.Main();
  m.Main();
  EXPECT_EQ(m.GetHoverSpot(), 0);
  // Handles name slots in file order.
  EXPECT_EQ(m.SetSpotName(0xE0001, "x"), 0);
  EXPECT_STREQ(Find(3)->Name(), "x");
  EXPECT_EQ(m.SetSpotName(0xE0003, "x"), 0xffff);  // empty slot
  EXPECT_EQ(m.SetSpotName(0xE0058, "x"), 0xffff);  // slot 88
}

TEST_F(SpotManTest, TextsAreCutToTheirFields) {
  const std::string long_name(80, 'n'), long_comment(80, 'c');
  Load({Line(1, 1, 1, 0, 0, long_name.c_str(), long_comment.c_str(), long_comment.c_str(), "")});
  EXPECT_EQ(std::strlen(Find(1)->Name()), 63u);
  // Each quoted line keeps 63 bytes; the comment as a whole keeps 127.
  EXPECT_EQ(std::strlen(Find(1)->Comment()), 127u);
  EXPECT_EQ(std::string(Find(1)->Comment()).substr(0, 64), std::string(63, 'c') + "\n");
}

TEST_F(SpotManTest, An89thPlaceIsReportedAndDropped) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 89; ++i) lines.push_back(Line(i, 1, 1, i, 0));
  SpotMan& m = Load(lines);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "SpotMan::SearchFreeSpotHandle");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "無法發現地點控制空檔");
  EXPECT_EQ(Find(89), nullptr);
  EXPECT_NE(Find(88), nullptr);
  int32_t handle = 1;
  EXPECT_EQ(m.CreateSpot(&handle, 1, 90, 0, 0, 1), 0xffff);
  EXPECT_EQ(handle, 0);
}

TEST_F(SpotManTest, AMissingListGivesNoPlaces) {
  SpotMan m;
  EXPECT_EQ(m.LoadSpotList(), 0xffff);
  BaseSpot* s = nullptr;
  EXPECT_EQ(m.SearchSpot(1, &s), 0xffff);
}

TEST_F(SpotManTest, TheOpeningRules) {
  SpotMan& m = Load(Lines({1, 23, 24, 25, 26, 27, 28, 29, 34, 69, 70, 71, 72}));
  // Nobody met, friend 0x660A's value low, item 1102 never done, flag 79 clear: all but place 1 closed.
  m.Start();
  EXPECT_EQ(Closed(), (std::vector<int>{23, 24, 25, 26, 27, 28, 29, 34, 69, 70, 71, 72}));
  // Everyone met and the value at 300: only 27 and 34 depend on what is left.
  for (int id : {0x6602, 0x660C, 0x6606, 0x6605, 0x6604, 0x660E}) Meet(id);
  Tomodachi* f = nullptr;
  ASSERT_EQ(cCharaMan->GetFriend(0x660A, &f), 0);
  f->SetParam(3, 300);
  m.Start();
  EXPECT_EQ(Closed(), (std::vector<int>{27, 34}));
  f->SetParam(3, 299);
  m.Start();
  EXPECT_EQ(Closed(), (std::vector<int>{24, 25, 26, 27, 34}));
  // Item 1102 done once: places 27 and 24 open.
  ASSERT_EQ(cSchMan->IncCount(1102, 0), 0);
  m.Start();
  EXPECT_EQ(Closed(), (std::vector<int>{25, 26, 34}));
}

TEST_F(SpotManTest, Place34TakesItsTextsFromTheFlagsAndCell183) {
  SpotMan& m = Load(Lines({34}));
  FlagArray* flags = nullptr;
  ASSERT_EQ(cMusume->GetFlags(&flags), 0);
  flags->Set(79);
  m.Start();
  EXPECT_EQ(Closed(), std::vector<int>{});
  EXPECT_STREQ(Find(34)->Name(), B5("鬼屋"));
  EXPECT_STREQ(Find(34)->Comment(), B5("　謠傳會出現鬼怪的古老洋館"));
  cMeveSys->Poke(183, 1);
  m.Start();
  EXPECT_EQ(plat::Big5ToUtf8(Find(34)->Name()), "林美華的房子");
  EXPECT_EQ(plat::Big5ToUtf8(Find(34)->Comment()), "　同班同學林美華的家");
  flags->Set(125);
  m.Start();
  EXPECT_STREQ(Find(34)->Name(), B5("空屋"));
  EXPECT_STREQ(Find(34)->Comment(), B5("　好像沒有人居住的樣子......"));
}

TEST_F(SpotManTest, HourValuesComeFromTheRecordOfTheIdAndStage) {
  folder.Write("et/spdb.b", HourTable(4).substr(0, 128 * 3 * 3 + 60));  // place 4 only partly there
  SpotMan& m =
      Load({Line(2, 1, 1, 0, 0), Line(99, 1, 1, 0, 0), Line(0, 1, 1, 0, 0), Line(-3, 1, 1, 0, 0), Line(4, 1, 1, 0, 0)});
  int32_t v[4] = {};
  // The school stage follows the date: elementary school, middle school, high school.
  for (int stage = 0; stage < 3; ++stage) {
    cCalendar->SetDate(stage == 0 ? 2002 : stage == 1 ? 2003 : 2006, 5, 1);
    m.Start();
    cCalendar->SetHour(13);
    EXPECT_EQ(m.GetSpotHour(2, v), 3);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], stage + 1);
    EXPECT_EQ(v[2], 13);
    // Ids below 1 and a record the file does not hold whole have no hours (not the first record's).
    EXPECT_EQ(m.GetSpotHour(0, v), 0);
    EXPECT_EQ(m.GetSpotHour(-3, v), 0);
    EXPECT_EQ(m.GetSpotHour(4, v), 0);
    EXPECT_EQ(m.GetSpotHour(99, v), 0);
  }
  for (int hour : {9, 10, 19}) {
    cCalendar->SetHour(hour);
    v[0] = 5;
    EXPECT_EQ(m.GetSpotHour(2, v), 0) << hour;
    EXPECT_EQ(v[0], 0);
  }
  const int32_t some[4] = {0, 7, 0, 5};
  Find(2)->SetHour(15, some);
  cCalendar->SetHour(15);
  EXPECT_EQ(m.GetSpotHour(2, v), 2);  // a count of the non-zero values
  EXPECT_EQ(Find(2)->SetHour(19, some), 0xffff);
}

TEST_F(SpotManTest, HoverAndClickTakeTheHigherSlotAndAClickStopsTheTests) {
  SpotMan& m = Load({Line(10, 1, 1, 100, 100), Line(11, 1, 7, 110, 110)});
  m.Start();
  m.Main();  // icon sizes
  m.Main();  // shown
  EXPECT_EQ(m.State(), SpotMan::kHitTest);
  Mouse(115, 115);
  m.Main();
  EXPECT_EQ(m.GetHoverSpot(), 11);
  EXPECT_EQ(m.GetSelectSpot(), 0);
  EXPECT_EQ(m.IconPart(1).src_y, 424 + 32);  // kind 7's hover picture
  EXPECT_EQ(m.IconPart(0).src_y, 424);
  // The edges: x + 32 is outside.
  Mouse(141, 115);
  m.Main();
  EXPECT_EQ(m.GetHoverSpot(), 11);
  Mouse(142, 115);
  m.Main();
  EXPECT_EQ(m.GetHoverSpot(), 0);
  EXPECT_EQ(m.IconPart(1).src_y, 352);
  // Scrolled by 100: the map pixel under the mouse moves.
  m.SetScroll(100, 0);
  Mouse(5, 105, 3);
  m.Main();
  EXPECT_EQ(m.GetSelectSpot(), 10);
  EXPECT_EQ(m.State(), SpotMan::kClicked);
  Mouse(800, 0, 3);
  m.Main();
  EXPECT_EQ(m.GetSelectSpot(), 10);  // no tests until cleared
  m.ResetAll();
  EXPECT_EQ(m.GetSelectSpot(), 0);
  EXPECT_EQ(m.State(), SpotMan::kClicked);
  m.ClearSelect();
  EXPECT_EQ(m.State(), SpotMan::kShow);
}

TEST_F(SpotManTest, ThePictureOpensBesideTheMouseOrAtItsPlaceAndSlides) {
  SpotMan& m = Load({Line(1, 1, 1, 0, 0)});
  struct Case {
    int mx, my, x, y;
  };
  for (Case c : {Case{100, 300, 140, 172}, {100, 313, 140, 184}, {400, 100, 176, 0}, {399, 599, 439, 184}}) {
    Mouse(c.mx, c.my);
    m.OpenPicture(3);
    int x = 0, y = 0;
    m.GetPicturePosition(&x, &y);
    EXPECT_EQ(x, c.x) << c.mx << "," << c.my;
    EXPECT_EQ(y, c.y) << c.mx << "," << c.my;
  }
  EXPECT_EQ(m.PicturePart().width, 192);
  EXPECT_EQ(m.PicturePart().height, 256);
  m.ClosePicture();
  EXPECT_EQ(m.SlidePicture(1), 0xffff);  // nothing open
  EXPECT_EQ(m.PicturePart().width, 0);
}

TEST_F(SpotManTest, ThePictureSlidesToItsPlaceAndBack) {
  plat::Image picture;
  picture.width = 192;
  picture.height = 256;
  picture.pixels.assign(192 * 256, 0xFF336699u);
  folder.Write("ode/sg07.bm", TpxWriteBm(picture));
  TestClock clock;
  SpotMan& m = Load({Line(1, 1, 1, 0, 0)});
  Mouse(100, 300);
  m.OpenPicture(7);
  ASSERT_NE(m.PicturePart().texture, 0);
  auto at = [&] {
    SprRec* r = nullptr;
    SPRgetPtr(m.PictureSprite(), &r);
    return r ? std::pair{r->x, r->y} : std::pair{-1, -1};
  };
  EXPECT_EQ(at(), (std::pair{140, 172}));
  // To the fixed place over 100 ms, truncated on the way, exactly there at the end.
  ASSERT_EQ(m.SlidePicture(0), 0);
  clock.Advance(50);
  m.Main();
  EXPECT_EQ(at(), (std::pair{222, 150}));
  clock.Advance(60);
  m.Main();
  EXPECT_EQ(at(), (std::pair{304, 128}));
  // And back beside the mouse.
  ASSERT_EQ(m.SlidePicture(1), 0);
  clock.Advance(25);
  m.Main();
  EXPECT_EQ(at(), (std::pair{263, 139}));
  clock.Advance(100);
  m.Main();
  EXPECT_EQ(at(), (std::pair{140, 172}));
  // Closing with the outing: the picture goes.
  m.Close();
  m.Main();
  EXPECT_EQ(m.PicturePart().width, 0);
  EXPECT_EQ(m.SlidePicture(1), 0xffff);
}

TEST_F(SpotManTest, IconsAreDrawnAtTheirMapPositionsLessTheScroll) {
  // An icon sheet in which every icon kind's picture and hover picture have colours of their own.
  int32_t sheet = 0;
  ASSERT_EQ(TPXcreate(&sheet, 256, 520, "odeparts"), 0);
  for (int k = 1; k <= 16; ++k) {
    const int c = (k - 1) % 6, r = (k - 1) / 6;
    TpxColor normal{255, k * 10, 0, 0}, hover{255, 0, k * 10, 0};
    TPXfillRect(sheet, 8 + 32 * c, 320 + 32 * r, 32, 32, &normal);
    TPXfillRect(sheet, 8 + 32 * c, 424 + 32 * r, 32, 32, &hover);
  }
  SpotMan& m = Load({Line(1, 1, 1, 100, 100), Line(2, 1, 16, 900, 200), Line(23, 1, 8, 300, 300)});
  m.SetIconTexture(sheet);
  m.Start();  // place 23 closed: nobody met
  Mouse(700, 500);
  for (int i = 0; i < 3; ++i) m.Main();
  Frame();
  EXPECT_EQ(At(110, 110), 0xFF0A0000u);  // kind 1
  EXPECT_EQ(At(310, 310), 0xFF000000u);  // closed: not drawn
  m.SetScroll(800, 0);
  Mouse(110, 210);
  m.Main();
  Frame();
  EXPECT_EQ(At(110, 210), 0xFF00A000u);  // kind 16, hovered
  EXPECT_EQ(At(110, 110), 0xFF000000u);  // place 1 scrolled out
  m.Close();
  m.Main();
  Frame();
  EXPECT_EQ(At(110, 210), 0xFF000000u);
  EXPECT_EQ(m.State(), SpotMan::kClosed);
}

TEST_F(SpotManTest, TheSaveBlockRoundTripsAndSkipsUnknownIds) {
  SpotMan& m = Load({Line(4, 1, 1, 0, 0), Line(9, 1, 1, 0, 0)});
  Find(4)->SetRaiten(3);
  Find(9)->SetComeIn(-2);
  ByteWriter w;
  EXPECT_EQ(m.Save(w), 0);
  EXPECT_EQ(w.Bytes().size(), 12u * 3);
  std::vector<uint8_t> bytes = w.Bytes();
  // A block naming id 5, which no place has, between the others.
  const int32_t extra[3] = {5, 8, 8};
  bytes.insert(bytes.begin() + 12, reinterpret_cast<const uint8_t*>(extra),
               reinterpret_cast<const uint8_t*>(extra) + 12);
  Find(4)->SetRaiten(0);
  Find(9)->SetComeIn(0);
  ByteReader r(bytes);
  EXPECT_EQ(m.Load(r), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(Find(4)->GetRaiten(), 3);
  EXPECT_EQ(Find(9)->GetComeIn(), -2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "地點編號5的地點不存在");
  // No places: the end triple alone.
  SpotMan empty;
  ByteWriter e;
  empty.Save(e);
  EXPECT_EQ(e.Bytes(), std::vector<uint8_t>(12, 0));
}

TEST_F(SpotManTest, ACutBlockAtEveryLengthIsRefusedAndChangesNothing) {
  SpotMan& m = Load({Line(4, 1, 1, 0, 0), Line(9, 1, 1, 0, 0)});
  Find(4)->SetRaiten(3);
  Find(9)->SetComeIn(6);
  ByteWriter w;
  m.Save(w);
  const std::vector<uint8_t> good = w.Bytes();
  Find(4)->SetRaiten(1);
  Find(9)->SetComeIn(1);
  for (size_t n = 0; n < good.size(); ++n) {
    ByteReader r(std::span<const uint8_t>(good).first(n));
    EXPECT_EQ(m.Load(r), 0xffff) << n;
    EXPECT_TRUE(r.Failed()) << n;
    EXPECT_EQ(Find(4)->GetRaiten(), 1) << n;
    EXPECT_EQ(Find(9)->GetComeIn(), 1) << n;
  }
  // A block without its end triple, however long, ends at the end of the data.
  std::vector<uint8_t> endless;
  for (int i = 0; i < 1000; ++i) endless.insert(endless.end(), good.begin(), good.begin() + 12);
  ByteReader r(endless);
  EXPECT_EQ(m.Load(r), 0xffff);
  EXPECT_EQ(Find(4)->GetRaiten(), 1);
}

TEST_F(SpotManTest, ANewGameClearsTheVisitsOfTheLastOne) {
  SpotMan& m = Load({Line(4, 1, 1, 0, 0)});
  cSpotMan = &m;
  Find(4)->SetRaiten(12);
  Find(4)->SetComeIn(2);
  NewGameReset();
  cSpotMan = nullptr;
  EXPECT_EQ(Find(4)->GetRaiten(), 0);
  EXPECT_EQ(Find(4)->GetComeIn(), 0);
}

}  // namespace
