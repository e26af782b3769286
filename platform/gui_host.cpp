// The GUI host: the ImGui context on the window's renderer, the configured face built from the glyphs
// of the texts shown, GUI frames rendered into an overlay texture over the last frame and the
// program's underlay, the modal loop.
#include "platform/gui_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "platform/font_config.h"
#include "platform/gui_renderer.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_sdl.h"

namespace plat::gui {
namespace {

// ImGui sizes a face by ascent + descent; this face's is 1130/1024 of the em.
// (The Ming face has the same proportions.)
constexpr float kFontSize = 16.0f * 1130.0f / 1024.0f;

struct Host {
  bool ready = false;
  HostConfig cfg;
  ImGuiContext* ctx = nullptr;
  SDL_Texture* ui = nullptr;  // the GUI layer, drawn over the frame while shown
  int ui_w = 0;               // its size: the renderer's logical size when it was made
  int ui_h = 0;
  bool ui_shown = false;
  SDL_Texture* strip = nullptr;  // the menu bar's strip above the client area (windowed)
  int strip_h = 0;
  std::set<ImWchar> glyphs;
  bool dirty = true;
  ImVector<ImWchar> ranges;
  std::string font_path;
  int font_index = 0;
  // The face's file, mapped once: every atlas rebuild reads the glyphs it needs from it, not the whole
  // file (a Chinese face is many megabytes).
  void* font_data = nullptr;
  size_t font_size = 0;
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

// Maps the face's file read-only (false when it cannot be read).
bool MapFontFile() {
  Host& h = H();
  if (h.font_data) return true;
  const int fd = open(h.font_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* data = MAP_FAILED;
  if (fstat(fd, &st) == 0 && st.st_size > 0)
    data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED) return false;
  h.font_data = data;
  h.font_size = static_cast<size_t>(st.st_size);
  return true;
}

void UnmapFontFile() {
  Host& h = H();
  if (h.font_data) munmap(h.font_data, h.font_size);
  h.font_data = nullptr;
  h.font_size = 0;
}

void FindFace() {
  Host& h = H();
  h.font_path.clear();
  UnmapFontFile();
  h.family = "ImGui default";
  const std::string& want = h.cfg.face;
  if (!FontConfigReady()) return;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(want.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig falls back to any face silently: take the match only when it is the family asked for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && reinterpret_cast<char*>(family) == want &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      h.font_path = reinterpret_cast<char*>(file);
      h.font_index = index;
      h.family = want;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  if (h.font_path.empty()) std::fprintf(stderr, "gui: the face \"%s\" is missing; texts may not show\n", want.c_str());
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
    if (MapFontFile()) {
      // The atlas copies data it does not own, which would read the whole file: it copies a one-byte
      // stand-in instead and is then pointed at the mapping, which it only reads and never frees.
      static unsigned char stand_in[1] = {0};
      cfg.FontDataOwnedByAtlas = false;
      h.font = io.Fonts->AddFontFromMemoryTTF(stand_in, 1, kFontSize, &cfg, h.ranges.Data);
      ImFontConfig& added = io.Fonts->ConfigData.back();
      if (added.FontDataOwnedByAtlas) IM_FREE(added.FontData);
      added.FontData = h.font_data;
      added.FontDataSize = static_cast<int>(h.font_size);
      added.FontDataOwnedByAtlas = false;
    }
  }
  if (!h.font) h.font = io.Fonts->AddFontDefault();
  io.Fonts->Build();
  RendererDestroyFontsTexture();
  RendererCreateFontsTexture();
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
    // Alt+Enter is the screen switch, not the Enter key: a box or dialog that is up ignores it.
    const SDL_Scancode sc = e.key.keysym.scancode;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (!(enter && (e.key.keysym.mod & KMOD_ALT))) h.keys_hit.insert(sc);
  }
}

bool IsClose(const SDL_Event& e) {
  return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Hands an event to the GUI.
void FeedGui(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  TrackInput(e);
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

// The GUI layer covers the renderer's logical area, which grows by the menu bar's strip in a window.
bool FitLayer() {
  Host& h = H();
  int w = 0, ht = 0;
  GetLogicalSize(&w, &ht);
  if (h.ui && h.ui_w == w && h.ui_h == ht) return true;
  if (h.ui) SDL_DestroyTexture(h.ui);
  h.ui = SDL_CreateTexture(NativeRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, ht);
  h.ui_w = w;
  h.ui_h = ht;
  h.ui_shown = false;
  if (!h.ui) return false;
  SDL_SetTextureBlendMode(h.ui, SDL_BLENDMODE_BLEND);
  return true;
}

void BeginFrame() {
  Host& h = H();
  FitLayer();
  if (h.dirty) RebuildFonts();
  RendererNewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The renderer draws in logical pixels whatever the window's size; the backend does not know that.
  io.DisplaySize = ImVec2(static_cast<float>(h.ui_w), static_cast<float>(h.ui_h));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // The SDL backend reads the pointer only with focus and in window pixels: use the logical position.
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

// Ends the GUI frame and renders it into target (cleared first).
void EndFrameInto(SDL_Texture* target) {
  Host& h = H();
  if (h.font) ImGui::PopFont();
  ImGui::Render();
  if (!target) return;
  SDL_Renderer* r = NativeRenderer();
  SDL_SetRenderTarget(r, target);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  RendererDraw(ImGui::GetDrawData());
  SDL_SetRenderTarget(r, nullptr);
}

void EndFrameAndShow() {
  Host& h = H();
  EndFrameInto(h.ui);
  h.ui_shown = h.ui != nullptr;
  RedrawWindow();
}

void ShowStrip() {
  Host& h = H();
  if (!h.strip) return;
  const SDL_Rect dst{0, 0, h.ui_w, h.strip_h};
  SDL_RenderCopy(NativeRenderer(), h.strip, nullptr, &dst);
}

void DropStrip() {
  Host& h = H();
  if (h.strip) SDL_DestroyTexture(h.strip);
  h.strip = nullptr;
  h.strip_h = 0;
}

}  // namespace

bool Init() { return Init(HostConfig{}); }

bool Init(const HostConfig& config) {
  Host& h = H();
  if (h.ready) return true;
  SDL_Renderer* r = NativeRenderer();
  if (!r || !NativeWindow()) return false;
  if (!FitLayer()) return false;
  h.cfg = config;
  IMGUI_CHECKVERSION();
  h.ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  // Unhinted, every ASCII glyph is exactly half the em, as the game's own text layout assumes.
  io.Fonts->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_NoHinting;
  if (h.cfg.classic_style)
    ImGui::StyleColorsClassic();
  else
    ImGui::StyleColorsDark();
  // A system box leaves its owner as it was: no dimming behind modal popups.
  ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);
  ImGui_ImplSDL2_InitForSDLRenderer(NativeWindow());
  RendererInit(r);
  FindFace();
  for (ImWchar c = 0x20; c < 0x7F; ++c) h.glyphs.insert(c);
  h.dirty = true;
  SetWindowOverlay([] {
    Host& host = H();
    if (host.cfg.underlay) host.cfg.underlay();
    int w = 0, ht = 0;
    GetLogicalSize(&w, &ht);
    // A layer made for the other screen mode waits for the next GUI frame to be made again.
    if (host.ui_shown && host.ui && host.ui_w == w && host.ui_h == ht)
      SDL_RenderCopy(NativeRenderer(), host.ui, nullptr, nullptr);
    if (host.cfg.on_composed) host.cfg.on_composed();
  });
  if (h.cfg.owns_input) {
    SetRawEventHook([](const SDL_Event& e) {
      FeedGui(e);
      if (IsClose(e) && H().cfg.on_close) H().cfg.on_close();
      return true;  // nothing of a GUI-only program becomes a message
    });
  }
  h.ready = true;
  return true;
}

void Shutdown() {
  Host& h = H();
  if (!h.ready) return;
  SetWindowOverlay({});
  if (h.cfg.owns_input) SetRawEventHook({});
  SetMenuLoop({});  // the menu bar goes with the GUI
  if (h.strip) SetWindowMenuBar(0, {});
  DropStrip();
  RendererShutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(h.ctx);
  h.ctx = nullptr;
  UnmapFontFile();
  if (h.ui) SDL_DestroyTexture(h.ui);
  h.ui = nullptr;
  h.ui_w = h.ui_h = 0;
  h.ui_shown = false;
  h.font = nullptr;
  h.glyphs.clear();
  for (bool& d : h.mouse_down) d = false;
  h.cfg = HostConfig{};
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

ImFont* Face() { return H().font; }
const std::string& FontFamily() { return H().family; }

bool KeyPressedThisFrame(int sdl_scancode) { return H().keys_frame.count(sdl_scancode) != 0; }

void DrawFrame(const std::function<void()>& draw) {
  if (!Ready()) return;
  BeginFrame();
  draw();
  EndFrameAndShow();
}

int FrameHeightPx() {
  if (!Ready()) return 0;
  // The face's size (ImGui's own font when the face is missing) and the frame padding above and below.
  const float font = H().font_path.empty() ? 13.0f : kFontSize;
  return static_cast<int>(std::ceil(font + 2 * ImGui::GetStyle().FramePadding.y));
}

bool DrawStrip(int height, const std::function<void()>& draw) {
  Host& h = H();
  if (!h.ready || !h.cfg.menu_strip || height <= 0) return false;
  if (!h.strip || h.strip_h != height) {
    DropStrip();
    h.strip = SDL_CreateTexture(NativeRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                h.ui_w ? h.ui_w : 800, height);
    if (!h.strip) return false;
    h.strip_h = height;
  }
  // The window grows first, so the frame below is laid out on the window's final size.
  SetWindowMenuBar(height, ShowStrip);
  BeginFrame();
  draw();
  EndFrameInto(h.strip);
  RedrawWindow();
  return true;
}

void RemoveStrip() {
  Host& h = H();
  if (!h.strip) return;
  SetWindowMenuBar(0, {});
  DropStrip();
}

bool RunModal(const std::function<bool()>& step) {
  Host& h = H();
  if (!h.ready) return false;
  // Input goes to the GUI; the window's other events still become messages for after the box.
  int events = 0;
  std::function<bool(const SDL_Event&)> modal_hook = [&events](const SDL_Event& e) {
    ++events;
    FeedGui(e);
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
    if (h.cfg.modal_base) h.cfg.modal_base();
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
  // The box took every key and button event, releases included: let go of whatever the game saw
  // held when it opened, as a focus change does (a key still held repeats and comes back).
  Input().ReleaseAll();
  RedrawWindow();
  return true;
}

void SetModalFrameHook(std::function<void(int)> hook) { H().modal_hook = std::move(hook); }

}  // namespace plat::gui
