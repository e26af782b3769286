// TPX, the texture pool: slots and handles, blank textures, fills, the overflow report, and the
// release and reload of every texture around a device reset.
#include "core/tpx.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/grp_device.h"
#include "core/message.h"
#include "platform/big5.h"
#include "platform/device.h"
#include "platform/texture.h"

namespace {

// Keeps a fixed table of texture records, hands out handles to them and rebuilds the textures
// after a device reset. TPXcreate searches for a free slot and lets TPXcreateAt fill it;
// handle-based calls pass through TPXcheckHandle before they touch the table. A record's name and
// kind outlive its texture: TPXreleaseD3D drops just the textures, and TPXreloadALL makes them
// again from what the records still hold. No new texture should be created between those two
// calls, because a slot with neither texture nor reserved mark counts as free.
std::array<TpxRec, kTpxSlots>& Slots() {
  static std::array<TpxRec, kTpxSlots> slots;
  return slots;
}

bool SlotFree(const TpxRec& r) { return !r.texture && !r.reserved; }

// Power of two from 16 to 1024 that holds n.
int RoundSide(int n) {
  // 100 becomes 128 and 5 becomes 16; the doubling stops at 1024 for larger requests too.
  int side = 16;
  while (side < n && side < 1024) side <<= 1;
  return side;
}

// The emptied name matters as much as the dropped texture: TPXgetTexture and TPXreloadALL both
// take an empty name as a slot not in use.
void ClearRec(TpxRec& r) {
  r.texture.reset();
  r.name[0] = '\0';
  r.width = r.height = 0;
  r.kind = TpxKind::None;
  r.reload = nullptr;
  r.reserved = 0;
}

}  // namespace

TpxRec* TPXgetRec(int index) {
  if (index < 0 || index >= kTpxSlots) return nullptr;
  return &Slots()[index];
}

int TPXcheckHandle(int32_t handle, int* index) {
  // Made unsigned so that the shift brings in zeros for negative handles as well. 0x1C0005 gives
  // tag 0x1C and index 5; handle 0 fails on the tag.
  const uint32_t h = static_cast<uint32_t>(handle);
  if ((h >> 16) != static_cast<uint32_t>(kTpxTag)) return kTpxBadTag;
  const int i = static_cast<int>(h & 0xFFFF);
  if (i >= kTpxSlots) return kTpxBadIndex;
  if (index) *index = i;
  return kTpxOk;
}

void TPXinit() {
  for (TpxRec& r : Slots()) ClearRec(r);
}

void TPXreleaseAll() {
  for (int i = 0; i < kTpxSlots; ++i) TPXreleaseAt(i);
}

int TPXcreate(int32_t* handle, int width, int height, const char* name) {
  // The search does not claim the slot. It becomes taken only when TPXcreateAt stores a texture in
  // it.
  int32_t h = TPXsearchNullTexture();
  if (h == 0) {
    if (handle) *handle = 0;
    ReportMessage(B5("TPXcreate"), B5("空的結構製作失敗"));
    return kTpxNoSlot;
  }
  int status = TPXcreateAt(h & 0xFFFF, width, height, name);
  // A handle to a slot without a texture would let the next creation take the same slot.
  if (handle) *handle = status == kTpxOk ? h : 0;
  return status;
}

int TPXcreateAt(int index, int width, int height, const char* name) {
  TpxRec* r = TPXgetRec(index);
  if (!r) return kTpxBadIndex;
  plat::Device* device = GRPgetDevice();
  if (!device) return kTpxDeviceFailed;
  // The texture is made before the record is touched, so on failure the name and size survive for
  // a later reload.
  std::unique_ptr<plat::Texture> tex = device->CreateTexture(RoundSide(width), RoundSide(height));
  if (!tex) return kTpxDeviceFailed;
  r->texture = std::move(tex);
  // '*', 0, then the name (a label only: cut to fit the record).
  std::memset(r->name, 0, sizeof r->name);
  r->name[0] = '*';
  // At most 253 bytes are copied, from byte 2 to byte 254, so byte 255 stays zero and ends the
  // name.
  if (name) std::strncpy(r->name + 2, name, sizeof r->name - 3);
  r->width = width;
  r->height = height;
  r->kind = TpxKind::Blank;
  r->reload = nullptr;
  r->reserved = 0;
  return kTpxOk;
}

