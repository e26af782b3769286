// What is still not built, across the tables that say so: task codes, owner hooks, start-up singletons,
// window kinds, part types, script commands and command families. The tables kept in core must agree
// with their callers (an unbuilt row gives the absent case, a built one the real thing); the list is
// printed for the reader of the test log.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/owner_hooks.h"
#include "core/task_registry.h"
#include "script/mev_commands.h"
#include "script/mvx_family.h"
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

  // The script commands without a handler and the command families without their state (their
  // tables' agreement is checked in tests/script).
  std::vector<std::string> commands, families;
  for (const mev::CommandInfo& c : mev::UnbuiltCommands()) commands.push_back(c.name);
  list.Add("script commands", commands);
  for (const MvxFamilyRow& f : MvxFamilies())
    if (!f.family) families.push_back(f.name);
  list.Add("script command families", families);

  std::cout << list.text.str();
  RecordProperty("unbuilt", list.text.str());
}

}  // namespace
