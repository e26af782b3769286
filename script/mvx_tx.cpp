// Event-picture commands: three picture layers (small, medium, large) that event scenes load, show,
// fade, cross-fade, shake and layer; loading a picture unlocks it in the album. Also the medium
// picture's query for the tooltips.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/gallery_man.h"
#include "core/message.h"
#include "core/pad.h"
#include "core/tex_man.h"
#include "core/tpx.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "script/mvx_pictures.h"

namespace {

// Drives three shared picture layers for scripts, each command passing a slot number that indexes
// the handle table. Loading fills a slot, and the other commands fetch its handle and pass it to
// the texture manager, doing nothing when it is 0. Timed effects and cross-fades spread over
// several frames: the first entry stores the duration and script position and sets the wait state,
// and later entries run a shared state machine until the effect has ended. Because the handles
// belong to no single context, one script's load or delete changes what another script's waiting
// command acts on.
enum TxSlot { kSmall = 0, kMedium = 1, kLarge = 2 };
// Indexed by TxSlot, so its order must follow the enum: kMedium (1) gives type 3.
constexpr int kLayerType[3] = {2, 3, 4};

// The three layer handles, 0 while a slot is empty; shared by every context.
std::array<int32_t, 3> g_layers{};

// Written on a command's first entry and read on the later ones: ms when the effect starts in
// state 2, resume when state 4 ends the command.
struct EffectWait {
  int32_t ms, resume;
};

using Effect = int (TexMan::*)(int32_t, int);

// Only the large slot looks at the first letter: "z01" becomes "end\z01" there but "ev\z01" in the
// small and medium slots.
std::string PathOf(int slot, const char* name) {
  const bool ending = slot == kLarge && name[0] == 'z';
  return std::string(ending ? "end\\" : "ev\\") + name;
}

// The slot's layer; 0 when empty, and then the large slot reports under the command's name.
int32_t LayerOf(Meve& m, int slot, const char* command) {
  const int32_t h = g_layers[slot];
  if (h == 0 && slot == kLarge) MEVEerror(&m, command, B5("沒有準備事件畫像"));
  return h;
}

// Sixtieths of a second as milliseconds, never negative.
int32_t Milliseconds(int32_t sixtieths) {
  // The product is taken in 64 bits so that a large operand cannot overflow before the clamp. The
  // division truncates: 90 gives 1500 ms, 1 gives 16 ms, and -5 gives 0.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{sixtieths} * 1000 / 60, 0, INT32_MAX));
}

void Load(int slot, const char* name) {
  const std::string path = PathOf(slot, name);
  if (g_layers[slot] && cTexMan) cTexMan->DeleteTexBase(g_layers[slot]);
  // Cleared before the create call, so the slot reads as empty rather than keeping the deleted
  // handle when there is no manager to make a new layer.
  g_layers[slot] = 0;
  if (cGalleryMan) cGalleryMan->Unlock(path.c_str());
  if (cTexMan) cTexMan->CreateTexBase(&g_layers[slot], path.c_str(), kLayerType[slot]);
}

// States 1-4 of an effect: wait for a running effect to end, start this one, wait for its end, go on
// behind the operands.
void RunEffect(Meve& m, int slot, Effect start) {
  MvxResume<EffectWait> w(m);
  // Read anew on every entry: if another context loads a picture into the slot during the wait,
  // the remaining states act on that new layer.
  const int32_t h = g_layers[slot];
  switch (m.GetWait()) {
    case 1:
      // Without a manager the states simply advance. Each of states 1 to 3 yields, as does the
      // first entry before them, so even an effect of no length yields four times.
      if (!cTexMan || cTexMan->IsEffect(h) != 1) m.SetWait(2);
      m.SetYield();
      return;
    case 2:
      if (cTexMan) (cTexMan->*start)(h, w->ms);
      m.SetWait(3);
      m.SetYield();
      return;
    case 3:
      if (!cTexMan || cTexMan->IsEffect(h) != 1) m.SetWait(4);
      m.SetYield();
      return;
    default:
      // Continues at the position saved on the first entry, and the wait state returns to 0 so
      // that the next command starts fresh.
      m.SetPos(w->resume);
      m.SetWait(0);
      return;
  }
}

// A timed effect: fade in or out, to or from black or white, flash.
void TimedEffect(Meve& m, int32_t time, int slot, const char* command, Effect start, bool fade) {
  if (m.GetWait() == 0) {
    {
      MvxResume<EffectWait> w(m);
      w->ms = Milliseconds(time);
      // The fast-forward key is tested once, at the start; pressing it later does not shorten a
      // running fade. Only FI and FO of the small and medium slots pass this test, so black, white
      // and flash effects keep their full time.
      if (fade && slot != kLarge && (PADgetKeys()->held & kPadFast)) w->ms = 10;
      w->resume = m.pos;
    }
    // The wait state is still 0 here, so an empty slot ends the command at once, without a yield.
    if (LayerOf(m, slot, command) == 0) return;
    m.SetWait(1);
    m.SetYield();
    return;
  }
  // The time argument is not used from here on; the duration comes from the stored ms.
  RunEffect(m, slot, start);
}

void CrossFadeTo(Meve& m, const MvxText& name, bool has_time, int32_t time, int slot, const char* command) {
  if (m.GetWait() == 0) {
    const std::string path = PathOf(slot, name.c_str());
    // The next picture is handed over on the first entry, while the blend itself starts only in
    // state 2, after any running effect has ended.
    if (cTexMan) cTexMan->LoadTextureNext(g_layers[slot], path.c_str());  // refused for an empty slot
    if (cGalleryMan) cGalleryMan->Unlock(path.c_str());
    {
      MvxResume<EffectWait> w(m);
      // One second when the script gives no time; a given 30 becomes 500 ms.
      w->ms = has_time ? Milliseconds(time) : 1000;
      w->resume = m.pos;
    }
    if (LayerOf(m, slot, command) == 0) return;
    m.SetWait(1);
    m.SetYield();
    return;
  }
  RunEffect(m, slot, &TexMan::CrossFade);
}

// Shaking starts once a running effect has ended, then the command waits one frame.
void VibOn(Meve& m, int slot, const char* command) {
  // The slot is checked on the first entry only, so an empty large slot is reported once and not
  // on each frame of the wait.
  if (m.GetWait() == 0 && LayerOf(m, slot, command) == 0) return;
  const int32_t h = g_layers[slot];
  // States 0 and 1 share this branch: state 1 repeats the test every frame until the effect is
  // over, then the shake starts and state 2 ends the command on the next entry.
  if (m.GetWait() <= 1) {
    if (cTexMan && cTexMan->IsEffect(h) == 1) {
      m.SetWait(1);
    } else {
      if (cTexMan) cTexMan->Shake(h, 0, 1);
      m.SetWait(2);
    }
    m.SetYield();
    return;
  }
  m.SetWait(0);
}

void VibOff(Meve& m, int slot, const char* command) {
  if (m.GetWait() == 0) {
    const int32_t h = LayerOf(m, slot, command);
    if (h == 0) return;
    // Unlike VibOn, this does not wait for a running effect; the shake stops at once and one yield
    // follows.
    if (cTexMan) cTexMan->StopShake(h);
    m.SetWait(1);
    m.SetYield();
    return;
  }
  m.SetWait(0);
}

void Delete(Meve& m, int slot, const char* command) {
  const int32_t h = LayerOf(m, slot, command);
  if (h && cTexMan) cTexMan->DeleteTexBase(h);
  // Zeroed even without a manager, so later commands find the slot empty instead of using a dead
  // handle.
  g_layers[slot] = 0;
}

void Show(Meve& m, int slot, const char* command, int flag) {
  const int32_t h = LayerOf(m, slot, command);
  if (h && cTexMan) cTexMan->Show(h, flag);
}

void SetPri(Meve& m, int slot, const char* command, int32_t layer) {
  const int32_t h = LayerOf(m, slot, command);
  if (h && cTexMan) cTexMan->SetLayer(h, layer);
}

// Forgets the handles without deleting their layers; MVX_TxTerm is what releases them.
void MVX_TxInit() { g_layers.fill(0); }

void MVX_TxTerm() {
  for (int32_t& h : g_layers) {
    if (h && cTexMan) cTexMan->DeleteTexBase(h);
    h = 0;
  }
}

}  // namespace

