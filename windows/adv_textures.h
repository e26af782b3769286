// AdvSceneTextures, what the adventure and battle windows borrow from the scenes that own their
// pictures: the adventure screen's sheet and the battle's window sheet. The scene in use installs
// itself as the one provider; without one (or while its picture is not loaded) the windows draw
// those pieces from texture 0, that is not at all.
#pragma once
#include <cstdint>

class AdvSceneTextures {
 public:
  virtual ~AdvSceneTextures() = default;
  // The adventure screen's sheet ("bou\bouken"); 0 while there is none.
  virtual int32_t BoukenTexture() const = 0;
  // The battle's window sheet ("win_btl"); 0 while there is none.
  virtual int32_t BattleTexture() const = 0;
};

// Installs the provider in use (null: none). The provider stays the caller's.
void SetAdvSceneTextures(AdvSceneTextures* provider);
AdvSceneTextures* GetAdvSceneTextures();

// The two sheets through the provider in use, 0 without one. The windows never release them.
int32_t AdvBoukenTexture();
int32_t AdvBattleTexture();
