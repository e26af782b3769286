// TPX, the texture pool: 96 slots addressed by handles 0x1C0000 | index, each remembering how to make
// its texture again after a device reset. This file holds the pool and its blank textures; pictures
// loaded from files (TPXload, TPXloadAt) hook in through the slot's reload function.
#pragma once
#include <cstdint>
#include <memory>

namespace plat {
class Texture;
}

constexpr int kTpxSlots = 96;
constexpr int32_t kTpxTag = 0x1C;

// Status codes of the pool.
constexpr int kTpxOk = 0;
constexpr int kTpxNoSlot = 0x10000001;
constexpr int kTpxDeviceFailed = 0x10000002;
constexpr int kTpxBadTag = 0x10000003;
constexpr int kTpxBadIndex = 0x10000004;
constexpr int kTpxFileFailed = 0x10000010;

enum class TpxKind : int32_t { None = 0, Blank = 1, File = 2 };
// Makes the texture of slot `index` again from its record (name, size); returns a pool status.
using TpxReloadFn = int (*)(int index);

struct TpxRec {
  // How to make the texture again: a picture's file name; for a blank texture '*', 0, then the name
  // given at creation; empty when the slot was never used or was released.
  char name[256] = {};
  std::unique_ptr<plat::Texture> texture;  // null when the slot has no texture
  int32_t width = 0, height = 0;           // the source size, or the size asked for
  TpxKind kind = TpxKind::None;
  TpxReloadFn reload = nullptr;  // File slots: set by the loader, called by TPXreloadALL
  // A slot whose texture could not be made again after a reset keeps its record for its owner
  // (who still holds the handle) until released, so the slot is not handed to someone else.
  int32_t reserved = 0;
};

// {alpha, red, green, blue}: the pixel is alpha << 24 | (red & 0xFF) << 16 | (green & 0xFF) << 8 | ...
struct TpxColor {
  int32_t alpha, red, green, blue;
};

void TPXinit();
void TPXreleaseAll();
int TPXcreate(int32_t* handle, int width, int height, const char* name);
int TPXcreateAt(int index, int width, int height, const char* name);
int TPXrelease(int32_t handle);
int TPXreleaseAt(int index);
plat::Texture* TPXgetTexture(int32_t handle);
int32_t TPXsearchNullTexture();
int TPXfillRect(int32_t handle, int x, int y, int width, int height, const TpxColor* colour);
void TPXreleaseD3D();
void TPXreloadALL();

// The slot record (for the picture loader and tests); null outside 0-95.
TpxRec* TPXgetRec(int index);
// Checks a handle: kTpxOk and *index, or kTpxBadTag / kTpxBadIndex.
int TPXcheckHandle(int32_t handle, int* index);
constexpr int32_t TPXmakeHandle(int index) { return kTpxTag << 16 | index; }
