// The one battle-sheet provider in use.
#include "windows/btl_textures.h"

namespace {
// Holds one provider pointer that is never deleted here; setting another returns the old one, so a
// caller can put it back.
BtlSceneTextures* g_provider = nullptr;
}

BtlSceneTextures* SetBtlSceneTextures(BtlSceneTextures* provider) {
  BtlSceneTextures* previous = g_provider;
  g_provider = provider;
  return previous;
}

BtlSceneTextures* GetBtlSceneTextures() { return g_provider; }

int32_t BtlBattleTexture() { return g_provider ? g_provider->BattleTexture() : 0; }
