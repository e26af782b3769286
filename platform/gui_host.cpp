// The GUI host: the ImGui context on the window's renderer, the Kai face built from the glyphs of the
// texts shown, GUI frames rendered into an overlay texture over the last game frame, the modal loop.
#include "platform/gui_host.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <cstdio>
#include <set>

#include "platform/window.h"
#include "platform/window_sdl.h"

namespace plat::gui {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// ImGui sizes a face by ascent + descent; this face's is 1130/1024 of the em.
constexpr float kFontSize = 16.0f * 1130.0f / 1024.0f;
constexpr char kFamily[] = "AR PL UKai TW";

struct Host {
  bool ready = false;
  ImGuiContext* ctx = nullptr;
  SDL_Texture* ui = nullptr;  // the GUI layer, drawn over the frame while shown
  bool ui_shown = false;
  std::set<ImWchar> glyphs;
  bool dirty = true;
  ImVector<ImWchar> ranges;
  std::string font_path;
  int font_index = 0;
  std::string family;
  ImFont* font = nullptr;
  bool mouse_down[3] = {};
  bool mouse_hit[3] = {};
  std::set<int> keys_hit;
  std::set<int> keys_frame;
  std::function<void(int)> modal_hook;
};

Host& H() {
  static Host h;
  return h;
}

void FindFace() {
  Host& h = H();
  h.font_path.clear();
  h.family = "ImGui default";
  if (!FcInit()) return;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig falls back to any face silently: take the match only when it is the family asked for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)) == kFamily &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      h.font_path = reinterpret_cast<char*>(file);
      h.font_index = index;
      h.family = kFamily;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  if (h.font_path.empty()) std::fprintf(stderr, "gui: the face \"%s\" is missing; texts may not show\n", kFamily);
}

void RebuildFonts() {
  Host& h = H();
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  h.font = nullptr;
  if (!h.font_path.empty()) {
    ImFontGlyphRangesBuilder builder;
    for (ImWchar c : h.glyphs) builder.AddChar(c);
    h.ranges.clear();
    builder.BuildRanges(&h.ranges);
    ImFontConfig cfg;
    cfg.FontNo = h.font_index;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    h.font = io.Fonts->AddFontFromFileTTF(h.font_path.c_str(), kFontSize, &cfg, h.ranges.Data);
  }
  if (!h.font) h.font = io.Fonts->AddFontDefault();
  io.Fonts->Build();
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  ImGui_ImplSDLRenderer_CreateFontsTexture();
  h.dirty = false;
}

void TrackInput(const SDL_Event& e) {
  Host& h = H();
  auto index = [](Uint8 b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
  };
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    int i = index(e.button.button);
    if (i >= 0) {
      h.mouse_down[i] = e.type == SDL_MOUSEBUTTONDOWN;
      if (h.mouse_down[i]) h.mouse_hit[i] = true;
    }
  } else if (e.type == SDL_KEYDOWN) {
    h.keys_hit.insert(e.key.keysym.scancode);
  }
}

bool IsInputOrClose(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT:
      // The owner is disabled while a box is up: its close button does nothing.
      return e.window.event == SDL_WINDOWEVENT_CLOSE;
    default: return false;
  }
}

void BeginFrame() {
  Host& h = H();
  if (h.dirty) RebuildFonts();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The renderer draws in client pixels whatever the window's size; the backend does not know that.
  io.DisplaySize = ImVec2(kWidth, kHeight);
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // The SDL backend reads the pointer only with focus and in window pixels: use the client position.
  int x = 0, y = 0;
  LastSdlMousePos(&x, &y);
  io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
  for (int i = 0; i < 3; ++i) {
    io.MouseDown[i] = h.mouse_down[i] || h.mouse_hit[i];
    h.mouse_hit[i] = false;
  }
  h.keys_frame.swap(h.keys_hit);
  h.keys_hit.clear();
  ImGui::NewFrame();
  if (h.font) ImGui::PushFont(h.font);
}

