// Mime: a cell-part animation. Four banks, each with its own time table (frames of 1/30 s ticks, each
// showing up to 8 cell parts cut from one texture), play state and sprite of 8 parts, all standing at
// the animation's position. MimeCtrl owns the objects and steps the playing banks every frame.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/mime_format.h"
#include "core/spr.h"

// Status codes of the animations.
constexpr int kMimeOk = 0;
constexpr int kMimeError = 0xFFFF;       // bad handle or bank, null argument, no slot, unreadable file
constexpr int kMimeOutOfRange = 0x1000;  // frame or cell index, or a cell count outside 1-8
constexpr int kMimeNoTable = 0x1010;     // no frame table, or nothing to play (total 0)

class Mime {
 public:
  static constexpr int kBanks = 4;
  static constexpr int kParts = 8;
  static constexpr int kTicksPerSecond = 30;

  Mime() = default;
  ~Mime();
  Mime(const Mime&) = delete;
  Mime& operator=(const Mime&) = delete;

  int SetTexture(int32_t texture);
  int LoadTexture(const char* name);
  int FreeTexture();
  int32_t GetTexture() const { return texture_; }
  int SetPos(int x, int y);
  int SetPriority(int layer);
  int ShowBank(int bank, int flag);
  int ShowAll(int flag);
  int GetBankSprite(int bank, int32_t* out) const;

  int AllocFrames(int bank, int count);
  int FreeFrames(int bank);
  int SetCellparts(int bank, int frame, int count);
  int SetCellpart(int bank, int frame, int cell, const MimeCellpart* part);
  int GetCellpart(int bank, int frame, int cell, MimeCellpart* out) const;
  int ClearCellparts(int bank, int frame, int cell);
  int ClearCellpartsAll(int bank, int frame);
  int SetFrameTime(int bank, int frame, int32_t time);
  int GetFrameTime(int bank, int frame, int32_t* out) const;

  int Play(int bank);
  int PlayAll();
  int Stop(int bank);
  int StopAll();
  int IsPlaying(int bank) const;
  int GetFrame(int bank, int* out);  // may end the play: reaching the stop frame clears the flag
  int ApplyFrame(int bank, int frame);
  int HitTest(int bank, int x, int y);

 private:
  struct Frame {
    int32_t time = kMmLoopTime;
    std::vector<MimeCellpart> cells;
  };
  struct Bank {
    bool has_table = false;
    std::vector<Frame> frames;
    int32_t playing = 0;
    int32_t loop = 0;
    uint32_t start_time = 0;
    int32_t total = 0;
    int32_t sprite = 0;
    std::array<SprPart, kParts> parts{};
  };
  static bool ValidBank(int bank) { return bank >= 0 && bank < kBanks; }
  const Frame* FrameAt(int bank, int frame) const;
  Frame* FrameAt(int bank, int frame);
  void ReleaseOwnedTexture();
  void SetPartsTexture();

  int32_t texture_ = 0;
  int32_t owns_texture_ = 0;
  int32_t x_ = 0, y_ = 0;
  std::array<Bank, kBanks> banks_{};
};
