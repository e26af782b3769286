// The week start in-process on the sample game: Sunday night's music and hour, its scripts in their
// order with the settlement at a month's end and the daughter's event when her flags say so, the
// night already late, and the weekdays that follow.
#include <gtest/gtest.h>

#include "core/snd_man.h"
#include "model/musume.h"
#include "scenes/hub_fixture.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_c_weekstart.h"

namespace {

class WeekStart : public Hub {
 protected:
  // Each of Sunday night's scripts appends its number to cell 600 (1 to 5 in the order they run).
  void NumberTheScripts() {
    const char* names[] = {"sys/07sun1c1", "sys/07sun1c2", "ec310", "sys/m_seisan", "es301"};
    for (int i = 0; i < 5; ++i) Script(names[i], "POKE 600, PEEK(600) * 10 + " + std::to_string(i + 1) + "\nEND\n");
  }
  // A new game on the date and hour with the week start created directly.
  void Night(int year, int month, int day, int hour) {
    Stand<0x05>();
    ToHub(year, month, day);
    cTsks->Delete(Handle(0x03));
    cCalendar->SetHour(hour);
    ASSERT_EQ(cTsks->Create(0x04), 0);
  }
  static uint32_t Handle(int code) {
    for (int slot = 0; slot < Tsks::kSlots; ++slot) {
      Tsks_task* t = nullptr;
      const uint32_t handle = Tsks::kHandleTag << 16 | slot;
      if (cTsks->GetTask(handle, &t) == 0 && t->GetCode() == code) return handle;
    }
    return 0;
  }
};

TEST_F(WeekStart, AnOrdinarySundayNightRunsItsThreeScriptsThenTheWeekdays) {
  NumberTheScripts();
  Night(2001, 4, 15, 10);
  EXPECT_TRUE(Until([] { return lpcSndMan->GetMusicNumber() == Tsks_c_weekstart::kMusic; }, 200));
  EXPECT_EQ(cCalendar->GetHour(), 21);
  ASSERT_TRUE(UntilTask(0x05, 600));
  EXPECT_EQ(ScenePeek(600), 12300);
  EXPECT_FALSE(cTsks->IsExist(0x04));
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

// The last day of September and her event flag 160 set with flag 46 clear: the settlement and the
// event follow ec310.
TEST_F(WeekStart, AMonthsEndAddsTheSettlementAndHerEventFlagsTheEvent) {
  NumberTheScripts();
  Night(2001, 9, 30, 10);
  FlagArray* flags = nullptr;
  cMusume->GetFlags(&flags);
  flags->Set(160);
  ASSERT_TRUE(UntilTask(0x05, 600));
  EXPECT_EQ(ScenePeek(600), 1234500);
}

// Later than 21 o'clock the night's first two scripts and the weekly spending are passed over.
TEST_F(WeekStart, ALateNightStartsAtItsLastScript) {
  NumberTheScripts();
  Night(2001, 4, 15, 22);
  ASSERT_TRUE(UntilTask(0x05, 600));
  EXPECT_EQ(ScenePeek(600), 300);
  EXPECT_EQ(cCalendar->GetHour(), 22);
}

}  // namespace
