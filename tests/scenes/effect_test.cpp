// The effect tasks in the running game, started by a script with EffectRun: every effect code plays its
// animation and picture on screen and lets the script go on only once it has gone (the held ones until
// EffectStop); the default and named sounds, the timings of each way of playing, and the delayed
// picture with every stopwatch taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tex_man.h"
#include "core/timer_man.h"
#include "core/tpx.h"
#include "platform/audio.h"
#include "platform/audio_wav.h"
#include "platform/texture.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_ef.h"
#include "subtask_app.h"

namespace {

constexpr int kGoneOn = 300;   // the script sets this cell once EffectRun has let it go on
constexpr int kStopped = 301;  // ... and this one once EffectStop has
// A point inside the animation's cell (its texel (8, 8) of the look shown) and one far from it
constexpr int kAnimX = Tsks_ef::kX - 24, kAnimY = Tsks_ef::kY - 24;
constexpr int kFarX = 260, kFarY = 230;  // inside the logo's dark box, so a white picture shows

std::string Hex(int code) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%04X", code);
  return s;
}

// The texel of a texture handle, 0 when there is none.
uint32_t Texel(int32_t texture, int x, int y) {
  const plat::Texture* t = TPXgetTexture(texture);
  return t && x < t->Width() ? t->Pixel(x, y) & 0xFFFFFF : 0;
}

// What a run of one effect showed, frame by frame.
struct Watch {
  int frames = 0;                       // until the script went on
  int task_frames = 0;                  // frames the task was alive
  bool went_on_early = false;           // the script went on while the task was still there
  bool animation = false;               // the animation's look was on screen at its place
  bool picture = false;                 // the whole picture was on screen, at full strength
  bool picture_over_animation = false;  // ... and in front of the animation
  bool animation_over_picture = false;  // ... and behind it
  std::string sound;                    // what the effect loaded into its channel
  bool sound_heard = false;             // its channel played while the task was alive
  bool fading_at_end = false;           // the picture was still fading in the task's last frame
  int32_t layer = 0;                    // the picture layer it had
};

class EffectApp : public SubtaskApp {
 protected:
  void SetUp() override {
    SubtaskApp::SetUp();
    StartQuiet();
  }

  // Runs "EffectRun code[, "argument"]" (and, for a held effect, EffectStop after a wait) and watches
  // every frame until the script has gone on or `limit` frames have passed.
  Watch Run(int code, const std::string& argument = "", int limit = 600, int hold_frames = 0) {
    std::string src = "POKE " + std::to_string(kGoneOn) + ", 0\nEffectRun " + Hex(code);
    if (!argument.empty()) src += ", \"" + argument + "\"";
    src += "\nPOKE " + std::to_string(kGoneOn) + ", 1\n";
    if (hold_frames > 0)
      src += "Wait " + std::to_string(hold_frames / 4) + "\nEffectStop\nPOKE " + std::to_string(kStopped) + ", 1\n";
    const std::string name = "test/effect" + Hex(code);
    WriteScript(name, src);
    std::string bank_name = name;
    bank_name.replace(bank_name.find('/'), 1, "\\");
    ScenePoke(kGoneOn, 0);
    ScenePoke(kStopped, 0);
    EXPECT_TRUE(SceneRunScript(bank_name.c_str()));
    Watch w;
    const int done_cell = hold_frames > 0 ? kStopped : kGoneOn;
    for (; w.frames < limit && ScenePeek(done_cell) == 0; ++w.frames) {
      Frames(1);
      Observe(code, &w);
      if (ScenePeek(kGoneOn) != 0 && Exists(code) && hold_frames == 0) w.went_on_early = true;
    }
    return w;
  }

  // A sound of its own in the game folder, "snd\<name>.wav".
  void WriteSound(const std::string& name, int ms) {
    plat::PcmFormat f;
    ASSERT_TRUE(plat::WriteWavFile(Path("snd/" + name + ".wav"), f, plat::MakeTone(f, 330, ms)));
  }

  void Observe(int code, Watch* w) {
    auto* fx = Find<Tsks_ef>(code);
    if (!fx) return;
    ++w->task_frames;
    w->sound_heard = w->sound_heard || lpcSndMan->IsPlaying(Tsks_ef::kChannel) == 1;
    w->layer = fx->Layer();
    w->fading_at_end = fx->Layer() && cTexMan->IsEffect(fx->Layer()) == 1;
    if (w->sound.empty() && fx->GetState() >= 256) w->sound = lpcSndMan->Channel(Tsks_ef::kChannel).name;
    const uint32_t at_anim = Pixel(kAnimX, kAnimY) & 0xFFFFFF;
    bool anim_here = false;
    Mime* m = nullptr;
    if (fx->Animation() && cMimeCtrl->GetMime(fx->Animation(), &m) == 0 && m) {
      const int32_t tex = m->GetTexture();
      anim_here = at_anim == Texel(tex, 8, 8) || at_anim == Texel(tex, 8, 72);
      w->animation = w->animation || anim_here;
    }
    if (fx->Layer()) {
      const int32_t tex = cTexMan->GetTexture(fx->Layer());
      if ((Pixel(kFarX, kFarY) & 0xFFFFFF) == Texel(tex, kFarX, kFarY)) {
        if (!w->picture) DumpFrame("effect_" + Hex(code) + "_picture");
        w->picture = true;
        if (at_anim == Texel(tex, kAnimX, kAnimY)) w->picture_over_animation = true;
        if (anim_here) w->animation_over_picture = true;
      }
    }
    if (anim_here && w->animation && !w->picture && w->task_frames <= 3)
      DumpFrame("effect_" + Hex(code) + "_animation");
  }
};

