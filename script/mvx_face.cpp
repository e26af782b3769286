// The face commands: the left and the right face window (opened, named, closed, folded away and back)
// and a face that speaks a voice with its mouth moving. The two face handles are the family's state,
// shared by every context.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/env.h"
#include "core/message.h"
#include "core/pad.h"
#include "core/snd_man.h"
#include "platform/big5.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "script/mvx_talk.h"
#include "windows/face_win.h"
#include "windows/talk_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
enum Side { kLeft = 0, kRight = 1 };
int32_t g_face[2];  // the face windows' handles, 0 when none

// The face window of a side, or null; a handle whose window went is forgotten.
FaceWin* Face(int side) {
  BaseWin* w = nullptr;
  if (!g_face[side] || !cWinMan || cWinMan->GetWindow(g_face[side], &w) != 0) {
    g_face[side] = 0;
    return nullptr;
  }
  return dynamic_cast<FaceWin*>(w);
}

void FaceInit() { g_face[kLeft] = g_face[kRight] = 0; }
void FaceTerm() {
  for (int side : {kLeft, kRight}) {
    if (Face(side)) cWinMan->Close(g_face[side]);
    g_face[side] = 0;
  }
}

// At most max bytes of text, not splitting a two-byte character.
std::string Clip(const char* text, size_t max) {
  std::string s = text;
  if (s.size() <= max) return s;
  size_t n = 0;
  while (n < max) {
    const size_t step = plat::Big5CharLen(s, n);
    if (n + step > max) break;
    n += step;
  }
  return s.substr(0, n);
}

template <class Ops>
void OpenFace(Meve& m, Ops& ops, int side) {
  if (!cWinMan) return;
  if (Face(side)) {
    cWinMan->Close(g_face[side]);
    g_face[side] = 0;
    return m.SetYield();
  }
  if (MvxWindowsBusy()) return m.SetYield();
  const std::string picture = Clip(ops.template Text<0>().c_str(), FaceWin::kMaxName);
  const std::string name = Clip(ops.template Text<1>().c_str(), FaceWin::kMaxName);
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::FaceWin);
  p.variant = side;
  p.picture = picture.c_str();
  p.text = name.empty() ? nullptr : name.c_str();
  int32_t h = 0;
  if (cWinMan->Open(&h, &p) != 0) return;
  g_face[side] = h;
  if (FaceWin* f = Face(side); f && !f->Loaded())
    MEVEerror(&m, side == kLeft ? "FaceLOpen" : "FaceROpen",
              FormatMessage(B5("臉部檔案'%s'的讀取失敗了"), f->Code().c_str()));
}

void SetName(int side, const char* name) {
  if (FaceWin* f = Face(side)) f->SetName(name);
}
void CloseFace(int side) {
  if (Face(side)) cWinMan->Close(g_face[side]);
  g_face[side] = 0;
}
void Fold(int side, bool folded) {
  if (Face(side) && (cWinMan->IsFolded(g_face[side]) == 1) != folded) cWinMan->ToggleFold(g_face[side]);
}

// ---- a face that talks

struct Talk {
  int32_t side, frames, resume, after;
  uint32_t start, end;
};
constexpr int kStart = 1, kMouth = 2, kAfter = 3, kEnding = 128, kEnded = 129;

// A skip: with a balloon open its decision; otherwise a left press, the fast-forward key or Space.
bool TalkSkipped() {
  if (TalkWin* b = MvxBalloon()) {
    WinResult r{};
    return cWinMan->GetResult(b->GetHandle(), &r) == 0 && r[0] == kWinResDecided;
  }
  return MvxSkipPressed() || (PADgetKeys()->triggered & kPadSpace);
}

void StopTalk(int side) {
  if (lpcSndMan) lpcSndMan->StopVoice();
  if (FaceWin* f = Face(side)) f->StopTalk();
}

// A context given up while its face talks silences the voice and the mouth and hides the balloon's
// wait icon.
void AbandonTalk(Meve& m) {
  MvxResume<Talk> t(m);
  StopTalk(t->side);
  if (TalkWin* b = MvxBalloon()) b->SetWait(0);
}

