// InpSelCheck, the registration's review sheet: the daughter's and the parent's data written on two
// sheets; a click on a line picks that entry for a change (1-10), a right click means "done" (255).
#pragma once
#include <cstdint>
#include <string>

#include "windows/inp_sel_panel.h"
#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"

// What the sheet shows (texts Big5; blood 0 O, 1 A, 2 B, 3 AB; sex 0 male; job 1-5).
struct InpSelCheckData {
  const char* family_name;
  const char* daughter_name;
  int daughter_month, daughter_day, daughter_blood;
  const char* parent_name;
  int parent_month, parent_day, parent_blood;
  int parent_sex;
  int job;
  const char* job_name;
};

class InpSelCheck : public InpSelPanel {
 public:
  static constexpr int kDone = 255;
  enum { kDaughterSheet, kParentSheet, kHighlight, kDaughterText, kParentText, kPieces };

  int Create(int32_t panel_texture);
  int SetData(const InpSelCheckData& data);
  int Draw();
  int Main(int* answer);
  int Clear();

  int State() const { return state_; }
  const WinSprite& Sprite() const { return sprite_; }
  int32_t DaughterTexture() const { return text1_.Handle(); }
  int32_t ParentTexture() const { return text2_.Handle(); }

  // The lines the sheets show (Big5), 4 for the daughter and 7 for the parent.
  std::string DaughterLine(int i) const;
  std::string ParentLine(int i) const;

 private:
  int state_ = 0;
  int answer_ = 0;
  WinTextTexture text1_, text2_;
  WinSprite sprite_;
  std::string family_, daughter_, parent_, job_name_;
  int d_month_ = 0, d_day_ = 0, d_blood_ = 0;
  int p_month_ = 0, p_day_ = 0, p_blood_ = 0, p_sex_ = 0, job_ = 0;
};

// A number as full-width digits: one below 10, two from 10 up to 99; other values give no text.
std::string InpSelFullWidthNumber(int n);
