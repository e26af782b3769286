// The effect task's states for each way an effect plays: what is loaded in the first frame, what
// starts in the second, and the waits on the animation, the picture's fades, the delay and the sound.
#include "scenes/tsks_ef.h"

#include <cstdio>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/snd_man.h"
#include "core/tex_man.h"
#include "core/timer_man.h"

namespace {
// The first state loads, the second starts; the waits follow from kWait on.
constexpr int32_t kLoad = 0, kStart = 256, kWait = 257;
}  // namespace

Tsks_ef::~Tsks_ef() {
  if (layer_ && cTexMan) cTexMan->DeleteTexBase(layer_);
  layer_ = 0;
  if (mime_ && cMimeCtrl) cMimeCtrl->DeleteMime(mime_);
  mime_ = 0;
  if (stopwatch_ && cTimerMan) cTimerMan->Delete(stopwatch_);
  stopwatch_ = 0;
}

int Tsks_ef::Main(Tsks*) {
  ReadInput();
  if (state == kFinishing) return kFinished;
  switch (row_.play) {
    case EffectPlay::kSoundAnim: return SoundAnim();
    case EffectPlay::kPulse: return Pulse();
    case EffectPlay::kDelayedPulse: return DelayedPulse();
    case EffectPlay::kHeld: return Held();
    case EffectPlay::kSoundPulse: return SoundPulse();
    case EffectPlay::kFlash: return Flash();
  }
  return kFinished;
}

int Tsks_ef::SoundAnim() {
  switch (state) {
    case kLoad:
      LoadSound();
      SetUpAnimation();
      state = kStart;
      return 0;
    case kStart:
      if (lpcSndMan) lpcSndMan->Play(kChannel, kVolume, 0);
      StartAnimation();
      state = kWait;
      return 0;
    default:
      if (AnimationDone()) state = kFinishing;
      return 0;
  }
}

int Tsks_ef::Pulse() {
  switch (state) {
    case kLoad:
      LoadSound();
      CreatePicture();
      SetUpAnimation();
      state = kStart;
      return 0;
    case kStart:
      if (lpcSndMan) lpcSndMan->Play(kChannel, kVolume, 0);
      StartAnimation();
      StartFade(0);
      state = kWait;
      return 0;
    case kWait:
      if (!FadeDone()) return 0;
      StartFade(1);
      state = kWait + 1;
      return 0;
    default:
      // A fade-out still running goes with the task.
      if (AnimationDone()) state = kFinishing;
      return 0;
  }
}

int Tsks_ef::DelayedPulse() {
  switch (state) {
    case kLoad:
      LoadSound();
      CreatePicture();
      SetUpAnimation();
      state = kStart;
      return 0;
    case kStart:
      if (lpcSndMan) lpcSndMan->Play(kChannel, kVolume, 0);
      StartDelay();
      StartAnimation();
      state = kWait;
      return 0;
    case kWait:
      if (DelayElapsed() < static_cast<uint32_t>(row_.delay_ms)) return 0;
      StartFade(0);
      state = kWait + 1;
      return 0;
    case kWait + 1:
      if (!FadeDone()) return 0;
      StartFade(1);
      state = kWait + 2;
      return 0;
    default:
      if (AnimationDone()) state = kFinishing;
      return 0;
  }
}

int Tsks_ef::Held() {
  switch (state) {
    case kLoad:
      SetUpAnimation();
      closeFlag = 0;  // a close asked for before the first frame is forgotten
      state = kStart;
      return 0;
    case kStart:
      StartAnimation();
      state = kWait;
      return 0;
    default:
      if (closeFlag == 1) state = kFinishing;
      return 0;
  }
}

int Tsks_ef::SoundPulse() {
  switch (state) {
    case kLoad:
      LoadSound();
      CreatePicture();
      state = kStart;
      return 0;
    case kStart:
      if (lpcSndMan) lpcSndMan->Play(kChannel, kVolume, 0);
      StartFade(0);
      state = kWait;
      return 0;
    case kWait:
      if (!FadeDone()) return 0;
      StartFade(1);
      state = kWait + 1;
      return 0;
    default:
      // The sound is not waited for.
      if (FadeDone()) state = kFinishing;
      return 0;
  }
}

