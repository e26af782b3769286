// The small battle list: its rows and scroll bar, the entries of each mode from the daughter, her
// items and the script's work area, the row texts, the slide and the pick.
#include "windows/btl_sub_sel_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "windows/adv_textures.h"
#include "windows/win_daughter.h"
#include "windows/win_kinds.h"
#include "windows/win_text_texture.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"

// Open builds four rows and a scroll bar once, and SetMode fills entries_ with codes for them to
// show. DrawRows turns the entries from the scroll position on into texts, and OnPick maps a
// clicked row back to its entry. An entry of 0 means an empty place, which is why the list is
// zeroed before each filling. The base class spreads the rows through PlaceAt and activates the
// window when they have arrived.
CV5_WIN_FACTORY(BtlSubSelWin)

namespace {

constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr int kPerformances[3] = {mp::kMusic, mp::kDance, mp::kActing};

const Skill* DaughterSkill() {
  Skill* s = nullptr;
  if (!cMusume || cMusume->GetSkillObj(&s) != 0) return nullptr;
  return s;
}

// Without a daughter or her skill object the level is 0, which the callers treat as not having the
// skill.
int Level(int code) {
  int level = 0;
  if (const Skill* s = DaughterSkill()) s->Get(code, &level, nullptr);
  return level;
}

int WorkCell(int cell) {
  int32_t v = 0;
  if (cMeveSys) cMeveSys->Peek(cell, &v);
  return v;
}

// A name in a fixed column followed by a figure from byte `at` on; the name is cut on a character
// boundary so that the figure never splits one.
std::string Columns(const char* name, int at, const char* figure_format, int figure) {
  char line[64];
  const int n = WinBig5Cut(name, at);
  std::snprintf(line, sizeof line, "%.*s                ", n, name);
  // Overwrites the padding from byte `at` on and ends the line after the figure. With `at` 12, a
  // name of 4 bytes is followed by 8 spaces and then the figure.
  std::snprintf(line + at, sizeof line - static_cast<size_t>(at), figure_format, figure);
  return line;
}

const char* PerformanceName(int code) {
  switch (code) {
    case mp::kMusic: return B5("音樂");
    case mp::kDance: return B5("舞蹈");
    case mp::kActing: return B5("演技");
    default: return "";
  }
}

}  // namespace

int BtlSubSelWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  SetActivePolicy(ActivePolicy::FlagOnly);
  OpenFixed(kX, kY, kW, kRowH);
  SetMovePolicy(MovePolicy::PartsOnly);
  tex_ = AdvBattleTexture();
  WMpartsList& parts = MakeParts();
  const SprPart normal{0, 0, tex_, 248, 208, kW, kRowH}, hover{0, 0, tex_, 248, 232, kW, kRowH},
      pressed{0, 0, tex_, 248, 256, kW, kRowH}, spare{0, 0, tex_, 248, 280, kW, kRowH};
  // All rows start at 0, 0, one on another; PlaceAt moves them apart during the slide.
  for (int id = kFirstRow + kRows - 1; id >= kFirstRow; --id)
    if (auto* b = parts.Add<WMparts_TandTButton>(id, 0, 0)) {
      b->SetSize(kW, kRowH);
      b->AllocTextSize(kW, 16);
      b->SetTextColor(kBlack);
      b->SetNormalImages(1, &normal);
      b->SetHoverImages(1, &hover);
      b->SetPressedImages(1, &pressed);
      b->SetSpareImages(1, &spare);
      b->SetSelected(0);
    }
  if (auto* bar = parts.Add<WMparts_ScrollBar>(kScrollId, kW, 0)) {
    bar->SetLength(kRows * kRowH);
    bar->SetRange(0, 0);
    bar->SetPage(kRows);
  }
  // Needs the rows and the bar made above, since it hides, sizes and draws them.
  SetMode(p.mode);
  // The list stays inactive until the slide's last step activates it.
  SetActive(0);
  return 0;
}

