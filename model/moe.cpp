// Moe: the idle figure's construction, its per-frame chain of motions, the named and special motions,
// freezing, tint and hit test, and the choice of the next action.
#include "model/moe.h"

#include <cstdio>
#include <cstring>

#include "core/hit_area.h"
#include "core/message.h"
#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/spr.h"
#include "core/tips.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/shumi.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve_sys.h"

namespace {

// Gives 0 to 100, both included, so a test r <= 40 holds for 41 of 101 values.
int Roll() { return plat::Rand() % 101; }

int Condition() { return cMusume ? cMusume->GetCondition() : 0; }
int Personality() { return cMusume ? cMusume->GetPersonality() : 0; }

int Interests(int* codes) {
  int n = 0, left = 0;
  if (cMusume) cMusume->Interests().GetList(&n, &left, codes);
  // The clamp keeps n within the callers' arrays of Shumi::kMax codes, which they index with it.
  return n < 0 ? 0 : n > Shumi::kMax ? Shumi::kMax : n;
}

int Cell(int cell) {
  int32_t v = 0;
  if (cMeveSys) cMeveSys->Peek(cell, &v);
  return v;
}

int AnyFriendJealous() { return cCharaMan && cCharaMan->CountJealousFriends() > 0 ? 1 : 0; }

// A non-null result implies that cMimeCtrl exists, which is why callers use cMimeCtrl untested
// after checking the pointer.
Mime* MimeOf(int32_t handle) {
  Mime* m = nullptr;
  if (cMimeCtrl) cMimeCtrl->GetMime(handle, &m);
  return m;
}

}  // namespace

Moe::Moe() : table_(std::make_unique<MoeTable>()) {
  if (cMimeCtrl) {
    // Two figures take turns: current_ is on screen while spare_ is loaded with the next motion,
    // and Step swaps them.
    cMimeCtrl->CreateMime(&current_);
    cMimeCtrl->CreateMime(&spare_);
  }
  shown_ = current_;
  if (cTips) cTips->Create(&tips_, kTipOwner);
  if (cHitAreaMan) cHitAreaMan->Create(&hit_);
  table_->LoadActions();
  table_->LoadMotions();
  if (Mime* m = MimeOf(current_)) {
    m->LoadTexture("moe\\n\\n00fs");
    cMimeCtrl->Load(current_, "moe\\n\\n00fs.mm");
    m->SetPos(x_, y_);
    m->SetPriority(kPriority);
  }
}

Moe::~Moe() {
  if (hit_ && cHitAreaMan) cHitAreaMan->Delete(&hit_);
  if (tips_ && cTips) cTips->Delete(&tips_);
  if (cMimeCtrl) {
    if (current_) cMimeCtrl->DeleteMime(current_);
    if (spare_) cMimeCtrl->DeleteMime(spare_);
  }
}

int Moe::ChooseInterestAction() {
  int codes[Shumi::kMax] = {};
  const int n = Interests(codes);
  if (n == 0) return 1;
  const int c = codes[plat::Rand() % n];
  // Codes 1 to 19 become actions 128 to 146, so code 5 gives 132. Another code, or no interests,
  // gives action 1.
  return c >= 1 && c <= 19 ? 127 + c : 1;
}

int Moe::ChoosePersonalAction() {
  const int r = Roll();
  int codes[Shumi::kMax] = {};
  const int n = Interests(codes);
  const int p = Personality();
  if (p == 5) return r <= 30 ? 1 : 21;
  if (p != 0) {
    // Indexed by personality, so 3 gives 20. Entries 0 and 5 are not reached, as both values have
    // branches of their own.
    static constexpr int kByTendency[9] = {0, 22, 16, 20, 23, 0, 19, 18, 17};
    const int d = p >= 1 && p <= 8 ? kByTendency[p] : 1;
    if (n == 0) return r <= 30 ? 1 : d;
    // With interests one roll splits three ways: 0 to 40 takes the personality's action, 41 to 75
    // an interest, 76 to 100 action 1.
    if (r <= 40) return d;
    if (r > 75) return 1;
    return ChooseInterestAction();
  }
  const int love = DaughterParamValue(mp::kLove), morals = DaughterParamValue(mp::kMorals),
            care = DaughterParamValue(mp::kCarefulness);
  // The tests run in order and the first match wins: love 7000 with morals 8000 gives 32, not 34.
  // If none matches, e stays 1.
  int e = 1;
  if (love >= 6000)
    e = 32;
  else if (love <= -6000)
    e = 33;
  else if (morals >= 6000)
    e = 34;
  else if (care >= 6000)
    e = 35;
  else if (care <= -6000)
    e = 36;
  if (e == 1) return n > 0 && r > 30 ? ChooseInterestAction() : 1;
  if (n > 0) {
    if (r <= 40) return e;
    if (r > 75) return 1;
    return ChooseInterestAction();
  }
  return r <= 30 ? 1 : e;
}

