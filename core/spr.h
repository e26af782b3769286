// SPR, the sprites: 256 records in 256 layer lists, drawn each frame from layer 255 (bottom) to
// layer 0 (top), in link order within a layer. Handles are 0xEE0000 | index. The live record may be
// kept and edited directly (position, colour, scale, subtract flag, parts), never its layer or next.
#pragma once
#include <cstdint>

constexpr int kSprRecords = 256;
constexpr int kSprLayers = 256;
constexpr int32_t kSprTag = 0xEE;
constexpr int kSprError = 0xFFFF;

struct SprPart {
  int32_t x, y;           // offset from the sprite's origin
  int32_t texture;        // texture handle of the pool
  int32_t src_x, src_y;   // top-left corner in the texture
  int32_t width, height;  // 0 in either: the part is skipped
};

struct SprRec {
  int32_t in_use;
  int32_t visible;
  int32_t layer;  // 0-255
  int32_t x, y;
  int32_t alpha, red, green, blue;  // alpha 0 or below: not drawn
  float scale_x, scale_y;           // about each part's centre
  int32_t subtract;                 // 1: texture alpha minus colour alpha instead of the product
  int32_t part_count;
  SprPart* parts;  // owned by the creator
  SprRec* next;    // next record of the same layer
};

// A record ready for SPRcreate: `count` parts at (x, y) on `layer`, white, opaque and at full size.
// Callers set what differs (alpha, colour) before creating.
inline SprRec SPRdesc(int layer, int x, int y, SprPart* parts, int count = 1) {
  SprRec desc{};
  desc.layer = layer;
  desc.x = x;
  desc.y = y;
  desc.alpha = desc.red = desc.green = desc.blue = 255;
  desc.scale_x = desc.scale_y = 1.0f;
  desc.part_count = count;
  desc.parts = parts;
  return desc;
}

int SPRinit();
void SPRterm();
int SPRcreate(int32_t* handle, const SprRec* desc);
void SPRlinkLayer(int index, const SprRec* desc);
int32_t SPRsearchFree();
int SPRrelease(int32_t* handle);
int SPRgetPtr(int32_t handle, SprRec** out);
int SPRshow(int32_t handle, int flag);
int SPRsetXY(int32_t handle, int x, int y);
int SPRsetLayer(int32_t handle, int layer);
int SPRsetPartsTexture(SprPart* parts, int32_t texture, int n);
void SPRmain();  // SPRqueue, then SPRrender
// The frame's pieces in drawing order, queued on the sprite interface (0: no interface or device).
int SPRqueue();
// Rasterises the queue into the back buffer, or drops it without drawing.
void SPRrender();
void SPRdiscard();
// 1 when the queue would draw exactly what the last rendered one drew (same pieces, same texture
// contents).
int SPRqueueUnchanged();
void SPRreleaseD3D();
void SPRrestoreALL();