// ---- every effect code ----

// One run of the game plays every row in turn (a fresh game for each would rebuild the sample).
TEST_F(EffectApp, EveryEffectCodePlaysThroughEffectRunAndLetsTheScriptGoOnWhenItHasGone) {
  for (const EffectRow& row : EffectRows()) {
    const TaskCodeEntry* entry = FindTaskCode(row.code);
    ASSERT_NE(entry, nullptr);
    SCOPED_TRACE(entry->className);
    ASSERT_NE(entry->factory, nullptr);
    const bool held = row.play == EffectPlay::kHeld;
    lpcSndMan->ReleaseSPage(Tsks_ef::kChannel);  // what an earlier row left there

    const Watch w = Run(row.code, "", 600, held ? 120 : 0);
    ASSERT_LT(w.frames, 600) << "the script went on";
    EXPECT_FALSE(w.went_on_early) << "EffectRun waits until the task has gone";
    EXPECT_FALSE(Exists(row.code));

    EXPECT_EQ(w.animation, row.animation >= 0) << "the animation at the middle of the screen";
    EXPECT_EQ(w.picture, row.picture != nullptr) << "the whole picture at full strength";
    if (row.picture && row.animation >= 0) {
      // Behind the animation, except where the row moves the picture in front.
      EXPECT_EQ(w.picture_over_animation, row.layer != 0);
      EXPECT_EQ(w.animation_over_picture, row.layer == 0);
    }
    if (row.sound) {
      EXPECT_EQ(w.sound, std::string("snd\\") + row.sound + ".wav");
      EXPECT_TRUE(w.sound_heard);
    } else {
      EXPECT_EQ(w.sound, "") << "no sound of its own";
      EXPECT_FALSE(w.sound_heard);
    }
    if (held) {
      EXPECT_GE(w.task_frames, 115) << "held until EffectStop";
    }
  }
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size() << " boxes, the first: " << boxes.boxes[0].TextUtf8();
}

TEST(EffectTable, EveryEffectCodeOfTheRegistryHasARow) {
  int effects = 0;
  for (const TaskCodeEntry& e : TaskCodes()) {
    if (!std::string(e.className).starts_with("Tsks_ef_")) continue;
    ++effects;
    const EffectRow* row = FindEffectRow(e.code);
    ASSERT_NE(row, nullptr) << e.className;
    ASSERT_NE(e.factory, nullptr) << e.className;
    Tsks_task* t = e.factory();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetCode(), e.code) << e.className;
    delete t;
  }
  EXPECT_EQ(effects, static_cast<int>(EffectRows().size()));
  EXPECT_EQ(FindEffectRow(0x1102), nullptr);
}

// ---- the sounds ----

TEST_F(EffectApp, NamedSoundReplacesTheDefaultAndPlaysOnAfterTheAnimation) {
  Watch w = Run(0x1100, "se310");
  EXPECT_EQ(w.sound, "snd\\se310.wav");
  EXPECT_TRUE(w.sound_heard);
  // The animation (a fifth of a second) ended first: the task is gone, its sound plays on.
  EXPECT_EQ(lpcSndMan->IsPlaying(Tsks_ef::kChannel), 1);
  // A second effect takes the channel over.
  w = Run(0x1101);
  EXPECT_EQ(std::string(lpcSndMan->Channel(Tsks_ef::kChannel).name), "snd\\se301.wav");
}