int Tsks_ef::Flash() {
  constexpr int32_t kFadesStarted = kWait + 1, kSoundWait = kWait + 2;
  switch (state) {
    case kLoad:
      // Only a named sound plays: the default fills an empty argument where the row has one.
      FillDefaultSound();
      has_sound_ = arg[0] ? 1 : 0;
      if (has_sound_ == 1) LoadSound();
      CreatePicture();
      state = kStart;
      return 0;
    case kStart:
      if (has_sound_ == 1 && lpcSndMan) lpcSndMan->Play(kChannel, kVolume, 0);
      StartFade(0);
      fade_ = 1;
      state = fade_ < row_.fade_count ? kWait : kFadesStarted;
      return 0;
    case kWait:
      if (!FadeDone()) return 0;
      StartFade(fade_++);
      if (fade_ >= row_.fade_count) state = kFadesStarted;
      return 0;
    case kFadesStarted:
      if (row_.waits_last_fade) {
        if (FadeDone()) state = kSoundWait;
        return 0;
      }
      [[fallthrough]];  // a single flash does not wait for its fade-out
    default:
      if (has_sound_ == 1 && lpcSndMan && lpcSndMan->IsPlaying(kChannel) == 1) return 0;
      state = kFinishing;
      return 0;
  }
}

void Tsks_ef::FillDefaultSound() {
  if (row_.sound && !arg[0]) std::snprintf(arg, sizeof arg, "%s", row_.sound);
}

void Tsks_ef::LoadSound() {
  FillDefaultSound();
  char path[96];
  std::snprintf(path, sizeof path, "snd\\%s.wav", arg);
  if (lpcSndMan) lpcSndMan->LoadSe(kChannel, path);
}

void Tsks_ef::CreatePicture() {
  if (!cTexMan || !row_.picture) return;
  cTexMan->CreateTexBase(&layer_, row_.picture, kPictureType);
  if (row_.layer != 0) cTexMan->SetLayer(layer_, row_.layer);
}

void Tsks_ef::SetUpAnimation() {
  if (!cMimeCtrl || row_.animation < 0) return;
  if (cMimeCtrl->CreateMime(&mime_) != 0) {
    mime_ = 0;  // counts as finished at once
    return;
  }
  char name[64];
  std::snprintf(name, sizeof name, "bou\\ef\\efect%03d", row_.animation);
  cMimeCtrl->LoadTexture(mime_, name);
  std::snprintf(name, sizeof name, "bou\\ef\\efect%03d.mm", row_.animation);
  cMimeCtrl->Load(mime_, name);
  cMimeCtrl->SetPos(mime_, kX, kY);
  Mime* m = nullptr;
  if (cMimeCtrl->GetMime(mime_, &m) == 0 && m) {
    m->SetPriority(kPriority);
    m->ApplyFrame(0, 0);
    m->ShowBank(0, 1);
  }
}

void Tsks_ef::StartAnimation() {
  if (!cMimeCtrl || !mime_) return;
  for (int bank = 0; bank < Mime::kBanks; ++bank) cMimeCtrl->Play(mime_, bank);
}

bool Tsks_ef::AnimationDone() const { return !cMimeCtrl || cMimeCtrl->IsPlaying(mime_, 0) != 1; }

bool Tsks_ef::FadeDone() const { return !cTexMan || cTexMan->IsEffect(layer_) != 1; }

void Tsks_ef::StartFade(int index) {
  if (!cTexMan || index < 0 || index >= row_.fade_count) return;
  // Even fades bring the picture in, odd ones take it out.
  if (index % 2 == 0)
    cTexMan->FadeIn(layer_, row_.fades[static_cast<size_t>(index)]);
  else
    cTexMan->FadeOut(layer_, row_.fades[static_cast<size_t>(index)]);
}

void Tsks_ef::StartDelay() {
  // With every stopwatch taken the delay runs on the frame clock instead, so that it still passes.
  if (!cTimerMan || cTimerMan->Create(&stopwatch_) != 0) stopwatch_ = 0;
  delay_start_ = Now();
}

uint32_t Tsks_ef::DelayElapsed() const {
  if (stopwatch_ && cTimerMan) return cTimerMan->GetTime(stopwatch_);
  return Now() - delay_start_;
}