int TPXrelease(int32_t handle) {
  int index = 0;
  int status = TPXcheckHandle(handle, &index);
  if (status != kTpxOk) return status;
  return TPXreleaseAt(index);
}

int TPXreleaseAt(int index) {
  TpxRec* r = TPXgetRec(index);
  if (!r) return kTpxBadIndex;
  if (r->texture || r->reserved) ClearRec(*r);
  return kTpxOk;
}

plat::Texture* TPXgetTexture(int32_t handle) {
  int index = 0;
  if (TPXcheckHandle(handle, &index) != kTpxOk) return nullptr;
  TpxRec& r = Slots()[index];
  if (r.name[0] == '\0') return nullptr;
  return r.texture.get();
}

int32_t TPXsearchNullTexture() {
  auto& slots = Slots();
  for (int i = 0; i < kTpxSlots; ++i)
    if (SlotFree(slots[i])) return TPXmakeHandle(i);
  // Each overflow replaces the previous report. The 0 returned afterwards cannot be mistaken for a
  // slot, since real handles carry the tag.
  if (FILE* f = std::fopen("cv5err.txt", "w")) {
    std::fputs(B5("TPXsearchNullTexture:控制結構中沒有空間。顯示已登錄的資訊。\n"), f);
    for (int i = 0; i < kTpxSlots; ++i)
      std::fprintf(f, "tp[%3d] w=%03d, h=%03d, name='%s'\n", i, slots[i].width, slots[i].height, slots[i].name);
    std::fputs("\n", f);
    std::fclose(f);
  }
  return 0;
}

int TPXfillRect(int32_t handle, int x, int y, int width, int height, const TpxColor* colour) {
  int index = 0;
  int status = TPXcheckHandle(handle, &index);
  if (status != kTpxOk) return status;
  plat::Texture* tex = Slots()[index].texture.get();
  if (!tex || !colour) return kTpxDeviceFailed;
  plat::LockedRect lr;
  if (!tex->Lock(&lr)) return kTpxDeviceFailed;
  const uint32_t pixel =
      static_cast<uint32_t>(colour->alpha) << 24 | (static_cast<uint32_t>(colour->red) & 0xFF) << 16 |
      (static_cast<uint32_t>(colour->green) & 0xFF) << 8 | (static_cast<uint32_t>(colour->blue) & 0xFF);
  // Clipped to the texture: a rectangle reaching past it would write outside the pixels.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  // The sums are 64-bit so that x + width cannot overflow. With x = -10 and width = 30, columns 0
  // to 19 are filled.
  const int64_t x1 = std::min<int64_t>(int64_t{x} + width, tex->Width());
  const int64_t y1 = std::min<int64_t>(int64_t{y} + height, tex->Height());
  for (int64_t row = y0; row < y1; ++row) {
    uint32_t* p = lr.pixels + row * lr.pitch;
    // If the rectangle lies wholly left or right of the texture, x1 is below x0; the max turns
    // that into an empty range instead of a reversed one.
    std::fill(p + x0, p + std::max(x0, x1), pixel);
  }
  tex->Unlock();
  return kTpxOk;
}

void TPXreleaseD3D() {
  for (TpxRec& r : Slots()) r.texture.reset();
}

void TPXreloadALL() {
  for (int i = 0; i < kTpxSlots; ++i) {
    TpxRec& r = Slots()[i];
    if (r.name[0] == '\0') continue;
    int status = kTpxFileFailed;
    if (r.kind == TpxKind::Blank || (r.name[0] == '*' && r.name[1] == '\0')) {
      char label[sizeof r.name];
      // The label needs its own copy because TPXcreateAt zeroes the record's name before it reads
      // the name passed in.
      std::memcpy(label, r.name + 2, sizeof r.name - 2);
      label[sizeof r.name - 2] = '\0';
      status = TPXcreateAt(i, r.width, r.height, label);
    } else if (r.reload) {
      status = r.reload(i);
    }
    // Not reported; the slot stays its owner's until released.
    r.reserved = status == kTpxOk ? 0 : 1;
  }
}
