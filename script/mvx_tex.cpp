// Script sprites: eight slots, each a texture with one sprite, that scripts load from a picture or
// create empty, fill, write text into, move, colour, layer, fade and shake. The texts written are
// kept so that they can be drawn again when the screen mode change empties the created textures.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/app.h"
#include "core/fontset.h"
#include "core/message.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "core/value_track.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "script/mvx_pictures.h"

namespace {

constexpr int kSlots = 8;
constexpr int kPrints = 12;
constexpr int kPrintText = 64;  // 63 bytes and the terminator
constexpr int kLoadLayer = 128, kCreateLayer = 5, kItemLayer = 3;

struct PrintRec {
  int16_t x, y;
  char text[kPrintText];
};

struct TexSlot {
  int32_t x = 0, y = 0, width = 0, height = 0, src_x = 0, src_y = 0;
  int32_t alpha = 255, red = 0, green = 0, blue = 0;  // the colour TexPrint writes in
  int32_t texture = 0, sprite = 0;
  SprPart part{};  // the sprite's one part; the sprite points at it
  std::unique_ptr<ValueTrack> fade;
  int32_t fade_alpha = 255;
  int print_count = 0;
  std::array<PrintRec, kPrints> prints{};
  int vibration = 0;
};

// Shared by every context, as are the slots of the fade-in and the fade-out running.
std::array<TexSlot, kSlots> g_slots;
int g_fade_in_slot = 0, g_fade_out_slot = 0;

struct ResumeAt {
  int32_t resume;
};

// The slot of a number 1-8; another number is reported and slot 1 is used.
int SlotIndex(Meve& m, const char* command, int32_t n) {
  if (n >= 1 && n <= kSlots) return n - 1;
  MEVEerror(&m, command, FormatMessage(B5("編號請指定從1到%d之間的數值\n\x81\x69(被指定的編號=%d)"), kSlots, n));
  return 0;
}

TexSlot& Slot(Meve& m, const char* command, int32_t n) { return g_slots[SlotIndex(m, command, n)]; }

SprRec* Live(const TexSlot& s) {
  SprRec* r = nullptr;
  return s.sprite && SPRgetPtr(s.sprite, &r) == 0 ? r : nullptr;
}

void ReleaseTexture(TexSlot& s) {
  if (s.texture) TPXrelease(s.texture);
  s.texture = 0;
}

void ReleaseSprite(TexSlot& s) {
  if (s.sprite) SPRrelease(&s.sprite);
  s.sprite = 0;
}

// The slot's part over its texture, and a new white, opaque sprite of it.
void MakeSprite(TexSlot& s, int layer, bool visible) {
  s.part = SprPart{0, 0, s.texture, s.src_x, s.src_y, s.width, s.height};
  ReleaseSprite(s);
  const SprRec desc = SPRdesc(layer, s.x, s.y, &s.part);
  if (SPRcreate(&s.sprite, &desc) != 0) s.sprite = 0;
  if (s.sprite) SPRshow(s.sprite, visible ? 1 : 0);
}

void ResetText(TexSlot& s) {
  s.alpha = 255;
  s.red = s.green = s.blue = 0;
  s.print_count = 0;
}

void Clear(TexSlot& s) {
  ReleaseSprite(s);
  ReleaseTexture(s);
  s.fade.reset();
  s.print_count = 0;
  s.vibration = 0;
}

void DrawPrint(const TexSlot& s, int x, int y, const char* text) {
  if (!cFontSet || !s.texture) return;
  const TpxColor c{s.alpha, s.red, s.green, s.blue};
  cFontSet->DrawText(s.texture, 0, x, y, text, &c);
}

// A fade's track: 0 to 1 over the time in fifteenths of a second.
void StartFade(TexSlot& s, int32_t fifteenths) {
  s.fade = std::make_unique<ValueTrack>();
  s.fade->SetCount(2);
  s.fade->SetKey(0, 0.0, 0.0);
  s.fade->SetKey(1, 1.0, 1.0);
  s.fade->SetLoop(0);
  s.fade->SetDuration(static_cast<uint32_t>(std::clamp<int64_t>(int64_t{fifteenths} * 1000 / 15, 0, INT32_MAX)));
  s.fade->Start();
}

// One step of the running fade of the slot; true when it has ended.
bool StepFade(TexSlot& s, bool in) {
  SprRec* r = Live(s);
  double v = 1.0;
  const bool done = !s.fade || s.fade->GetValue(&v) != 0;
  const double a = in ? s.fade_alpha * v : s.fade_alpha - s.fade_alpha * v;
  if (r) r->alpha = done ? (in ? s.fade_alpha : 0) : static_cast<int32_t>(a);
  if (done) s.fade.reset();
  return done;
}

void MVX_TexInit() {
  for (TexSlot& s : g_slots) s = TexSlot{};
  g_fade_in_slot = g_fade_out_slot = 0;
}

void MVX_TexTerm() {
  for (TexSlot& s : g_slots) Clear(s);
}

void MVX_TexUpdate() {
  if (App.ScreenChanged)
    for (const TexSlot& s : g_slots)
      for (int i = 0; i < s.print_count; ++i) DrawPrint(s, s.prints[i].x, s.prints[i].y, s.prints[i].text);
  for (TexSlot& s : g_slots)
    if (s.vibration == 1) {
      s.part.x = 3 - plat::Rand() % 6;
      s.part.y = 3 - plat::Rand() % 6;
    }
}

}  // namespace

