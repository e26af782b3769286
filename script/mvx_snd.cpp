// The sound commands: sound effects on the script channels 8-15 (load, play, loop, volume, fades,
// waiting for the end), the background music by number (start, fade in and out, ask, wait) and the
// voice (played with its start and end delays, loaded ahead, started, stopped and waited for).
#include <algorithm>
#include <cstdio>

#include "core/env.h"
#include "core/message.h"
#include "core/pad.h"
#include "core/snd_man.h"
#include "platform/big5.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "script/mvx_talk.h"
#include "windows/talk_win.h"

namespace {
constexpr int kFirstChannel = 8, kLastChannel = 15;
constexpr int kDefaultVolume = 127;
constexpr int kDefaultFadeMs = 1500;
constexpr int kMusicFadeMs = 1000;

// The channel when it is one of the scripts' channels; otherwise reported, and null.
bool ChannelOk(Meve& m, const char* command, int32_t ch) {
  if (ch >= kFirstChannel && ch <= kLastChannel) return true;
  MEVEerror(&m, command, FormatMessage(B5("音效編號(%d)請指定%d～%d之間的數值"), ch, kFirstChannel, kLastChannel));
  return false;
}

bool FastHeld() { return PADgetKeys()->held & kPadFast; }
bool VoiceOn() { return EnvSettings[kEnvVoice] == 1; }
uint32_t Fifteenths(int32_t n) { return static_cast<uint32_t>(int64_t{std::max(n, 0)} * 1000 / 15); }
}  // namespace

// ---- sound effects

void MVX_cmd_SndSePlay(Meve& m, MvxOps_SndSePlay& ops) {
  const int32_t ch = ops.Int<0>();
  if (!ChannelOk(m, "SndSePlay", ch) || !lpcSndMan) return;
  const int32_t volume = ops.Has<1>() ? ops.Int<1>() : kDefaultVolume;
  lpcSndMan->Play(ch, volume, ops.Has<2>() ? ops.Int<2>() : 0);
}

void MVX_cmd_SndSeLoop(Meve& m, MvxOps_SndSeLoop& ops) {
  const int32_t ch = ops.Int<0>();
  if (!ChannelOk(m, "SndSeLoop", ch) || !lpcSndMan) return;
  lpcSndMan->Play(ch, ops.Has<1>() ? ops.Int<1>() : kDefaultVolume, 1);
}

void MVX_cmd_SndSeStop(Meve& m, MvxOps_SndSeStop& ops) {
  if (ChannelOk(m, "SndSeStop", ops.Int<0>()) && lpcSndMan) lpcSndMan->Stop(ops.Int<0>());
}

// SndSeLoad channel, name: "snd\<name>.wav"; the sound manager refuses a channel it does not have.
void MVX_cmd_SndSeLoad(Meve& m, MvxOps_SndSeLoad& ops) {
  char path[300];
  std::snprintf(path, sizeof path, "snd\\%s.wav", ops.Text<1>().c_str());
  if (!lpcSndMan || lpcSndMan->LoadSe(ops.Int<0>(), path) != 0)
    MEVEerror(&m, "SndSeLoad", FormatMessage(B5("音效檔案'%s'的讀取失敗了"), path));
}

void MVX_cmd_SndSeVol(Meve& m, MvxOps_SndSeVol& ops) {
  if (ChannelOk(m, "SndSeVol", ops.Int<0>()) && lpcSndMan) lpcSndMan->SetVolume(ops.Int<0>(), ops.Int<1>());
}

void MVX_cmd_SndSeFI(Meve& m, MvxOps_SndSeFI& ops) {
  if (!ChannelOk(m, "SndSeFI", ops.Int<0>()) || !lpcSndMan) return;
  lpcSndMan->FadeIn(ops.Int<0>(), ops.Has<1>() ? std::max(ops.Int<1>(), 0) : kDefaultFadeMs, 1);
}

