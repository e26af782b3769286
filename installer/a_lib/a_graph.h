// a_graph: an in-memory picture (rows top-down, B, G, R order) and its TGA reader: types 1, 2, 3
// (uncompressed) and 9, 10, 11 (run-length), 8/16/24/32 bits, both row orders. Every size and run is
// checked against the file's data: a short or oversized file is refused, never read past.
#pragma once
#include <cstdint>

struct a_graph {
  int width = 0, height = 0;
  int pitch = 0;  // bytes per row: width x bpp / 8 + 3, rounded down to a multiple of 4
  int bpp = 0;
  int transparent = 0;
  int clip[4] = {0, 0, 0, 0};
  uint8_t* pixels = nullptr;
  uint8_t** rows = nullptr;
  int owns_pixels = 0;
};

// The bitmap header a picture is drawn and decoded with.
struct a_bitmap_info {
  int width, height, bpp;
  uint32_t image_size;
};

// Largest picture accepted: 16384 pixels a side and 256 MB of pixels.
constexpr int kGraphMaxSide = 16384;
constexpr uint64_t kGraphMaxBytes = 256ull << 20;

void a_graph_init(a_graph* g);
void a_graph_term(a_graph* g);
int a_graph_create(a_graph* g, int width, int height, int bpp, uint8_t* pixels);
int a_graph_build_rows(a_graph* g);
void a_graph_free(a_graph* g);
// palette: 256 entries of B, G, R, 0, or null.
int a_graph_load_tga(a_graph* g, const char* path, uint8_t* palette);
void a_graph_flip_vertical(a_graph* g);
int a_graph_make_bitmap_info(a_bitmap_info** out, int width, int height, int bpp);
int a_graph_pitch(int width, int bpp);
