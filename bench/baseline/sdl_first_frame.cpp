// The start-up benchmark's baseline: a trivial SDL program that opens an 800 x 600 window with a
// renderer and a streaming texture, presents one black frame and ends. It links SDL alone.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* frame =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
  int code = 1;
  if (frame) {
    std::vector<uint32_t> pixels(800 * 600, 0xFF000000u);
    SDL_UpdateTexture(frame, nullptr, pixels.data(), 800 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    code = 0;
  }
  if (frame) SDL_DestroyTexture(frame);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}
