// A whole first week on the sample game with every scene task real: the Sunday hub, rest from the
// holiday menu, the week start, Monday to Saturday, and the next Sunday's hub, without a box.
#include <gtest/gtest.h>

#include <array>

#include "hub_fixture.h"

namespace {

class FirstWeek : public Hub {};

TEST_F(FirstWeek, RestOnSundayRunsTheWeekIntoTheNextSundaysHub) {
  ToHub();
  ToLoop();
  Frames(30);
  int x = 0, y = 0;
  ASSERT_TRUE(DaughterPoint(&x, &y));
  Click(x, y);
  ASSERT_TRUE(UntilState(1539)) << State();
  ClickEntry(3);  // rest
  ASSERT_TRUE(UntilTask(0x04, 600));
  ASSERT_TRUE(UntilTask(0x05, 1200));
  // Monday to Saturday, then the hub again.
  int weekdays_seen = 0, last_day = 0;
  ASSERT_TRUE(Until(
      [&] {
        int year = 0, month = 0, day = 0;
        cCalendar->GetDate(&year, &month, &day);
        if (cTsks->IsExist(0x05) && day != last_day) ++weekdays_seen, last_day = day;
        return cTsks->IsExist(0x03);
      },
      40000));
  EXPECT_EQ(weekdays_seen, 6);
  int year = 0, month = 0, day = 0;
  cCalendar->GetDate(&year, &month, &day);
  EXPECT_EQ((std::array<int, 3>{year, month, day}), (std::array<int, 3>{2001, 4, 15}));
  ASSERT_TRUE(UntilState(1537)) << State();
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

}  // namespace
