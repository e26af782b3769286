// MimeCtrl: the owner of up to 32 cell-part animations behind handles 0x310000 | slot. It loads ".mm"
// files into them and, once per frame, puts the current frame of every playing bank into its sprite.
#pragma once
#include <cstdint>

#include "core/slot_table.h"

class Mime;

class MimeCtrl {
 public:
  static constexpr int kSlots = 32;
  static constexpr uint32_t kHandleTag = 0x31;
  static constexpr int kFramesPerBank = 40;  // what CreateMime prepares, and all a ".mm" file can fill
  static constexpr int kCellsPerFrame = 8;

  MimeCtrl();
  ~MimeCtrl();  // deletes every animation
  MimeCtrl(const MimeCtrl&) = delete;
  MimeCtrl& operator=(const MimeCtrl&) = delete;

  int SearchFree(int32_t* handle) const;  // the lowest free slot's handle; 0 and 0xFFFF when all are used
  int CreateMime(int32_t* handle);
  int DeleteMime(int32_t handle);
  int GetMime(int32_t handle, Mime** out) const;
  int Load(int32_t handle, const char* path);
  int LoadTexture(int32_t handle, const char* name);
  // These four forward to the animation and return 0 whatever it answers.
  int SetPos(int32_t handle, int x, int y);
  int Play(int32_t handle, int bank);
  int Stop(int32_t handle, int bank);
  int ShowBank(int32_t handle, int bank, int flag);
  int IsPlaying(int32_t handle, int bank) const;
  int GetBankSprite(int32_t handle, int bank, int32_t* out) const;
  void Main();

 private:
  SlotTable<Mime, kSlots, kHandleTag> slots_;
};

extern MimeCtrl* cMimeCtrl;  // null until created at start-up
