// SPR, the sprites: the record table, the layer lists and the per-frame draw pass.
#include "core/spr.h"

#include <array>
#include <cstdint>
#include <memory>

#include "core/grp_device.h"
#include "core/message.h"
#include "core/tpx.h"
#include "platform/big5.h"
#include "platform/device.h"
#include "platform/device_sprite.h"
#include "platform/device_trace.h"

namespace {

// Keeps sprite records in a fixed table and threads the used ones into one linked list per layer,
// all held in a single module state. A handle carries a tag and a table index, and both are
// checked before a record is touched. A frame takes two steps: SPRqueue walks the lists and hands
// the textured parts to the sprite interface, then SPRrender ends the batch or SPRdiscard drops
// it. The interface can be released and created again on its own, leaving records and lists as
// they are.
struct SprModule {
  std::array<SprRec, kSprRecords> recs{};
  std::array<SprRec*, kSprLayers> heads{};
  std::unique_ptr<plat::Sprite> sprite;
};

SprModule& M() {
  static SprModule m;
  return m;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kSprLayers; }

// The index of a handle with the right tag and range (in use or not), else -1.
int HandleIndex(int32_t handle) {
  const uint32_t h = static_cast<uint32_t>(handle);
  // 0xEE0005 gives tag 0xEE and index 5. A zeroed handle fails the tag test.
  if ((h >> 16) != static_cast<uint32_t>(kSprTag) || (h & 0xFFFF) >= kSprRecords) return -1;
  return static_cast<int>(h & 0xFFFF);
}

SprRec* Live(int32_t handle) {
  int i = HandleIndex(handle);
  if (i < 0 || M().recs[i].in_use != 1) return nullptr;
  return &M().recs[i];
}

void Unlink(SprRec* rec) {
  // The list is chosen by rec->layer, so the record must still hold the layer it was linked under,
  // or the search misses it and the old list keeps pointing at it.
  SprRec** link = &M().heads[rec->layer];
  while (*link && *link != rec) link = &(*link)->next;
  if (*link) *link = rec->next;
  rec->next = nullptr;
}

void CreateSpriteInterface() {
  plat::DeviceResult r = plat::DeviceResult::Ok;
  M().sprite = plat::Sprite::Create(GRPgetDevice(), &r);
  // On failure the interface stays null, and SPRqueue then returns 0 without drawing.
  if (!M().sprite) plat::DebugTrace(r == plat::DeviceResult::OutOfMemory ? "E_OUTOFMEMORY\n" : "D3DERR_INVALIDCALL\n");
}

}  // namespace

int SPRinit() {
  SprModule& m = M();
  m.recs.fill(SprRec{});
  m.heads.fill(nullptr);
  CreateSpriteInterface();
  return 0;
}

void SPRterm() {
  M().sprite.reset();
  for (int i = 0; i < kSprRecords; ++i) {
    // Slots not in use make SPRrelease return an error, which is ignored here.
    int32_t h = kSprTag << 16 | i;
    SPRrelease(&h);
  }
}

int32_t SPRsearchFree() {
  for (int i = 0; i < kSprRecords; ++i)
    if (M().recs[i].in_use != 1) return kSprTag << 16 | i;
  // The tag is non-zero, so 0 can never be a real handle and stands for a full table.
  return 0;
}

int SPRcreate(int32_t* handle, const SprRec* desc) {
  // A layer outside the 256 lists would link into memory past them: refused.
  if (!desc || !ValidLayer(desc->layer)) {
    if (handle) *handle = 0;
    return kSprError;
  }
  int32_t h = SPRsearchFree();
  if (handle) *handle = h;
  if (h == 0) {
    ReportMessage(B5("SPRcreate"), B5("函數作成失敗"));
    return kSprError;
  }
  SPRlinkLayer(h & 0xFFFF, desc);
  return 0;
}

void SPRlinkLayer(int index, const SprRec* desc) {
  if (index < 0 || index >= kSprRecords || !desc || !ValidLayer(desc->layer)) return;
  SprRec& rec = M().recs[index];
  // The slot is overwritten without being unlinked, so it must not be in a list at this point. The
  // record then goes to the tail, which draws it over the earlier ones of its layer.
  rec = *desc;
  rec.in_use = 1;
  rec.visible = 1;
  // Scale, visibility and the subtract flag of desc are not taken over; change them on the live
  // record afterwards.
  rec.scale_x = rec.scale_y = 1.0f;
  rec.subtract = 0;
  rec.next = nullptr;
  SprRec** link = &M().heads[rec.layer];
  while (*link) link = &(*link)->next;
  *link = &rec;
}

int SPRrelease(int32_t* handle) {
  if (!handle) return kSprError;
  int i = HandleIndex(*handle);
  if (i < 0) return kSprError;
  SprRec& rec = M().recs[i];
  if (rec.in_use != 1) {
    *handle = 0;
    return kSprError;
  }
  // Unlinking needs the layer and next fields, so it comes before the record is cleared.
  Unlink(&rec);
  rec = SprRec{};
  *handle = 0;
  return 0;
}

