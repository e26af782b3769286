// SceneHome: what a home sub-task does around its work while the daughter's room stays on screen: the
// room's item symbols go off and her idle figure halts at the start, and both come back at the end.
#pragma once

class Moe;

class SceneHome {
 public:
  // Remembers the symbols' mode and whether the figure was playing, then switches both off.
  void Begin();
  // Puts the symbols back as they were and lets the figure go on when it had been playing.
  void End();
  bool FigureWasPlaying() const { return playing_; }

 private:
  static Moe* Figure();

  int symbols_ = 1;
  bool playing_ = false;
};