// Causes are tried from the most pressing down, and the first whose roll succeeds decides.
// Personality and interests are reached when all of them pass.
int Moe::ChooseAction() {
  int r = Roll();
  const int condition = Condition();
  if (condition == 12) return 69;
  if (condition == 10) return r > 90 ? 1 : 68;
  const int rank = cMusume ? cMusume->GetHealthRank() : 0;
  if (rank >= 2) {
    const int t = rank == 2 ? 20 : rank == 3 ? 50 : 70;
    if (r <= t) return 65;
    // Each cause needs a fresh roll. At rank 2 a failed roll is above 20, so reusing it could
    // never meet the cavity threshold of 20.
    r = Roll();
  }
  // The value is held in hundredths: 4500 gives 45, which has the threshold 20.
  const int cavities = DaughterParamValue(mp::kCavities) / 100;
  if (cavities >= 40) {
    const int t = cavities < 60 ? 20 : cavities < 80 ? 35 : 50;
    if (r <= t) return 66;
    r = Roll();
  }
  const int stress = DaughterParamValue(mp::kStress), spirit = DaughterParamValue(mp::kSpirit);
  if (stress > spirit) {
    // Doubling in 64 bits cannot overflow. With spirit 100, stress 150 gives threshold 25 and
    // stress 200 gives 50.
    const int t = stress < 2 * static_cast<int64_t>(spirit) ? 25 : 50;
    if (r <= t) return 64;
    r = Roll();
  }
  // A jealous friend replaces the test of cell 420: when this roll fails, the cell is not looked
  // at.
  if (AnyFriendJealous()) {
    if (r <= 40) return 49;
  } else {
    const int e = Cell(420) / 100;
    if (e > 0) {
      // A cell value of 450 gives e 4 and threshold 60. Above 16 the threshold is -1, which no
      // roll can meet.
      const int t = e <= 4 ? 60 : e <= 8 ? 40 : e <= 12 ? 20 : e <= 16 ? 10 : -1;
      if (r <= t) return 48;
    }
  }
  return ChoosePersonalAction();
}

// Prepares the next action without showing it: fills the next_ fields and loads spare_. When no
// record fits the code it returns before touching either, and Step then stops the chain.
int Moe::Main() {
  const int code = ChooseAction();
  action_code_ = code;
  int indices[MoeTable::kCandidates] = {};
  const int n = table_->FindActions(code, indices);
  if (n <= 0) {
    ReportMessage(B5("Moe::Main"), FormatMessage(B5("行動代碼(%04Xh)的動作不存在\nMoe停止動畫"), code));
    return kNoRecord;
  }
  table_->GetAction(indices[plat::Rand() % n], &next_action_);
  next_x_ = 400;
  next_y_ = 300;
  // Only records whose motion exists with variant letters are candidates, so this finds it.
  table_->FindMotion(next_action_.motion, &next_motion_);
  // The length is bounded by the array, so letters may fill it without a terminating zero.
  const int letters = static_cast<int>(strnlen(next_motion_.letters, sizeof next_motion_.letters));
  next_variant_ = letters > 0 ? next_motion_.letters[plat::Rand() % letters] : 0;
  LoadNext();
  return 0;
}

