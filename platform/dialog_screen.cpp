// The on-screen form of the dialog stand-in: one borderless SDL window covering the desktop, an
// SDL_Renderer for the pictures (scaled into their rectangles) and Dear ImGui for text, buttons,
// dialogs and message boxes, with the Ming face "AR PL UMing TW" for Big5 text.
// To unify with the game's GUI host (gui_host.h) once it can serve a window that covers the screen,
// a second face and pictures drawn under the GUI; until then the installer keeps this context of its own.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <png.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "platform/big5.h"
#include "platform/dialog_internal.h"
#include "platform/msgbox.h"

namespace plat::dialog_detail {
namespace {

// ImGui sizes a font by ascent + descent; the Ming face has 1130 units of those per 1024 of em.
float ImGuiSize(int em_pixels) { return static_cast<float>(em_pixels) * 1130.0f / 1024.0f; }

ImU32 ColorOf(uint32_t bbggrr) { return IM_COL32(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF, 255); }

bool FindMingFace(std::string* file, int* index) {
  if (!FcInit()) return false;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("AR PL UMing TW"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  bool ok = false;
  if (match) {
    FcChar8 *path = nullptr, *family = nullptr;
    int idx = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch &&
        std::string_view(reinterpret_cast<char*>(family)).find("UMing") != std::string_view::npos) {
      *file = reinterpret_cast<char*>(path);
      *index = idx;
      ok = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return ok;
}

struct Box {
  std::string caption, text;  // UTF-8
  MsgButtons buttons;
  bool answered = false;
  MsgAnswer answer = MsgAnswer::Ok;
};

class SdlScreen : public ScreenBackend {
 public:
  ~SdlScreen() override {
    if (msgbox_installed_) SetMsgBoxHandler(nullptr);
    for (auto& [w, list] : textures_)
      for (SDL_Texture* t : list.textures) SDL_DestroyTexture(t);
    if (ctx_) {
      ImGui_ImplSDLRenderer_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext(ctx_);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &bounds);
    window_ =
        SDL_CreateWindow("setup", bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_GetWindowSize(window_, &width_, &height_);
    ctx_ = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsClassic();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
    have_face_ = FindMingFace(&font_file_, &font_index_);
    if (!have_face_) std::fprintf(stderr, "dialog: the Ming face \"AR PL UMing TW\" was not found\n");
    for (ImWchar c = 0x20; c < 0x7F; ++c) glyphs_.insert(c);
    atlas_dirty_ = true;
    if (!std::getenv("CV5_MSGBOX")) {
      SetMsgBoxHandler([this](std::string_view caption, std::string_view text, MsgButtons buttons) {
        return RunBox(caption, text, buttons);
      });
      msgbox_installed_ = true;
    }
    return true;
  }

  Rect Screen() const override { return {0, 0, width_, height_}; }

  void Forget(Window* w) override {
    auto it = textures_.find(w);
    if (it != textures_.end()) {
      for (SDL_Texture* t : it->second.textures) SDL_DestroyTexture(t);
      textures_.erase(it);
    }
    std::erase_if(edits_, [w](const auto& e) { return e.first.first == w; });
  }

  void Frame(Window* modal) override { Draw(modal, nullptr); }

 private:
  struct Textures {
    int paints = -1;
    std::vector<SDL_Texture*> textures;  // one per image op, in op order
  };

  MsgAnswer RunBox(std::string_view caption, std::string_view text, MsgButtons buttons) {
    Box box{Big5ToUtf8(caption), Big5ToUtf8(text), buttons};
    quit_ = false;
    while (!box.answered && !quit_) Draw(nullptr, &box);
    // A box the system closes takes its safe answer.
    if (!box.answered)
      return buttons == MsgButtons::Ok      ? MsgAnswer::Ok
             : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                            : MsgAnswer::Cancel;
    return box.answer;
  }

  void Want(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
      auto c = static_cast<uint8_t>(utf8[i]);
      int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      char32_t cp = n == 1 ? c : c & (0x7F >> n);
      for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
      i += static_cast<size_t>(n);
      if (cp <= 0xFFFF && glyphs_.insert(static_cast<ImWchar>(cp)).second) atlas_dirty_ = true;
    }
  }

  // The atlas holds only the glyphs of the texts shown so far; a new one rebuilds it next frame.
  void RebuildAtlas() {
    if (!atlas_dirty_) return;
    atlas_dirty_ = false;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontGlyphRangesBuilder b;
    for (ImWchar c : glyphs_) b.AddChar(c);
    ranges_.clear();
    b.BuildRanges(&ranges_);
    if (have_face_) {
      ImFontConfig cfg;
      cfg.FontNo = font_index_;
      font_ = io.Fonts->AddFontFromFileTTF(font_file_.c_str(), ImGuiSize(16), &cfg, ranges_.Data);
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
  }

  void Events(Window* modal) {
    SDL_Event e;
    ImGuiIO& io = ImGui::GetIO();
    while (SDL_PollEvent(&e)) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      if (e.type == SDL_MOUSEMOTION) mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        if (e.button.button >= 1 && e.button.button <= 3) buttons_[e.button.button - 1] = e.type == SDL_MOUSEBUTTONDOWN;
      }
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        quit_ = true;
        Window* target = modal;
        for (const auto& w : Windows())
          if (!target && w->kind == Window::Kind::Main) target = w.get();
        if (target && target->proc) target->proc(target, WinMsg::Close, 0, nullptr);
      }
    }
    (void)io;
  }

  void DrawOps(const Window* w) {
    Textures& tex = textures_[w];
    if (tex.paints != w->paints) {
      for (SDL_Texture* t : tex.textures) SDL_DestroyTexture(t);
      tex.textures.clear();
      tex.paints = w->paints;
      for (const PaintOp& op : w->ops) {
        if (op.kind != PaintOp::Kind::Image) continue;
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, op.src_width, op.src_height);
        if (t) SDL_UpdateTexture(t, nullptr, op.rgba.data(), op.src_width * 4);
        tex.textures.push_back(t);
      }
    }
    size_t image = 0;
    for (const PaintOp& op : w->ops) {
      SDL_Rect r{w->rect.left + op.rect.left, w->rect.top + op.rect.top, op.rect.Width(), op.rect.Height()};
      if (op.kind == PaintOp::Kind::Image) {
        SDL_Texture* t = tex.textures[image++];
        if (t) SDL_RenderCopy(renderer_, t, nullptr, &r);  // stretched into the rectangle
      } else if (op.kind == PaintOp::Kind::Fill) {
        SDL_SetRenderDrawColor(renderer_, op.color & 0xFF, (op.color >> 8) & 0xFF, (op.color >> 16) & 0xFF, 255);
        SDL_RenderFillRect(renderer_, &r);
      }
    }
  }

