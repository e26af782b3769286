// TexMan: layer slots and handles, forwarding to the layers, and the frame step.
#include "core/tex_man.h"

#include "core/message.h"
#include "core/tex_base.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "platform/big5.h"

// Callers hold handles, not layers: a call here looks the handle up in the slot table, passes its
// arguments to that TexBase and returns the layer's answer. Starting an effect only records it;
// nothing moves until Main steps the layers, so Main has to run once per frame.
TexMan* cTexMan = nullptr;

namespace {
// The same value as a TexBase failure, so a caller cannot tell a bad handle from a layer call that
// failed.
constexpr int kBadHandle = 0xFFFF;
}  // namespace

// Loaded before there are layers, because each one receives the handle by value when it is made.
// After a failed load the handle is 0 and the destructor skips the release.
TexMan::TexMan() {
  if (TPXload(&white_texture_, "white") != 0) white_texture_ = 0;
}

TexMan::~TexMan() {
  // The layers go first, since their backdrop tiles still refer to the white texture released
  // next.
  slots_.Clear();
  if (white_texture_) TPXrelease(white_texture_);
}

TexBase* TexMan::GetTexBase(int32_t handle) const { return slots_.Get(handle); }

// With all 16 slots taken it reports a message, sets the handle to 0 and returns 0xFFFF.
int TexMan::CreateTexBase(int32_t* handle, const char* name, int type) {
  const int slot = slots_.FirstFree();
  if (slot < 0) {
    ReportMessage(B5("TexMan::CreateTexBase"), B5("結構空間作成失敗了"));
    if (handle) *handle = 0;
    return kBadHandle;
  }
  // The layer is in its slot before its picture is loaded, so its handle stays valid after a
  // failed load, and a picture can be tried again through GetTexBase.
  const int32_t h = slots_.Put(slot, std::make_unique<TexBase>(white_texture_));
  slots_.At(slot)->CreateTexBase(name, type);  // a failed picture still leaves the layer
  if (handle) *handle = h;
  return 0;
}

int TexMan::DeleteTexBase(int32_t handle) { return slots_.Free(handle) ? 0 : kBadHandle; }

// Each forwards to a live layer and gives its answer; a bad handle does nothing and gives 0xFFFF.
int TexMan::LoadTextureNext(int32_t handle, const char* name) {
  return slots_.Forward(handle, kBadHandle, &TexBase::LoadTextureNext, name);
}
int TexMan::SetXY(int32_t handle, int x, int y) { return slots_.Forward(handle, kBadHandle, &TexBase::SetXY, x, y); }
int TexMan::SetSize(int32_t handle, int width, int height) {
  return slots_.Forward(handle, kBadHandle, &TexBase::SetSize, width, height);
}
int TexMan::Show(int32_t handle, int flag) { return slots_.Forward(handle, kBadHandle, &TexBase::Show, flag); }
int TexMan::SetLayer(int32_t handle, int layer) {
  return slots_.Forward(handle, kBadHandle, &TexBase::SetLayer, layer);
}
int TexMan::FadeIn(int32_t handle, int ms) { return slots_.Forward(handle, kBadHandle, &TexBase::FadeIn, ms); }
int TexMan::FadeOut(int32_t handle, int ms) { return slots_.Forward(handle, kBadHandle, &TexBase::FadeOut, ms); }
int TexMan::CrossFade(int32_t handle, int ms) { return slots_.Forward(handle, kBadHandle, &TexBase::CrossFade, ms); }
int TexMan::FadeToBlack(int32_t handle, int ms) {
  return slots_.Forward(handle, kBadHandle, &TexBase::FadeToBlack, ms);
}
int TexMan::FadeFromBlack(int32_t handle, int ms) {
  return slots_.Forward(handle, kBadHandle, &TexBase::FadeFromBlack, ms);
}
int TexMan::FadeToWhite(int32_t handle, int ms) {
  return slots_.Forward(handle, kBadHandle, &TexBase::FadeToWhite, ms);
}
int TexMan::FadeFromWhite(int32_t handle, int ms) {
  return slots_.Forward(handle, kBadHandle, &TexBase::FadeFromWhite, ms);
}
int TexMan::Flash(int32_t handle, int ms) { return slots_.Forward(handle, kBadHandle, &TexBase::Flash, ms); }
int TexMan::Shake(int32_t handle, int ax, int ay) {
  return slots_.Forward(handle, kBadHandle, &TexBase::Shake, ax, ay);
}
int TexMan::ShakeEx(int32_t handle, int ax, int ay, int sx, int sy) {
  return slots_.Forward(handle, kBadHandle, &TexBase::ShakeEx, ax, ay, sx, sy);
}
int TexMan::StopShake(int32_t handle) { return slots_.Forward(handle, kBadHandle, &TexBase::StopShake); }
// A bad handle gives 0xFFFF, which is nonzero too, so a running effect is told by comparing with
// 1.
int TexMan::IsEffect(int32_t handle) const { return slots_.Forward(handle, kBadHandle, &TexBase::IsEffect); }
int TexMan::GetColor(int32_t handle, TpxColor* out) const {
  return slots_.Forward(handle, kBadHandle, &TexBase::GetColor, out);
}
int TexMan::SetColor(int32_t handle, const TpxColor* colour) {
  return slots_.Forward(handle, kBadHandle, &TexBase::SetColor, colour);
}

// The fallback is 0 here, so a deleted layer reads as hidden.
int TexMan::IsShow(int32_t handle) const { return slots_.Forward(handle, 0, &TexBase::IsShow); }

int32_t TexMan::GetTexture(int32_t handle) const { return slots_.Forward(handle, int32_t{0}, &TexBase::GetTexture); }

// Layers without a picture are stepped too; their effects run out the track and return to idle,
// though there is no sprite to change.
void TexMan::Main() {
  slots_.ForEach([](int, TexBase& layer) { layer.Main(); });
}