extern const MvxFamily MVX_family_Tex = {MVX_TexInit, MVX_TexTerm, MVX_TexUpdate};

int32_t MvxTexSprite(int slot) {
  return slot >= 1 && slot <= kSlots ? g_slots[static_cast<size_t>(slot - 1)].sprite : 0;
}

void MVX_cmd_TexClear(Meve& m, MvxOps_TexClear& ops) { Clear(Slot(m, "TexClear", ops.Int<0>())); }

// Loads the picture into the slot, hidden on layer 128, and waits one frame.
void MVX_cmd_TexLoad(Meve& m, MvxOps_TexLoad& ops) {
  MvxResume<ResumeAt> w(m);
  if (m.GetWait() != 0) {
    m.SetPos(w->resume);
    m.SetWait(0);
    return;
  }
  TexSlot& s = Slot(m, "TexLoad", ops.Int<0>());
  s.x = ops.Int<2>(), s.y = ops.Int<3>(), s.width = ops.Int<4>(), s.height = ops.Int<5>();
  s.src_x = ops.Int<6>(), s.src_y = ops.Int<7>();
  w->resume = m.pos;
  ReleaseTexture(s);
  if (TPXload(&s.texture, ops.Text<1>().c_str()) != 0) s.texture = 0;  // the pool reports the failure
  MakeSprite(s, kLoadLayer, false);
  ResetText(s);
  m.SetWait(1);
  m.SetYield();
}

void MVX_cmd_TexSetUVWH(Meve& m, MvxOps_TexSetUVWH& ops) {
  TexSlot& s = Slot(m, "TexSetUVWH", ops.Int<0>());
  s.part.src_x = s.src_x = ops.Int<1>();
  s.part.src_y = s.src_y = ops.Int<2>();
  if (ops.Has<3>()) s.part.width = s.width = ops.Int<3>();
  if (ops.Has<4>()) s.part.height = s.height = ops.Int<4>();
}

void MVX_cmd_TexOn(Meve& m, MvxOps_TexOn& ops) {
  TexSlot& s = Slot(m, "TexOn", ops.Int<0>());
  if (s.sprite) SPRshow(s.sprite, 1);
}

void MVX_cmd_TexOff(Meve& m, MvxOps_TexOff& ops) {
  TexSlot& s = Slot(m, "TexOff", ops.Int<0>());
  if (s.sprite) SPRshow(s.sprite, 0);
}

void MVX_cmd_TexSetPri(Meve& m, MvxOps_TexSetPri& ops) {
  TexSlot& s = Slot(m, "TexSetPri", ops.Int<0>());
  if (s.sprite) SPRsetLayer(s.sprite, ops.Int<1>());  // a layer outside 0-255 is refused
}

// The item's picture as a visible 96 x 96 sprite on layer 3.
void MVX_cmd_TexDispItem(Meve& m, MvxOps_TexDispItem& ops) {
  TexSlot& s = Slot(m, "TexDispItem", ops.Int<0>());
  char name[32];
  std::snprintf(name, sizeof name, "item\\i%04dl", ops.Int<1>());
  ReleaseTexture(s);
  if (TPXload(&s.texture, name) != 0) s.texture = 0;
  s.width = s.height = 96;
  s.src_x = s.src_y = 0;
  s.x = ops.Has<2>() ? ops.Int<2>() : 352;
  s.y = ops.Has<3>() ? ops.Int<3>() : 297;
  MakeSprite(s, kItemLayer, true);
}

void MVX_cmd_TexVibOn(Meve& m, MvxOps_TexVibOn& ops) { Slot(m, "TexVibOn", ops.Int<0>()).vibration = 1; }

void MVX_cmd_TexVibOff(Meve& m, MvxOps_TexVibOff& ops) {
  TexSlot& s = Slot(m, "TexVibOff", ops.Int<0>());
  s.vibration = 0;
  s.part.x = s.part.y = 0;
}

// An empty texture of the size, its sprite hidden on layer 5.
void MVX_cmd_TexCreate(Meve& m, MvxOps_TexCreate& ops) {
  TexSlot& s = Slot(m, "TexCreate", ops.Int<0>());
  s.width = ops.Int<1>(), s.height = ops.Int<2>();
  s.src_x = s.src_y = 0;
  ReleaseTexture(s);
  if (TPXcreate(&s.texture, s.width, s.height, "MVX_cmd_TexCreate") != 0) s.texture = 0;
  MakeSprite(s, kCreateLayer, false);
  ResetText(s);
}

