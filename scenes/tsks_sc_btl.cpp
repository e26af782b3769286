// The battle task's states: set-up, the idle wait between turns, the turn start with the daughter's
// own flight, the parent's command through the command window, the fight menu, the lists and the
// question whether to leave the battle to her, her own choice, and the turn end with its totals.
#include "scenes/tsks_sc_btl.h"

#include <cstring>
#include <string_view>

#include "core/app.h"
#include "core/task_registry.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/task_link_bou.h"
#include "windows/btl_act_win.h"
#include "windows/btl_cmd_win.h"
#include "windows/btl_sub_sel_win.h"
#include "windows/msg_win.h"
#include "windows/win_man.h"

// Plays a battle one turn at a time for a script. Start moves the state into the range IsRunning
// reports; BeginTurn settles a forced outcome, lets the daughter decide or opens the turn to the
// parent's windows. These paths meet in SetResult followed by EndTurn, which returns to kIdle with
// the result ready for GetResult. Settings made before the first frame wait in flags until SetUp
// applies them. points_ and totals_ gather marks over the turns, and the destructor hands them to
// the adventure. A close request is answered in kIdle, so a turn under way is finished first.
CV5_TASK_FACTORY(Tsks_sc_btl)

namespace {

constexpr int kWeaponSlot = 0;
constexpr int kSpiritFleeBelow = 1000, kFleePercent = 30;

// Bare hands, or a weapon whose catalogue record carries flag 1.
bool PlainWeapon() {
  // Without a daughter the weapon counts as 0 and the answer is true; a failed catalogue lookup
  // gives false.
  const int weapon = cMusume ? cMusume->GetEquipItem(kWeaponSlot) : 0;
  if (weapon == 0) return true;
  const ItemRecord* r = nullptr;
  return cItemMan && cItemMan->GetRecord(weapon, &r) == 0 && r && r->GetFlags() == 1;
}

}  // namespace

Tsks_sc_btl::Tsks_sc_btl() {
  if (cMusume) mind_.emplace(*cMusume);
}

Tsks_sc_btl::~Tsks_sc_btl() {
  if (cMusume) cMusume->SetParam(mp::kFightingSpirit, cMusume->CalcSeni());
  if (TaskLinkBou* bou = FindTaskLinkBou()) {
    bou->SetBattleResult(points_.data());
    bou->AddBattleTotals(totals_.data());
  }
  // The provider is withdrawn if it is still this task, since it would otherwise point at a
  // destroyed object. One that has been set in its place is left alone.
  if (lent_sheet_ && GetAdvSceneTextures() == this) SetAdvSceneTextures(nullptr);
}

// The name is kept whole up to 31 bytes and cut on a character boundary beyond.
int Tsks_sc_btl::SetEnemy(const char* name) {
  const std::string_view text = name ? name : "";
  size_t n = 0;
  while (n < text.size()) {
    const size_t len = plat::Big5CharLen(text, n);
    // One byte is kept for the terminator: sixteen two-byte characters would fill all 32, so
    // fifteen of them, 30 bytes, are kept.
    if (n + len > kNameSize - 1) break;
    n += len;
  }
  std::memcpy(name_, text.data(), n);
  name_[n] = '\0';
  return 0;
}

int Tsks_sc_btl::SetHidden() {
  hidden_ = true;
  MoveHidden();
  return 0;
}

// The panel goes off the screen; its commands still come to the window's own place at a turn.
void Tsks_sc_btl::MoveHidden() {
  // SetHidden may come before the window exists, so SetUp calls this again once the window is
  // open.
  if (hidden_ && command_.IsOpen() && cWinMan) cWinMan->Move(command_.Handle(), kHiddenPos, kHiddenPos);
}

// A turn asked for before the first frame (the script starts the battle and its first turn at once)
// waits for the set-up.
int Tsks_sc_btl::Start() {
  if (state == 0)
    start_pending_ = true;
  else
    state = kTurnStart;
  return 0;
}

int Tsks_sc_btl::IsRunning() {
  // A pending start counts as running, so a script that polls straight after Start does not take
  // the turn for finished.
  if (state == 0) return start_pending_ ? 1 : 0;
  // kIdle is 2048, or 0x800, and so lies below this range.
  return state >= 0x1000 && state <= 0x1FFF ? 1 : 0;
}

