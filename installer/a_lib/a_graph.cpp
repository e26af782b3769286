// Pictures and the TGA reader.
#include "installer/a_lib/a_graph.h"

#include <cstring>

#include "installer/a_lib/a_alloc.h"
#include "installer/a_lib/a_file.h"

namespace {

// Creates, fills and frees pictures whose rows are padded to multiples of 4 bytes, and loads TGA
// files into them. A load reads the whole file, checks its header, decodes into a temporary
// picture, flips it if needed and then hands its buffers to the caller's picture. Pixels are freed
// only when the picture owns them, while the row table is always its own. Building rows and
// freeing act on the pointers already in the struct, so a picture must be initialised before first
// use.
constexpr uint32_t kTgaHeader = 18;
// The colour table is taken as 256 three-byte entries, so the pixels behind it start at 18 + 768 =
// 786.
constexpr uint32_t kTgaPaletteEnd = 18 + 256 * 3;

bool ValidDepth(int bpp) { return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// Decodes the pixel data of one file into g; false when the data ends early.
bool Decode(a_graph* g, int type, const uint8_t* data, uint32_t size, uint32_t start) {
  const int bytes_pp = g->bpp / 8;
  const size_t row_bytes = static_cast<size_t>(g->width) * static_cast<size_t>(bytes_pp);
  if (type == 1 || type == 2 || type == 3) {
    if (start + static_cast<uint64_t>(row_bytes) * static_cast<uint64_t>(g->height) > size) return false;
    // File rows are packed but picture rows are padded, hence one copy per row: 3 pixels at 24
    // bits take 9 bytes in the file and 12 in the picture.
    for (int y = 0; y < g->height; ++y)
      std::memcpy(g->pixels + static_cast<size_t>(y) * g->pitch, data + start + y * row_bytes, row_bytes);
    return true;
  }
  // Run-length packets run across rows; the rest of each row after its last pixel is skipped.
  uint64_t pos = start;
  int x = 0, y = 0;
  uint8_t* out = g->pixels;
  auto put = [&](const uint8_t* px) {
    std::memcpy(out + static_cast<size_t>(x) * bytes_pp, px, static_cast<size_t>(bytes_pp));
    if (++x == g->width) {
      x = 0;
      ++y;
      // Adding the pitch, not the row's bytes, steps over the padding.
      out += g->pitch;
    }
  };
  while (y < g->height) {
    if (pos >= size) return false;
    uint8_t n = data[pos++];
    // The low seven bits hold the length less one: 0x82 repeats one pixel 3 times, 0x02 is
    // followed by 3 separate pixels.
    int count = (n & 0x7F) + 1;
    if (n & 0x80) {
      if (pos + bytes_pp > size) return false;
      const uint8_t* px = data + pos;
      pos += bytes_pp;
      // The height test drops the part of a packet that would run past the last row.
      for (int i = 0; i < count && y < g->height; ++i) put(px);
    } else {
      if (pos + static_cast<uint64_t>(count) * bytes_pp > size) return false;
      for (int i = 0; i < count && y < g->height; ++i, pos += bytes_pp) put(data + pos);
    }
  }
  return true;
}

}  // namespace

// Adding 3 and clearing the low two bits rounds up to a multiple of 4: 5 pixels at 24 bits give 15
// + 3 = 18, so 16.
int a_graph_pitch(int width, int bpp) { return (width * bpp / 8 + 3) & ~3; }

void a_graph_init(a_graph* g) { *g = a_graph{}; }

void a_graph_term(a_graph* g) { a_graph_free(g); }

int a_graph_build_rows(a_graph* g) {
  // An earlier table is released first, so this can be called again after the pixels or height
  // change.
  if (g->rows) A_FREE(g->rows);
  g->rows = nullptr;
  if (!g->pixels || g->height <= 0) return 0;
  g->rows = static_cast<uint8_t**>(A_ALLOC(sizeof(uint8_t*) * static_cast<size_t>(g->height)));
  if (!g->rows) return 0;
  for (int y = 0; y < g->height; ++y) g->rows[y] = g->pixels + static_cast<size_t>(y) * g->pitch;
  return g->height;
}

// A caller's buffer is borrowed and must hold pitch x height bytes; without one, a zeroed buffer
// is allocated and owned. Pixels already held are not freed here, so free a picture before
// creating it again.
int a_graph_create(a_graph* g, int width, int height, int bpp, uint8_t* pixels) {
  if (width <= 0 || height <= 0 || width > kGraphMaxSide || height > kGraphMaxSide || !ValidDepth(bpp)) return 0;
  uint64_t bytes = static_cast<uint64_t>(a_graph_pitch(width, bpp)) * static_cast<uint64_t>(height);
  if (bytes > kGraphMaxBytes) return 0;
  g->width = width;
  g->height = height;
  g->bpp = bpp;
  g->pitch = a_graph_pitch(width, bpp);
  g->transparent = -1;
  g->clip[0] = 0;
  g->clip[1] = 0;
  g->clip[2] = width;
  g->clip[3] = height;
  if (pixels) {
    g->pixels = pixels;
    g->owns_pixels = 0;
  } else {
    g->pixels = static_cast<uint8_t*>(A_ALLOC(static_cast<size_t>(bytes)));
    if (!g->pixels) return 0;
    std::memset(g->pixels, 0, static_cast<size_t>(bytes));
    g->owns_pixels = 1;
  }
  a_graph_build_rows(g);
  return 1;
}

// Clearing the pointers makes a second call harmless. The size fields keep their old values.
void a_graph_free(a_graph* g) {
  if (g->pixels && g->owns_pixels) A_FREE(g->pixels);
  if (g->rows) A_FREE(g->rows);
  g->pixels = nullptr;
  g->rows = nullptr;
  g->owns_pixels = 0;
}

int a_graph_make_bitmap_info(a_bitmap_info** out, int width, int height, int bpp) {
  auto* info = static_cast<a_bitmap_info*>(A_ALLOC(sizeof(a_bitmap_info)));
  if (!info) return 0;
  info->width = width;
  info->height = height;
  info->bpp = bpp;
  info->image_size =
      static_cast<uint32_t>(a_graph_pitch(width, bpp)) * static_cast<uint32_t>(height < 0 ? -height : height);
  *out = info;
  return 1;
}

void a_graph_flip_vertical(a_graph* g) {
  if (!g->pixels || g->height < 2) return;
  auto* tmp = static_cast<uint8_t*>(A_ALLOC(static_cast<size_t>(g->pitch)));
  if (!tmp) return;
  // The two indexes meet in the middle: with 5 rows, 0 and 4 then 1 and 3 are swapped, and row 2
  // stays.
  for (int i = 0; i < g->height - 1 - i; ++i) {
    uint8_t* a = g->pixels + static_cast<size_t>(i) * g->pitch;
    uint8_t* b = g->pixels + static_cast<size_t>(g->height - 1 - i) * g->pitch;
    std::memcpy(tmp, a, static_cast<size_t>(g->pitch));
    std::memcpy(a, b, static_cast<size_t>(g->pitch));
    std::memcpy(b, tmp, static_cast<size_t>(g->pitch));
  }
  A_FREE(tmp);
}

int a_graph_load_tga(a_graph* g, const char* path, uint8_t* palette) {
  a_file f;
  a_file_init(&f);
  if (!a_file_open_read(&f, path)) return 0;
  uint32_t size = a_file_get_size(&f);
  // The lower bound puts every header byte read below inside the buffer.
  if (size < kTgaHeader || size > kGraphMaxBytes + kTgaPaletteEnd) {
    a_file_close(&f);
    return 0;
  }
  auto* data = static_cast<uint8_t*>(A_ALLOC(size));
  if (!data) {
    a_file_close(&f);
    return 0;
  }
  uint32_t got = a_file_read(&f, data, size);
  a_file_close(&f);
  int type = data[2];
  int width = data[12] | (data[13] << 8), height = data[14] | (data[15] << 8);
  int bpp = data[16], descriptor = data[17];
  bool eight_only = type == 1 || type == 3 || type == 9 || type == 11;
  bool accepted = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  bool has_table = type == 1 || type == 9;
  uint32_t start = has_table ? kTgaPaletteEnd : kTgaHeader;
  // For types 1 and 9 the start test also means the file holds all 786 bytes up to the pixels, so
  // the palette loop stays inside data.
  if (got != size || !accepted || bpp < 8 || !ValidDepth(bpp) || (eight_only && bpp != 8) || width == 0 ||
      height == 0 || start > size) {
    A_FREE(data);
    return 0;
  }
  a_graph pic;
  a_graph_init(&pic);
  a_bitmap_info* info = nullptr;
  bool ok = a_graph_make_bitmap_info(&info, width, height, bpp) && a_graph_create(&pic, width, height, bpp, nullptr) &&
            Decode(&pic, type, data, size, start);
  // The caller's palette is touched only after a successful decode; a file without a colour table
  // gets a grey ramp.
  if (ok && palette && bpp == 8) {
    for (int i = 0; i < 256; ++i) {
      uint8_t* e = palette + i * 4;
      if (has_table) {
        e[0] = data[18 + i * 3];
        e[1] = data[18 + i * 3 + 1];
        e[2] = data[18 + i * 3 + 2];
      } else {
        e[0] = e[1] = e[2] = static_cast<uint8_t>(i);
      }
      e[3] = 0;
    }
  }
  if (info) A_FREE(info);
  A_FREE(data);
  if (!ok) {
    a_graph_free(&pic);
    return 0;
  }
  // Bit 0x20 marks rows stored top-down; without it the first row in the file is the bottom one.
  if (!(descriptor & 0x20)) a_graph_flip_vertical(&pic);
  a_graph_build_rows(&pic);
  // The struct copy passes pic's buffers to g, so pic must not be freed afterwards.
  a_graph_free(g);  // the picture is replaced only by a complete load
  *g = pic;
  return 1;
}