void MVX_cmd_TexSetXY(Meve& m, MvxOps_TexSetXY& ops) {
  TexSlot& s = Slot(m, "TexSetXY", ops.Int<0>());
  s.x = ops.Int<1>(), s.y = ops.Int<2>();
  if (s.sprite) SPRsetXY(s.sprite, s.x, s.y);
}

// The text colour; a component outside 0-255 stays as it was.
void MVX_cmd_TexSetCol(Meve& m, MvxOps_TexSetCol& ops) {
  TexSlot& s = Slot(m, "TexSetCol", ops.Int<0>());
  auto set = [](int32_t& c, int32_t v) {
    if (v >= 0 && v <= 255) c = v;
  };
  set(s.red, ops.Int<1>());
  set(s.green, ops.Int<2>());
  set(s.blue, ops.Int<3>());
}

// Draws the text into the texture and keeps the first twelve for a redraw.
void MVX_cmd_TexPrint(Meve& m, MvxOps_TexPrint& ops) {
  TexSlot& s = Slot(m, "TexPrint", ops.Int<0>());
  const int32_t x = ops.Int<1>(), y = ops.Int<2>();
  const char* text = ops.Text<3>().c_str();
  DrawPrint(s, x, y, text);
  if (s.print_count >= kPrints) return;
  PrintRec& p = s.prints[static_cast<size_t>(s.print_count++)];
  // Kept as 16-bit positions: one beyond that range lies off every texture either way.
  p.x = static_cast<int16_t>(std::clamp<int32_t>(x, INT16_MIN, INT16_MAX));
  p.y = static_cast<int16_t>(std::clamp<int32_t>(y, INT16_MIN, INT16_MAX));
  const size_t n = strnlen(text, kPrintText - 1);
  std::memcpy(p.text, text, n);
  p.text[n] = '\0';
}

// Shows the sprite and fades its alpha from 0 up over the time (fifteenths of a second).
void MVX_cmd_TexFadeIn(Meve& m, MvxOps_TexFadeIn& ops) {
  MvxResume<ResumeAt> w(m);
  if (m.GetWait() == 0) {
    g_fade_in_slot = SlotIndex(m, "TexFadeIn", ops.Int<0>());
    TexSlot& s = g_slots[static_cast<size_t>(g_fade_in_slot)];
    s.fade_alpha = ops.Has<2>() ? ops.Int<2>() : 255;
    w->resume = m.pos;
    if (s.sprite) SPRshow(s.sprite, 1);
    StartFade(s, ops.Int<1>());
    m.SetWait(1);
  }
  if (m.GetWait() == 1) {
    if (StepFade(g_slots[static_cast<size_t>(g_fade_in_slot)], true)) m.SetWait(2);
    m.SetYield();
    return;
  }
  m.SetPos(w->resume);
  m.SetWait(0);
}

// Fades the alpha from its current value to 0, then hides the sprite with its alpha back at 255.
void MVX_cmd_TexFadeOut(Meve& m, MvxOps_TexFadeOut& ops) {
  MvxResume<ResumeAt> w(m);
  if (m.GetWait() == 0) {
    g_fade_out_slot = SlotIndex(m, "TexFadeOut", ops.Int<0>());
    TexSlot& s = g_slots[static_cast<size_t>(g_fade_out_slot)];
    const SprRec* r = Live(s);
    s.fade_alpha = r ? r->alpha : 255;
    w->resume = m.pos;
    StartFade(s, ops.Int<1>());
    m.SetWait(1);
  }
  TexSlot& s = g_slots[static_cast<size_t>(g_fade_out_slot)];
  if (m.GetWait() == 1) {
    if (StepFade(s, false)) {
      if (SprRec* r = Live(s)) r->alpha = 255;
      if (s.sprite) SPRshow(s.sprite, 0);
      m.SetWait(2);
    }
    m.SetYield();
    return;
  }
  m.SetPos(w->resume);
  m.SetWait(0);
}

void MVX_cmd_TexFill(Meve& m, MvxOps_TexFill& ops) {
  TexSlot& s = Slot(m, "TexFill", ops.Int<0>());
  const TpxColor c{ops.Int<4>(), ops.Int<1>(), ops.Int<2>(), ops.Int<3>()};
  if (s.texture) TPXfillRect(s.texture, 0, 0, s.width, s.height, &c);  // clipped to the texture
}

void MVX_cmd_TexSetRGBA(Meve& m, MvxOps_TexSetRGBA& ops) {
  TexSlot& s = Slot(m, "TexSetRGBA", ops.Int<0>());
  if (SprRec* r = Live(s)) {
    r->red = ops.Int<1>();
    r->green = ops.Int<2>();
    r->blue = ops.Int<3>();
    r->alpha = ops.Int<4>();
  }
}
