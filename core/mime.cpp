// Mime: textures, frame tables and cells of the four banks, the clock-driven frame choice and hits.
#include "core/mime.h"

#include <algorithm>
#include <climits>

#include "core/message.h"
#include "core/timer_man.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "platform/big5.h"

namespace {
// Plays frame animations in several banks that share one texture and one position. AllocFrames
// gives a bank its frame table, parts and sprite; SetCellparts then sizes a frame's cells before
// SetCellpart and SetFrameTime fill it in. Play measures the pass and stores the start time, from
// which GetFrame works out the current frame. GetFrame only chooses: ApplyFrame is what copies a
// frame's cells into the parts. HitTest asks GetFrame for the frame and tests its cells.
uint32_t Now() { return cTimerMan ? cTimerMan->GetNow() : 0; }
}  // namespace

Mime::~Mime() { FreeTexture(); }

// Does not check bank, so callers must pass ValidBank first. A missing table or a frame out of
// range gives null.
const Mime::Frame* Mime::FrameAt(int bank, int frame) const {
  const Bank& b = banks_[bank];
  if (!b.has_table || frame < 0 || frame >= static_cast<int>(b.frames.size())) return nullptr;
  return &b.frames[frame];
}

Mime::Frame* Mime::FrameAt(int bank, int frame) {
  return const_cast<Frame*>(static_cast<const Mime*>(this)->FrameAt(bank, frame));
}

// Does nothing for a texture set through SetTexture, which belongs to the caller.
void Mime::ReleaseOwnedTexture() {
  if (!owns_texture_) return;
  TPXrelease(texture_);
  texture_ = 0;
  owns_texture_ = 0;
  // The parts must not keep the handle: the slot may go to another owner.
  SetPartsTexture();
}

void Mime::SetPartsTexture() {
  for (Bank& b : banks_) SPRsetPartsTexture(b.parts.data(), texture_, kParts);
}

// The handle must not be the one this object owns, since an owned texture is released before the
// new handle is stored.
int Mime::SetTexture(int32_t texture) {
  ReleaseOwnedTexture();
  texture_ = texture;
  owns_texture_ = 0;
  SetPartsTexture();
  return kMimeOk;
}

int Mime::LoadTexture(const char* name) {
  // The old owned texture goes before the load is tried, so a failed load leaves the object with
  // handle 0 in its place.
  ReleaseOwnedTexture();
  int32_t handle = 0;
  int status = TPXload(&handle, name);
  if (status != 0) {
    ReportMessage(B5("Mime::LoadTexture"), FormatMessage(B5("結構(%s)的讀取失敗了."), name ? name : ""));
    return status;
  }
  texture_ = handle;
  owns_texture_ = 1;
  SetPartsTexture();
  return kMimeOk;
}

int Mime::FreeTexture() {
  ReleaseOwnedTexture();
  int status = kMimeOk;
  // Every bank is freed, but the status returned is the last bank's, which is kMimeError if that
  // bank had no table.
  for (int b = 0; b < kBanks; ++b) status = FreeFrames(b);
  return status;
}

int Mime::SetPos(int x, int y) {
  // Kept even when no bank has a sprite: AllocFrames places new sprites here and HitTest adds it
  // to the cell positions.
  x_ = x;
  y_ = y;
  for (Bank& b : banks_)
    if (b.sprite) SPRsetXY(b.sprite, x, y);
  return kMimeOk;
}

// The layer is not stored, so it reaches only sprites that exist now; call this again after
// AllocFrames.
int Mime::SetPriority(int layer) {
  for (Bank& b : banks_)
    if (b.sprite) SPRsetLayer(b.sprite, layer);
  return kMimeOk;
}

int Mime::ShowBank(int bank, int flag) {
  if (!ValidBank(bank) || !banks_[bank].sprite) return kMimeError;
  SPRshow(banks_[bank].sprite, flag);
  return kMimeOk;
}

int Mime::ShowAll(int flag) {
  for (int b = 0; b < kBanks; ++b) ShowBank(b, flag);
  return kMimeOk;
}

int Mime::GetBankSprite(int bank, int32_t* out) const {
  if (!ValidBank(bank)) return kMimeError;
  if (out) *out = banks_[bank].sprite;
  return kMimeOk;
}

