// MimeCtrl: slots and handles, the ".mm" loader that fills the prepared frames, and the frame step.
#include "core/mime_ctrl.h"

#include <cstdio>
#include <span>

#include "core/message.h"
#include "core/mime.h"
#include "core/mime_format.h"
#include "core/pkgf.h"
#include "platform/big5.h"
#include "platform/device_trace.h"

// Turns handles into animations and drives them. CreateMime gives every bank 40 frames of 8 cells
// up front, Load copies a parsed file into those frames, and Play starts a bank. From then on each
// call of Main asks the playing banks for their current frame and puts it into their sprites. The
// slot table holds the objects, so a pointer from GetMime must not be used after DeleteMime.
MimeCtrl* cMimeCtrl = nullptr;

MimeCtrl::MimeCtrl() = default;

MimeCtrl::~MimeCtrl() {
  for (int i = 0; i < kSlots; ++i) DeleteMime(slots_.HandleOf(i));
}

int MimeCtrl::SearchFree(int32_t* handle) const {
  const int slot = slots_.FirstFree();
  // A null handle is allowed: the call then only tells whether a slot is free.
  if (handle) *handle = slot < 0 ? 0 : slots_.HandleOf(slot);
  return slot < 0 ? kMimeError : kMimeOk;
}

int MimeCtrl::CreateMime(int32_t* handle) {
  if (!handle) return kMimeError;
  if (SearchFree(handle) != kMimeOk) {
    ReportMessage(B5("MimeCtrl::CreateMime"), B5("Mime物件作成失敗"));
    return kMimeError;
  }
  // SearchFree reserves nothing. The slot is taken by Put below, once the frames are ready.
  auto mime = std::make_unique<Mime>();
  for (int b = 0; b < Mime::kBanks; ++b) {
    mime->AllocFrames(b, kFramesPerBank);
    for (int j = 0; j < kFramesPerBank; ++j) mime->SetCellparts(b, j, kCellsPerFrame);
  }
  slots_.Put(slots_.SlotOf(*handle), std::move(mime));
  return kMimeOk;
}

int MimeCtrl::DeleteMime(int32_t handle) {
  Mime* m = slots_.Get(handle);
  if (!m) return kMimeError;
  m->FreeTexture();
  slots_.Free(handle);
  return kMimeOk;
}

int MimeCtrl::GetMime(int32_t handle, Mime** out) const {
  Mime* m = slots_.Get(handle);
  if (out) *out = m;
  return m ? kMimeOk : kMimeError;
}

int MimeCtrl::Load(int32_t handle, const char* path) {
  Mime* m = slots_.Get(handle);
  if (!m || !path) return kMimeError;
  PkgfFile* in = PKGFfopen(path, "rb");
  if (!in) return kMimeError;
  MmFile file;
  const bool ok = MmParse(std::span<const uint8_t>(in->memory, static_cast<size_t>(in->size)), &file);
  // The parsed cells are copies in file's own vectors, so the package block can go before they are
  // used.
  PKGFclose(in);
  if (!ok) return kMimeError;
  // The file fills the frames prepared at creation and allocates nothing. Records beyond them (a
  // fifth table, a frame past the table, a ninth cell) are read past without a word.
  int bank = 0;
  for (const MmChunk& chunk : file.chunks) {
    if (chunk.tag != kMmTimeTableTag) continue;
    char trace[96];
    std::snprintf(trace, sizeof trace, B5("時間表格(bank=%d):ts=%d\n"), bank, static_cast<int>(chunk.frame_count));
    plat::DebugTrace(trace);
    if (bank < Mime::kBanks) {
      for (size_t j = 0; j < chunk.frames.size(); ++j) {
        const int frame = static_cast<int>(j);
        int32_t old_time = 0;
        // Asked only to learn whether the bank has this frame; the first one it lacks ends the
        // table. The time itself is not used.
        if (m->GetFrameTime(bank, frame, &old_time) != kMimeOk) break;
        const MmFrame& f = chunk.frames[j];
        // Without this, a frame of 3 cells would keep cells 3 to 7 of an earlier load.
        m->ClearCellpartsAll(bank, frame);
        m->SetFrameTime(bank, frame, f.time);
        for (size_t k = 0; k < f.cells.size(); ++k) m->SetCellpart(bank, frame, static_cast<int>(k), &f.cells[k]);
      }
    }
    ++bank;
  }
  return kMimeOk;
}

int MimeCtrl::LoadTexture(int32_t handle, const char* name) {
  return slots_.Forward(handle, kMimeError, &Mime::LoadTexture, name);
}

int MimeCtrl::SetPos(int32_t handle, int x, int y) {
  return slots_.ForwardDone(handle, kMimeOk, kMimeError, &Mime::SetPos, x, y);
}
int MimeCtrl::Play(int32_t handle, int bank) {
  return slots_.ForwardDone(handle, kMimeOk, kMimeError, &Mime::Play, bank);
}
int MimeCtrl::Stop(int32_t handle, int bank) {
  return slots_.ForwardDone(handle, kMimeOk, kMimeError, &Mime::Stop, bank);
}
int MimeCtrl::ShowBank(int32_t handle, int bank, int flag) {
  return slots_.ForwardDone(handle, kMimeOk, kMimeError, &Mime::ShowBank, bank, flag);
}

// A bad handle answers 0, because kMimeError is nonzero and would read as playing.
int MimeCtrl::IsPlaying(int32_t handle, int bank) const { return slots_.Forward(handle, 0, &Mime::IsPlaying, bank); }

int MimeCtrl::GetBankSprite(int32_t handle, int bank, int32_t* out) const {
  if (out) *out = 0;
  return slots_.Forward(handle, kMimeError, &Mime::GetBankSprite, bank, out);
}

void MimeCtrl::Main() {
  slots_.ForEach([](int, Mime& m) {
    for (int b = 0; b < Mime::kBanks; ++b) {
      if (!m.IsPlaying(b)) continue;
      int frame = 0;
      // Reaching the stop frame clears the play flag here, but that frame is still applied below
      // and so stays shown. The next Main skips the bank.
      m.GetFrame(b, &frame);
      m.ApplyFrame(b, frame);
    }
  });
}
