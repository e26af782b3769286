// The ".mm" reader and writer shared by the animation control and the data tool.
#include "core/mime_format.h"

#include <cstring>

#include "core/byte_stream.h"

namespace {

// Converts animation files between bytes and MmFile. MmParse checks the magic and walks the
// chunks, leaving time tables to ReadTable and keeping other contents raw; MmWrite works out sizes
// and counts afresh from the vectors, so even a file that was read truncated is written with
// counts that match its records.
constexpr char kMagic[4] = {'m', 'I', 'M', 'e'};
constexpr size_t kCellBytes = 12;

bool ReadCell(ByteReader& r, MimeCellpart* c) {
  c->x = r.I16();
  c->y = r.I16();
  c->u = r.I16();
  c->v = r.I16();
  c->w = r.I16();
  c->h = r.I16();
  return r.Ok();
}

// A time table by its counts; the chunk's size word is not used. Stops at the end of the data.
bool ReadTable(ByteReader& r, MmChunk* chunk) {
  uint32_t n = r.U32();
  chunk->frame_count = n;
  // Nothing is reserved from n, so a huge count just ends at the first failed read.
  for (uint32_t j = 0; r.Ok() && j < n; ++j) {
    MmFrame f;
    f.time = r.I32();
    int32_t c = r.I32();
    // A frame whose time or cell count is cut off is dropped whole.
    if (!r.Ok()) break;
    // Widened to 64 bits because a large count times 12 overflows 32. A zero or negative count
    // gives a frame without cells.
    if (c > 0 && static_cast<uint64_t>(c) * kCellBytes > r.Remaining()) {
      // Keep the cells that are there, so the frame reads as far as the file goes.
      while (r.Remaining() >= kCellBytes) {
        // With 30 bytes left, 2 cells are kept and 6 bytes stay unread.
        MimeCellpart cell{};
        ReadCell(r, &cell);
        f.cells.push_back(cell);
      }
      chunk->frames.push_back(std::move(f));
      return false;
    }
    for (int32_t k = 0; k < c; ++k) {
      MimeCellpart cell{};
      ReadCell(r, &cell);
      f.cells.push_back(cell);
    }
    chunk->frames.push_back(std::move(f));
  }
  return r.Ok();
}

}  // namespace

bool MmParse(std::span<const uint8_t> data, MmFile* out) {
  *out = MmFile{};
  if (data.size() < 8 || std::memcmp(data.data(), kMagic, 4) != 0) return false;
  ByteReader r(data);
  r.Skip(4);
  out->reserved = r.U32();
  while (r.Remaining() > 0) {
    MmChunk chunk;
    chunk.tag = r.U32();
    uint32_t size = r.U32();
    // Even 1 to 7 stray bytes after the last chunk set truncated; the result is still true.
    if (!r.Ok()) {
      out->truncated = true;
      break;
    }
    if (chunk.tag == kMmTimeTableTag) {
      bool whole = ReadTable(r, &chunk);
      out->chunks.push_back(std::move(chunk));
      if (!whole) {
        out->truncated = true;
        break;
      }
      continue;
    }
    // Limited before the resize, so the size word cannot ask for more memory than the file has
    // bytes.
    const size_t take = size <= r.Remaining() ? size : r.Remaining();
    chunk.bytes.resize(take);
    r.Read(chunk.bytes.data(), take);
    out->chunks.push_back(std::move(chunk));
    if (take < size) {
      out->truncated = true;
      break;
    }
  }
  return true;
}

std::vector<uint8_t> MmWrite(const MmFile& file) {
  ByteWriter w;
  w.Write(kMagic, 4);
  w.U32(file.reserved);
  for (const MmChunk& chunk : file.chunks) {
    w.U32(chunk.tag);
    if (chunk.tag != kMmTimeTableTag) {
      w.U32(static_cast<uint32_t>(chunk.bytes.size()));
      w.Write(chunk.bytes.data(), chunk.bytes.size());
      continue;
    }
    // 4 bytes for the frame count, 8 per frame for time and cell count: one frame of 2 cells gives
    // 4 + 8 + 24 = 36.
    size_t size = 4;
    for (const MmFrame& f : chunk.frames) size += 8 + f.cells.size() * kCellBytes;
    w.U32(static_cast<uint32_t>(size));
    w.U32(static_cast<uint32_t>(chunk.frames.size()));
    for (const MmFrame& f : chunk.frames) {
      w.I32(f.time);
      w.I32(static_cast<int32_t>(f.cells.size()));
      for (const MimeCellpart& c : f.cells) {
        w.I16(c.x);
        w.I16(c.y);
        w.I16(c.u);
        w.I16(c.v);
        w.I16(c.w);
        w.I16(c.h);
      }
    }
  }
  return w.Bytes();
}
