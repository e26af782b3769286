// Draws ImGui's frames with an SDL renderer: the font atlas as a texture, each draw command as clipped
// triangles through SDL_RenderGeometryRaw. The project's own, so that no backend source is needed.
#pragma once

struct ImDrawData;
struct SDL_Renderer;

namespace plat::gui {

// Binds the current ImGui context to the renderer (and says that draw commands carry vertex offsets).
void RendererInit(SDL_Renderer* renderer);
void RendererShutdown();
// The font atlas as a texture, made again after the fonts change; NewFrame makes it when missing.
bool RendererCreateFontsTexture();
void RendererDestroyFontsTexture();
void RendererNewFrame();
// Draws the frame into the renderer's current target; the target's clip rectangle and viewport are kept.
void RendererDraw(ImDrawData* data);

}  // namespace plat::gui