// The last letter of the file name follows her state: n for condition 12, j for personality 5,
// otherwise s, each if the motion has it. Motion "n01" with variant f and ending s loads
// "moe\n\n01fs".
void Moe::LoadNext() {
  const int condition = Condition(), personality = Personality();
  const MoeMotion& m = next_motion_;
  char last;
  if (condition == 12 && m.flag_n)
    last = 'n';
  else if (condition != 12 && personality == 5 && m.flag_j)
    last = 'j';
  else if (m.flag_s)
    last = 's';
  else {
    last = m.flag_n ? 'n' : 'j';
    if (personality == 5 && m.flag_j == 1) last = 'j';
  }
  char name[64];
  std::snprintf(name, sizeof name, "moe\\%c\\%.8s%c%c", next_action_.motion[0], next_action_.motion, next_variant_,
                last);
  next_name_ = name;
  Mime* s = MimeOf(spare_);
  if (!s) return;
  s->LoadTexture(name);
  cMimeCtrl->Load(spare_, (next_name_ + ".mm").c_str());
  s->SetPos(x_, y_);
  s->SetPriority(kPriority);
  // The stored tint is put on the newly loaded figure, so the colour does not change when it is
  // swapped in.
  ApplyTint(spare_);
}

void Moe::ShowCurrent() {
  shown_ = current_;
  if (Mime* m = MimeOf(current_)) {
    m->SetPos(x_, y_);
    m->ShowBank(0, live_ ? 1 : 0);
    m->Play(0);
  }
}

void Moe::ClearTips() {
  if (tips_ && cTips) cTips->Clear(tips_);
}

void Moe::RebuildHitArea() {
  if (!cHitAreaMan || !hit_) return;
  // The old area is cleared first, so a missing figure leaves it empty. The rectangles come from
  // the frame bank 0 shows now, moved by the figure's position.
  cHitAreaMan->Clear(hit_);
  Mime* m = MimeOf(current_);
  if (!m) return;
  int frame = 0;
  m->GetFrame(0, &frame);
  for (int i = 0; i < Mime::kParts; ++i) {
    MimeCellpart c{};
    if (m->GetCellpart(0, frame, i, &c) != kMimeOk || c.w <= 0 || c.h <= 0) continue;
    cHitAreaMan->AddRect(hit_, x_ + c.x, y_ + c.y, c.w, c.h);
  }
}

// Each call handles one state. NextAction enters at 256, then 770 swaps, 768 sets up the tip and
// 769 waits for the motion's end before 770 again. Halt and SetMotion lead through 1024 and 1280
// to 2048, which holds.
void Moe::Step() {
  switch (state_) {
    case 0: state_ = 1024; break;
    case 256: state_ = Main() == 0 ? 770 : kStopped; break;
    case 768: {
      RebuildHitArea();
      const char* text = action_.text1;
      // The second text needs morals below -4000 and must not be empty; at exactly -4000 the first
      // is used.
      if (action_.text2[0] != '\0' && DaughterParamValue(mp::kMorals) < -4000) text = action_.text2;
      ClearTips();
      if (tips_ && cTips && text[0] != '\0') cTips->AddItem(tips_, hit_, text);
      state_ = 769;
      break;
    }
    case 769:
      // Without a mime controller nothing counts as playing, so the chain moves on.
      if (!(cMimeCtrl && cMimeCtrl->IsPlaying(current_, 0))) state_ = 770;
      break;
    case 770: {
      if (Mime* m = MimeOf(current_)) {
        m->Stop(0);
        m->ShowBank(0, 0);
      }
      // The swap and the copies must come before Main, which overwrites the next_ fields and loads
      // into spare_. In another order the prepared action would be lost.
      std::swap(current_, spare_);
      x_ = next_x_;
      y_ = next_y_;
      action_ = next_action_;
      motion_ = next_motion_;
      variant_ = next_variant_;
      const int rc = Main();
      // Runs even when Main failed: the motion prepared earlier is still shown, then the chain
      // stops.
      ShowCurrent();
      state_ = rc == 0 ? 768 : kStopped;
      break;
    }
    case 1024:
      if (cMimeCtrl) cMimeCtrl->Stop(shown_, 0);
      state_ = 2048;
      break;
    case 1280:
      ClearTips();
      if (cTips) cTips->Hide();
      // A named motion is loaded straight into current_, without a swap, so what spare_ holds is
      // untouched.
      if (Mime* m = MimeOf(current_)) {
        m->Stop(0);
        m->LoadTexture(motion_name_.c_str());
        cMimeCtrl->Load(current_, (motion_name_ + ".mm").c_str());
        m->SetPos(x_, y_);
        m->SetPriority(kPriority);
        ApplyTint(current_);
        m->Play(0);
        m->ShowBank(0, live_ ? 1 : 0);
      }
      shown_ = current_;
      state_ = 2048;
      break;
    default:  // 2048 holding, 0xffff stopped
      break;
  }
}

