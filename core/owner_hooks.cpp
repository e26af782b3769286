// The table of owner hooks: which owners are built (their function named, so the link checks it) and
// which are not (a null hook). See owner_hooks.h for how a built owner enters its row.
#include "core/owner_hooks.h"

// clang-format off
#define CV5_OWNER_HOOKS(BUILT, UNBUILT)              \
  BUILT(any_body_moving, BdyIsAnyMoving)             \
  BUILT(event_picture_active, MVX_TxmIsActive)       \
  BUILT(debug_dialog, RunDebugStatusDialog)          \
  BUILT(export_dialog, RunExportDialog)              \
  BUILT(import_dialog, RunImportDialog)              \
  BUILT(calendar_loaded, CalendarWinRedraw)
// clang-format on

namespace {

template <typename Fn>
struct FunctionOf;
template <typename R, typename... A>
struct FunctionOf<R (*)(A...)> {
  using type = R(A...);
};

}  // namespace

// A built row declares its owner's function with the hook's signature, in the global namespace.
#define CV5_HOOK_DECLARE_BUILT(hook, owner) extern FunctionOf<decltype(OwnerHooks::hook)>::type owner;
#define CV5_HOOK_DECLARE_UNBUILT(hook, owner)
CV5_OWNER_HOOKS(CV5_HOOK_DECLARE_BUILT, CV5_HOOK_DECLARE_UNBUILT)

#define CV5_HOOK_BUILT(hook, owner) .hook = owner,
#define CV5_HOOK_UNBUILT(hook, owner) .hook = nullptr,
static constexpr OwnerHooks kDefaults{CV5_OWNER_HOOKS(CV5_HOOK_BUILT, CV5_HOOK_UNBUILT)};

OwnerHooks DefaultOwnerHooks() { return kDefaults; }

OwnerHooks gOwnerHooks = kDefaults;

#define CV5_HOOK_PRESENT(hook) [](const OwnerHooks& h) { return h.hook != nullptr; }
#define CV5_HOOK_ENTRY_BUILT(hook, owner) {#hook, #owner, true, CV5_HOOK_PRESENT(hook)},
#define CV5_HOOK_ENTRY_UNBUILT(hook, owner) {#hook, #owner, false, CV5_HOOK_PRESENT(hook)},
static const OwnerHookEntry g_entries[] = {CV5_OWNER_HOOKS(CV5_HOOK_ENTRY_BUILT, CV5_HOOK_ENTRY_UNBUILT)};

std::span<const OwnerHookEntry> OwnerHookTable() { return g_entries; }
