// The calls the engine core and the model make into parts that sit above them or are not built yet,
// one table row each in owner_hooks.cpp, in the task registry's form:
//   UNBUILT(any_body_moving, BdyIsAnyMoving)  the hook is null and its caller gives the absent answer
//                                             (nothing moving, nothing shown, nothing opens, nothing
//                                             to redraw);
//   BUILT(any_body_moving, BdyIsAnyMoving)    names the owner's free function, which the owner's file
//                                             defines as a direct, null-checked call of the owner:
//                                             int BdyIsAnyMoving() { return cBdy ? cBdy->IsAnyMoving() : 0; }
//                                             so a row marked built without it fails at link time.
// Tests stand in for an owner by setting its hook and put the defaults back after.
#pragma once
#include <span>

struct OwnerHooks {
  int (*any_body_moving)();               // standing pictures: 1 while one moves
  int (*event_picture_active)(int slot);  // event pictures: 1 while the slot's picture is shown
  void (*debug_dialog)();                 // the debug status dialog, modal
  void (*export_dialog)();                // the save-export dialog, modal
  void (*import_dialog)();                // the save-import dialog, modal
  void (*calendar_loaded)();              // the calendar window redraws its date after a load
};

extern OwnerHooks gOwnerHooks;

// The hooks as they start, before tests change them.
OwnerHooks DefaultOwnerHooks();

struct OwnerHookEntry {
  const char* hook;   // the member of OwnerHooks
  const char* owner;  // the owner's function
  bool built;
  bool (*present)(const OwnerHooks& hooks);  // whether the hook is set in hooks
};

// Every row, in the table's order.
std::span<const OwnerHookEntry> OwnerHookTable();
