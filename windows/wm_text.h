// The text label (text drawn into its own texture) and the drop-down list (opens around the
// selected row on a press, highlights the row under the mouse, picks on the release).
#pragma once
#include <string>
#include <vector>

#include "core/tpx.h"
#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

class WMparts_StaticText : public WMparts {
 public:
  static constexpr int kType = kPartStaticText;

  void Setup() override;
  int Main(WinInput&) override { return 0; }
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override { return HideSprite(flag); }

  int AllocSize(int w, int h);
  int SetText(int x, int y, const char* text);
  int Fill(const TpxColor* colour);
  // Clears the texture, then writes text on its top row centred in a span of `cells` bytes; a text
  // wider than the span starts at the left edge and is cut at the right. An empty text leaves it clear.
  int SetCentredText(int cells, const std::string& text);
  int SetFont(int font);
  int SetTextColor(const TpxColor& c);

  int32_t Texture() const { return text_.Handle(); }
  const SprPart& Piece() const { return piece_; }

 private:
  WinTextTexture text_;
  SprPart piece_{};
  TpxColor colour_{255, 255, 255, 255};
  int font_ = 0;
};

class WMparts_Selector : public WMparts {
 public:
  static constexpr int kType = kPartSelector;

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override;
  int SetPriority(int layer) override;
  int SetHidden(int flag) override;

  int AllocSize(int w, int row_height, int rows);
  int SetLine(int row, int x, int y, const char* text);
  int Select(int row);
  int GetSelected(int* row) const;
  int SetRowImage(const SprPart& piece);
  int SetCursorImage(const SprPart& piece);
  int SetTextColor(const TpxColor& c);

  bool IsOpen() const { return open_ != 0; }
  int Rows() const { return rows_; }
  // The drawn pieces: while open, background then text of each row; closed, the selected text.
  const SprPart* DrawnPieces(int* n) const;

 private:
  void OpenList();
  void CloseList();
  void ShowClosed();
  WinTextTexture text_;
  std::vector<SprPart> pieces_;  // two per row
  SprPart closed_{};
  SprPart row_image_{}, cursor_image_{};
  TpxColor colour_{255, 255, 255, 255};
  int selected_ = 0, rows_ = 0, open_ = 0;
  int row_h_ = 0;
  int home_y_ = 0;
  int layer_ = 0;
};
