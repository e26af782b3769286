// Files of the weekday event picture for tests, written at test time: its two motions (the picture and
// its stamp) over 256 x 64 texel sheets, each bank two pictures of a given number of ticks and then a
// stop frame on the second.
#pragma once
#include <cstdint>

#include "core/mime_format.h"
#include "core/tpx_load_format.h"
#include "support/temp_dir.h"
#include "win_fixture.h"

// Bank b: two pictures of `ticks` ticks each (u = 64 b and 64 b + 32), then the stop frame on the second.
inline MmFile EventPictureBanks(int banks, int ticks) {
  auto cell = [](int t, int16_t u) {
    MmFrame f;
    f.time = t;
    f.cells.push_back({0, 0, u, 0, 16, 16});
    return f;
  };
  MmFile file;
  for (int b = 0; b < banks; ++b) {
    MmChunk c;
    const int16_t u = static_cast<int16_t>(64 * b);
    c.frames = {cell(ticks, u), cell(ticks, static_cast<int16_t>(u + 32)), cell(0, static_cast<int16_t>(u + 32))};
    c.frame_count = 3;
    file.chunks.push_back(c);
  }
  return file;
}

// The picture "c000" (two banks) and the stamp (three banks), six ticks a picture.
inline void WriteEventPictureMotions(TempDir& folder) {
  folder.Write("ht/tex/c000.bm", TpxWriteBm(TexelImage(256, 64)));
  folder.Write("ht/mm/c000.mm", MmWrite(EventPictureBanks(2, 6)));
  folder.Write("ht/stamp.bm", TpxWriteBm(TexelImage(256, 64)));
  folder.Write("ht/stamp.mm", MmWrite(EventPictureBanks(3, 6)));
}