// The extern gives the constant external linkage, which a const at namespace scope lacks by
// default. The third entry is null because the effects advance through re-entered commands, not a
// per-frame update.
extern const MvxFamily MVX_family_Tx = {MVX_TxInit, MVX_TxTerm, nullptr};

// Accepts any of the three slots despite its name; a number outside 0-2, an empty slot or a
// missing manager gives 0.
int MVX_TxmIsActive(int slot) {
  if (slot < 0 || slot > 2 || g_layers[slot] == 0 || !cTexMan) return 0;
  return cTexMan->IsShow(g_layers[slot]) == 1 ? 1 : 0;
}

// The handlers of the three sets: the same commands for each slot.
#define MVX_TX_SET(P, slot)                                                                   \
  void MVX_cmd_##P##Delete(Meve& m, MvxOps_##P##Delete&) { Delete(m, slot, #P "Delete"); }    \
  void MVX_cmd_##P##Load(Meve&, MvxOps_##P##Load& ops) { Load(slot, ops.Text<0>().c_str()); } \
  void MVX_cmd_##P##On(Meve& m, MvxOps_##P##On&) { Show(m, slot, #P "On", 1); }               \
  void MVX_cmd_##P##Off(Meve& m, MvxOps_##P##Off&) { Show(m, slot, #P "Off", 0); }            \
  void MVX_cmd_##P##FI(Meve& m, MvxOps_##P##FI& ops) {                                        \
    TimedEffect(m, ops.Int<0>(), slot, #P "FI", &TexMan::FadeIn, true);                       \
  }                                                                                           \
  void MVX_cmd_##P##FO(Meve& m, MvxOps_##P##FO& ops) {                                        \
    TimedEffect(m, ops.Int<0>(), slot, #P "FO", &TexMan::FadeOut, true);                      \
  }                                                                                           \
  void MVX_cmd_##P##OL(Meve& m, MvxOps_##P##OL& ops) {                                        \
    CrossFadeTo(m, ops.Text<0>(), ops.Has<1>(), ops.Int<1>(), slot, #P "OL");                 \
  }                                                                                           \
  void MVX_cmd_##P##BO(Meve& m, MvxOps_##P##BO& ops) {                                        \
    TimedEffect(m, ops.Int<0>(), slot, #P "BO", &TexMan::FadeToBlack, false);                 \
  }                                                                                           \
  void MVX_cmd_##P##BI(Meve& m, MvxOps_##P##BI& ops) {                                        \
    TimedEffect(m, ops.Int<0>(), slot, #P "BI", &TexMan::FadeFromBlack, false);               \
  }                                                                                           \
  void MVX_cmd_##P##WO(Meve& m, MvxOps_##P##WO& ops) {                                        \
    TimedEffect(m, ops.Int<0>(), slot, #P "WO", &TexMan::FadeToWhite, false);                 \
  }                                                                                           \
  void MVX_cmd_##P##WI(Meve& m, MvxOps_##P##WI& ops) {                                        \
    TimedEffect(m, ops.Int<0>(), slot, #P "WI", &TexMan::FadeFromWhite, false);               \
  }                                                                                           \
  void MVX_cmd_##P##Flash(Meve& m, MvxOps_##P##Flash& ops) {                                  \
    TimedEffect(m, ops.Int<0>(), slot, #P "Flash", &TexMan::Flash, false);                    \
  }                                                                                           \
  void MVX_cmd_##P##VibOn(Meve& m, MvxOps_##P##VibOn&) { VibOn(m, slot, #P "VibOn"); }        \
  void MVX_cmd_##P##VibOff(Meve& m, MvxOps_##P##VibOff&) { VibOff(m, slot, #P "VibOff"); }

