// The adventure's provider of the sheets the adventure and battle windows borrow: the adventure
// screen's picture from the adventure task and the battle windows' sheet from the battle task, while
// either lives. The adventure task installs it for its lifetime.
#pragma once
#include "windows/adv_textures.h"

struct TaskLinkBou;

class BouSceneTextures : public AdvSceneTextures {
 public:
  explicit BouSceneTextures(TaskLinkBou* adventure) : adventure_(adventure) {}
  ~BouSceneTextures() override { Uninstall(); }
  BouSceneTextures(const BouSceneTextures&) = delete;
  BouSceneTextures& operator=(const BouSceneTextures&) = delete;

  void Install() { SetAdvSceneTextures(this); }
  // Takes itself out unless another provider has been installed since.
  void Uninstall();

  int32_t BoukenTexture() const override;
  int32_t BattleTexture() const override;

 private:
  TaskLinkBou* adventure_;
};
