// The enemy's panel: its frame, name and three gauges.
#include "windows/btl_enemy_win.h"

#include <string>

#include "model/musume_codes.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"

CV5_WIN_FACTORY(BtlEnemyWin)

// The name is cut on a character boundary, so that a long name never ends in half a character.
int BtlEnemyWin::Open(WinOpenParam& p) {
  const std::string name = p.text && *p.text ? std::string(p.text, static_cast<size_t>(WinBig5Cut(p.text, kMaxName)))
                                             : std::string(B5("（不明）"));
  OpenPanel(p, kX, kY, kW, kH, 1, 256, name, {mp::kEnemyHp, mp::kEnemyMp, mp::kEnemyFightingSpirit});
  frame_->Piece(0) = {0, 0, tex_, 0, 0, kW, kH};
  return 0;
}

void BtlEnemyWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose) {
    backmost_ = 1;
    Cancel();
  }
}