void MVX_cmd_SndSeFO(Meve& m, MvxOps_SndSeFO& ops) {
  if (!ChannelOk(m, "SndSeFO", ops.Int<0>()) || !lpcSndMan) return;
  lpcSndMan->FadeOut(ops.Int<0>(), ops.Has<1>() ? std::clamp(ops.Int<1>(), 1, 10000) : kDefaultFadeMs);
}

// SndSeWait channel: polled every frame; the fast-forward key cuts the sound short.
void MVX_cmd_SndSeWait(Meve& m, MvxOps_SndSeWait& ops) {
  const int32_t ch = ops.Int<0>();
  if (!ChannelOk(m, "SndSeWait", ch) || !lpcSndMan) return;
  if (FastHeld()) lpcSndMan->Stop(ch);
  if (lpcSndMan->IsPlaying(ch)) m.SetYield();
}

// ---- music

// SndBgmPlay / SndBgmFI number [, loop]: the music playing is stopped and given three frames, then
// the number is loaded and started (or faded in). The operands are read on every entry.
template <class Ops>
static void StartMusic(Meve& m, Ops& ops, const char* command, bool fade) {
  if (m.GetWait() != 0 && !ops.Read(m)) return;
  const int32_t number = ops.template Int<0>();
  const int32_t loop = ops.template Has<1>() ? ops.template Int<1>() : 0;
  if (!lpcSndMan) return m.SetWait(0);
  const int state = m.GetWait();
  if (state == 0) {
    if (number <= 0) {
      lpcSndMan->StopMusic();
      return;
    }
    if (!fade && lpcSndMan->GetPlayingMusic() == number) return;
    if (lpcSndMan->IsMusicPlaying()) {
      lpcSndMan->StopMusic();
      m.SetWait(1);
    } else {
      m.SetWait(4);
    }
    return m.SetYield();
  }
  if (state < 4) {
    m.SetWait(state + 1);
    return m.SetYield();
  }
  if (state == 4) {
    if (lpcSndMan->LoadMusic(number) != 0) {
      MEVEerror(&m, command, FormatMessage(B5("音樂編號%d的播放失敗了"), number));
      return m.SetWait(0);
    }
    m.SetWait(5);
    return m.SetYield();
  }
  if (state == 5) {
    if (fade) {
      lpcSndMan->FadeInMusic(kMusicFadeMs, loop);
    } else {
      lpcSndMan->PlayMusic(loop);
    }
    m.SetWait(6);
    return m.SetYield();
  }
  m.SetWait(0);
}
void MVX_cmd_SndBgmPlay(Meve& m, MvxOps_SndBgmPlay& ops) { StartMusic(m, ops, "SndBgmPlay", false); }
void MVX_cmd_SndBgmFI(Meve& m, MvxOps_SndBgmFI& ops) { StartMusic(m, ops, "SndBgmFI", true); }

void MVX_cmd_SndBgmStop(Meve&, MvxOps_SndBgmStop&) {
  if (lpcSndMan) lpcSndMan->StopMusic();
}
void MVX_cmd_SndBgmFO(Meve&, MvxOps_SndBgmFO&) {
  if (lpcSndMan) lpcSndMan->FadeOutMusic(kMusicFadeMs);
}
void MVX_cmd_SndBgmFOTime(Meve&, MvxOps_SndBgmFOTime& ops) {
  if (lpcSndMan) lpcSndMan->FadeOutMusic(std::max(ops.Int<0>(), 0));
}
void MVX_cmd_SndBgmGetNo(Meve&, MvxOps_SndBgmGetNo& ops) {
  ops.IntVar<0>().Store((lpcSndMan ? lpcSndMan->GetPlayingMusic() : 0) * 100);
}
void MVX_cmd_SndBgmWait(Meve& m, MvxOps_SndBgmWait&) {
  if (lpcSndMan && lpcSndMan->IsMusicPlaying()) m.SetYield();
}

// ---- voice