  void DrawTexts(const Window* w) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const PaintOp& op : w->ops) {
      if (op.kind != PaintOp::Kind::Text) continue;
      std::string u = Big5ToUtf8(op.text);
      Want(u);
      float size = ImGuiSize(op.height);
      ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, u.c_str());
      float x = static_cast<float>(w->rect.left + op.rect.left), y = static_cast<float>(w->rect.top + op.rect.top);
      if (op.format & kTextCenter) x += (static_cast<float>(op.rect.Width()) - extent.x) / 2;
      if (op.format & kTextVCenter) y += (static_cast<float>(op.rect.Height()) - extent.y) / 2;
      dl->AddText(font_, size, {x, y}, ColorOf(op.color), u.c_str());
    }
  }

  std::string& EditBuffer(Window* w, const Control& c) {
    std::string& buf = edits_[{w, c.id}];
    std::string current = Big5ToUtf8(c.text);
    if (std::string(buf.c_str()) != current) buf = current;
    buf.resize(std::max<size_t>(buf.size() + 1, 1024), '\0');
    return buf;
  }

  // The controls of a dialog or the child buttons of a window, placed at their client rectangles.
  void DrawControls(Window* w, bool interactive) {
    for (Control& c : w->controls) {
      std::string label = Big5ToUtf8(c.text);
      Want(label);
      ImGui::SetCursorPos({static_cast<float>(c.rect.left), static_cast<float>(c.rect.top) + (w->caption ? 20.0f : 0)});
      ImGui::PushID(c.id);
      ImVec2 size{static_cast<float>(c.rect.Width()), static_cast<float>(c.rect.Height())};
      switch (c.kind) {
        case ControlKind::Edit: {
          std::string& buf = EditBuffer(w, c);
          ImGui::SetNextItemWidth(size.x);
          if (ImGui::InputText("##edit", buf.data(), buf.size()) && interactive)
            SetItemText(w, c.id, Utf8ToBig5(std::string(buf.c_str())));
          Want(buf.c_str());
          break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton:
          if (ImGui::Button((label + "##b").c_str(), size) && interactive) PostCommand(w, c.id);
          break;
        case ControlKind::Label: ImGui::TextUnformatted(label.c_str()); break;
        case ControlKind::FolderList: DrawFolderList(w, c, size, interactive); break;
      }
      ImGui::PopID();
    }
    if (interactive && w->kind == Window::Kind::Modal) {
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) PostCommand(w, 2);
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
        for (const Control& c : w->controls)
          if (c.kind == ControlKind::DefaultButton) PostCommand(w, c.id);
    }
  }

  void DrawFolderList(Window* w, const Control& c, ImVec2 size, bool interactive) {
    namespace fs = std::filesystem;
    fs::path folder = Big5ToUtf8(GetItemText(w, c.link));
    std::vector<std::string> names{".."};
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
      if (e.is_directory(ec) && !e.is_symlink(ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin() + 1, names.end());
    if (ImGui::BeginListBox("##folders", size)) {
      for (const std::string& n : names) {
        Want(n);
        if (ImGui::Selectable(n.c_str()) && interactive) {
          fs::path to = n == ".." ? folder.lexically_normal().parent_path() : folder / n;
          if (to.empty()) to = "/";
          SetItemText(w, c.link, Utf8ToBig5(to.string()));
        }
      }
      ImGui::EndListBox();
    }
  }

  void DrawBox(Box* box) {
    Want(box->caption);
    Want(box->text);
    ImGui::SetNextWindowPos({width_ / 2.0f, height_ / 2.0f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowSizeConstraints({240, 0}, {static_cast<float>(width_), static_cast<float>(height_)});
    ImGui::Begin((box->caption + "##msgbox").c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoScrollbar);
    ImGui::TextUnformatted(box->text.c_str());
    ImGui::Separator();
    std::vector<std::pair<const char*, MsgAnswer>> choices;
    switch (box->buttons) {
      case MsgButtons::Ok: choices = {{"OK", MsgAnswer::Ok}}; break;
      case MsgButtons::OkCancel: choices = {{"OK", MsgAnswer::Ok}, {"Cancel", MsgAnswer::Cancel}}; break;
      case MsgButtons::YesNo: choices = {{"Yes", MsgAnswer::Yes}, {"No", MsgAnswer::No}}; break;
    }
    for (size_t i = 0; i < choices.size(); ++i) {
      if (i) ImGui::SameLine();
      if (ImGui::Button(choices[i].first, {80, 0})) {
        box->answer = choices[i].second;
        box->answered = true;
      }
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
      box->answer = choices[0].second;
      box->answered = true;
    }
    ImGui::End();
  }

  // CV5_SETUP_SHOT=file.png: every frame overwrites the file with what is on the screen (for looking
  // at the on-screen form on a virtual display).
  void SaveShot(const char* path) {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), width_ * 4) != 0) return;
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info && !setjmp(png_jmpbuf(png))) {
      png_init_io(png, f);
      png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      for (int y = 0; y < height_; ++y) png_write_row(png, px.data() + static_cast<size_t>(y) * width_ * 4);
      png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }

  void Draw(Window* modal, Box* box) {
    Events(modal);
    RebuildAtlas();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse_;  // the dummy driver never gives the window focus: feed the mouse ourselves
    for (int i = 0; i < 3; ++i) io.MouseDown[i] = buttons_[i];
    ImGui::NewFrame();
    ImGui::PushFont(font_);
    const ImGuiWindowFlags plain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground;
    bool blocked = box != nullptr;
    for (const auto& up : Windows()) {
      Window* w = up.get();
      bool interactive = !blocked && (modal == nullptr || w == modal);
      ImGui::SetNextWindowPos({static_cast<float>(w->rect.left), static_cast<float>(w->rect.top)});
      if (w->kind == Window::Kind::Modal) {
        std::string title = Big5ToUtf8(w->title);
        Want(title);
        ImGui::SetNextWindowSize({static_cast<float>(w->rect.Width()), static_cast<float>(w->rect.Height()) + 20});
        bool open = true;
        ImGui::Begin((title + "##dlg" + std::to_string(w->id)).c_str(), &open,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoScrollbar);
        DrawControls(w, interactive);
        ImGui::End();
        if (!open && interactive && w->proc) w->proc(w, WinMsg::Close, 0, nullptr);
      } else if (!w->controls.empty()) {
        ImGui::SetNextWindowSize({static_cast<float>(w->rect.Width()), static_cast<float>(w->rect.Height())});
        ImGui::Begin(("##win" + std::to_string(reinterpret_cast<uintptr_t>(w))).c_str(), nullptr, plain);
        DrawControls(w, interactive);
        ImGui::End();
      }
      DrawTexts(w);
    }
    if (box) DrawBox(box);
    ImGui::PopFont();
    ImGui::Render();

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const auto& up : Windows()) {
      const Window* w = up.get();
      if (w->kind == Window::Kind::Modeless) {
        // A dialog's face and its modal frame.
        SDL_Rect r{w->rect.left, w->rect.top, w->rect.Width(), w->rect.Height()};
        SDL_SetRenderDrawColor(renderer_, 212, 208, 200, 255);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawColor(renderer_, 64, 64, 64, 255);
        SDL_RenderDrawRect(renderer_, &r);
      }
      DrawOps(w);
    }
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (const char* shot = std::getenv("CV5_SETUP_SHOT"); shot && *shot) SaveShot(shot);
    SDL_RenderPresent(renderer_);
    SDL_Delay(1);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  ImGuiContext* ctx_ = nullptr;
  ImFont* font_ = nullptr;
  int width_ = 1024, height_ = 768;
  bool have_face_ = false;
  std::string font_file_;
  int font_index_ = 0;
  std::set<ImWchar> glyphs_;
  ImVector<ImWchar> ranges_;
  bool atlas_dirty_ = true;
  bool msgbox_installed_ = false;
  bool quit_ = false;
  ImVec2 mouse_{-1, -1};
  bool buttons_[3] = {false, false, false};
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
