// The face window: the face code and its expression rule, the animation, the name plate.
#include "windows/face_win.h"

#include <cstdio>

#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_text_texture.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_text.h"

namespace {
// Shows a speaker by pairing a mime, which draws the face, with window parts for the plate and
// name. Open resolves the face code, loads the mime's picture and cells and starts bank 0;
// StartTalk and StopTalk then run bank 1 over it. Position, depth and folding have to be passed to
// both the mime and the parts. A zero mime handle means there is no animation, and the plate still
// works without one.
constexpr int kLeftX = 24, kRightX = 600, kFaceY = 396;
constexpr int kExpressionParam = 0x500;
constexpr TpxColor kBlack{255, 0, 0, 0};

int Expression() { return DaughterParamValue(kExpressionParam); }
}  // namespace

// For expression 2, "a01*" becomes "a012", while another face gets 1 for any nonzero expression
// and 0 otherwise. Codes shorter than four characters or without the '*' in fourth place come back
// unchanged.
std::string FaceWin::ResolveCode(const char* code) {
  std::string c = code ? code : "";
  if (c.size() < 4 || c[3] != '*') return c;
  const bool daughter = c[0] == 'a' && c.compare(1, 2, "01") == 0;
  const int v = Expression();
  c[3] = daughter ? static_cast<char>('0' + v) : (v != 0 ? '1' : '0');
  // This face follows the calendar term instead, replacing the digit just chosen: term 3 gives 0,
  // term 4 gives 1.
  if (c[0] == 'f' && c.compare(1, 2, "08") == 0) {
    int term = 0;
    if (cCalendar) cCalendar->GetTerm(&term);
    c[3] = term >= 4 ? '1' : '0';
  }
  return c;
}

FaceWin::~FaceWin() {
  // The window owns its mime, so it has to release it here.
  if (mime_ && cMimeCtrl) cMimeCtrl->DeleteMime(mime_);
}

int FaceWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  state_ = kWinOpening;
  // Other variants keep the position from the open parameters.
  if (p.variant == 0 || p.variant == 1) {
    x_ = p.variant == 0 ? kLeftX : kRightX;
    y_ = kFaceY;
  }
  w_ = kW;
  h_ = kH;
  code_ = ResolveCode(p.picture);

  if (cMimeCtrl && cMimeCtrl->CreateMime(&mime_) == 0) {
    char path[96];
    std::snprintf(path, sizeof path, "face\\%s\\%s", "bm", code_.c_str());
    loaded_ = cMimeCtrl->LoadTexture(mime_, path) == 0;
    std::snprintf(path, sizeof path, "face\\mm\\%s.mm", code_.c_str());
    // Load stands first so that the cells are read even when the picture failed; both must succeed
    // for loaded_ to hold.
    loaded_ = cMimeCtrl->Load(mime_, path) == 0 && loaded_;
    cMimeCtrl->SetPos(mime_, x_, y_);
    ::Mime* m = nullptr;
    // SetDepth returns early for an unchanged depth, so a new mime has to receive the current one
    // here.
    if (cMimeCtrl->GetMime(mime_, &m) == 0 && m) m->SetPriority(depth_);
    cMimeCtrl->Play(mime_, 0);
  } else {
    mime_ = 0;
  }

  WMpartsList& parts = MakeParts();
  if (auto* plate = parts.Add<WMparts_ImageStrip>(kPlateId, 16, 164)) {
    plate->SetCellCount(1);
    plate->SetCell(0, {0, 0, cWinMan ? cWinMan->GetPartsTex() : 0, 0, 0, 160, 32});
  }
  if (auto* name = parts.Add<WMparts_StaticText>(kNameId, 32, 172)) {
    name->AllocSize(128, 16);
    name->SetTextColor(kBlack);
  }

  // A given text wins, and an empty one leaves the plate blank; the built-in names apply only when
  // it is null.
  const char* name = p.text;
  if (!name && code_.size() >= 3 && code_[0] == 'a') {
    if (code_.compare(1, 2, "01") == 0 && cMusume) name = cMusume->GivenName();
    if (code_.compare(1, 2, "02") == 0) name = B5("吉普");
  }
  if (name && name[0]) SetName(name);
  return 0;
}

WMparts_StaticText* FaceWin::NamePart() const { return parts_ ? parts_->Find<WMparts_StaticText>(kNameId) : nullptr; }

int FaceWin::SetName(const char* text) {
  if (!text) {
    name_.clear();
    return 0;
  }
  // The cut keeps at most 30 bytes without splitting a two-byte character.
  name_.assign(text, static_cast<size_t>(WinBig5Cut(text, kMaxName)));
  DrawName();
  return 0;
}

// A name wider than the plate starts at its left edge and is cut at its right.
void FaceWin::DrawName() {
  if (WMparts_StaticText* t = NamePart()) t->SetCentredText(16, name_);
}

int FaceWin::Restore() {
  DrawName();
  return 0;
}

int FaceWin::StartTalk() {
  if (mime_ && cMimeCtrl) cMimeCtrl->Play(mime_, 1);
  return 0;
}

int FaceWin::StopTalk() {
  if (mime_ && cMimeCtrl) cMimeCtrl->Stop(mime_, 1);
  return 0;
}

int FaceWin::Move(int x, int y) {
  if (mime_ && cMimeCtrl) cMimeCtrl->SetPos(mime_, x, y);
  if (parts_) parts_->MoveAll(x, y);
  return 0;
}

int FaceWin::ToggleFold() {
  folded_ = !folded_;
  if (parts_) parts_->HideAll(folded_ ? 1 : 0);
  // Both banks are hidden and shown together, so the mouth never stays behind without its face.
  if (mime_ && cMimeCtrl)
    for (int bank : {0, 1}) cMimeCtrl->ShowBank(mime_, bank, folded_ ? 0 : 1);
  return 0;
}

int FaceWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  depth_ = depth;
  ::Mime* m = nullptr;
  if (mime_ && cMimeCtrl && cMimeCtrl->GetMime(mime_, &m) == 0 && m) m->SetPriority(depth);
  if (parts_) parts_->SetPriorityAll(depth);
  return 0;
}

CV5_WIN_FACTORY(FaceWin)
