// TalkWin, what the message window and the speech balloon share: a frame sprite (the frame and the
// blinking wait icon) that grows from its middle on opening and shrinks on closing in 200 ms, a text
// surface of 46 columns by 4 lines the script prints into, and the "go on" decision (a left release
// not over the custom status window, Space, or the fast-forward key held).
#pragma once
#include <memory>

#include "core/text_vram.h"
#include "windows/base_win.h"

class TalkWin : public StdWin {
 public:
  static constexpr int kColumns = 46;
  static constexpr int kRows = 4;
  static constexpr int kAnimMs = 200;
  static constexpr int kBlinkFrames = 10;

  TalkWin();
  ~TalkWin() override;

  int SetActive(int) override { return 0; }
  int ToggleFold() override { return 0; }
  int SetDepth(int depth) override;
  int SetText(const char* text) override;
  int Restore() override;

  // Empties the text surface.
  int Clear();
  // 1 shows the wait icon and forgets an earlier decision; anything else hides it.
  int SetWait(int on);

  const TextVram& Text() const { return *text_; }
  WinSprite* Frame() const { return frame_; }

 protected:
  // Where a kind puts its pieces: the rectangle, the frame's texture and source, the wait icon's
  // home x and the text's offset in the window.
  struct Layout {
    int x, y, w, h;
    int32_t frame_tex;
    int frame_sx, frame_sy;
    int icon_x;
    int text_dx, text_dy;
  };
  // Builds the window hidden at scale 0 (no open animation when `instant`).
  int OpenTalk(const WinOpenParam& p, const Layout& l, bool instant);

  bool OnOpening() override;
  void OnActive(WinInput& in) override;
  bool OnClosing() override;

 private:
  void SetScale(float s);
  uint32_t Elapsed() const;
  std::unique_ptr<TextVram> text_;
  WinSprite* frame_ = nullptr;
  int icon_home_x_ = 0;
  int blink_ = 0;
  bool blinked_ = false;
  bool instant_ = false;
  uint32_t start_ = 0;
};
