// The table of task codes: top-level scenes (below 0x100, chained with Tsks::SetNext), sub-tasks
// (from 0x1000, living beside the current scene) and the effect animations. See task_registry.h for
// how a built class enters its row.
#include "core/task_registry.h"

// A built row names the class's factory (declared here, defined by CV5_TASK_FACTORY in the class's file).
// The table sits in the global namespace so that the block-scope declaration names the global function.
// clang-format off
#define CV5_TASK_BUILT(code, Class) \
  {code, #Class, []() -> Tsks_task* { extern Tsks_task* Class##_New(); return Class##_New(); }}
#define CV5_TASK_UNBUILT(code, Class) {code, #Class, nullptr}

static TaskCodeEntry g_tasks[] = {
    // start-up chain, title and debug scenes
    CV5_TASK_BUILT(0x0070, Tsks_c_boot),
    CV5_TASK_BUILT(0x0001, Tsks_c_logo),
    CV5_TASK_BUILT(0x0018, Tsks_c_opening),
    CV5_TASK_BUILT(0x0002, Tsks_c_title),
    CV5_TASK_BUILT(0x001D, Tsks_c_gamestart),
    CV5_TASK_BUILT(0x0011, Tsks_c_mevtest),
    CV5_TASK_BUILT(0x0010, Tsks_c_test),

    // holiday hub and week start
    CV5_TASK_BUILT(0x0003, Tsks_c_yasumi),
    CV5_TASK_BUILT(0x0004, Tsks_c_weekstart),

    // weekdays and ending
    CV5_TASK_BUILT(0x0005, Tsks_c_weekday),
    CV5_TASK_BUILT(0x0007, Tsks_c_ending),

    // new-game registration
    CV5_TASK_BUILT(0x001C, Tsks_c_inpcube),

    // continue and gallery
    CV5_TASK_BUILT(0x0024, Tsks_c_continue),
    CV5_TASK_BUILT(0x0020, Tsks_c_gallery),

    // home sub-tasks
    CV5_TASK_BUILT(0x1021, Tsks_sc_sts),
    CV5_TASK_BUILT(0x1022, Tsks_sc_edu),
    CV5_TASK_BUILT(0x1023, Tsks_sc_scdl),
    CV5_TASK_BUILT(0x1024, Tsks_sc_town),
    CV5_TASK_BUILT(0x1025, Tsks_sc_gnt),
    CV5_TASK_BUILT(0x1026, Tsks_sc_useitem),
    CV5_TASK_BUILT(0x1027, Tsks_sc_kise),
    CV5_TASK_BUILT(0x1028, Tsks_sc_sysmenu),
    CV5_TASK_BUILT(0x1029, Tsks_sc_eq010),
    CV5_TASK_BUILT(0x102A, Tsks_sc_talk),
    CV5_TASK_BUILT(0x102E, Tsks_sc_jiyuu),

    // outing
    CV5_TASK_BUILT(0x102B, Tsks_sc_ode),

    // save and load screen
    CV5_TASK_BUILT(0x1040, Tsks_sc_file),

    // script sub-tasks
    CV5_TASK_BUILT(0x1F00, Tsks_sc_notice),
    CV5_TASK_BUILT(0x1F01, Tsks_sc_M_Seisan),
    CV5_TASK_BUILT(0x1F02, Tsks_sc_selitem),
    CV5_TASK_BUILT(0x1F03, Tsks_sc_subrun),
    CV5_TASK_BUILT(0x1F04, Tsks_sc_seflash),

    // adventure
    CV5_TASK_BUILT(0x102C, Tsks_sc_bou),
    CV5_TASK_BUILT(0x102D, Tsks_sc_stgsel),
    CV5_TASK_BUILT(0x1051, Tsks_sc_bouitem),
    CV5_TASK_BUILT(0x1052, Tsks_sc_boeqp),
    CV5_TASK_BUILT(0x1053, Tsks_sc_bobpr),

    // map walk
    CV5_TASK_BUILT(0x1050, Tsks_sc_boumap),

    // battle
    CV5_TASK_BUILT(0x1030, Tsks_sc_btl),

    // friendship view
    CV5_TASK_BUILT(0x102F, Tsks_sc_kouyuu),

    // effect animations
    CV5_TASK_BUILT(0x1100, Tsks_ef_1100),
    CV5_TASK_BUILT(0x1101, Tsks_ef_1101),
    CV5_TASK_BUILT(0x110A, Tsks_ef_110a),
    CV5_TASK_BUILT(0x110B, Tsks_ef_110b),
    CV5_TASK_BUILT(0x110C, Tsks_ef_110c),
    CV5_TASK_BUILT(0x110D, Tsks_ef_110d),
    CV5_TASK_BUILT(0x1114, Tsks_ef_1114),
    CV5_TASK_BUILT(0x1115, Tsks_ef_1115),
    CV5_TASK_BUILT(0x1116, Tsks_ef_1116),
    CV5_TASK_BUILT(0x1117, Tsks_ef_1117),
    CV5_TASK_BUILT(0x1118, Tsks_ef_1118),
    CV5_TASK_BUILT(0x111E, Tsks_ef_111e),
    CV5_TASK_BUILT(0x111F, Tsks_ef_111f),
    CV5_TASK_BUILT(0x1120, Tsks_ef_1120),
    CV5_TASK_BUILT(0x1121, Tsks_ef_1121),
    CV5_TASK_BUILT(0x1122, Tsks_ef_1122),
    CV5_TASK_BUILT(0x1128, Tsks_ef_1128),
    CV5_TASK_BUILT(0x1129, Tsks_ef_1129),
    CV5_TASK_BUILT(0x112A, Tsks_ef_112a),
    CV5_TASK_BUILT(0x112B, Tsks_ef_112b),
    CV5_TASK_BUILT(0x1132, Tsks_ef_1132),
    CV5_TASK_BUILT(0x1133, Tsks_ef_1133),
    CV5_TASK_BUILT(0x1134, Tsks_ef_1134),
    CV5_TASK_BUILT(0x113C, Tsks_ef_113c),
    CV5_TASK_BUILT(0x113D, Tsks_ef_113d),
    CV5_TASK_BUILT(0x1146, Tsks_ef_1146),
    CV5_TASK_BUILT(0x1147, Tsks_ef_1147),
    CV5_TASK_BUILT(0x1148, Tsks_ef_1148),
    CV5_TASK_BUILT(0x1164, Tsks_ef_1164),
    CV5_TASK_BUILT(0x1165, Tsks_ef_1165),
    CV5_TASK_BUILT(0x1166, Tsks_ef_1166),
    CV5_TASK_BUILT(0x1167, Tsks_ef_1167),
    CV5_TASK_BUILT(0x1168, Tsks_ef_1168),
    CV5_TASK_BUILT(0x1169, Tsks_ef_1169),
    CV5_TASK_BUILT(0x116A, Tsks_ef_116a),
    CV5_TASK_BUILT(0x116B, Tsks_ef_116b),
    CV5_TASK_BUILT(0x116C, Tsks_ef_116c),
};
// clang-format on

namespace {

TaskCodeEntry* Find(int code) {
  for (TaskCodeEntry& e : g_tasks)
    if (e.code == code) return &e;
  return nullptr;
}

}  // namespace

std::span<const TaskCodeEntry> TaskCodes() { return g_tasks; }

const TaskCodeEntry* FindTaskCode(int code) { return Find(code); }

TaskFactory FindTaskFactory(int code) {
  const TaskCodeEntry* e = Find(code);
  return e ? e->factory : nullptr;
}

TaskFactory SetTaskFactory(int code, TaskFactory factory) {
  TaskCodeEntry* e = Find(code);
  if (!e) return nullptr;
  TaskFactory previous = e->factory;
  e->factory = factory;
  return previous;
}
