// The one provider of the scenes' sheets that the adventure and battle windows draw from.
#include "windows/adv_textures.h"

namespace {
AdvSceneTextures* g_provider = nullptr;
}  // namespace

void SetAdvSceneTextures(AdvSceneTextures* provider) { g_provider = provider; }
AdvSceneTextures* GetAdvSceneTextures() { return g_provider; }

int32_t AdvBoukenTexture() { return g_provider ? g_provider->BoukenTexture() : 0; }
int32_t AdvBattleTexture() { return g_provider ? g_provider->BattleTexture() : 0; }