namespace {
struct VoiceWait {
  int32_t frames, resume, after, delays;
  uint32_t start, end;
};
constexpr int kVocStart = 1, kVocPlaying = 2, kVocAfter = 3, kVocEnding = 128, kVocEnded = 129, kVocDone = 0xFFFF;

// The talk window whose wait icon a voice shows: the balloon, else the message window.
TalkWin* IconWin() {
  TalkWin* w = MvxBalloon();
  return w ? w : MvxMsgWin();
}
void AbandonVoice(Meve&) {
  if (lpcSndMan) lpcSndMan->StopVoice();
}
}  // namespace

// VocPlay voice [, delay, after]: with delays (fifteenths of a second) it waits for the start, the
// voice and the time after it; without, it starts the voice and goes on in the next frame.
void MVX_cmd_VocPlay(Meve& m, MvxOps_VocPlay& ops) {
  MvxResume<VoiceWait> v(m);
  const uint32_t now = mev::NowMs();
  switch (m.GetWait()) {
    case 0: {
      v->delays = ops.Has<1>() ? 1 : 0;
      v->after = ops.Int<2>();
      v->resume = m.pos;
      if (EnvSettings[kEnvVoice] == 0) return;
      MvxText voice = ops.Text<0>();
      MvxVoiceName(voice.data());
      if (TalkWin* w = IconWin()) w->SetWait(1);
      if (!lpcSndMan || lpcSndMan->LoadVoice(voice.c_str()) != 0)
        MEVEerror(&m, "VocPlay", FormatMessage(B5("聲音檔案'%s'的讀取失敗了"), voice.c_str()));
      v->start = now + (v->delays ? Fifteenths(ops.Int<1>()) : 0);
      m.SetWait(kVocStart);
      m.SetAbandon(AbandonVoice);
      return m.SetYield();
    }
    case kVocStart:
      if (MvxSkipPressed()) {
        m.SetWait(kVocEnding);
      } else if (static_cast<int32_t>(now - v->start) >= 0) {
        if (lpcSndMan && VoiceOn()) lpcSndMan->PlayVoice();
        v->frames = 3;
        m.SetWait(v->delays ? kVocPlaying : kVocDone);
      }
      return m.SetYield();
    case kVocPlaying:
      if (v->frames > 0) {
        --v->frames;
      } else if (MvxSkipPressed()) {
        if (lpcSndMan) lpcSndMan->StopVoice();
        m.SetWait(kVocEnding);
      } else if (!lpcSndMan || !lpcSndMan->IsVoicePlaying()) {
        v->end = now + Fifteenths(v->after);
        m.SetWait(kVocAfter);
      }
      return m.SetYield();
    case kVocAfter:
      if (MvxSkipPressed() || static_cast<int32_t>(now - v->end) >= 0) m.SetWait(kVocEnding);
      return m.SetYield();
    case kVocEnding: m.SetWait(kVocEnded); return m.SetYield();
    default: m.SetPos(v->resume); m.SetWait(0);
  }
}

void MVX_cmd_VocStop(Meve&, MvxOps_VocStop&) {
  if (lpcSndMan) lpcSndMan->StopVoice();
}

void MVX_cmd_VocReady(Meve& m, MvxOps_VocReady& ops) {
  if (!VoiceOn()) return;
  MvxText voice = ops.Text<0>();
  MvxVoiceName(voice.data());
  if (!lpcSndMan || lpcSndMan->LoadVoice(voice.c_str()) != 0)
    MEVEerror(&m, "VocReady", FormatMessage(B5("聲音檔案'%s'的讀取失敗了"), voice.c_str()));
}

void MVX_cmd_VocStart(Meve&, MvxOps_VocStart&) {
  if (lpcSndMan && EnvSettings[kEnvVoice] != 0) lpcSndMan->PlayVoice();
}

void MVX_cmd_VocWait(Meve& m, MvxOps_VocWait&) {
  switch (m.GetWait()) {
    case 0: m.SetWait(1); return m.SetYield();
    case 1:
      if (MvxSkipPressed()) {
        if (lpcSndMan) lpcSndMan->StopVoice();
        m.SetWait(2);
      } else if (!lpcSndMan || !lpcSndMan->IsVoicePlaying()) {
        m.SetWait(2);
      }
      return m.SetYield();
    default: m.SetWait(0);
  }
}
