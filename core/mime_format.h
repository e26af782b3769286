// The ".mm" animation file: "mIMe", 4 free bytes, then chunks {u32 tag, u32 size, contents}. Tag 0xA1
// holds the time table of the next bank (u32 frame count, then per frame int32 time, int32 cell count
// and that many 12-byte cells); other tags are skipped by their size. Read by MimeCtrl::Load and cvtool.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

constexpr uint32_t kMmTimeTableTag = 0xA1;
constexpr int32_t kMmStopTime = 0;   // play ends on this frame, which stays shown
constexpr int32_t kMmLoopTime = -1;  // play wraps before this frame

// One cell part, the same six int16 fields in memory and in the file.
struct MimeCellpart {
  int16_t x, y;  // offset from the animation's position
  int16_t u, v;  // top-left corner in the texture
  int16_t w, h;  // 0 in either: not drawn, never hit
};

struct MmFrame {
  int32_t time = kMmLoopTime;
  std::vector<MimeCellpart> cells;
};

// A chunk as it stands in the file: a time table (tag 0xA1) or the raw contents of any other tag.
struct MmChunk {
  uint32_t tag = kMmTimeTableTag;
  std::vector<MmFrame> frames;  // tag 0xA1
  uint32_t frame_count = 0;     // tag 0xA1: the count the file gives (more than frames when cut short)
  std::vector<uint8_t> bytes;   // other tags
};

struct MmFile {
  uint32_t reserved = 0;  // the 4 bytes after the magic, not interpreted
  std::vector<MmChunk> chunks;
  // Set by the reader when the file ended inside a chunk: the records before the cut were kept.
  bool truncated = false;
};

// False when the data does not start with "mIMe" (and 4 more bytes). Counts are bounded by the bytes
// that are there: a count beyond the end of the data reads what there is and sets truncated.
bool MmParse(std::span<const uint8_t> data, MmFile* out);
std::vector<uint8_t> MmWrite(const MmFile& file);
