// The adventure's sheet provider: the adventure screen's picture and the battle task's window sheet.
#include "scenes/bou_textures.h"

#include "script/task_link_bou.h"
#include "script/task_link_btl.h"

void BouSceneTextures::Uninstall() {
  if (GetAdvSceneTextures() == this) SetAdvSceneTextures(nullptr);
}

int32_t BouSceneTextures::BoukenTexture() const { return adventure_ ? adventure_->GetLayer() : 0; }

int32_t BouSceneTextures::BattleTexture() const {
  TaskLinkBtl* battle = FindTaskLinkBtl();
  return battle ? battle->GetTex() : 0;
}
