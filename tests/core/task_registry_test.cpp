// The registry of task codes: the full list with its class names, and that only listed codes can
// be given a factory.
#include "core/task_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Class names for these codes aren't stored here, because the test builds each one from the code's
// own hex digits. A new effect code must be added here and counted in the total that the first
// test asserts.
const int kEffectCodes[] = {0x1100, 0x1101, 0x110A, 0x110B, 0x110C, 0x110D, 0x1114, 0x1115, 0x1116, 0x1117,
                            0x1118, 0x111E, 0x111F, 0x1120, 0x1121, 0x1122, 0x1128, 0x1129, 0x112A, 0x112B,
                            0x1132, 0x1133, 0x1134, 0x113C, 0x113D, 0x1146, 0x1147, 0x1148, 0x1164, 0x1165,
                            0x1166, 0x1167, 0x1168, 0x1169, 0x116A, 0x116B, 0x116C};

struct Named {
  int code;
  const char* name;
};
// Names here follow no rule that could be computed from the code, so each pair is spelled out.
// Order doesn't matter, since the codes end up in a set.
const Named kNamed[] = {
    {0x70, "Tsks_c_boot"},        {0x01, "Tsks_c_logo"},       {0x18, "Tsks_c_opening"},    {0x02, "Tsks_c_title"},
    {0x1D, "Tsks_c_gamestart"},   {0x11, "Tsks_c_mevtest"},    {0x10, "Tsks_c_test"},       {0x03, "Tsks_c_yasumi"},
    {0x04, "Tsks_c_weekstart"},   {0x05, "Tsks_c_weekday"},    {0x07, "Tsks_c_ending"},     {0x1C, "Tsks_c_inpcube"},
    {0x24, "Tsks_c_continue"},    {0x20, "Tsks_c_gallery"},    {0x1021, "Tsks_sc_sts"},     {0x1022, "Tsks_sc_edu"},
    {0x1023, "Tsks_sc_scdl"},     {0x1024, "Tsks_sc_town"},    {0x1025, "Tsks_sc_gnt"},     {0x1026, "Tsks_sc_useitem"},
    {0x1027, "Tsks_sc_kise"},     {0x1028, "Tsks_sc_sysmenu"}, {0x1029, "Tsks_sc_eq010"},   {0x102A, "Tsks_sc_talk"},
    {0x102E, "Tsks_sc_jiyuu"},    {0x102B, "Tsks_sc_ode"},     {0x1040, "Tsks_sc_file"},    {0x1F00, "Tsks_sc_notice"},
    {0x1F01, "Tsks_sc_M_Seisan"}, {0x1F02, "Tsks_sc_selitem"}, {0x1F03, "Tsks_sc_subrun"},  {0x1F04, "Tsks_sc_seflash"},
    {0x102C, "Tsks_sc_bou"},      {0x102D, "Tsks_sc_stgsel"},  {0x1051, "Tsks_sc_bouitem"}, {0x1052, "Tsks_sc_boeqp"},
    {0x1053, "Tsks_sc_bobpr"},    {0x1050, "Tsks_sc_boumap"},  {0x1030, "Tsks_sc_btl"},     {0x102F, "Tsks_sc_kouyuu"},
};

// Serves only as a recognisable address to register and compare; these tests never call it.
Tsks_task* Dummy() { return nullptr; }

}  // namespace

TEST(TaskRegistry, ListsEveryCodeWithItsClassOnce) {
  std::set<int> expected;
  for (const Named& n : kNamed) {
    SCOPED_TRACE(n.name);
    const TaskCodeEntry* e = FindTaskCode(n.code);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->className, n.name);
    expected.insert(n.code);
  }
  for (int code : kEffectCodes) {
    char name[16];
    // Lowercase hex, so 0x110A must be listed as "Tsks_ef_110a". That is 12 characters plus the
    // terminator, which fits the 16 bytes.
    std::snprintf(name, sizeof name, "Tsks_ef_%04x", code);
    const TaskCodeEntry* e = FindTaskCode(code);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_STREQ(e->className, name);
    expected.insert(code);
  }
  // 40 named codes plus 37 effect codes. A code repeated within or across the two tables would
  // collapse in the set and make the sum fall short.
  ASSERT_EQ(expected.size(), 77u);
  std::set<int> listed;
  for (const TaskCodeEntry& e : TaskCodes()) {
    EXPECT_TRUE(listed.insert(e.code).second) << "listed twice: " << e.code;
    // Top-level scenes sit below 0x100, everything else from 0x1000.
    EXPECT_TRUE(e.code < 0x100 ? std::string(e.className).starts_with("Tsks_c_") : e.code >= 0x1000) << e.code;
  }
  // The lookups above prove that each expected code is listed; this also catches a registry entry
  // that neither table knows.
  EXPECT_EQ(listed, expected);
}

TEST(TaskRegistry, UnlistedCodesStayUnknown) {
  // Mostly gaps and near neighbours of listed codes, such as 0x116D just after 0x116C. 0x10001
  // would match the listed 0x01 if the lookup kept only the low 16 bits.
  for (int code : {0x00, 0x06, 0x08, 0x12, 0x1020, 0x1031, 0x1054, 0x1102, 0x116D, 0x1F05, -1, 0x10001}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(FindTaskCode(code), nullptr);
    // Null is also what a listed code without a factory would return here, so the lookup that
    // follows is needed to show that nothing was stored.
    EXPECT_EQ(SetTaskFactory(code, &Dummy), nullptr);
    EXPECT_EQ(FindTaskFactory(code), nullptr);  // the attempt to register did not take
  }
}

TEST(TaskRegistry, ListedCodeTakesAndGivesBackAFactory) {
  TaskFactory before = FindTaskFactory(0x1F03);
  EXPECT_EQ(SetTaskFactory(0x1F03, &Dummy), before);
  EXPECT_EQ(FindTaskFactory(0x1F03), &Dummy);
  EXPECT_EQ(FindTaskCode(0x1F03)->factory, &Dummy);
  // Puts the earlier factory back, since the registry outlives this test and others in the same
  // process would otherwise find Dummy.
  EXPECT_EQ(SetTaskFactory(0x1F03, before), &Dummy);
  EXPECT_EQ(FindTaskFactory(0x1F03), before);
}