int BtlSubSelWin::SetMode(int mode) {
  count_ = 0;
  entries_.fill(0);
  mode_ = mode;
  auto add = [this](int e) {
    // Entries beyond the 32 places are dropped.
    if (count_ < kMaxEntries) entries_[static_cast<size_t>(count_++)] = e;
  };
  switch (mode) {
    case kSpells:
      if (const Skill* s = DaughterSkill()) {
        int spells[Skill::kEntries] = {};
        // The count is held to the array's size so that the loop never reads past it.
        const int n = std::min(s->GetUsableMagic(spells), Skill::kEntries);
        for (int i = 0; i < n; ++i) add(spells[i]);
      }
      break;
    case kSkills:
      for (int code : kPerformances)
        if (Level(code) > 0) add(code);
      break;
    case kItems:
      // The items are written straight into entries_ without add, so the count is capped here.
      if (cItemMan) count_ = std::min(cItemMan->ListFlagged(entries_.data(), kMaxEntries), kMaxEntries);
      break;
    // Entry 1 is to observe; any level of analysis makes it 2, to analyse.
    case kObserve: add(Level(mp::kAnalysis) <= 0 ? 1 : 2); break;
    case kTalk:
      add(1);
      // The second row, to negotiate, appears from level 5 of this skill on.
      if (Level(mp::kSpokenSpells) >= 5) add(2);
      break;
    case kEscape:
      // Entry 1 is to flee, 2 to let the enemy go. With an enemy spirit of 20 the daughter needs
      // at least 60 for entry 2; 59 gives 1, and so does a work cell 0 of 100, whatever the
      // spirits are.
      add(WorkCell(0) == 100 ||
                  DaughterParamValue(mp::kFightingSpirit) < 3 * DaughterParamValue(mp::kEnemyFightingSpirit)
              ? 1
              : 2);
      break;
    default: break;
  }
  const int shown = std::min(count_, kRows);
  h_ = shown * kRowH;
  if (auto* bar = parts_ ? parts_->Find<WMparts_ScrollBar>(kScrollId) : nullptr) {
    bar->SetLength(shown * kRowH);
    // Ten entries give an upper end of 6, where the four rows show entries 6 to 9.
    bar->SetRange(0, count_ - kRows);
  }
  for (int i = 0; i < kRows; ++i)
    if (parts_) parts_->HideById(kFirstRow + i, i >= count_ ? 1 : 0);
  DrawRows();
  return 0;
}

int BtlSubSelWin::ScrollPos() const {
  int pos = 0;
  if (auto* bar = parts_ ? parts_->Find<WMparts_ScrollBar>(kScrollId) : nullptr) bar->GetPos(&pos);
  return pos;
}

// Each row is cleared before it is drawn, so that a shorter text leaves nothing of the one before.
int BtlSubSelWin::DrawRows() {
  const int pos = ScrollPos();
  // The other modes have at most three entries, so their rows are drawn from the first entry
  // whatever the bar says.
  const bool scrolls = mode_ == kSpells || mode_ == kItems;
  for (auto& t : texts_) t.clear();
  for (int i = 0; i < kRows; ++i) {
    const int e = Entry(scrolls ? pos + i : i);
    // The first 0 ends the list; the texts were all cleared above, so RowText gives an empty
    // string for the rest.
    if (e == 0) break;
    int ox = 0;
    std::string text;
    char name[128] = {};
    switch (mode_) {
      case kSpells: {
        ox = 24;
        int cost = 0;
        if (const Skill* s = DaughterSkill()) {
          s->GetMagicName(e, name, sizeof name);
          s->GetMagicCost(e, &cost);
        }
        text = Columns(name, 12, "%3d", cost);
        break;
      }
      case kSkills:
        ox = 72;
        text = PerformanceName(e);
        break;
      case kItems: {
        ox = 16;
        const ItemRecord* r = nullptr;
        if (cItemMan && cItemMan->GetRecord(e, &r) == 0 && r) r->GetName(name, sizeof name);
        text = Columns(name, 16, "%2d", cItemMan ? cItemMan->GetCount(e) : 0);
        break;
      }
      case kObserve:
        ox = e == 1 ? 48 : 56;
        text = e == 1 ? B5("觀察") : B5("分析");
        break;
      case kTalk:
        ox = e == 1 ? 48 : 56;
        text = e == 1 ? B5("交談") : B5("交涉");
        break;
      case kEscape:
        ox = 64;
        text = e == 1 ? B5("逃跑") : B5("放過牠");
        break;
      default: break;
    }
    texts_[static_cast<size_t>(i)] = text;
    if (auto* b = parts_ ? parts_->Find<WMparts_TandTButton>(kFirstRow + i) : nullptr) {
      b->ClearText();
      b->SetTextOffset(ox, 4);
      b->SetText(0, 0, text.c_str());
    }
  }
  return 0;
}

void BtlSubSelWin::PlaceAt(int a) {
  // Row 0 stays at the top and each other row stops at its own place: at 30 pixels row 1 already
  // rests at 24 while rows 2 and 3 are still together at 30.
  for (int k = 1; k < kRows; ++k)
    if (WMparts* b = parts_ ? parts_->Find<WMparts>(kFirstRow + k) : nullptr) b->SetPos(0, std::min(a, kRowH * k));
}

void BtlSubSelWin::OnPick(WinInput& in) {
  // Scrolling redraws the rows and leaves the window active for a later click.
  if (in.event == kPartEvScroll) DrawRows();
  if (in.event != kPartEvClick) return;
  // Reports the row's id with its entry: a click on id 12 at scroll position 3 gives entry 3 + 12
  // - 10 = 5.
  if (in.value >= kFirstRow && in.value < kFirstRow + kRows)
    Decide(in.value, Entry(ScrollPos() + in.value - kFirstRow));
  // Going inactive after a click keeps a second one from being reported.
  SetActive(0);
}
