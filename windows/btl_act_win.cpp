// The fight menu: its buttons from the battle sheet, what enables them, the slide and the choice.
#include "windows/btl_act_win.h"

#include <algorithm>

#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "windows/adv_textures.h"
#include "windows/win_kinds.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"

// Offers the daughter's four actions in a fight and reports the one picked. Open puts all the
// buttons at offset 0, and PlaceAt spreads them for a given slide distance. SetActive(1) checks
// her spells, performance skills and items and enables three of the buttons to match; the fight
// button is never tested.
CV5_WIN_FACTORY(BtlActWin)

namespace {

const Skill* DaughterSkill() {
  Skill* s = nullptr;
  if (!cMusume || cMusume->GetSkillObj(&s) != 0) return nullptr;
  return s;
}

bool CanCast() {
  const Skill* s = DaughterSkill();
  int spells[Skill::kEntries] = {};
  return s && s->GetUsableMagic(spells) > 0;
}

bool CanPerform() {
  const Skill* s = DaughterSkill();
  if (!s) return false;
  // One skill above level 0 is enough. The level starts at 0, so a skill for which Get writes
  // nothing counts as not learned.
  for (int code : {mp::kMusic, mp::kDance, mp::kActing}) {
    int level = 0;
    s->Get(code, &level, nullptr);
    if (level > 0) return true;
  }
  return false;
}

bool HasBattleItem() {
  int ids[4] = {};
  return cItemMan && cItemMan->ListFlagged(ids, 4) > 0;
}

}  // namespace

int BtlActWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  OpenFixed(kX, kY, kW, kH);
  // The window has no sprites of its own, so only its parts need moving.
  SetMovePolicy(MovePolicy::PartsOnly);
  tex_ = AdvBattleTexture();
  WMpartsList& parts = MakeParts();
  for (int i = 0; i < 4; ++i)
    if (auto* b = parts.Add<WMparts_ImageButton>(kFightId + i, 0, 0)) {
      const int sx = 240 + 64 * i;
      b->SetSize(64, 32);
      b->SetNormalImage({0, 0, tex_, sx, 328, 64, 32});
      b->SetHoverImage({0, 0, tex_, sx, 360, 64, 32});
      b->SetPressedImage({0, 0, tex_, sx, 392, 64, 32});
      b->SetDisabledImage({0, 0, tex_, i == 0 ? 224 : sx, 424, 64, 32});
    }
  SetActive(0);
  return 0;
}

int BtlActWin::SetActive(int flag) {
  active_ = flag;
  // Switching off leaves the buttons' enabled state as it was. What she can do is worked out
  // afresh at each activation, so a change in between shows only then.
  if (flag != 1 || !parts_) return 0;
  // The order must match the ids from kMagicId on: magic, skill, item.
  const bool offered[3] = {CanCast(), CanPerform(), HasBattleItem()};
  for (int i = 0; i < 3; ++i)
    if (WMparts* b = parts_->Find<WMparts>(kMagicId + i)) b->SetEnable(offered[i] ? 1 : 0);
  return 0;
}

// Each button travels with the slide until it reaches its own place: at 100 the three stand at 64,
// 100 and 100, at 192 they stand at 64, 128 and 192.
void BtlActWin::PlaceAt(int a) {
  for (int k = 1; k <= 3; ++k)
    if (WMparts* b = parts_ ? parts_->Find<WMparts>(kFightId + k) : nullptr) b->SetPos(std::min(a, 64 * k), 0);
}

void BtlActWin::OnPick(WinInput& in) {
  if (in.event != kPartEvClick) return;
  Decide(in.value);
  SetActive(0);
}
