// The on-screen form of the dialog stand-in: the installer's GUI host (gui_host.h) on a borderless
// window covering the desktop, the Ming face "AR PL UMing TW" for Big5 text, the pictures of the
// windows drawn with the renderer under the GUI, and the host's message boxes.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>

#include "platform/big5.h"
#include "platform/dialog_internal.h"
#include "platform/gui_host.h"
#include "platform/gui_host_msgbox.h"
#include "platform/msgbox.h"
#include "platform/png_writer.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "platform/window_sdl.h"

namespace plat::dialog_detail {
namespace {

// ImGui sizes a font by ascent + descent; the Ming face has 1130 units of those per 1024 of em.
float ImGuiSize(int em_pixels) { return static_cast<float>(em_pixels) * 1130.0f / 1024.0f; }

// Colours arrive as 0x00BBGGRR, so red is the low byte: 0x00FF8000 gives red 0, green 128, blue
// 255. Alpha is fixed at 255 because the top byte carries none.
ImU32 ColorOf(uint32_t bbggrr) { return IM_COL32(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF, 255); }

// A dialog's face, caption and border are opaque: nothing behind it shows through (the style's own
// colours are partly transparent).
constexpr ImGuiCol kFrameColors[] = {ImGuiCol_WindowBg, ImGuiCol_TitleBg, ImGuiCol_TitleBgActive,
                                     ImGuiCol_TitleBgCollapsed, ImGuiCol_Border};
// Must be paired with PopOpaqueFrame around the same ImGui window. Both work from kFrameColors, so
// the number popped matches the number pushed.
void PushOpaqueFrame() {
  for (ImGuiCol c : kFrameColors) {
    ImVec4 v = ImGui::GetStyleColorVec4(c);
    v.w = 1.0f;
    ImGui::PushStyleColor(c, v);
  }
}
void PopOpaqueFrame() { ImGui::PopStyleColor(static_cast<int>(std::size(kFrameColors))); }

// CV5_SETUP_SHOT=file.png: every composed screen overwrites the file (for looking at the on-screen
// form on a virtual display).
void SaveShot() {
  // Runs as the host's on_composed callback. An empty setting turns it off.
  const std::string& path = GetTestSettings().setup_shot;
  if (path.empty()) return;
  int w = 0, h = 0;
  GetLogicalSize(&w, &h);
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The pitch is in bytes, four per ARGB pixel. A failed read returns before the file is touched.
  if (SDL_RenderReadPixels(NativeRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) return;
  WritePng(path, px.data(), w, h, w, false);
}

// Caches are keyed by raw Window pointers, which this class does not own. Paint operations are
// split between two passes: images and fills go through the renderer in DrawUnderlay, texts and
// controls through ImGui in DrawWindows.
class SdlScreen : public ScreenBackend {
 public:
  // Textures are destroyed first, while the renderer that made them still exists. The message box
  // handler is removed only if Open installed it.
  ~SdlScreen() override {
    if (msgbox_installed_) SetMsgBoxHandler(nullptr);
    for (auto& [w, list] : textures_)
      for (SDL_Texture* t : list.textures) SDL_DestroyTexture(t);
    gui::Shutdown();
    CloseWindow();
  }

  // When a step fails, OpenScreen drops the object, so the destructor's Shutdown and CloseWindow
  // also run after a partial opening.
  bool Open() {
    WindowDesc desc;
    desc.title_utf8 = "setup";
    desc.cover_screen = true;
    if (!OpenWindow(desc)) return false;
    gui::HostConfig cfg;
    cfg.face = gui::kMingFace;
    cfg.menu_strip = false;
    cfg.classic_style = true;
    cfg.owns_input = true;
    // The callbacks capture this, so the host must not call them after the object is gone; the
    // destructor shuts the host down.
    cfg.on_close = [this] { CloseRequested(); };
    cfg.underlay = [this] { DrawUnderlay(); };
    cfg.modal_base = [this] { DrawWindows(nullptr, false); };  // inert under a box
    cfg.on_composed = SaveShot;
    if (!gui::Init(cfg)) return false;
    // The size is read once, after the window is open, and Screen() keeps returning it.
    GetWindowClientSize(&width_, &height_);
    // With a message box test setting present, the handler is left alone and the flag stays false.
    if (!GetTestSettings().msgbox) {
      gui::InstallScreenMessageBoxes();
      msgbox_installed_ = true;
    }
    return true;
  }

  Rect Screen() const override { return {0, 0, width_, height_}; }

  // Needed before a Window is freed. A new Window at the same address could otherwise match the
  // old paint count and show the old pictures or edit text.
  void Forget(Window* w) override {
    auto it = textures_.find(w);
    if (it != textures_.end()) {
      for (SDL_Texture* t : it->second.textures) SDL_DestroyTexture(t);
      textures_.erase(it);
    }
    std::erase_if(edits_, [w](const auto& e) { return e.first.first == w; });
  }

  void Frame(Window* modal) override {
    // Stored before events are pumped, so a close request arriving during this frame finds the
    // running dialog.
    modal_ = modal;
    PumpWindowEvents(0);
    gui::DrawFrame([&] { DrawWindows(modal, true); });
    // Yields the processor briefly, so a loop that calls Frame repeatedly does not spin at full
    // speed.
    SDL_Delay(1);
  }

 private:
  struct Textures {
    // Window::paints starts at 0, so -1 forces the first DrawOps to build the textures.
    int paints = -1;
    std::vector<SDL_Texture*> textures;  // one per image op, in op order
  };

  // The window's close button, or the system ending the session: the running dialog (or the main
  // window) gets its close message.
  void CloseRequested() {
    // A running modal dialog takes precedence; otherwise the first main window in the list is
    // used. The proc is tested because calling an empty std::function throws.
    Window* target = modal_;
    for (const auto& w : Windows())
      if (!target && w->kind == Window::Kind::Main) target = w.get();
    if (target && target->proc) target->proc(target, WinMsg::Close, 0, nullptr);
  }

  void DrawOps(const Window* w) {
    Textures& tex = textures_[w];
    // Pictures are uploaded again only when the paint count has changed; frames between two paints
    // reuse the textures.
    if (tex.paints != w->paints) {
      for (SDL_Texture* t : tex.textures) SDL_DestroyTexture(t);
      tex.textures.clear();
      tex.paints = w->paints;
      for (const PaintOp& op : w->ops) {
        if (op.kind != PaintOp::Kind::Image) continue;
        SDL_Texture* t = SDL_CreateTexture(NativeRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           op.src_width, op.src_height);
        if (t) SDL_UpdateTexture(t, nullptr, op.rgba.data(), op.src_width * 4);
        // A failed texture is stored as null rather than skipped, so the list stays in step with
        // the image operations when the drawing loop indexes it.
        tex.textures.push_back(t);
      }
    }
    size_t image = 0;
    for (const PaintOp& op : w->ops) {
      // Operations use client pixels, and SDL wants an origin and a size. A window at left 100
      // with an operation from 20 to 60 gives x 120 and width 40.
      SDL_Rect r{w->rect.left + op.rect.left, w->rect.top + op.rect.top, op.rect.Width(), op.rect.Height()};
      if (op.kind == PaintOp::Kind::Image) {
        SDL_Texture* t = tex.textures[image++];
        if (t) SDL_RenderCopy(NativeRenderer(), t, nullptr, &r);  // stretched into the rectangle
      } else if (op.kind == PaintOp::Kind::Fill) {
        SDL_SetRenderDrawColor(NativeRenderer(), op.color & 0xFF, (op.color >> 8) & 0xFF, (op.color >> 16) & 0xFF, 255);
        SDL_RenderFillRect(NativeRenderer(), &r);
      }
    }
  }

  void DrawTexts(const Window* w) {
    // The background list is drawn behind all ImGui windows, so these texts lie above the underlay
    // pictures but beneath controls and dialog frames.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const PaintOp& op : w->ops) {
      if (op.kind != PaintOp::Kind::Text) continue;
      std::string u = Big5ToUtf8(op.text);
      gui::UseText(u);
      // A 16-pixel character height becomes an ImGui size of about 17.66.
      float size = ImGuiSize(op.height);
      ImVec2 extent = gui::Face()->CalcTextSizeA(size, FLT_MAX, 0.0f, u.c_str());
      float x = static_cast<float>(w->rect.left + op.rect.left), y = static_cast<float>(w->rect.top + op.rect.top);
      // Text 80 pixels wide in a 200-pixel rectangle moves right by 60. Wider text gets a negative
      // offset and sticks out equally on both sides.
      if (op.format & kTextCenter) x += (static_cast<float>(op.rect.Width()) - extent.x) / 2;
      if (op.format & kTextVCenter) y += (static_cast<float>(op.rect.Height()) - extent.y) / 2;
      dl->AddText(gui::Face(), size, {x, y}, ColorOf(op.color), u.c_str());
    }
  }

  // Gives ImGui a writable, zero-terminated UTF-8 copy of the control's Big5 text. The reference
  // stays valid while other controls add entries, because std::map does not move its elements.
  std::string& EditBuffer(Window* w, const Control& c) {
    std::string& buf = edits_[{w, c.id}];
    std::string current = Big5ToUtf8(c.text);
    // The buffer is padded with zeros, so only the part before the first zero is compared. A text
    // set elsewhere, such as by a click in the folder list, thus replaces the buffer's content on
    // the next frame.
    if (std::string(buf.c_str()) != current) buf = current;
    buf.resize(std::max<size_t>(buf.size() + 1, 1024), '\0');
    return buf;
  }

  // The controls of a dialog or the child buttons of a window, placed at their client rectangles.
  void DrawControls(Window* w, bool interactive) {
    for (Control& c : w->controls) {
      std::string label = Big5ToUtf8(c.text);
      gui::UseText(label);
      // ImGui positions count from the window's top edge, so captioned windows shift controls
      // below the title bar: top 30 becomes 50. DrawWindows adds the same 20 to a modal dialog's
      // height.
      ImGui::SetCursorPos({static_cast<float>(c.rect.left), static_cast<float>(c.rect.top) + (w->caption ? 20.0f : 0)});
      // Controls share labels such as "##edit"; the pushed id keeps their ImGui identities apart.
      ImGui::PushID(c.id);
      ImVec2 size{static_cast<float>(c.rect.Width()), static_cast<float>(c.rect.Height())};
      switch (c.kind) {
        case ControlKind::Edit: {
          std::string& buf = EditBuffer(w, c);
          ImGui::SetNextItemWidth(size.x);
          if (ImGui::InputText("##edit", buf.data(), buf.size()) && interactive)
            SetItemText(w, c.id, Utf8ToBig5(std::string(buf.c_str())));
          gui::UseText(buf.c_str());
          break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton:
          // The "##b" suffix is not displayed and gives even an empty label an identity. The click
          // is queued, so the window procedure does not run in the middle of drawing.
          if (ImGui::Button((label + "##b").c_str(), size) && interactive) PostCommand(w, c.id);
          break;
        case ControlKind::Label: ImGui::TextUnformatted(label.c_str()); break;
        case ControlKind::ReadOnlyText: {
          std::string& buf = EditBuffer(w, c);
          ImGui::InputTextMultiline("##text", buf.data(), buf.size(), size, ImGuiInputTextFlags_ReadOnly);
          break;
        }
        case ControlKind::FolderList: DrawFolderList(w, c, size, interactive); break;
        case ControlKind::ComboList: DrawComboList(w, c, size, interactive); break;
        case ControlKind::Icon: DrawIcon(size); break;
      }
      ImGui::PopID();
    }
    if (interactive && w->kind == Window::Kind::Modal) {
      // Escape posts command 2 without checking that a control has that id, while Enter posts the
      // id of the dialog's default button.
      if (gui::KeyPressedThisFrame(SDL_SCANCODE_ESCAPE)) PostCommand(w, 2);
      if (gui::KeyPressedThisFrame(SDL_SCANCODE_RETURN) || gui::KeyPressedThisFrame(SDL_SCANCODE_KP_ENTER))
        for (const Control& c : w->controls)
          if (c.kind == ControlKind::DefaultButton) PostCommand(w, c.id);
    }
  }

  // The editable text with the drop-down button beside it; choosing an item makes it the text.
  void DrawComboList(Window* w, const Control& c, ImVec2 size, bool interactive) {
    std::string& buf = EditBuffer(w, c);
    const float button = ImGui::GetFrameHeight();
    // Leaves room for the square arrow button: width 200 with a frame height of 20 gives a
    // 180-pixel field. The minimum of 1 matters because ImGui gives zero and negative widths
    // special meanings.
    ImGui::SetNextItemWidth(std::max(size.x - button, 1.0f));
    if (ImGui::InputText("##edit", buf.data(), buf.size()) && interactive)
      SetItemText(w, c.id, Utf8ToBig5(std::string(buf.c_str())));
    gui::UseText(buf.c_str());
    ImGui::SameLine(0, 0);
    if (ImGui::BeginCombo("##list", "", ImGuiComboFlags_NoPreview | ImGuiComboFlags_PopupAlignLeft)) {
      for (size_t i = 0; i < c.items.size(); ++i) {
        std::string item = Big5ToUtf8(c.items[i]);
        gui::UseText(item);
        // The list may hold equal items, so the index, not the text, tells the entries apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(item.c_str()) && interactive) ListSelectItem(w, c.id, static_cast<int>(i));
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
  }

  // The program's icon: a framed square with the program's mark.
  void DrawIcon(ImVec2 size) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec2 end{at.x + size.x, at.y + size.y};
    dl->AddRectFilled(at, end, IM_COL32(64, 96, 176, 255), 4.0f);
    dl->AddRect(at, end, IM_COL32(32, 32, 32, 255), 4.0f);
    const char* mark = "5";
    ImVec2 extent = ImGui::CalcTextSize(mark);
    dl->AddText({at.x + (size.x - extent.x) / 2, at.y + (size.y - extent.y) / 2}, IM_COL32_WHITE, mark);
    // Draw-list calls do not advance the layout; the dummy item reserves the icon's space.
    ImGui::Dummy(size);
  }

  // The linked edit control holds the current folder, and the list is read from disk again on each
  // draw. A click just rewrites that edit text, and the next frame lists the new folder.
  void DrawFolderList(Window* w, const Control& c, ImVec2 size, bool interactive) {
    namespace fs = std::filesystem;
    fs::path folder = Big5ToUtf8(GetItemText(w, c.link));
    std::vector<std::string> names{".."};
    std::error_code ec;
    // A folder that cannot be opened gives no entries, leaving just "..". Symbolic links are
    // skipped, even those that lead to folders.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
      if (e.is_directory(ec) && !e.is_symlink(ec)) names.push_back(e.path().filename().string());
    // Sorting starts at the second entry to keep ".." on top.
    std::sort(names.begin() + 1, names.end());
    if (ImGui::BeginListBox("##folders", size)) {
      for (const std::string& n : names) {
        gui::UseText(n);
        if (ImGui::Selectable(n.c_str()) && interactive) {
          // From "/home/a", ".." leads to "/home" and "docs" to "/home/a/docs". A relative single
          // name has an empty parent, which becomes "/".
          fs::path to = n == ".." ? folder.lexically_normal().parent_path() : folder / n;
          if (to.empty()) to = "/";
          SetItemText(w, c.link, Utf8ToBig5(to.string()));
        }
      }
      ImGui::EndListBox();
    }
  }

  // Under the GUI: each dialog's face and frame, and the pictures and fills of every window.
  void DrawUnderlay() {
    SDL_Renderer* r = NativeRenderer();
    for (const auto& up : Windows()) {
      const Window* w = up.get();
      // Only modeless dialogs get a face here; modal ones get theirs from ImGui. The outline
      // follows the fill so that it stays visible, and the window's own operations go over both.
      if (w->kind == Window::Kind::Modeless) {
        SDL_Rect rect{w->rect.left, w->rect.top, w->rect.Width(), w->rect.Height()};
        SDL_SetRenderDrawColor(r, 212, 208, 200, 255);
        SDL_RenderFillRect(r, &rect);
        SDL_SetRenderDrawColor(r, 64, 64, 64, 255);
        SDL_RenderDrawRect(r, &rect);
      }
      DrawOps(w);
    }
  }

  // Every window's controls and texts; only the running dialog's (or, without one, every window's)
  // take input, none while interactive is false.
  void DrawWindows(Window* modal, bool interactive_frame) {
    // Child buttons need an ImGui window to live in; without a background, it lets the pictures
    // underneath show.
    const ImGuiWindowFlags plain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground;
    for (const auto& up : Windows()) {
      Window* w = up.get();
      bool interactive = interactive_frame && (modal == nullptr || w == modal);
      ImGui::SetNextWindowPos({static_cast<float>(w->rect.left), static_cast<float>(w->rect.top)});
      if (w->kind == Window::Kind::Modal) {
        std::string title = Big5ToUtf8(w->title);
        gui::UseText(title);
        ImGui::SetNextWindowSize({static_cast<float>(w->rect.Width()), static_cast<float>(w->rect.Height()) + 20});
        bool open = true;
        PushOpaqueFrame();
        // The id in the hidden suffix separates dialogs that have the same title.
        ImGui::Begin((title + "##dlg" + std::to_string(w->id)).c_str(), &open,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoScrollbar);
        DrawControls(w, interactive);
        ImGui::End();
        PopOpaqueFrame();
        // Close is sent after End and the colour pop, so ImGui's stacks are balanced before the
        // procedure runs.
        if (!open && interactive && w->proc) w->proc(w, WinMsg::Close, 0, nullptr);
      } else if (!w->controls.empty()) {
        ImGui::SetNextWindowSize({static_cast<float>(w->rect.Width()), static_cast<float>(w->rect.Height())});
        ImGui::Begin(("##win" + std::to_string(reinterpret_cast<uintptr_t>(w))).c_str(), nullptr, plain);
        DrawControls(w, interactive);
        ImGui::End();
      }
      DrawTexts(w);
    }
  }

  int width_ = 1024, height_ = 768;
  bool msgbox_installed_ = false;
  Window* modal_ = nullptr;
  std::map<const Window*, Textures> textures_;
  std::map<std::pair<const Window*, int>, std::string> edits_;
};

}  // namespace

std::unique_ptr<ScreenBackend> OpenScreen() {
  auto s = std::make_unique<SdlScreen>();
  if (!s->Open()) return nullptr;
  return s;
}

}  // namespace plat::dialog_detail