int Tsks_sc_btl::GetResult(int32_t out[4]) {
  if (out) std::memcpy(out, result_.data(), sizeof(int32_t) * result_.size());
  return 0;
}

int Tsks_sc_btl::DisTalk() {
  talk_disabled_ = true;
  if (auto* w = command_.As<BtlCmdWin>()) w->DisableTalk();
  return 0;
}

int Tsks_sc_btl::SetSpareFlag() {
  spare_ = true;
  return 0;
}

bool Tsks_sc_btl::Superior() const {
  // 3000 against 1000 qualifies and 2999 does not. The product is taken in 64 bits so that a large
  // enemy value cannot overflow.
  return int64_t{DaughterParamValue(mp::kFightingSpirit)} >= 3 * int64_t{DaughterParamValue(mp::kEnemyFightingSpirit)};
}

// What the script set before the first frame (talk off, hidden, spare) stays: the flags start clear.
void Tsks_sc_btl::SetUp() {
  if (cMusume) {
    cMusume->UpdateSeni();
    cMusume->UpdateBattleValues(1);
  }
  tex_.Load("win_btl");
  // The battle windows borrow the sheet through the scene provider; the adventure's provider asks
  // this task, and a battle run without one lends it itself.
  if (!GetAdvSceneTextures()) {
    SetAdvSceneTextures(this);
    lent_sheet_ = true;
  }
  WinOpenParam enemy;
  enemy.kind = WinKindNumber(WinKind::BtlEnemyWin);
  enemy.text = name_;
  enemy_.Open(enemy);
  WinOpenParam command;
  command.kind = WinKindNumber(WinKind::BtlCmdWin);
  command.modal = 1;
  command_.Open(command);
  MoveHidden();
  // The flag may have been set while there was no window to tell, so the call is repeated now that
  // it is open.
  if (talk_disabled_) DisTalk();
  auto_ = false;
  auto_turns_ = 0;
  state = start_pending_ ? kTurnStart : kIdle;
  start_pending_ = false;
}

void Tsks_sc_btl::CommandBackmost(int flag) {
  if (auto* w = command_.As<BtlCmdWin>()) w->SetBackmost(flag);
}

void Tsks_sc_btl::BackToCommands() {
  // The old choice is cleared before kCommand polls the window again, or the same decision could
  // be taken twice.
  if (auto* w = command_.As<BtlCmdWin>()) w->ClearChoice();
  CommandBackmost(0);
  state = kCommand;
}

void Tsks_sc_btl::CloseSubWindows() {
  list_.Close();
  menu_.Close();
  ask_.Close();
  message_.Close();
}

void Tsks_sc_btl::BeginTurn() {
  if (mind_) mind_->ClearLog();
  result_.fill(0);
  CloseSubWindows();
  turns_.now = 0;
  if (App.DebugMode && KeyHeld(kPadFast) && cMusume) cMusume->SetParam(mp::kEnemyHp, 0);
  if (auto* w = command_.As<BtlCmdWin>()) {
    w->SetActive(1);
    w->ClearChoice();
    w->SetBackmost(0);
    if (cWinMan) cWinMan->SetTopPrw(command_.Handle());
  }
  const int spirit = DaughterParamValue(mp::kFightingSpirit);
  // At 0 or below the turn is spent without a roll; from 1 to 999 she flees in about 30 cases of
  // 100. Both tests come before the auto branch, so they also apply to turns left to her.
  if (spirit <= 0) {
    SetResult(btl::kSpent, 0);
    return EndTurn();
  }
  if (spirit < kSpiritFleeBelow && plat::Rand() % 100 < kFleePercent) {
    SetResult(btl::kEscape, 0);
    return EndTurn();
  }
  if (auto_) return AutoDecide();
  state = kCommand;
}

void Tsks_sc_btl::OnCommand(int value) {
  switch (value) {
    case BtlCmdWin::kFightId: {
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::BtlActWin);
      p.modal = 1;
      menu_.Open(p);
      CommandBackmost(1);
      state = kMenuWait;
      return;
    }
    case BtlCmdWin::kObserveId: return OpenList(BtlSubSelWin::kObserve);
    case BtlCmdWin::kTalkId: return OpenList(BtlSubSelWin::kTalk);
    case BtlCmdWin::kAutoId: state = kAskOpen; return;
    case BtlCmdWin::kFleeId: return OpenList(BtlSubSelWin::kEscape);
    default: return BackToCommands();
  }
}