void EndFrameAndShow() {
  Host& h = H();
  if (h.font) ImGui::PopFont();
  ImGui::Render();
  SDL_Renderer* r = NativeRenderer();
  SDL_SetRenderTarget(r, h.ui);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_SetRenderTarget(r, nullptr);
  h.ui_shown = true;
  RedrawWindow();
}

}  // namespace

bool Init() {
  Host& h = H();
  if (h.ready) return true;
  SDL_Renderer* r = NativeRenderer();
  if (!r || !NativeWindow()) return false;
  h.ui = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  if (!h.ui) return false;
  SDL_SetTextureBlendMode(h.ui, SDL_BLENDMODE_BLEND);
  IMGUI_CHECKVERSION();
  h.ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  // Unhinted, every ASCII glyph is exactly half the em, as the game's own text layout assumes.
  io.Fonts->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_NoHinting;
  ImGui::StyleColorsDark();
  // A system box leaves its owner as it was: no dimming behind modal popups.
  ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);
  ImGui_ImplSDL2_InitForSDLRenderer(NativeWindow());
  ImGui_ImplSDLRenderer_Init(r);
  FindFace();
  for (ImWchar c = 0x20; c < 0x7F; ++c) h.glyphs.insert(c);
  h.dirty = true;
  SetWindowOverlay([] {
    Host& host = H();
    if (host.ui_shown && host.ui) SDL_RenderCopy(NativeRenderer(), host.ui, nullptr, nullptr);
  });
  h.ready = true;
  return true;
}

void Shutdown() {
  Host& h = H();
  if (!h.ready) return;
  SetWindowOverlay({});
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(h.ctx);
  h.ctx = nullptr;
  if (h.ui) SDL_DestroyTexture(h.ui);
  h.ui = nullptr;
  h.ui_shown = false;
  h.font = nullptr;
  h.glyphs.clear();
  h.ready = false;
}

bool Ready() { return H().ready; }

void UseText(std::string_view utf8) {
  Host& h = H();
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    p += n;
    if (c < 0x20 || c > 0xFFFF) continue;  // ImWchar holds the basic plane only
    if (h.glyphs.insert(static_cast<ImWchar>(c)).second) h.dirty = true;
  }
}

ImFont* KaiFont() { return H().font; }
const std::string& FontFamily() { return H().family; }

bool KeyPressedThisFrame(int sdl_scancode) { return H().keys_frame.count(sdl_scancode) != 0; }

void DrawFrame(const std::function<void()>& draw) {
  if (!Ready()) return;
  BeginFrame();
  draw();
  EndFrameAndShow();
}

bool RunModal(const std::function<bool()>& step) {
  Host& h = H();
  if (!h.ready) return false;
  // Input goes to the GUI; the window's other events still become messages for after the box.
  int events = 0;
  std::function<bool(const SDL_Event&)> modal_hook = [&events](const SDL_Event& e) {
    ++events;
    ImGui_ImplSDL2_ProcessEvent(&e);
    TrackInput(e);
    return IsInputOrClose(e);
  };
  auto outer_hook = SetRawEventHook(modal_hook);
  int idle = 0;
  // A box has its own arrow over it, whatever the game did with the cursor.
  const bool cursor_was_shown = SystemCursorVisible();
  ShowSystemCursor(true);
  for (int frame = 0;; ++frame) {
    PumpWindowEvents(0);
    bool done = false;
    BeginFrame();
    done = step();
    EndFrameAndShow();
    // A copy: the hook may replace itself while it runs.
    if (std::function<void(int)> hook = h.modal_hook) hook(frame);
    if (done) break;
    // A few frames at the full rate after each event let the GUI settle (hover, press); a box
    // that nobody touches then waits for the next event, redrawing four times a second.
    idle = events ? 0 : idle + 1;
    events = 0;
    PumpWindowEvents(idle > 4 ? 250 : 1000 / 60);
  }
  SetRawEventHook(std::move(outer_hook));
  ShowSystemCursor(cursor_was_shown);
  h.ui_shown = false;
  for (bool& d : h.mouse_down) d = false;
  RedrawWindow();
  return true;
}

void SetModalFrameHook(std::function<void(int)> hook) { H().modal_hook = std::move(hook); }

}  // namespace plat::gui
