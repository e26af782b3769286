// The on-screen form of the dialog stand-in (SDL2 + Dear ImGui). Not built yet: no display.
#include "platform/dialog_internal.h"

namespace plat::dialog_detail {
std::unique_ptr<ScreenBackend> OpenScreen() { return nullptr; }
}  // namespace plat::dialog_detail