TEST_F(EffectApp, FlashesEndWithTheirSoundAndOnlyTheLongOneWaitsForItsLastFade) {
  // Without an argument the single flash is silent and ends right after its fade-out started:
  // created, fade-in, fade-out started, finished.
  Watch w = Run(0x116B);
  EXPECT_EQ(w.sound, "");
  EXPECT_FALSE(w.sound_heard);
  EXPECT_TRUE(w.picture);
  EXPECT_LE(w.task_frames, 8);

  // With a sound it ends once the sound has stopped.
  WriteSound("flash", 1000);
  w = Run(0x116B, "flash");
  EXPECT_EQ(w.sound, "snd\\flash.wav");
  EXPECT_GE(w.task_frames, 58) << "a second of sound at 60 frames a second";
  EXPECT_EQ(lpcSndMan->IsPlaying(Tsks_ef::kChannel), 0);

  // The long flash always has a sound and waits for its 10 + 10 + 10 + 10 + 1000 + 1000 ms of fades...
  w = Run(0x116C);
  EXPECT_EQ(w.sound, "snd\\se315.wav") << "its default fills the empty argument";
  EXPECT_GE(w.task_frames, 2040 * 60 / 1000);
  EXPECT_FALSE(w.fading_at_end) << "the last fade-out has ended";
  // ... and for a sound that lasts longer.
  WriteSound("long", 4000);
  w = Run(0x116C, "long");
  EXPECT_GE(w.task_frames, 4000 * 60 / 1000);
  EXPECT_EQ(lpcSndMan->IsPlaying(Tsks_ef::kChannel), 0);
}

// ---- the pictures ----

TEST_F(EffectApp, PictureEndsWithTheAnimationOrWithItsFadeOutButNotWithTheSound) {
  // A pulse ends with its animation while the picture still fades out; the layer goes with it.
  Watch w = Run(0x1132);
  EXPECT_TRUE(w.picture);
  EXPECT_TRUE(w.fading_at_end) << "the fade-out still ran in the task's last frame";
  ASSERT_NE(w.layer, 0);
  EXPECT_EQ(cTexMan->GetTexBase(w.layer), nullptr) << "the layer went with the task";

  // Without an animation it ends with its fade-out, 400 ms in and 400 ms out, its sound playing on.
  WriteSound("long", 3000);
  w = Run(0x1164, "long");
  EXPECT_FALSE(w.fading_at_end);
  EXPECT_GE(w.task_frames, 800 * 60 / 1000);
  EXPECT_LE(w.task_frames, 800 * 60 / 1000 + 12);
  EXPECT_EQ(lpcSndMan->IsPlaying(Tsks_ef::kChannel), 1);
}

// ---- the held effects ----

TEST_F(EffectApp, HeldEffectForgetsACloseAskedForBeforeItsFirstFrame) {
  auto* fx = Create<Tsks_ef>(0x113C);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(cTsks->End(0x113C), 0);
  Frames(10);
  ASSERT_TRUE(Exists(0x113C)) << "the early close was forgotten";
  EXPECT_EQ(cTsks->End(0x113C), 0);
  EXPECT_TRUE(Until([] { return !Exists(0x113C); }, 3));
}

// ---- the delayed picture and the stopwatches ----

class DelayedPulse : public EffectApp {
 protected:
  // Runs 0x1122 and notes the frame clock when the sound started and when the fade-in began.
  void RunDelayed() {
    WriteScript("test/delayed", "EffectRun 0x1122\nPOKE 300, 1\n");
    ScenePoke(kGoneOn, 0);
    ASSERT_TRUE(SceneRunScript("test\\delayed"));
    for (int f = 0; f < 600 && ScenePeek(kGoneOn) == 0; ++f) {
      Frames(1);
      if (auto* fx = Find<Tsks_ef>(0x1122)) {
        if (fx->GetState() == 257 && !started) started = cTimerMan->GetNow(), by_stopwatch = fx->TimedByStopwatch();
        if (fx->GetState() == 258 && !faded) faded = cTimerMan->GetNow();
      }
    }
    EXPECT_NE(ScenePeek(kGoneOn), 0) << "the script went on";
  }
  // Takes every free stopwatch; their count.
  int TakeAll() {
    uint32_t h = 0;
    while (cTimerMan->Create(&h) == 0) taken.push_back(h);
    return static_cast<int>(taken.size());
  }
  void GiveBack() {
    for (uint32_t h : taken) cTimerMan->Delete(h);
    taken.clear();
  }

  uint32_t started = 0, faded = 0;
  bool by_stopwatch = false;
  std::vector<uint32_t> taken;
};

TEST_F(DelayedPulse, DelayRunsOnAStopwatchOrOnTheFrameClockWhenNoneIsFree) {
  // A free stopwatch times the delay and is given back.
  const int free = TakeAll();
  GiveBack();
  RunDelayed();
  EXPECT_TRUE(by_stopwatch);
  ASSERT_NE(faded, 0u);
  EXPECT_GE(faded - started, 1000u);
  EXPECT_LE(faded - started, 1040u);
  EXPECT_EQ(TakeAll(), free) << "the stopwatch was given back";

  // With every stopwatch taken the delay still passes, on the frame clock.
  started = faded = 0;
  RunDelayed();
  GiveBack();
  EXPECT_FALSE(by_stopwatch);
  ASSERT_NE(faded, 0u) << "the fade-in began";
  EXPECT_GE(faded - started, 1000u);
  EXPECT_LE(faded - started, 1040u);
  EXPECT_FALSE(Exists(0x1122));
}

}  // namespace
