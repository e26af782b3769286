// The registry of task codes: the fixed list of every code Tsks::Create knows, each with the name of
// its task class and a factory. A listed code whose class is not built yet has no factory and is
// treated exactly like an unlisted code (an unknown task code).
//
// Adding a task class takes one line in each of two files:
//   - in the class's .cpp:           CV5_TASK_FACTORY(Tsks_c_logo)
//     (defines Tsks_c_logo_New(), which makes the task with new (std::nothrow));
//   - in task_registry.cpp, its row: CV5_TASK_UNBUILT(0x0001, Tsks_c_logo)
//                       becomes      CV5_TASK_BUILT(0x0001, Tsks_c_logo)
// The registry names the factory itself, so the class's object file is always linked in (a static
// self-registering object in a static library would be dropped by the linker) and a row marked
// built without its factory fails at link time instead of at run time.
#pragma once
#include <new>
#include <span>

class Tsks_task;

using TaskFactory = Tsks_task* (*)();

struct TaskCodeEntry {
  int code;
  const char* className;
  TaskFactory factory;  // null while the class is not built
};

// Every listed code, in the registry's order.
std::span<const TaskCodeEntry> TaskCodes();

// The entry of a listed code, or null for a code the game does not know.
const TaskCodeEntry* FindTaskCode(int code);

// The factory of a code; null for an unlisted code or one whose class is not built.
TaskFactory FindTaskFactory(int code);

// Replaces the factory of a listed code (tests put stand-in tasks behind real codes); returns the
// previous one. Unlisted codes stay unknown: the call does nothing and returns null.
TaskFactory SetTaskFactory(int code, TaskFactory factory);

#define CV5_TASK_FACTORY(Class) \
  Tsks_task* Class##_New() { return new (std::nothrow) Class(); }
