// The fixture of the notebook and calendar-cell tests: the kinds' fixture plus the game model they
// read (calendar, characters, schedule items from the sample's table, appointments cleared month by
// month), the tooltip and hit-area services, and the notebook's sheets with every texel its position.
#pragma once
#include <memory>
#include <string>

#include "core/tips.h"
#include "kind_fixture.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/sch_man.h"
#include "support/table_fixture.h"
#include "support/tips_mount.h"

inline uint32_t GntTexel(int x, int y) { return PartsTexel(x, y); }
inline uint32_t PhotoTexel(int x, int y) { return PartsTexel(x, y) | 0x00400000u; }
inline uint32_t DaughterTexel(int x, int y) { return PartsTexel(x, y) | 0x00800000u; }

class NotebookTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_gnt.bm", TpxWriteBm(TexelImage(1024, 1024, GntTexel)));
    folder->Write("photo.bm", TpxWriteBm(TexelImage(512, 256, PhotoTexel)));
    for (int s = 0; s < 3; ++s)
      folder->Write("wgnt01" + std::to_string(s) + ".bm", TpxWriteBm(TexelImage(256, 256, DaughterTexel)));
    WriteTable(*folder, "et/40.b", SampleTableLines("40.b"));
  }
  void SetUp() override {
    KindTest::SetUp();
    tips = std::make_unique<TipsMount>();
    cCalendar = &cal;
    chara = std::make_unique<CharaMan>();
    cCharaMan = chara.get();
    sch = std::make_unique<SchMan>();
    cSchMan = sch.get();
  }
  void TearDown() override {
    KindTest::TearDown();
    cSchMan = nullptr;
    sch.reset();
    cCharaMan = nullptr;
    chara.reset();
    cCalendar = nullptr;
    tips.reset();
  }

  // Removes every appointment of the month, so that a test sees only its own.
  static void ClearMonth(int year, int month) {
    CvxYotei& y = cSchMan->Yotei();
    for (int i = 0; i < CvxYotei::kEntries; ++i) {
      const YoteiEntry e = y.At(i);
      if (e.year == year && e.month == month) y.DeleteEntry(e.year, e.month, e.day, e.hour);
    }
  }
  static std::string ItemName(int id) {
    CvxSchedule* item = nullptr;
    char name[128] = {};
    if (cSchMan->GetItem(id, &item) == 0 && item) item->GetName(1, name, sizeof name);
    return name;
  }
  static Tomodachi* Friend(int id) {
    Tomodachi* f = nullptr;
    cCharaMan->GetFriend(id, &f);
    return f;
  }
  // The texts of a tooltip group's items.
  static std::vector<std::string> TipTexts(int32_t group) {
    std::vector<std::string> out;
    if (const TipsGroup* g = cTips->Group(group))
      for (int i = 0; i < g->count; ++i) out.push_back(g->items[i].text);
    return out;
  }

  Calendar cal;
  std::unique_ptr<TipsMount> tips;
  std::unique_ptr<CharaMan> chara;
  std::unique_ptr<SchMan> sch;
};
