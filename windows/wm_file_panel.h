// WMparts_FilePanel, one save slot of the file window: its background from the window's sheet (empty,
// with data, under the mouse, pressed), the slot's texts (names, date, term, the file's time) and the
// age, sign and blood-type icons; a left release over it reports the slot. FileSlotInfo is what the
// window's folder scan knows of a slot.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

// One slot as the folder scan found it; a slot without a file is all zeros.
struct FileSlotInfo {
  char text[36];  // the header's names text, always ended within the header's 32-byte field
  int16_t age, sign, blood, month, day, term;
  int16_t present;         // 1 when the slot's file was found
  int16_t header;          // 1 when its header was read and is a save file's (else no values)
  std::time_t write_time;  // the file's last-write time
};

class WMparts_FilePanel : public WMparts {
 public:
  static constexpr int kType = kPartFilePanel;
  static constexpr int kWidth = 392, kHeight = 48;
  // Press states: waiting for the mouse to be idle, armed, decided (until Rearm).
  static constexpr int kWaiting = 0, kArmed = 1, kDecided = 2;
  // Background rows of the window's sheet.
  static constexpr int kRowEmpty = 0, kRowData = 56, kRowHover = 112, kRowPressed = 168;

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPos(int x, int y) override { return PlaceSprite(x, y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  // Shows the slot; mode 1 (load) makes a slot without data refuse clicks.
  int SetData(int slot, int mode, const FileSlotInfo& info);
  int Rearm();

  int Slot() const { return slot_; }
  int State() const { return state_; }
  bool HasData() const { return present_ != 0; }
  int BackgroundRow() const { return pieces_[0].src_y; }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }
  int32_t TextTexture() const { return text_.Handle(); }
  // The texts drawn by the last SetData, in drawing order, one a line.
  const std::string& Texts() const { return texts_; }

 private:
  void Draw(int x, int y, const char* text, const TpxColor& colour);

  WinTextTexture text_;
  std::string texts_;
  std::array<SprPart, 5> pieces_{};
  int state_ = kWaiting;
  int slot_ = 0;
  int mode_ = 0;
  int present_ = 0;
  int hidden_ = 0;
};
