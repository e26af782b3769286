// The ImGui drawing on an SDL renderer: vertices go to SDL as they are (position, colour and texture
// coordinate share ImGui's vertex stride), one clipped call per draw command.
#include "platform/gui_renderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>

namespace plat::gui {
namespace {

// Replays ImGui's finished draw lists through SDL's geometry call, with the renderer and the font
// texture held in one shared state. RendererInit needs a current ImGui context, since it writes to
// that context's IO, and comes before the other calls. RendererNewFrame makes the atlas texture
// when there is none, so destroying it between frames is enough to have a changed atlas uploaded
// again. RendererDraw then takes the frame's draw data.
struct RendererState {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* fonts = nullptr;
};

RendererState& R() {
  static RendererState state;
  return state;
}

// ImGui keeps its texture identifiers as opaque pointers; this renderer's are SDL textures.
SDL_Texture* TextureOf(ImTextureID id) { return static_cast<SDL_Texture*>(id); }

}  // namespace

void RendererInit(SDL_Renderer* renderer) {
  R() = RendererState{renderer, nullptr};
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "cv5_sdl_renderer";
  // With this flag ImGui may put more vertices in a list than a 16-bit index can reach, each
  // command counting from its own VtxOffset, which RendererDraw adds.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

void RendererShutdown() {
  // Goes first, while the state still holds the texture's pointer; resetting the state before it
  // would leak the texture.
  RendererDestroyFontsTexture();
  R() = RendererState{};
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = nullptr;
  io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
}

bool RendererCreateFontsTexture() {
  RendererState& s = R();
  if (!s.renderer) return false;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  // RGBA bytes in memory order are SDL's ABGR8888 on a little-endian machine.
  s.fonts = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!s.fonts) return false;
  SDL_UpdateTexture(s.fonts, nullptr, pixels, 4 * w);
  SDL_SetTextureBlendMode(s.fonts, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(s.fonts, SDL_ScaleModeLinear);
  // Draw commands carry this id back, and RendererDraw turns it into the texture again.
  io.Fonts->SetTexID(static_cast<ImTextureID>(s.fonts));
  return true;
}

void RendererDestroyFontsTexture() {
  RendererState& s = R();
  if (!s.fonts) return;
  // Cleared before the texture is destroyed, so that the atlas keeps no dangling pointer.
  ImGui::GetIO().Fonts->SetTexID(nullptr);
  SDL_DestroyTexture(s.fonts);
  s.fonts = nullptr;
}

void RendererNewFrame() {
  if (!R().fonts) RendererCreateFontsTexture();
}

void RendererDraw(ImDrawData* data) {
  SDL_Renderer* r = R().renderer;
  if (!r || !data) return;
  const ImVec2 scale = data->FramebufferScale, origin = data->DisplayPos;
  const float width = data->DisplaySize.x * scale.x, height = data->DisplaySize.y * scale.y;
  if (width <= 0 || height <= 0) return;
  SDL_Rect viewport, clip;
  SDL_RenderGetViewport(r, &viewport);
  const bool clipped = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
  SDL_RenderGetClipRect(r, &clip);
  // Clip rectangles and vertices are counted from the target's corner; a viewport left set by the
  // caller would shift both.
  SDL_RenderSetViewport(r, nullptr);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // The reset value is a marker and not a function, so it must not be called. Nothing needs
        // resetting, as each drawn command sets its own clip and texture.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // The clip corners move from ImGui's display space to target pixels and are cut to the
      // frame: at scale 1 and origin 0, a clip from -5 to 40 gives x0 = 0 and a width of 40.
      const float x0 = std::max((cmd.ClipRect.x - origin.x) * scale.x, 0.0f);
      const float y0 = std::max((cmd.ClipRect.y - origin.y) * scale.y, 0.0f);
      const float x1 = std::min((cmd.ClipRect.z - origin.x) * scale.x, width);
      const float y1 = std::min((cmd.ClipRect.w - origin.y) * scale.y, height);
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                          static_cast<int>(y1 - y0)};
      SDL_RenderSetClipRect(r, &rect);
      // Indices count from this vertex, so the vertex count passed below is what the list has
      // left: 100 vertices with an offset of 60 leave 40.
      const ImDrawVert* first = vertices + cmd.VtxOffset;
      const char* base = reinterpret_cast<const char*>(first);
      SDL_RenderGeometryRaw(r, TextureOf(cmd.GetTexID()),
                            reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
                            reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
                            list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetViewport(r, &viewport);
  // The saved rectangle means something only if clipping was on; null switches clipping off again.
  SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
}

}  // namespace plat::gui