int Mime::AllocFrames(int bank, int count) {
  if (!ValidBank(bank)) return kMimeError;
  if (count < 0) return kMimeOutOfRange;
  // Releases the old sprite and table first, as b.sprite is about to be overwritten. A bad count
  // has already returned, leaving the old table intact.
  FreeFrames(bank);
  Bank& b = banks_[bank];
  b.frames.assign(static_cast<size_t>(count), Frame{});
  b.has_table = true;
  b.parts.fill(SprPart{});
  SPRsetPartsTexture(b.parts.data(), texture_, kParts);
  const SprRec desc = SPRdesc(0, x_, y_, b.parts.data(), kParts);
  SPRcreate(&b.sprite, &desc);  // reports its own failure; the bank then has no sprite
  return kMimeOk;
}

int Mime::FreeFrames(int bank) {
  if (!ValidBank(bank)) return kMimeError;
  Bank& b = banks_[bank];
  if (!b.has_table) return kMimeError;
  if (b.sprite) SPRrelease(&b.sprite);
  b.frames.clear();
  b.frames.shrink_to_fit();
  b.has_table = false;
  b.playing = 0;
  return kMimeOk;
}

int Mime::SetCellparts(int bank, int frame, int count) {
  if (!ValidBank(bank)) return kMimeError;
  if (!banks_[bank].has_table) return kMimeNoTable;
  Frame* f = FrameAt(bank, frame);
  if (!f || count < 1 || count > kParts) return kMimeOutOfRange;
  // Replaces the frame's cells with blank ones, so earlier SetCellpart data is lost.
  f->cells.assign(static_cast<size_t>(count), MimeCellpart{});
  return kMimeOk;
}

int Mime::SetCellpart(int bank, int frame, int cell, const MimeCellpart* part) {
  if (!ValidBank(bank) || !part) return kMimeError;
  Frame* f = FrameAt(bank, frame);
  if (!f || cell < 0 || cell >= static_cast<int>(f->cells.size())) return kMimeOutOfRange;
  f->cells[cell] = *part;
  return kMimeOk;
}

int Mime::GetCellpart(int bank, int frame, int cell, MimeCellpart* out) const {
  // With no place to write, the call succeeds before bank, frame or cell is checked.
  if (!out) return kMimeOk;
  *out = MimeCellpart{};
  if (!ValidBank(bank)) return kMimeError;
  const Frame* f = FrameAt(bank, frame);
  if (!f || cell < 0 || cell >= static_cast<int>(f->cells.size())) return kMimeOutOfRange;
  *out = f->cells[cell];
  return kMimeOk;
}

int Mime::ClearCellparts(int bank, int frame, int cell) {
  const char* caption = B5("Mime::ClearCellparts");
  if (!ValidBank(bank)) {
    ReportMessage(caption, FormatMessage(B5("資料庫的編號在範圍之外(bank=%d,ofs=%d,ofscp=%d)"), bank, frame, cell));
    return kMimeError;
  }
  Frame* f = FrameAt(bank, frame);
  if (!f) {
    ReportMessage(caption, FormatMessage(B5("工作時間紀錄群組在範圍外(bank=%d,ofs=%d,ofscp=%d)"), bank, frame, cell));
    return kMimeOutOfRange;
  }
  if (cell < 0 || cell >= static_cast<int>(f->cells.size())) {
    ReportMessage(caption, FormatMessage(B5("部份基本組在範圍外(bank=%d,ofs=%d,ofscp=%d)"), bank, frame, cell));
    return kMimeOutOfRange;
  }
  f->cells[cell] = MimeCellpart{};
  return kMimeOk;
}

int Mime::ClearCellpartsAll(int bank, int frame) {
  if (!ValidBank(bank)) {
    ReportMessage(B5("Mime::ClearCellpartsAll"),
                  FormatMessage(B5("資料庫的編號在範圍之外(bank=%d,ofs=%d)"), bank, frame));
    return kMimeError;
  }
  Frame* f = FrameAt(bank, frame);
  if (!f) {
    // The text has no closing parenthesis and the caption names ClearCellparts: both as shown to users.
    ReportMessage(B5("Mime::ClearCellparts"),
                  FormatMessage(B5("工作時間紀錄群組在範圍外(bank=%d,ofs=%d"), bank, frame));
    return kMimeOutOfRange;
  }
  int status = kMimeOk;
  for (int k = 0; k < static_cast<int>(f->cells.size()); ++k) status = ClearCellparts(bank, frame, k);
  return status;
}

int Mime::SetFrameTime(int bank, int frame, int32_t time) {
  if (!ValidBank(bank)) return kMimeError;
  Frame* f = FrameAt(bank, frame);
  if (!f) return kMimeOutOfRange;
  f->time = time;
  return kMimeOk;
}

int Mime::GetFrameTime(int bank, int frame, int32_t* out) const {
  if (out) *out = 0;
  if (!ValidBank(bank)) return kMimeError;
  const Frame* f = FrameAt(bank, frame);
  if (!f) return kMimeOutOfRange;
  if (out) *out = f->time;
  return kMimeOk;
}

