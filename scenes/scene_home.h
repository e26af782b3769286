// SceneHome: what a home sub-task does around its work while the daughter's room stays on screen: the
// room's item symbols go off and her idle figure halts at the start, both come back at the end, and
// the command bar's active state at the start is kept for the task to put back.
#pragma once

class Moe;

class SceneHome {
 public:
  // How the room is put back at the end.
  enum class Room {
    kReset,    // symbols switched on, the figure halted and sent on whatever it was doing
    kAsFound,  // symbols as they were, the figure halted and sent on only when it had been playing
  };

  // Remembers the command bar's active state, the symbols' mode and whether the figure was playing,
  // then switches the symbols off and halts the figure.
  void Begin(Room room);
  void Begin() { Begin(Room::kAsFound); }
  // Puts the symbols and the figure back by the rule given to Begin.
  void End();
  bool FigureWasPlaying() const { return playing_; }

  // The command bar as it was at Begin.
  void RestoreCommandBar() const { SetCommandBarActive(bar_active_); }
  static void SetCommandBarActive(int flag);

 private:
  static Moe* Figure();

  Room room_ = Room::kAsFound;
  int symbols_ = 1;
  bool playing_ = false;
  int bar_active_ = 0;
};
