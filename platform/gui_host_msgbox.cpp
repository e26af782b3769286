// The on-screen message box: caption as the popup's title, the text, and its buttons, centred on the
// frame; answered by a click or by the keys of a system box.
#include "platform/gui_host_msgbox.h"

#include <SDL.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/big5.h"
#include "platform/gui_host.h"
#include "platform/window_sdl.h"

namespace plat::gui {
namespace {

// Asks one blocking question on screen: the strings are converted and registered with the host,
// then a step run by RunModal draws the popup once per GUI frame until a click or a key settles
// the answer. The answer starts as the default one, so it is a valid result even when the loop
// never runs. Each drawn frame also refills a shared vector with the button centres, which
// LastBoxButtons hands out by reference.
struct Button {
  const char* label;  // UTF-8
  MsgAnswer answer;
};

std::vector<Button> ButtonsOf(MsgButtons b) {
  switch (b) {
    case MsgButtons::YesNo: return {{"是(Y)", MsgAnswer::Yes}, {"否(N)", MsgAnswer::No}};
    case MsgButtons::OkCancel: return {{"確定", MsgAnswer::Ok}, {"取消", MsgAnswer::Cancel}};
    case MsgButtons::Ok: break;
  }
  return {{"確定", MsgAnswer::Ok}};
}

// Writes *out only when it returns true, so the caller can pass the answer it already holds.
// Return is tested first and wins over Y or N pressed in the same frame.
bool KeyAnswer(MsgButtons b, MsgAnswer* out) {
  if (KeyPressedThisFrame(SDL_SCANCODE_RETURN) || KeyPressedThisFrame(SDL_SCANCODE_KP_ENTER)) {
    *out = DefaultAnswer(b);
    return true;
  }
  if (KeyPressedThisFrame(SDL_SCANCODE_ESCAPE) && b != MsgButtons::YesNo) {
    *out = b == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    return true;
  }
  if (b == MsgButtons::YesNo && KeyPressedThisFrame(SDL_SCANCODE_Y)) {
    *out = MsgAnswer::Yes;
    return true;
  }
  if (b == MsgButtons::YesNo && KeyPressedThisFrame(SDL_SCANCODE_N)) {
    *out = MsgAnswer::No;
    return true;
  }
  return false;
}

std::vector<ButtonCentre> g_buttons;

}  // namespace

const std::vector<ButtonCentre>& LastBoxButtons() { return g_buttons; }

MsgAnswer ScreenMessageBox(std::string_view caption, std::string_view text, MsgButtons buttons) {
  if (!Init()) return DefaultAnswer(buttons);
  const std::string title = Big5ToUtf8(caption);
  const std::string body = Big5ToUtf8(text);
  const std::vector<Button> list = ButtonsOf(buttons);
  UseText(title);
  UseText(body);
  for (const Button& b : list) UseText(b.label);
  // The id after ### names the popup whatever the caption says; a box opened while another is up
  // gets an id of its own.
  static int sequence = 0;
  const std::string popup = title + "###cv5msgbox" + std::to_string(++sequence);
  MsgAnswer answer = DefaultAnswer(buttons);
  RunModal([&] {
    // Popup calls need a running ImGui frame, hence the opening here and not before the loop; the
    // test keeps later frames from opening it again.
    if (!ImGui::IsPopupOpen(popup.c_str())) ImGui::OpenPopup(popup.c_str());
    // Centred on the client area, below the window's menu bar.
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float top = static_cast<float>(ClientTop());
    // With a view 620 high and a strip of 20, y is 20 + 600 * 0.5 = 320. The pivot of one half
    // puts the box's middle there, whatever size it grows to.
    ImGui::SetNextWindowPos(ImVec2(vp->Size.x * 0.5f, top + (vp->Size.y - top) * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(240, 0), ImVec2(760, 560));
    bool done = false;
    if (ImGui::BeginPopupModal(popup.c_str(), nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings)) {
      ImGui::PushTextWrapPos(720.0f);
      ImGui::TextUnformatted(body.c_str());
      ImGui::PopTextWrapPos();
      ImGui::Spacing();
      const float button_w = 96.0f;
      const float spacing = ImGui::GetStyle().ItemSpacing.x;
      // Two buttons with a spacing of 8 make a row of 200; with 300 available the row is moved
      // right by 50.
      const float row = button_w * list.size() + spacing * (list.size() - 1);
      const float avail = ImGui::GetContentRegionAvail().x;
      if (avail > row) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - row) * 0.5f);
      g_buttons.clear();
      for (size_t i = 0; i < list.size(); ++i) {
        if (i) ImGui::SameLine();
        if (ImGui::Button(list[i].label, ImVec2(button_w, 0))) {
          answer = list[i].answer;
          done = true;
        }
        ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        g_buttons.push_back({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
      }
      // Keys count only when no button was clicked in this frame, so a key cannot overwrite a
      // click.
      if (!done) done = KeyAnswer(buttons, &answer);
      // Closing acts on the popup being built, so it has to come before EndPopup.
      if (done) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    return done;
  });
  return answer;
}

void InstallScreenMessageBoxes() { SetMsgBoxHandler(ScreenMessageBox); }

}  // namespace plat::gui