void Tsks_sc_btl::OnMenu(int value) {
  switch (value) {
    case BtlActWin::kFightId: {
      const int v = cMusume ? btl::FightValue(*cMusume) : 1;
      // observed_ still describes the previous turn here, because EndTurn renews it later. The
      // mark is therefore for fighting right after an observation.
      if (observed_) points_[4] = 2;
      if (v == 0) points_[0] = 2;
      if (v == 1 && PlainWeapon()) points_[1] = 2;
      return ParentChose(btl::kFight, v, btl::kFightBare);
    }
    case BtlActWin::kMagicId: return OpenList(BtlSubSelWin::kSpells);
    case BtlActWin::kSkillId: return OpenList(BtlSubSelWin::kSkills);
    case BtlActWin::kItemId: return OpenList(BtlSubSelWin::kItems);
    default: return;
  }
}

void Tsks_sc_btl::OpenList(int category) {
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::BtlSubSelWin);
  p.mode = category;
  p.modal = 1;
  list_.Open(p);
  list_category_ = category;
  CommandBackmost(1);
  state = kListWait;
}

void Tsks_sc_btl::OnListPick(int entry) {
  switch (list_category_) {
    // The high bits record which list the entry came from: spell entry 5 is kept as 0x20005.
    // Entries must stay below 0x10000 for the two parts not to mix.
    case BtlSubSelWin::kSpells: points_[2] = 2; return ParentChose(btl::kMagic, entry, entry | 0x20000);
    case BtlSubSelWin::kSkills:
      // kMusic maps to index 5 and points_ has eight elements, so the codes up to kActing may span
      // no more than three.
      if (entry >= mp::kMusic && entry <= mp::kActing) points_[static_cast<size_t>(5 + entry - mp::kMusic)] = 2;
      return ParentChose(btl::kArt, entry, entry | 0x30000);
    case BtlSubSelWin::kItems:
      if (entry == 5102 || entry == 5103) totals_[5] = 1;
      return ParentChose(btl::kItem, entry, entry | 0x40000);
    case BtlSubSelWin::kObserve: return ParentChose(btl::kObserve, entry, entry | 0x50000);
    case BtlSubSelWin::kTalk:
      totals_[2] = 1;
      if (observed_) points_[4] = 2;
      points_[3] = 2;
      return ParentChose(btl::kTalk, entry, entry | 0x60000);
    case BtlSubSelWin::kEscape: return ParentChose(btl::kEscape, entry, entry | 0x80000);
    default: return BackToCommands();
  }
}

void Tsks_sc_btl::ParentChose(int cls, int value, int32_t command) {
  turns_.now = command;
  // Her own choices do not pass through here, so this field is set by the parent's commands alone.
  turns_.parent_last = command;
  SetResult(cls, value);
  EndTurn();
}

void Tsks_sc_btl::AutoDecide() {
  state = kAutoDecide;
  // Calls 1 to 10 decide a turn. The eleventh switches auto off and sends the same turn back
  // through BeginTurn, flight roll included, so that the parent can command it.
  if (++auto_turns_ > kMaxAutoTurns) {
    auto_ = false;
    state = kTurnStart;
    return;
  }
  // With no mind to ask, the turn falls back to a fight of value 1.
  if (!mind_) {
    SetResult(btl::kFight, 1);
    return EndTurn();
  }
  TaskLinkBou* bou = FindTaskLinkBou();
  const int32_t code = mind_->Decide(auto_turns_, talk_disabled_, turns_, bou ? bou->GetSpot() : -1);
  SetResult(btl::ClassOf(code), btl::ValueOf(code));
  EndTurn();
}

