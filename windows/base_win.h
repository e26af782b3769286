// BaseWin, the interface of every window kind, with the base behaviour of each operation, and
// StdWin, the shared machinery most kinds are built from: the state machine (opening, active,
// closing, finished) with hooks, owned frame sprites that follow moves and depth changes, a fold
// to the title bar, and the result helpers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "windows/win_types.h"

class WMpartsList;
class WinSprite;

class BaseWin {
 public:
  BaseWin();
  virtual ~BaseWin();
  BaseWin(const BaseWin&) = delete;
  BaseWin& operator=(const BaseWin&) = delete;

  virtual int Main(WinInput& in);
  virtual int GetKind() const { return kind_; }
  virtual int Open(WinOpenParam& param);
  virtual int Close();
  virtual int Move(int x, int y);
  virtual int SlideTo(int x, int y, int time_ms);
  virtual int ToggleFold();
  virtual int SetActive(int flag);
  virtual int IsActive() const { return active_; }
  virtual int GetResult(WinResult* out);
  virtual int SetDepth(int depth);
  virtual int GetDepth() const { return depth_; }
  virtual int GetState() const { return state_; }
  virtual int32_t GetTexture() const { return 0; }
  virtual int Unused15(int, int, int) { return 0; }
  virtual int SetText(const char* text);
  virtual int IsBackmost() const { return backmost_; }
  virtual int CanFold() const { return can_fold_; }
  virtual int IsFolded() const { return folded_; }
  virtual int IsDraggable() const { return draggable_; }
  virtual int IsModal() const { return modal_; }
  virtual int GetRect(int* x, int* y, int* w, int* h) const;
  virtual int GetDragRect(int* x, int* y, int* w, int* h) const;
  virtual int32_t GetHandle() const { return handle_; }
  virtual int Restore();

  int SetOpenParam(const WinOpenParam& param);
  WMpartsList* Parts() const { return parts_.get(); }
  const WinResult& PeekResult() const { return result_; }

 protected:
  // Creates the parts list (once) for this window's handle.
  WMpartsList& MakeParts();
  // Starts the opening of a window that neither drags nor folds, over the given rectangle.
  void OpenFixed(int x, int y, int w, int h);

  int32_t handle_ = 0;
  int kind_ = 0;
  WinResult result_{};
  int state_ = kWinOpening;
  int mode_ = 0;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  int depth_ = kWinFirstDepth;
  int drag_x_ = 0, drag_y_ = 0, drag_w_ = 0, drag_h_ = 32;
  int folded_ = 0;
  int active_ = 1;
  int backmost_ = 0;
  int can_fold_ = 0;
  int draggable_ = 0;
  int modal_ = 0;
  std::unique_ptr<WMpartsList> parts_;
};

// The common shape of a window kind. Main runs the states: opening (16, 32, 48) until OnOpening
// says done, then active (0: the parts are stepped and OnActive reads their event), close asked
// (64, 80, 96) until OnClosing says done, then finished (255: "delete me" for the manager).
class StdWin : public BaseWin {
 public:
  int Main(WinInput& in) override;
  int Move(int x, int y) override;
  int SetDepth(int depth) override;
  int SetActive(int flag) override;
  int ToggleFold() override;

 protected:
  // How Move treats the window: the base moves only the parts; kinds with frame sprites move them
  // too; a few kinds also store the new position.
  enum class MovePolicy { PartsOnly, SpritesAndParts, StoreAndMoveAll };
  // How SetActive treats the parts: the base enables or disables them with the window; some kinds
  // only store the flag and leave their parts as they are.
  enum class ActivePolicy { EnableParts, FlagOnly };

  // Hooks. OnOpening/OnClosing return true when their animation is over (default: at once; the
  // opening shows the owned sprites).
  virtual bool OnOpening() { return true; }
  // Runs first in an active frame, before the parts are stepped; false ends the frame there.
  virtual bool OnBeforeParts(WinInput& in) {
    (void)in;
    return true;
  }
  virtual void OnActive(WinInput& in) { (void)in; }
  virtual bool OnClosing() { return true; }
  // Called after a fold or unfold (the rectangle and shown pieces are already switched).
  virtual void OnFolded() {}

  // Owned sprites: relayered with the window and moved by Move (per policy); shown when the
  // opening ends. `body` sprites are hidden while the window is folded.
  // The sprite sits at the window position plus (dx, dy), at the window's depth, hidden until the
  // opening ends.
  WinSprite& AddSprite(int pieces, bool body = false, int dx = 0, int dy = 0);
  void SetMovePolicy(MovePolicy p) { move_policy_ = p; }
  void SetActivePolicy(ActivePolicy p) { active_policy_ = p; }
  // Folding keeps the top `height` pixels: parts whose offset lies below are hidden.
  void SetFoldHeight(int height) { fold_height_ = height; }

  // Result helpers.
  void Decide(int32_t value, int32_t word2 = 0);
  void Cancel();
  void Report(int32_t code, int32_t value = 0);

 private:
  struct Owned {
    std::unique_ptr<WinSprite> sprite;
    bool body;
    int dx, dy;
  };
  std::vector<Owned> sprites_;
  MovePolicy move_policy_ = MovePolicy::SpritesAndParts;
  ActivePolicy active_policy_ = ActivePolicy::EnableParts;
  int fold_height_ = 32;
  int unfolded_h_ = 0;
};
