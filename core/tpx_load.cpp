// TPXload, TPXloadAt and TPXdumpInfo over the pool's slot records.
#include "core/tpx_load.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/grp_device.h"
#include "core/message.h"
#include "core/pkgf.h"
#include "core/tpx.h"
#include "core/tpx_load_format.h"
#include "platform/big5.h"
#include "platform/device.h"
#include "platform/image.h"
#include "platform/texture.h"

namespace {

// Turns a picture file into a pool texture and lists the pool as text. TPXload finds a slot and
// reports failures, while TPXloadAt does the work: it settles the file name, reads the block,
// decodes it, copies the pixels into a new texture and only then rewrites the slot record. That
// record carries ReloadPicture, through which TPXreloadALL comes back to TPXloadAt with the stored
// name.
int PowerOfTwo(int n) {
  int side = 1;
  while (side < n) side <<= 1;
  return side;
}

// The pool calls this after a device reset: the picture is read and decoded again from its file.
int ReloadPicture(int index) {
  TpxRec* rec = TPXgetRec(index);
  if (!rec) return kTpxBadIndex;
  std::string name = rec->name;  // TPXloadAt writes the record's name
  return TPXloadAt(index, name.c_str());
}

}  // namespace

int TPXload(int32_t* handle, const char* name) {
  // Cleared first, so every failure below leaves the caller with 0.
  if (handle) *handle = 0;
  if (!name) name = "";
  int32_t h = TPXsearchNullTexture();
  if (h == 0) {
    FormatMessage(B5("因為沒有空的結構物件，\n'%s'導致無法讀取"), name);
    ReportMessage("TPXload", MessageBuffer);
    return kTpxNoSlot;
  }
  int status = TPXloadAt(h & 0xFFFF, name);
  if (status != kTpxOk) {
    FormatMessage(B5("'%s'的讀取失敗了"), name);
    ReportMessage("TPXload", MessageBuffer);
    return status;
  }
  if (handle) *handle = h;
  return kTpxOk;
}

int TPXloadAt(int index, const char* name) {
  TpxRec* rec = TPXgetRec(index);
  if (!rec) return kTpxBadIndex;
  std::string file = TpxPictureName(name ? name : "");
  // At most 255 bytes fit, as the record also needs the ending zero.
  if (file.size() >= sizeof rec->name) return kTpxFileFailed;  // the record could not make it again
  uint8_t* block = nullptr;
  int32_t size = 0;
  if (PKGFload(file.c_str(), &block, &size) != 0) return kTpxFileFailed;
  plat::Image image;
  bool decoded = TpxDecodePicture(file, block, static_cast<size_t>(size), &image);
  // Freed before the result is tested, so a failed decode does not leak the block.
  PKGFfree(block);
  if (!decoded) return kTpxDeviceFailed;
  plat::Device* device = GRPgetDevice();
  if (!device) return kTpxDeviceFailed;
  std::unique_ptr<plat::Texture> tex = device->CreateTexture(PowerOfTwo(image.width), PowerOfTwo(image.height));
  if (!tex) return kTpxDeviceFailed;
  plat::LockedRect lr;
  if (!tex->Lock(&lr)) return kTpxDeviceFailed;
  // Copied row by row because the texture's rows can be longer than the picture's: a picture 100
  // pixels wide goes into a texture 128 wide. The pitch counts pixels, the copy length bytes.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(lr.pixels + static_cast<size_t>(y) * lr.pitch,
                image.pixels.data() + static_cast<size_t>(y) * image.width, static_cast<size_t>(image.width) * 4);
  tex->Unlock();
  // Every failure returns before this point, so the slot keeps its old texture and record. The
  // name stored below is the converted one, such as "face.bm" for "face.tga", which passes through
  // TpxPictureName unchanged on reload.
  rec->texture = std::move(tex);
  std::memset(rec->name, 0, sizeof rec->name);
  std::memcpy(rec->name, file.data(), file.size());
  rec->width = image.width;
  rec->height = image.height;
  rec->kind = TpxKind::File;
  rec->reload = ReloadPicture;
  rec->reserved = 0;
  return kTpxOk;
}

void TPXdumpInfo(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  size_t used = strnlen(buffer, size);
  // No ending zero within size bytes means there is no known place to append, so the buffer is
  // left alone.
  if (used >= size) return;
  auto append = [&](const char* text) {
    size_t n = std::strlen(text);
    // One byte is held back for the zero: with size 100 and 90 used, 9 more characters fit.
    size_t room = size - 1 - used;
    if (n > room) n = room;
    std::memcpy(buffer + used, text, n);
    used += n;
    buffer[used] = '\0';
  };
  append(B5("結構資訊：\r\n"));
  char line[320];
  for (int i = 0; i < kTpxSlots; ++i) {
    const TpxRec* r = TPXgetRec(i);
    if (!r->texture) continue;
    if (r->kind == TpxKind::Blank || (r->name[0] == '*' && r->name[1] == '\0'))
      std::snprintf(line, sizeof line, "tp[%3d] w=%04d, h=%04d, name='(*)%s'\r\n", i, r->width, r->height, r->name + 2);
    else
      std::snprintf(line, sizeof line, "tp[%3d] w=%04d, h=%04d, name='%s'\r\n", i, r->width, r->height, r->name);
    append(line);
  }
  append("\r\n");
}
