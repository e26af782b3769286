// The weekday event picture: the names of its pictures and motions from the event code, the
// daughter's school stage and the season, the result motions and stamps, played or shown at their
// last frame when schedule animations are off.
#include "windows/teiki_event_win.h"

#include <cstdio>
#include <cstring>

#include "core/env.h"
#include "core/message.h"
#include "core/mime.h"
#include "core/mime_ctrl.h"
#include "core/mime_format.h"
#include "core/pad.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"

// Open turns the event code into file names, loads a background, a picture motion and a stamp
// motion, and lays a frame around them, but starts nothing. The Play and Stamp methods each record
// a result and run the matching bank through PlayBank; IsPictureDone and IsStampDone use that
// recorded result to ask about the same bank. The two motions are held as handles in cMimeCtrl,
// and the window deletes them when it is destroyed.
CV5_WIN_FACTORY(TeikiEventWin)

namespace {

// These three lists describe which picture files are asked for: Seasonal adds a season letter,
// AtMostOne caps the stage digit at 1, AlwaysZero fixes it at 0. A code may be in Seasonal and one
// of the others; a code in none keeps the daughter's stage.
constexpr const char* kSeasonal[] = {"c06", "c07", "c08", "c09", "e00", "s00", "s11", "s20", "w10", "w11", "w12"};
constexpr const char* kAtMostOne[] = {"c01", "c02", "c03", "c04", "c05", "c07", "c08", "c09", "c10", "e30", "e31",
                                      "e32", "e33", "e34", "e35", "e50", "e51", "e52", "j02", "j32", "s11", "s20"};
constexpr const char* kAlwaysZero[] = {
    "c00", "e00", "e40", "f00", "f01", "f10", "f20", "f21", "f22", "f23", "f30", "f31", "f40", "f41", "f42", "s00",
    "l00", "l01", "l10", "l12", "l13", "l20", "l21", "l22", "l23", "l30", "l31", "l32", "l33", "j00", "j01", "j10",
    "j11", "j21", "j22", "j23", "j30", "w10", "w13", "w14", "w15", "w16", "w17", "x00", "x01", "x10", "x11", "x20"};

template <size_t N>
bool Listed(const char* const (&list)[N], const std::string& code) {
  for (const char* c : list)
    if (code.compare(0, 3, c, 3) == 0 && code.size() >= 3) return true;
  return false;
}

int CurrentMonth() {
  // Without a calendar the month stays 0, which MotionBase treats as winter.
  int year = 0, month = 0, day = 0;
  if (cCalendar) cCalendar->GetDate(&year, &month, &day);
  return month;
}

int SchoolStage() { return DaughterParamValue(mp::kSchoolStage); }

}  // namespace

// A handle of 0 means no motion was created. The singleton is tested as well, since it may be
// absent when the window goes.
TeikiEventWin::~TeikiEventWin() {
  if (cMimeCtrl) {
    if (picture_) cMimeCtrl->DeleteMime(picture_);
    if (stamp_) cMimeCtrl->DeleteMime(stamp_);
  }
}

// The result is the three-letter code, a digit, and a season letter or suffix. "c07" at stage 2 in
// July is capped to 1 and gives "c071s"; "w10" in December gives "w100w".
std::string TeikiEventWin::MotionBase(const char* code, int stage, int month, const char* suffix) {
  std::string e = code ? std::string(code).substr(0, 3) : std::string();
  int v = stage;
  const bool seasonal = Listed(kSeasonal, e);
  if (Listed(kAtMostOne, e) && v > 1) v = 1;
  if (Listed(kAlwaysZero, e)) v = 0;
  std::string base = e + std::to_string(v);
  // A seasonal code ignores the suffix, even when one is passed. Months 6 to 9 count as summer.
  if (seasonal)
    base += month >= 6 && month <= 9 ? 's' : 'w';
  else if (suffix && suffix[0])
    base += suffix;
  return base;
}

int TeikiEventWin::LoadMotion(int32_t* handle, const std::string& texture, const std::string& motion) {
  *handle = 0;
  // Starting from an error means a missing controller or a failed CreateMime is reported like a
  // failed load.
  int r = kMimeError;
  if (cMimeCtrl && cMimeCtrl->CreateMime(handle) == 0) {
    // The texture's result is not looked at; the motion's alone decides. If that load fails the
    // handle is kept, so the destructor still deletes the motion.
    cMimeCtrl->LoadTexture(*handle, texture.c_str());
    r = cMimeCtrl->Load(*handle, motion.c_str());
  } else {
    *handle = 0;
  }
  if (r != 0) ReportMessage("TeikiEventWin::Open", FormatMessage(B5("'%s'的讀取失敗了"), motion.c_str()));
  return r;
}

int TeikiEventWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  const char* code = param.text ? param.text : "";
  OpenFixed(kX, kY, kW, kH);
  frame_tex_ = param.value;

  bg_ = &AddSprite(1);
  char name[96];
  // The precision limits the name to the first three characters of the code, as MotionBase does.
  std::snprintf(name, sizeof name, "ht\\bg\\%.3sbg", code);
  background_.Load(name);  // the pool has reported a failure
  bg_->Piece(0) = {32, 8, background_, 0, 0, 320, 232};

  const std::string base = MotionBase(code, SchoolStage(), CurrentMonth(), param.picture);
  motion_name_ = "ht\\mm\\" + base + ".mm";
  // A failure ends Open here with the frame not yet built, which is why the methods below test
  // frame_. After a success cMimeCtrl is known to exist and is used without a test.
  if (const int r = LoadMotion(&picture_, "ht\\tex\\" + base, motion_name_); r != 0) return r;
  cMimeCtrl->SetPos(picture_, x_ + 432, y_ + 308);
  Mime* m = nullptr;
  if (cMimeCtrl->GetMime(picture_, &m) == 0 && m) m->SetPriority(4);

  if (const int r = LoadMotion(&stamp_, "ht\\stamp", "ht\\stamp.mm"); r != 0) return r;
  cMimeCtrl->SetPos(stamp_, 400, 300);
  if (cMimeCtrl->GetMime(stamp_, &m) == 0 && m) m->SetPriority(1);

  frame_ = &AddSprite(5);
  // The four pieces close around the background: it covers x 32 to 352 and y 8 to 240, exactly
  // where the right and bottom pieces begin.
  frame_->Piece(0) = {0, 0, frame_tex_, 0, 608, 32, 248};
  frame_->Piece(1) = {352, 0, frame_tex_, 40, 608, 32, 248};
  frame_->Piece(2) = {32, 0, frame_tex_, 80, 608, 320, 8};
  frame_->Piece(3) = {32, 240, frame_tex_, 80, 624, 320, 8};
  return 0;
}

int TeikiEventWin::Move(int x, int y) {
  if (frame_) frame_->MoveTo(x, y);
  return 0;
}

int TeikiEventWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  depth_ = depth;
  if (bg_) bg_->SetLayer(depth);
  Mime* m = nullptr;
  // The picture follows the window's depth; the stamp keeps the priority given in Open.
  if (picture_ && cMimeCtrl && cMimeCtrl->GetMime(picture_, &m) == 0 && m) m->SetPriority(depth);
  if (frame_) frame_->SetLayer(depth);
  return 0;
}

// Stops whatever the motion was doing before the new bank starts. For the picture, all banks are
// hidden first and the chosen one is shown at the end, so an earlier result does not stay visible
// behind it; the stamp is left out of this.
void TeikiEventWin::PlayBank(int32_t motion, int bank, bool picture) {
  Mime* m = nullptr;
  if (!motion || !cMimeCtrl || cMimeCtrl->GetMime(motion, &m) != 0 || !m) return;
  m->StopAll();
  if (picture) m->ShowAll(0);
  // A setting of 0 means the animations are on.
  if (EnvSettings[kEnvScheduleAnim] == 0) {
    m->Play(bank);
  } else {
    // Animations off: the bank's last frame at once (the frame before a loop entry, or the stop frame).
    for (int k = 1; k < MimeCtrl::kFramesPerBank; ++k) {
      int32_t t = 0;
      // If the times run out before a stop or loop entry is found, no frame is applied.
      if (m->GetFrameTime(bank, k, &t) != 0) break;
      if (t == 0) {
        m->ApplyFrame(bank, k);
        break;
      }
      if (t == kMmLoopTime) {
        // A loop entry is not a picture itself, so the one before it is taken: with the loop at k
        // = 3, frame 2 is shown. A time of 0 at k = 3 would show frame 3.
        m->ApplyFrame(bank, k - 1);
        break;
      }
    }
  }
  if (picture) m->ShowBank(bank, 1);
}

int TeikiEventWin::PlayGreat() {
  picture_result_ = kGreat;
  PlayBank(picture_, 0, true);
  return 0;
}

// Great and ok share picture bank 0 and differ only in the recorded result; the stamp has a bank
// for each of the three.
int TeikiEventWin::PlayOk() {
  picture_result_ = kOk;
  PlayBank(picture_, 0, true);
  return 0;
}

int TeikiEventWin::PlayNg() {
  picture_result_ = kNg;
  PlayBank(picture_, 1, true);
  return 0;
}

int TeikiEventWin::StampGreat() {
  stamp_result_ = kGreat;
  PlayBank(stamp_, 0, false);
  return 0;
}

int TeikiEventWin::StampOk() {
  stamp_result_ = kOk;
  PlayBank(stamp_, 1, false);
  return 0;
}

int TeikiEventWin::StampNg() {
  stamp_result_ = kNg;
  PlayBank(stamp_, 2, false);
  return 0;
}

bool TeikiEventWin::FastForward() {
  const PadKeys* k = PADgetKeys();
  return k && (k->held & 0x200);
}

int TeikiEventWin::IsPictureDone() const {
  if (FastForward()) return 1;
  // This must match the banks the Play methods pass, or the wait would watch a bank that was never
  // started.
  const int bank = picture_result_ == kNg ? 1 : 0;
  // A missing controller or picture counts as done, so a caller waiting for 1 is not held up by a
  // motion that failed to load.
  return cMimeCtrl && picture_ && cMimeCtrl->IsPlaying(picture_, bank) ? 0 : 1;
}

int TeikiEventWin::IsStampDone() const {
  if (FastForward()) return 1;
  // Three banks here, in the order great, ok, no good, matching the Stamp methods above.
  const int bank = stamp_result_ == kNg ? 2 : stamp_result_ == kOk ? 1 : 0;
  return cMimeCtrl && stamp_ && cMimeCtrl->IsPlaying(stamp_, bank) ? 0 : 1;
}
