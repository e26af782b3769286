// InpSelStrings, the registration's name entry: a name of Big5 characters composed by clicking a grid
// of 6 x 18 characters on three tabbed pages, with backspace and OK; and InpSelIsReservedName, the
// test for names that begin with a refused word.
#pragma once
#include <array>
#include <cstdint>

#include "windows/inp_sel_panel.h"
#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"

class InpSelStrings : public InpSelPanel {
 public:
  static constexpr int kRows = 6, kColumns = 18, kTabs = 3;
  static constexpr int kNameBytes = 32;
  static constexpr int kFull = 0xFFFF;
  // Modes: the family name, a given name, anything else (the job name).
  static constexpr int kFamilyName = 1, kGivenName = 2, kJobName = 3;

  InpSelStrings() = default;
  ~InpSelStrings() override = default;

  int Create(int32_t panel_texture, int mode);
  int Main();
  int GetText(char* buffer) const;  // the name and its NUL, at most 25 bytes
  int AddChar(int code);            // 0, or kFull when the name is full
  int DeleteChar();                 // 0, or kFull when the name is empty
  int DrawGrid();
  int DrawName();

  // The code of a page's character (tab 1-3, row 0-5, column 0-17), 0 outside.
  static int CodeAt(int tab, int row, int column);

  int State() const { return state_; }
  int Tab() const { return tab_; }
  int Length() const { return length_; }
  int MaxLength() const { return max_; }
  const char* Name() const { return name_.data(); }
  const WinSprite& TabSprite() const { return tabs_; }
  const WinSprite& ButtonSprite() const { return buttons_; }
  const WinSprite& GridSprite() const { return grid_; }
  const WinSprite& NameSprite() const { return name_sprite_; }
  int32_t GridTexture() const { return grid_tex_.Handle(); }
  int32_t NameTexture() const { return name_tex_.Handle(); }

 private:
  void CreateMojiWin();
  void CreateDispWin(int mode);
  void GridInput();
  bool TabAndButtonInput();  // true: the OK was chosen

  int state_ = 0;
  std::array<char, kNameBytes> name_{};
  WinSprite tabs_;
  int tab_ = 0;
  WinSprite buttons_;
  WinTextTexture grid_tex_;
  WinSprite grid_;
  WinTextTexture name_tex_;
  WinSprite name_sprite_;
  int length_ = 0;
  int max_ = 0;
};

// 1 when the Big5 name begins with one of the refused words, else 0.
int InpSelIsReservedName(const char* name);
