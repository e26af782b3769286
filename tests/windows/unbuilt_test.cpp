// What the windows still lack: the window kinds and part types without a class, listed (in the
// test's properties and output) and each refused exactly as an unknown kind or type is.
#include <iostream>
#include <string>

#include "win_fixture.h"

namespace {

std::string Joined(const std::vector<const char*>& names) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : " ") + std::string(n);
  return out;
}

TEST_F(WinTest, UnbuiltWindowKindsAreListedAndRefused) {
  for (int k = 1; k <= 37; ++k) WinKindSetFactoryForTest(k, nullptr);  // no stand-ins
  std::vector<const char*> expected;
  int kinds = 0;
  for (const WinKindInfo& row : WinKinds()) {
    ++kinds;
    SCOPED_TRACE(row.className);
    EXPECT_EQ(WinKindFind(WinKindNumber(row.kind)), &row);
    if (row.factory) continue;
    expected.push_back(row.className);
    WinOpenParam p = WinOpenBlock(WinKindNumber(row.kind), 0, 0, 100, 100);
    int32_t h = -1;
    EXPECT_EQ(cWinMan->Open(&h, &p), kWinBadKind);
    EXPECT_EQ(h, 0);
  }
  EXPECT_EQ(kinds, 36);
  EXPECT_EQ(WinKindFind(8), nullptr);
  EXPECT_EQ(Joined(WinKindsUnbuilt()), Joined(expected));
  EXPECT_EQ(cWinMan->FindKind(0, nullptr), 0);  // every slot still free
  RecordProperty("unbuilt_window_kinds", Joined(WinKindsUnbuilt()));
  std::cout << "unbuilt window kinds (" << WinKindsUnbuilt().size() << "): " << Joined(WinKindsUnbuilt()) << "\n";
}

TEST_F(WinTest, UnbuiltPartTypesAreListedAndRefused) {
  WMpartsList list(0);
  std::vector<const char*> expected;
  int id = 0;
  for (const WMpartsTypeInfo& row : WMpartsTypes()) {
    SCOPED_TRACE(row.className);
    EXPECT_EQ(WMpartsFactoryFor(row.type), row.make);
    if (!row.make) expected.push_back(row.className);
    EXPECT_EQ(list.AddPart(++id, 0, 0, row.type), row.make ? 0 : 0xFFFF);
  }
  EXPECT_EQ(list.Count(), static_cast<int>(WMpartsTypes().size() - expected.size()));
  EXPECT_EQ(list.AddPart(++id, 0, 0, 3), 0xFFFF);  // a code no row names
  EXPECT_EQ(Joined(WMpartsTypesUnbuilt()), Joined(expected));
  RecordProperty("unbuilt_part_types", Joined(WMpartsTypesUnbuilt()));
  std::cout << "unbuilt part types (" << WMpartsTypesUnbuilt().size() << "): " << Joined(WMpartsTypesUnbuilt()) << "\n";
}

}  // namespace