void Tsks_sc_btl::SetResult(int cls, int value) {
  // Class and value are stored a hundredfold, and EndTurn divides the class back. A spell costing
  // 12 leaves 1200 in the third word; the cost words stay 0 for other classes or when the skill
  // object cannot be had.
  result_ = {cls * 100, value * 100, 0, 0};
  if (cls != btl::kMagic || !cMusume) return;
  Skill* s = nullptr;
  if (cMusume->GetSkillObj(&s) != 0 || !s) return;
  int cost = 0, raw = 0;
  s->GetMagicCost(value, &cost);
  s->GetMagicCostRaw(value, &raw);
  result_[2] = cost * 100;
  result_[3] = raw * 100;
}

void Tsks_sc_btl::EndTurn() {
  state = kTurnEnd;
  // The older entry must be taken first, before last is overwritten by this turn's command.
  turns_.before_last = turns_.last;
  turns_.last = turns_.now;
  const int cls = result_[0] / 100;
  if (spare_ || Superior()) {
    // The range test relies on the class codes from kFight to kItem being in order. The totals are
    // marks set to 1, not counts.
    if (cls >= btl::kFight && cls <= btl::kItem) totals_[1] = totals_[3] = 1;
    if (cls == btl::kEscape) totals_[0] = 1;
  }
  // The spare flag covers one turn, whatever its outcome, and has to be set again for the next.
  spare_ = false;
  observed_ = cls == btl::kObserve;
  CloseSubWindows();
  if (auto* w = command_.As<BtlCmdWin>()) w->SetActive(0);
  state = kIdle;
}

int Tsks_sc_btl::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0: SetUp(); return 0;
    case kIdle:
      if (!CloseRequested()) return 0;
      CloseSubWindows();
      command_.Close();
      enemy_.Close();
      return kFinished;
    case kTurnStart: BeginTurn(); return 0;
    case kCommand: {
      const WinResult r = command_.Result();
      if (r[0] == kWinResDecided) OnCommand(r[1]);
      if (r[0] == kWinResCancelled) BackToCommands();
      return 0;
    }
    case kMenuWait: {
      const WinResult r = menu_.Result();
      if (r[0] == kWinResDecided) OnMenu(r[1]);
      if (r[0] == kWinResCancelled) {
        menu_.Close();
        BackToCommands();
      }
      return 0;
    }
    case kListWait: {
      const WinResult r = list_.Result();
      // The entry is read from the third word, while the command window and the fight menu answer
      // in the second. A pick ends the turn and closes the list, so r is a copy taken beforehand.
      if (r[0] == kWinResDecided) OnListPick(r[2]);
      if (r[0] != kWinResCancelled) return 0;
      list_.Close();
      // The fight menu's lists go back to the menu, the others to the command window.
      if (list_category_ == BtlSubSelWin::kSpells || list_category_ == BtlSubSelWin::kSkills ||
          list_category_ == BtlSubSelWin::kItems) {
        menu_.SetActive(1);
        state = kMenuWait;
      } else {
        BackToCommands();
      }
      return 0;
    }
    case kAskOpen: {
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::MsgWin);
      if (message_.Open(p) && cWinMan) cWinMan->SetText(message_.Handle(), B5("將這次的戰鬥，交給女兒自行決定嗎？"));
      ask_.OpenChoices(kAskX, kAskY, kAskW, 2, true);
      ask_.Add(kYes, B5("是"));
      ask_.Add(kNo, B5("不是"));
      ask_.SetCancel(kNo);
      CommandBackmost(1);
      state = kAskWait;
      return 0;
    }
    case kAskWait: {
      const int v = ask_.Poll();
      // A menu that has closed without an answer ends the wait too, and its negative value then
      // counts as a no.
      if (v < 0 && ask_.IsOpen()) return 0;
      ask_.Close();
      message_.Close();
      if (v == kYes) {
        auto_ = true;
        auto_turns_ = 0;
        totals_[4] = 1;
        // She decides within the current turn: BeginTurn is not run again, so there is no second
        // flight roll.
        AutoDecide();
        return 0;
      }
      state = kAskClosing;
      return 0;
    }
    case kAskClosing:
      // After a no, the turn restarts once the window manager has settled. BeginTurn then runs in
      // full, so a low spirit is rolled for flight again.
      if (cWinMan && cWinMan->IsBusy()) return 0;
      state = kTurnStart;
      return 0;
    case kAutoDecide: AutoDecide(); return 0;
    default: return kFinished;
  }
}