template <class Ops>
void FaceTalk(Meve& m, Ops& ops, int side) {
  static const char* const kCommand[2] = {"FaceLTalk", "FaceRTalk"};
  MvxResume<Talk> t(m);
  const uint32_t now = mev::NowMs();
  switch (m.GetWait()) {
    case 0: {
      const int32_t delay = ops.template Has<1>() ? ops.template Int<1>() : 0;
      t->after = ops.template Has<1>() ? ops.template Int<2>() : 0;
      t->resume = m.pos;
      t->side = side;
      if (!Face(side)) {
        MEVEerror(&m, kCommand[side],
                  side == kLeft ? B5("沒有左邊的臉，嘴巴還要說話") : B5("沒有右邊的臉，嘴巴還要說話"));
        return;
      }
      MvxText voice = ops.template Text<0>();
      MvxVoiceName(voice.data());
      if (TalkWin* b = MvxBalloon()) b->SetWait(1);
      const bool loaded = lpcSndMan && lpcSndMan->LoadVoice(voice.c_str()) == 0;
      if (!loaded && !voice.empty()) {
        MEVEerror(&m, kCommand[side], FormatMessage(B5("聲音檔案'%s'的讀取失敗了"), voice.c_str()));
        return;
      }
      t->start = now + static_cast<uint32_t>(static_cast<int64_t>(std::max(delay, 0)) * 1000 / 15);
      m.SetWait(kStart);
      m.SetAbandon(AbandonTalk);
      return m.SetYield();
    }
    case kStart:
      if (TalkSkipped()) {
        m.SetWait(kEnding);
      } else if (static_cast<int32_t>(now - t->start) >= 0) {
        if (lpcSndMan && EnvSettings[kEnvVoice] == 1) lpcSndMan->PlayVoice();
        if (FaceWin* f = Face(side)) f->StartTalk();
        t->frames = 5;
        m.SetWait(kMouth);
      }
      return m.SetYield();
    case kMouth:
      if (t->frames > 0) {
        --t->frames;
      } else if (TalkSkipped()) {
        StopTalk(side);
        m.SetWait(kEnding);
      } else if (!lpcSndMan || lpcSndMan->IsVoicePlaying() != 1) {
        if (FaceWin* f = Face(side)) f->StopTalk();
        t->end = now + static_cast<uint32_t>(static_cast<int64_t>(std::max(t->after, 0)) * 1000 / 15);
        m.SetWait(kAfter);
      }
      return m.SetYield();
    case kAfter:
      if (EnvSettings[kEnvEventAuto] == 0) t->end = now + 1;
      if (TalkSkipped() || static_cast<int32_t>(now - t->end) >= 0) m.SetWait(kEnding);
      return m.SetYield();
    case kEnding: m.SetWait(kEnded); return m.SetYield();
    default:
      // The right face leaves the balloon's wait icon shown for the left face's answer.
      if (TalkWin* b = MvxBalloon()) b->SetWait(side == kLeft ? 0 : 1);
      m.SetPos(t->resume);
      m.SetWait(0);
  }
}
}  // namespace

extern const MvxFamily MVX_family_Face = {FaceInit, FaceTerm, nullptr};

void MVX_cmd_FaceLOpen(Meve& m, MvxOps_FaceLOpen& ops) { OpenFace(m, ops, kLeft); }
void MVX_cmd_FaceROpen(Meve& m, MvxOps_FaceROpen& ops) { OpenFace(m, ops, kRight); }
void MVX_cmd_FaceLSetName(Meve&, MvxOps_FaceLSetName& ops) { SetName(kLeft, ops.Text<0>().c_str()); }
void MVX_cmd_FaceRSetName(Meve&, MvxOps_FaceRSetName& ops) { SetName(kRight, ops.Text<0>().c_str()); }
void MVX_cmd_FaceLClose(Meve&, MvxOps_FaceLClose&) { CloseFace(kLeft); }
void MVX_cmd_FaceRClose(Meve&, MvxOps_FaceRClose&) { CloseFace(kRight); }
void MVX_cmd_FaceLShow(Meve&, MvxOps_FaceLShow&) { Fold(kLeft, false); }
void MVX_cmd_FaceRShow(Meve&, MvxOps_FaceRShow&) { Fold(kRight, false); }
void MVX_cmd_FaceLHide(Meve&, MvxOps_FaceLHide&) { Fold(kLeft, true); }
void MVX_cmd_FaceRHide(Meve&, MvxOps_FaceRHide&) { Fold(kRight, true); }
void MVX_cmd_FaceLTalk(Meve& m, MvxOps_FaceLTalk& ops) { FaceTalk(m, ops, kLeft); }
void MVX_cmd_FaceRTalk(Meve& m, MvxOps_FaceRTalk& ops) { FaceTalk(m, ops, kRight); }
