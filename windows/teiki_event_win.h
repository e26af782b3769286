// TeikiEventWin, the weekday event picture (kind 19): a framed background picture of the event, a
// motion of the daughter that plays its success or failure variant, and the result stamp. The
// weekday-event commands drive it; it takes no input.
#pragma once
#include <cstdint>
#include <string>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WinSprite;

class TeikiEventWin : public StdWin {
 public:
  static constexpr int kX = 208, kY = 120, kW = 384, kH = 248;
  enum Result { kNone = 0, kGreat = 1, kOk = 2, kNg = 3 };

  ~TeikiEventWin() override;

  int Open(WinOpenParam& param) override;
  int Move(int x, int y) override;
  int SetDepth(int depth) override;
  int SetActive(int) override { return 0; }
  int Restore() override { return 0; }

  int PlayGreat();
  int PlayOk();
  int PlayNg();
  int IsPictureDone() const;
  int StampGreat();
  int StampOk();
  int StampNg();
  int IsStampDone() const;

  // The motion file the open read for the daughter's picture (for the event code, stage and month).
  const std::string& MotionName() const { return motion_name_; }
  int32_t PictureMotion() const { return picture_; }
  int32_t StampMotion() const { return stamp_; }
  int PictureResult() const { return picture_result_; }
  int StampResult() const { return stamp_result_; }

  // The motion base name of an event code for a school stage, month and optional suffix, without
  // folder and extension (e.g. "c071w").
  static std::string MotionBase(const char* code, int stage, int month, const char* suffix);

 private:
  // Creates a motion over a texture and loads it; 0, or the load's failure code (reported).
  int LoadMotion(int32_t* handle, const std::string& texture, const std::string& motion);
  void PlayBank(int32_t motion, int bank, bool picture);
  static bool FastForward();

  int32_t frame_tex_ = 0;  // borrowed from the opener
  WinOwnedSheet background_;
  WinSprite* frame_ = nullptr;
  WinSprite* bg_ = nullptr;
  int32_t picture_ = 0, stamp_ = 0;
  int picture_result_ = kNone, stamp_result_ = kNone;
  std::string motion_name_;
};