int Moe::NextAction() {
  // Merely sets the state; the choice and loading happen in the following Step calls.
  state_ = 256;
  return 0;
}

int Moe::Halt() {
  ClearTips();
  state_ = 1024;
  return 0;
}

int Moe::SetMotion(const char* name) {
  if (!name) return kStopped;
  char path[64];
  // The name's first letter is also its folder: "o02bs" gives "moe\o\o02bs". Loading waits for
  // Step in state 1280, and the old picture is hidden until then.
  std::snprintf(path, sizeof path, "moe\\%c\\%s", name[0], name);
  motion_name_ = path;
  special_ = 1;
  state_ = 1280;
  if (cMimeCtrl) cMimeCtrl->ShowBank(current_, 0, 0);
  if (live_ == 0) live_ = 1;
  return 0;
}

int Moe::SetActive(int flag) {
  if (flag != live_) {
    if (flag == 1) {
      state_ = saved_state_;
    } else {
      // The state is saved before Halt overwrites it, so that activating again resumes where the
      // chain was. Repeating the same flag leaves the state alone.
      saved_state_ = state_;
      Halt();
    }
  }
  live_ = flag;
  if (cMimeCtrl) cMimeCtrl->ShowBank(current_, 0, flag ? 1 : 0);
  ClearTips();
  if (cTips) cTips->Hide();
  return 0;
}

int Moe::IsPlaying() const { return cMimeCtrl ? cMimeCtrl->IsPlaying(current_, 0) : 0; }

int Moe::StopAll() {
  for (int32_t h : {current_, spare_})
    if (Mime* m = MimeOf(h)) {
      m->StopAll();
      m->ShowAll(0);
    }
  // State 2048 makes Step leave the stopped figures alone.
  state_ = 2048;
  return 0;
}

int Moe::PlayO02bs() {
  // SetMotion sets special_ to 1, so repeated calls do not restart the motion.
  if (special_ == 0) SetMotion("o02bs");
  return 0;
}

int Moe::PlayO01fs() {
  if (special_ == 1) {
    SetMotion("o01fs");
    // Must follow SetMotion, which sets special_ to 1; in the reverse order the special mode would
    // never end here.
    special_ = 0;
  }
  return 0;
}

int Moe::EndSpecial() {
  if (special_ == 1) {
    StopAll();
    special_ = 0;
  }
  return 0;
}

int Moe::PlayDefaultMotion() {
  // Works during a special motion and leaves special_ at 1, so another call starts the motion
  // anew. Conditions 12 and 11 come before personality 5.
  if (special_ != 1) return 0;
  const int condition = Condition();
  if (condition == 12)
    SetMotion("n05fn");
  else if (condition == 11)
    SetMotion("s07bs");
  else if (Personality() == 5)
    SetMotion("n01fj");
  else
    SetMotion("n01fs");
  return 0;
}

void Moe::ApplyTint(int32_t anim) {
  Mime* m = MimeOf(anim);
  if (!m) return;
  for (int b = 0; b < Mime::kBanks; ++b) {
    int32_t sprite = 0;
    SprRec* r = nullptr;
    // Banks without a usable sprite are skipped, so a partly loaded figure is tinted as far as it
    // goes.
    if (m->GetBankSprite(b, &sprite) != kMimeOk || !sprite || SPRgetPtr(sprite, &r) != 0 || !r) continue;
    r->red = tint_red_;
    r->green = tint_green_;
    r->blue = tint_blue_;
  }
}

int Moe::SetTint(int red, int green, int blue) {
  tint_red_ = red;
  tint_green_ = green;
  tint_blue_ = blue;
  // Both figures are tinted at once, since spare_ may already hold the next motion. The stored
  // values serve later loads.
  ApplyTint(current_);
  ApplyTint(spare_);
  return 0;
}

int Moe::HitTest(int x, int y) const {
  Mime* m = MimeOf(shown_);
  return m && m->HitTest(0, x, y) ? 1 : 0;
}
