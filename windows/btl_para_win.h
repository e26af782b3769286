// BtlParaWin (kind 26): the daughter's battle values and battle skills on two pages switched by two
// tab buttons, drawn from the adventure screen's sheet. A click on a value or a skill reports it, and
// the skill clicked is framed.
#pragma once
#include <array>
#include <span>

#include "windows/base_win.h"

class WinSprite;

class BtlParaWin : public StdWin {
 public:
  static constexpr int kX = 240, kY = 104, kW = 264, kH = 264;
  enum Page : int { kParams = 0, kSkills = 1 };
  static constexpr int kCloseId = 1, kParamsTab = 3, kSkillsTab = 4;
  static constexpr int kFirstGauge = 100, kGauges = 9;
  static constexpr int kFirstSkill = 200, kSkillIcons = 8, kCaptionId = 299;

  struct SkillPlace {
    int code, x, y, tip_group;
  };
  // The skill icons of the skills page. Their tooltip groups are fixed ones that no other window uses
  // (group numbers derived from the icons' ids would lie beyond the tooltip table).
  static constexpr std::array<SkillPlace, kSkillIcons> kSkillTable{{
      {0xA01, 40, 96, 51},
      {0xA02, 80, 96, 52},
      {0xA04, 120, 96, 53},
      {0xA05, 160, 96, 54},
      {0xA06, 40, 176, 57},
      {0xA07, 80, 176, 58},
      {0xA08, 120, 176, 59},
      {0xA09, 160, 176, 60},
  }};

  int Open(WinOpenParam& p) override;
  int Restore() override;

  // Shows the current page.
  int ShowPage();
  // Frames a skill's icon; a code the table lacks hides the frame and gives 0xFFFF.
  int Highlight(int code);

  int CurrentPage() const { return page_; }
  int32_t Sheet() const { return sheet_; }
  WinSprite* Frame() const { return frame_; }
  WinSprite* HighlightSprite() const { return highlight_; }
  // The page's part ids.
  static std::span<const int> PageIds(int page);

 protected:
  bool OnBeforeParts(WinInput&) override { return active_ != 0 && backmost_ != 1; }
  void OnActive(WinInput& in) override;

 private:
  void DrawCaption();
  int32_t sheet_ = 0;  // borrowed from the adventure screen, never released here
  WinSprite* frame_ = nullptr;
  WinSprite* highlight_ = nullptr;
  int page_ = kParams;
};