int SPRgetPtr(int32_t handle, SprRec** out) {
  SprRec* rec = Live(handle);
  if (out) *out = rec;
  return rec ? 0 : kSprError;
}

int SPRshow(int32_t handle, int flag) {
  SprRec* rec = Live(handle);
  if (!rec) return kSprError;
  // The draw pass accepts only 1 as visible; any other value hides the sprite.
  rec->visible = flag;
  return 0;
}

int SPRsetXY(int32_t handle, int x, int y) {
  SprRec* rec = Live(handle);
  if (!rec) return kSprError;
  rec->x = x;
  rec->y = y;
  return 0;
}

int SPRsetLayer(int32_t handle, int layer) {
  SprRec* rec = Live(handle);
  if (!rec || !ValidLayer(layer)) return kSprError;
  const int index = static_cast<int>(rec - M().recs.data());
  // Releasing clears the record, so its contents are saved first. The release also zeroes the
  // handle it is given, hence the local one; the same index is reused, so the caller's handle
  // stays valid.
  SprRec copy = *rec;
  int32_t h = handle;
  SPRrelease(&h);
  copy.layer = layer;
  SPRlinkLayer(index, &copy);
  // SPRlinkLayer forces visible to 1, which would reveal a hidden sprite.
  M().recs[index].visible = copy.visible;
  return 0;
}

int SPRsetPartsTexture(SprPart* parts, int32_t texture, int n) {
  for (int i = 0; parts && i < n; ++i) parts[i].texture = texture;
  return 0;
}

void SPRmain() {
  // SPRqueue returns 0 before its Begin, so End runs only for a batch that was opened.
  if (SPRqueue()) SPRrender();
}

int SPRqueue() {
  SprModule& m = M();
  plat::Device* device = GRPgetDevice();
  if (!m.sprite || !device) return 0;
  m.sprite->Begin();
  plat::RenderStates& st = device->States();
  st.src_blend = plat::BlendFactor::SrcAlpha;
  st.dst_blend = plat::BlendFactor::InvSrcAlpha;
  st.colour_op = plat::TextureOp::Modulate;
  for (int layer = kSprLayers - 1; layer >= 0; --layer) {
    for (SprRec* rec = m.heads[layer]; rec && rec->in_use == 1; rec = rec->next) {
      if (rec->visible != 1 || rec->alpha <= 0) continue;
      // Packed as ARGB: alpha 128, red 255, green 0, blue 16 give 0x80FF0010.
      const uint32_t colour = static_cast<uint32_t>(rec->alpha) << 24 | (static_cast<uint32_t>(rec->red) & 0xFF) << 16 |
                              (static_cast<uint32_t>(rec->green) & 0xFF) << 8 |
                              (static_cast<uint32_t>(rec->blue) & 0xFF);
      if (rec->subtract) st.alpha_op = plat::TextureOp::Subtract;
      for (int p = 0; rec->parts && p < rec->part_count; ++p) {
        const SprPart& part = rec->parts[p];
        if (part.width == 0 || part.height == 0) continue;
        const plat::Texture* tex = TPXgetTexture(part.texture);
        if (!tex) continue;
        // Positions and rectangles come from data (scripts, animation files): sums are taken where
        // they cannot overflow, and a rectangle whose corner lies beyond 32 bits is not drawn.
        const int64_t right = int64_t{part.src_x} + part.width, bottom = int64_t{part.src_y} + part.height;
        if (right < INT32_MIN || right > INT32_MAX || bottom < INT32_MIN || bottom > INT32_MAX) continue;
        const float hw = static_cast<float>(part.width) * 0.5f, hh = static_cast<float>(part.height) * 0.5f;
        // Shifts the corner so that scaling keeps the centre: at x 100 with width 64 and scale
        // 0.5, 100 + 32 - 16 = 116, and the 32 pixels drawn still centre on 132.
        const float tx = static_cast<float>(rec->x) + static_cast<float>(part.x) + hw - hw * rec->scale_x;
        const float ty = static_cast<float>(rec->y) + static_cast<float>(part.y) + hh - hh * rec->scale_y;
        const plat::Rect src{part.src_x, part.src_y, static_cast<int>(right), static_cast<int>(bottom)};
        m.sprite->Draw(tex, src, rec->scale_x, rec->scale_y, tx, ty, colour);
      }
      // The next record relies on Modulate, as the state is set only once before the loop.
      if (rec->subtract) st.alpha_op = plat::TextureOp::Modulate;
    }
  }
  return 1;
}

void SPRrender() {
  if (M().sprite) M().sprite->End();
}

void SPRdiscard() {
  if (M().sprite) M().sprite->Discard();
}

int SPRqueueUnchanged() { return M().sprite && M().sprite->QueueUnchanged() ? 1 : 0; }

void SPRreleaseD3D() { M().sprite.reset(); }

void SPRrestoreALL() { CreateSpriteInterface(); }
