// TexMan: the owner of 16 picture layers (TexBase) behind handles 0x220000 | slot, and of the "white"
// picture their backdrops are made of. Steps every layer once per frame.
#pragma once
#include <cstdint>

#include "core/slot_table.h"

class TexBase;
struct TpxColor;

class TexMan {
 public:
  static constexpr int kSlots = 16;
  static constexpr uint32_t kHandleTag = 0x22;

  TexMan();   // loads "white"
  ~TexMan();  // deletes every layer and releases "white"
  TexMan(const TexMan&) = delete;
  TexMan& operator=(const TexMan&) = delete;

  // Makes a layer in the lowest free slot; a picture that fails to load still gives a layer (0).
  int CreateTexBase(int32_t* handle, const char* name, int type);
  int DeleteTexBase(int32_t handle);
  int LoadTextureNext(int32_t handle, const char* name);
  int SetXY(int32_t handle, int x, int y);
  int SetSize(int32_t handle, int width, int height);
  int Show(int32_t handle, int flag);
  int IsShow(int32_t handle) const;  // 0 for a bad handle
  int SetLayer(int32_t handle, int layer);
  int FadeIn(int32_t handle, int ms);
  int FadeOut(int32_t handle, int ms);
  int CrossFade(int32_t handle, int ms);
  int FadeToBlack(int32_t handle, int ms);
  int FadeFromBlack(int32_t handle, int ms);
  int FadeToWhite(int32_t handle, int ms);
  int FadeFromWhite(int32_t handle, int ms);
  int Flash(int32_t handle, int ms);
  int Shake(int32_t handle, int amplitude_x, int amplitude_y);
  int ShakeEx(int32_t handle, int amplitude_x, int amplitude_y, int step_x, int step_y);
  int StopShake(int32_t handle);
  int IsEffect(int32_t handle) const;        // 1 while an effect runs (or the layer is new)
  int32_t GetTexture(int32_t handle) const;  // 0 for a bad handle
  int GetColor(int32_t handle, TpxColor* out) const;
  int SetColor(int32_t handle, const TpxColor* colour);
  void Main();

  TexBase* GetTexBase(int32_t handle) const;  // null for a bad handle
  int32_t GetWhiteTexture() const { return white_texture_; }

 private:
  SlotTable<TexBase, kSlots, kHandleTag> slots_;
  int32_t white_texture_ = 0;
};

extern TexMan* cTexMan;  // null until created at start-up