// Each line pastes its prefix into the handler and operand type names and into the reported
// command name: Txs yields MVX_cmd_TxsLoad taking MvxOps_TxsLoad. A command added to the macro
// therefore needs an operand type for all three prefixes.
MVX_TX_SET(Txs, kSmall)
MVX_TX_SET(Txm, kMedium)
MVX_TX_SET(Txl, kLarge)
#undef MVX_TX_SET

void MVX_cmd_TxsSetPri(Meve& m, MvxOps_TxsSetPri& ops) { SetPri(m, kSmall, "TxsSetPri", ops.Int<0>()); }
void MVX_cmd_TxmSetPri(Meve& m, MvxOps_TxmSetPri& ops) { SetPri(m, kMedium, "TxmSetPri", ops.Int<0>()); }

// The large picture's alpha, 0-127.
void MVX_cmd_TxlSetAlpha(Meve& m, MvxOps_TxlSetAlpha& ops) {
  const int32_t h = LayerOf(m, kLarge, "TxlSetAlpha");
  if (!h || !cTexMan) return;
  TpxColor c{255, 255, 255, 255};
  // The current colour is fetched first so that only the alpha changes; 200 is stored as 127 and
  // -5 as 0.
  cTexMan->GetColor(h, &c);
  c.alpha = std::clamp(ops.Int<0>(), 0, 127);
  cTexMan->SetColor(h, &c);
}
