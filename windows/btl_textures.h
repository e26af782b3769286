// BtlSceneTextures: where the battle windows take the battle screen's picture sheet ("win_btl") from.
// The battle scene owns the sheet and installs itself as the provider while it runs; the windows only
// borrow the handle when they open, and open without a picture while no provider is installed.
#pragma once
#include <cstdint>

class BtlSceneTextures {
 public:
  virtual ~BtlSceneTextures() = default;
  // The "win_btl" sheet, 0 while none is loaded.
  virtual int32_t BattleTexture() const = 0;
};

// Installs the provider in use (null: none); returns the one it replaces.
BtlSceneTextures* SetBtlSceneTextures(BtlSceneTextures* provider);
BtlSceneTextures* GetBtlSceneTextures();
// The battle sheet through the provider in use, 0 without one.
int32_t BtlBattleTexture();
