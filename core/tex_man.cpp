// TexMan: layer slots and handles, forwarding to the layers, and the frame step.
#include "core/tex_man.h"

#include "core/message.h"
#include "core/tex_base.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "platform/big5.h"

TexMan* cTexMan = nullptr;

namespace {
constexpr int kBadHandle = 0xFFFF;
}  // namespace

TexMan::TexMan() {
  if (TPXload(&white_texture_, "white") != 0) white_texture_ = 0;
}

TexMan::~TexMan() {
  for (auto& slot : slots_) slot.reset();
  if (white_texture_) TPXrelease(white_texture_);
}

TexBase* TexMan::GetTexBase(int32_t handle) const {
  const uint32_t h = static_cast<uint32_t>(handle);
  if ((h >> 16) != kHandleTag || (h & 0xFFFF) >= static_cast<uint32_t>(kSlots)) return nullptr;
  return slots_[h & 0xFFFF].get();
}

int TexMan::CreateTexBase(int32_t* handle, const char* name, int type) {
  for (int i = 0; i < kSlots; ++i) {
    if (slots_[i]) continue;
    slots_[i] = std::make_unique<TexBase>(white_texture_);
    slots_[i]->CreateTexBase(name, type);  // a failed picture still leaves the layer
    if (handle) *handle = static_cast<int32_t>(kHandleTag << 16 | i);
    return 0;
  }
  ReportMessage(B5("TexMan::CreateTexBase"), B5("結構空間作成失敗了"));
  if (handle) *handle = 0;
  return kBadHandle;
}

int TexMan::DeleteTexBase(int32_t handle) {
  if (!GetTexBase(handle)) return kBadHandle;
  slots_[handle & 0xFFFF].reset();
  return 0;
}

namespace {
// Forwards one call to a live layer; a bad handle does nothing and gives 0xFFFF.
template <typename Call>
int Forward(TexBase* layer, Call call) {
  return layer ? call(*layer) : kBadHandle;
}
}  // namespace

int TexMan::LoadTextureNext(int32_t handle, const char* name) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.LoadTextureNext(name); });
}
int TexMan::SetXY(int32_t handle, int x, int y) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.SetXY(x, y); });
}
int TexMan::SetSize(int32_t handle, int width, int height) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.SetSize(width, height); });
}
int TexMan::Show(int32_t handle, int flag) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.Show(flag); });
}
int TexMan::SetLayer(int32_t handle, int layer_no) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.SetLayer(layer_no); });
}
int TexMan::FadeIn(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.FadeIn(ms); });
}
int TexMan::FadeOut(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.FadeOut(ms); });
}
int TexMan::CrossFade(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.CrossFade(ms); });
}
int TexMan::FadeToBlack(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.FadeToBlack(ms); });
}
int TexMan::FadeFromBlack(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.FadeFromBlack(ms); });
}
int TexMan::FadeToWhite(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.FadeToWhite(ms); });
}
int TexMan::FadeFromWhite(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.FadeFromWhite(ms); });
}
int TexMan::Flash(int32_t handle, int ms) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.Flash(ms); });
}
int TexMan::Shake(int32_t handle, int ax, int ay) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.Shake(ax, ay); });
}
int TexMan::ShakeEx(int32_t handle, int ax, int ay, int sx, int sy) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.ShakeEx(ax, ay, sx, sy); });
}
int TexMan::StopShake(int32_t handle) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.StopShake(); });
}
int TexMan::IsEffect(int32_t handle) const {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.IsEffect(); });
}
int TexMan::GetColor(int32_t handle, TpxColor* out) const {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.GetColor(out); });
}
int TexMan::SetColor(int32_t handle, const TpxColor* colour) {
  return Forward(GetTexBase(handle), [&](TexBase& l) { return l.SetColor(colour); });
}

int TexMan::IsShow(int32_t handle) const {
  TexBase* layer = GetTexBase(handle);
  return layer ? layer->IsShow() : 0;
}

int32_t TexMan::GetTexture(int32_t handle) const {
  TexBase* layer = GetTexBase(handle);
  return layer ? layer->GetTexture() : 0;
}

void TexMan::Main() {
  for (auto& slot : slots_)
    if (slot) slot->Main();
}
