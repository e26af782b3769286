// What is still not built, across the tables that say so: task codes, owner hooks, start-up
// singletons, window kinds and part types. Each table's rows must agree with what callers see (an unbuilt row gives the
// absent case, a built one the real thing); the list itself is printed for the reader of the test log.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/owner_hooks.h"
#include "core/task_registry.h"
#include "windows/win_kinds.h"
#include "windows/wm_parts.h"

namespace {

// One line per table: its name, then what is not built.
struct UnbuiltList {
  std::ostringstream text;
  void Add(const char* table, const std::vector<std::string>& names) {
    text << table << " (" << names.size() << "):";
    for (const std::string& n : names) text << ' ' << n;
    text << '\n';
  }
};

TEST(Unbuilt, EveryTableAgreesWithItsCallersAndTheListIsPrinted) {
  UnbuiltList list;

  // Task codes: an unbuilt row has no factory, exactly as an unknown code.
  std::vector<std::string> tasks;
  std::set<int> codes;
  for (const TaskCodeEntry& e : TaskCodes()) {
    EXPECT_TRUE(codes.insert(e.code).second) << "task code listed twice: " << e.code;
    EXPECT_EQ(FindTaskFactory(e.code), e.factory) << e.className;
    if (!e.factory) tasks.push_back(e.className);
  }
  list.Add("task classes", tasks);

  // Owner hooks: an unbuilt row's hook starts null, a built row's names its owner.
  std::vector<std::string> hooks;
  std::set<std::string> hook_names;
  const OwnerHooks defaults = DefaultOwnerHooks();
  for (const OwnerHookEntry& e : OwnerHookTable()) {
    EXPECT_TRUE(hook_names.insert(e.hook).second) << "hook listed twice: " << e.hook;
    EXPECT_EQ(e.present(defaults), e.built) << e.hook;
    if (!e.built) hooks.push_back(std::string(e.owner) + " (" + e.hook + ")");
  }
  list.Add("owner hooks", hooks);

  // Start-up singletons not built yet; their places are checked against the step log in app_test.
  std::vector<std::string> singletons;
  for (const AppUnbuiltSingleton& s : AppUnbuiltSingletons()) singletons.push_back(s.name);
  list.Add("start-up singletons", singletons);

  // The window kinds and the part types (their tables' agreement is checked in tests/windows).
  const std::vector<const char*> kinds = WinKindsUnbuilt(), parts = WMpartsTypesUnbuilt();
  list.Add("window kinds", {kinds.begin(), kinds.end()});
  list.Add("part types", {parts.begin(), parts.end()});

  // The script command table's unhandled rows (UnhandledCommands()) join this list here.

  std::cout << list.text.str();
  RecordProperty("unbuilt", list.text.str());
}

}  // namespace