// Adds up frame times until the first one that is zero or negative; kMmLoopTime there makes the
// pass repeat. Times 10, 20, kMmLoopTime give total 30 and loop 1. If nothing can be timed it
// returns kMimeNoTable and leaves playing and start_time as they were.
int Mime::Play(int bank) {
  if (!ValidBank(bank)) return kMimeError;
  Bank& b = banks_[bank];
  b.loop = 0;
  // Times come from the file: a sum past the int32 range saturates instead of overflowing.
  int64_t total = 0;
  for (const Frame& f : b.frames) {
    if (f.time <= 0) {
      if (f.time == kMmLoopTime) b.loop = 1;
      break;
    }
    total = std::min<int64_t>(total + f.time, INT32_MAX);
  }
  b.total = static_cast<int32_t>(total);
  if (b.total <= 0) return kMimeNoTable;
  b.playing = 1;
  b.start_time = Now();
  ApplyFrame(bank, 0);
  return kMimeOk;
}

int Mime::PlayAll() {
  // A bank with nothing to play fails by itself and does not hold up the others.
  for (int b = 0; b < kBanks; ++b) Play(b);
  return kMimeOk;
}

int Mime::Stop(int bank) {
  if (!ValidBank(bank)) return kMimeError;
  // Only the flag changes: GetFrame does not read it and goes on following the clock.
  banks_[bank].playing = 0;
  return kMimeOk;
}

int Mime::StopAll() {
  for (int b = 0; b < kBanks; ++b) Stop(b);
  return kMimeOk;
}

int Mime::IsPlaying(int bank) const { return ValidBank(bank) ? banks_[bank].playing : 0; }

int Mime::GetFrame(int bank, int* out) {
  if (out) *out = 0;
  if (!ValidBank(bank)) return kMimeError;
  Bank& b = banks_[bank];
  // A bank that never had anything to play (its Play failed, perhaps after setting the loop flag)
  // has no pass length to wrap at: it shows frame 0.
  if (b.total <= 0) return kMimeOk;
  // Unsigned 32-bit, so a wrap of the millisecond clock between start and now is harmless.
  uint32_t ticks = (Now() * kTicksPerSecond - b.start_time * kTicksPerSecond) / 1000u;
  const uint32_t total = static_cast<uint32_t>(b.total);
  // With a total of 30, tick 47 of a looping bank becomes 17. Without a loop it is held at 30,
  // which no sum of the timed frames exceeds, so the walk below runs on to the frame after them.
  if (b.loop == 1)
    ticks %= total;
  else if (ticks >= total)
    ticks = total;
  int current = 0;
  uint32_t sum = 0;
  const int count = b.has_table ? static_cast<int>(b.frames.size()) : 0;
  for (int i = 0; i < count; ++i) {
    current = i;
    const int32_t time = b.frames[i].time;
    // The playing flag drops here, when someone asks for the frame, and not by itself as time
    // passes.
    if (time == kMmStopTime) {
      b.playing = 0;
      break;
    }
    sum += static_cast<uint32_t>(time);
    // For times 10 and 20, tick 17 is not below 10 but is below 30, so frame 1 is chosen. If no
    // sum exceeds the tick, the last frame stays.
    if (ticks < sum) break;
  }
  if (out) *out = current;
  return kMimeOk;
}

int Mime::ApplyFrame(int bank, int frame) {
  if (!ValidBank(bank)) return kMimeError;
  Bank& b = banks_[bank];
  // Goes through all kParts, not just the frame's cells: GetCellpart leaves c blank past the end,
  // which wipes parts left from a frame with more cells.
  for (int i = 0; i < kParts; ++i) {
    MimeCellpart c{};
    GetCellpart(bank, frame, i, &c);
    b.parts[i] = SprPart{c.x, c.y, texture_, c.u, c.v, c.w, c.h};
  }
  return kMimeOk;
}

int Mime::HitTest(int bank, int x, int y) {
  if (!ValidBank(bank)) return 0;
  int frame = 0;
  // The frame comes from the clock, not from what ApplyFrame last copied, and this call can also
  // clear the playing flag.
  GetFrame(bank, &frame);
  for (int i = 0; i < kParts; ++i) {
    MimeCellpart c{};
    if (GetCellpart(bank, frame, i, &c) != kMimeOk) continue;
    const int left = c.x + x_, top = c.y + y_;
    if (left <= x && x < left + c.w && top <= y && y < top + c.h) return 1;
  }
  return 0;
}
