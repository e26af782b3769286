// The window menu on the GUI host: the closed bar and the modal menu loop.
#include "platform/menu_bar.h"

#include <SDL.h>
#include <imgui.h>

#include <cmath>

#include "platform/gui_host.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_sdl.h"

namespace plat::gui {

namespace {

// A menu loop nobody answers (no pointer, no keys) ends after this many frames rather than hang.
constexpr int kIdleFrames = 60 * 60;

void UseTexts(const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    UseText(MenuLabel(item.text_utf8));
    UseTexts(item.children);
  }
}

// The items of one menu level; the chosen command's id goes to *chosen. True when a menu of this
// level is open.
bool Items(const std::vector<MenuItem>& items, int* chosen) {
  bool open = false;
  int n = 0;
  for (const MenuItem& item : items) {
    ImGui::PushID(n++);
    switch (item.kind) {
      case MenuItem::Separator: ImGui::Separator(); break;
      case MenuItem::Command:
        if (ImGui::MenuItem(MenuLabel(item.text_utf8).c_str(), nullptr, item.checked, item.enabled) && chosen)
          *chosen = item.id;
        break;
      case MenuItem::Popup:
        if (ImGui::BeginMenu(MenuLabel(item.text_utf8).c_str(), item.enabled)) {
          open = true;
          Items(item.children, chosen);
          ImGui::EndMenu();
        }
        break;
    }
    ImGui::PopID();
  }
  return open;
}

void PressAtPointer() {
  int x = 0, y = 0;
  LastSdlMousePos(&x, &y);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = NativeWindow() ? SDL_GetWindowID(NativeWindow()) : 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// The closed bar: its titles laid out where the open bar's menu titles are, so nothing moves when the
// menu loop starts (a menu title sits half an item spacing in and is followed by a double spacing).
void ClosedBar(const Menu& menu) {
  if (!ImGui::BeginMainMenuBar()) return;
  const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
  const float half = std::floor(spacing.x * 0.5f);
  for (const MenuItem& item : menu.Bar()) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + half);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(spacing.x * 2.0f, spacing.y));
    ImGui::TextUnformatted(MenuLabel(item.text_utf8).c_str());
    ImGui::PopStyleVar();
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() - half);
  }
  ImGui::EndMainMenuBar();
}

}  // namespace

std::string MenuLabel(const std::string& text_utf8) {
  std::string out;
  for (size_t i = 0; i < text_utf8.size(); ++i) {
    if (text_utf8[i] == '&' && i + 1 < text_utf8.size() && text_utf8[i + 1] != '&') continue;
    if (text_utf8[i] == '&') ++i;  // "&&" is a literal '&'
    out += text_utf8[i];
  }
  return out;
}

int MenuBarHeight() {
  if (!Init()) return 0;
  return FrameHeightPx();
}

bool AttachMenuBar(const Menu& menu) {
  if (!Init()) return false;
  UseTexts(menu.Bar());
  if (!DrawStrip(MenuBarHeight(), [&] { ClosedBar(menu); })) return false;
  const Menu* attached = &menu;
  SetMenuLoop([attached] {
    if (Ready()) RunMenuLoop(*attached);
  });
  return true;
}

void DetachMenuBar() {
  SetMenuLoop({});
  RemoveStrip();
}

void DrawMenuBar(const Menu& menu) {
  if (!Init()) return;
  UseTexts(menu.Bar());
  DrawFrame([&] { ClosedBar(menu); });
}

void HideMenuBar() {
  if (!Ready()) return;
  DrawFrame([] {});
}

int RunMenuLoop(const Menu& menu) {
  if (!Init()) return 0;
  UseTexts(menu.Bar());
  SendMessage(kMsgEnterMenuLoop);
  int chosen = 0;
  int frames = 0;
  bool was_open = false;
  RunModal([&] {
    bool open = false;
    if (ImGui::BeginMainMenuBar()) {
      open = Items(menu.Bar(), &chosen);
      ImGui::EndMainMenuBar();
    }
    // The press that opened the loop came before it: hand it to the GUI once the bar has been drawn
    // (a window is hovered only from its second frame), so the menu under the pointer opens.
    if (frames++ == 0) PressAtPointer();
    if (chosen) return true;
    if (open) was_open = true;
    // Closed again (a click elsewhere, Esc), or never opened after a few frames, or nobody answers.
    if (was_open && !open) return true;
    if (!was_open && frames > 6) return true;
    if (KeyPressedThisFrame(SDL_SCANCODE_ESCAPE)) return true;
    return frames >= kIdleFrames;
  });
  SendMessage(kMsgExitMenuLoop);
  if (chosen) PostMessage(kMsgCommand, static_cast<uintptr_t>(chosen));
  return chosen;
}

}  // namespace plat::gui
