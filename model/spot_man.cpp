// The place manager: the place list, the opening rules at the start of an outing, the hour values of
// each place, the icons and their hit tests, the place picture with its slide, and the visit counters'
// save block.
#include "model/spot_man.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/flag_array.h"
#include "core/message.h"
#include "core/pad.h"
#include "core/pkgf.h"
#include "core/str.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/sch_man.h"
#include "model/tomodachi.h"
#include "platform/big5.h"
#include "script/meve_sys.h"

namespace {

constexpr int kFail = 0xffff;
constexpr int kLineSize = 512;
// The fixed place of the picture for a selected spot, and one end of its slide.
constexpr int kPicX = 304, kPicY = 128;
constexpr int kRecordSize = 128;  // one place and stage in the hour table: 8 hours of four values
// Start passes over a place with this id, so its hour values are neither cleared nor read from the
// table.
constexpr int kNoRecordId = 99;

// The buffer starts zeroed, so a line with too few fields gives an empty string.
std::string Quoted(const std::vector<std::string>& f, size_t i, int len) {
  std::vector<char> buffer(static_cast<size_t>(len), '\0');
  if (i < f.size()) STRgetQuoted(f[i].c_str(), buffer.data(), len);
  return buffer.data();
}

int Int(const std::vector<std::string>& f, size_t i) {
  int v = 0;
  if (i < f.size()) STRgetInt(f[i].c_str(), &v);
  return v;
}

bool FriendMet(int id) {
  Tomodachi* f = nullptr;
  return cCharaMan && cCharaMan->GetFriend(id, &f) == 0 && f && f->IsMet();
}

// Gives 0 when the friend cannot be reached, so a rule that asks for a minimum value treats the
// friend as below it.
int FriendValue(int id, int i) {
  Tomodachi* f = nullptr;
  int v = 0;
  if (cCharaMan && cCharaMan->GetFriend(id, &f) == 0 && f) f->GetParam(i, &v);
  return v;
}

int DaughterFlag(int n) {
  FlagArray* flags = nullptr;
  if (!cMusume || cMusume->GetFlags(&flags) != 0 || !flags) return 0;
  return flags->Get(n);
}

// The classmate whose house place 34 may become.
const char* ClassmateName() { return B5("林美華"); }

}  // namespace

// ---- BaseSpot ----

BaseSpot::BaseSpot() {
  std::snprintf(name_, sizeof name_, "%s", B5("？設施名稱"));
  std::snprintf(comment_, sizeof comment_, "%s", B5("？說明"));
}

// A kind outside 0-16 is refused before anything changes, so the old position and picture remain.
int BaseSpot::SetIconTypeAndXY(int kind, int x, int y) {
  if (kind < 0 || kind > 16) {
    ReportMessage(B5("BaseSpot::SetIconTypeAndXY"), FormatMessage(B5("圖示種類(%04Xh)異常"), kind));
    return kFail;
  }
  x_ = x;
  y_ = y;
  if (kind == 0) {
    src_x_ = src_y_ = hover_x_ = hover_y_ = 0;
  } else {
    // Kinds 1-16 lie six to a row in cells of 32 pixels, with the hover pictures in a second block
    // below. Kind 8 is column 1, row 1: normal picture at (40, 352), hover picture at (40, 456).
    const int c = (kind - 1) % 6, r = (kind - 1) / 6;
    src_x_ = hover_x_ = static_cast<int16_t>(8 + 32 * c);
    src_y_ = static_cast<int16_t>(320 + 32 * r);
    hover_y_ = static_cast<int16_t>(424 + 32 * r);
  }
  icon_w_ = icon_h_ = 32;
  return 0;
}

int BaseSpot::SetName(const char* text) {
  std::snprintf(name_, sizeof name_, "%s", text ? text : "");
  return 0;
}

// There is no size argument: the buffer must be able to hold the whole of name_.
int BaseSpot::GetName(char* buffer) const {
  std::memcpy(buffer, name_, std::strlen(name_) + 1);
  return 0;
}

int BaseSpot::SetComment(const char* text) {
  std::snprintf(comment_, sizeof comment_, "%s", text ? text : "");
  return 0;
}

// As with GetName, the caller's buffer must have room for all of comment_.
int BaseSpot::GetComment(char* buffer) const {
  std::memcpy(buffer, comment_, std::strlen(comment_) + 1);
  return 0;
}

// Writes the normal picture first and swaps in the hover picture only on a hit, so an icon returns
// to normal once the mouse has left. The result is 0 for no hit, 1 for hover and 2 for a click. A
// disabled place leaves the part untouched.
int BaseSpot::HitTest(int scroll_x, int scroll_y, SprPart* part) const {
  if (!enabled_) return 0;
  part->x = x_;
  part->y = y_;
  part->src_x = src_x_;
  part->src_y = src_y_;
  part->width = icon_w_;
  part->height = icon_h_;
  const PadMouse* m = PADgetMouse();
  if (!m) return 0;
  // Turns the mouse position into map coordinates, the reverse of the shift made in SetScroll.
  // With scroll 300 and the mouse at 210, an icon at x 500 is hit, because 510 lies within
  // 500-531.
  const int mx = m->x + scroll_x, my = m->y + scroll_y;
  if (mx < x_ || mx >= x_ + icon_w_ || my < y_ || my >= y_ + icon_h_) return 0;
  part->src_x = hover_x_;
  part->src_y = hover_y_;
  return m->drag_state == 3 ? 2 : 1;
}

void BaseSpot::GetIconSize(int* width, int* height) const {
  *width = icon_w_;
  *height = icon_h_;
}

void BaseSpot::ClearHours() { std::memset(hours_, 0, sizeof hours_); }

int BaseSpot::SetHour(int hour, const int32_t values[4]) {
  // Hours 10-18 map to rows 0-8. Start fills only 11-18, so hour 10 keeps the zeros of ClearHours.
  if (hour < 10 || hour > 18) return kFail;
  std::memcpy(hours_[hour - 10], values, sizeof hours_[0]);
  return 0;
}

// Returns how many of the four values are not 0. An hour outside 10-18 returns 0 without writing
// values, so the caller has to clear them first.
int BaseSpot::GetHour(int hour, int32_t values[4]) const {
  if (hour < 10 || hour > 18) return 0;
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    values[i] = hours_[hour - 10][i];
    if (values[i] != 0) ++count;
  }
  return count;
}

// ---- SpotMan ----

SpotMan::SpotMan() : icon_parts_(new SprPart[kSpotSlots]()) {
  // Place slot i is drawn through icon_parts_[i]. The sprites receive the addresses of the parts,
  // and later code changes those parts in place.
  const SprRec icons = SPRdesc(182, 0, 0, icon_parts_.get(), kSpotSlots);
  SPRcreate(&icon_sprite_, &icons);
  const SprRec picture = SPRdesc(181, kPicX, kPicY, &picture_part_);
  SPRcreate(&picture_sprite_, &picture);
}

SpotMan::~SpotMan() {
  for (auto& p : places_) p.reset();
  if (icon_sprite_) SPRrelease(&icon_sprite_);
  if (picture_sprite_) SPRrelease(&picture_sprite_);
  // Releases the texture of a picture that is still open.
  ClosePicture();
}

int SpotMan::LoadSpotList() {
  PkgfFile* file = PKGFfopen("et\\50.b", "rt");
  if (!file) return kFail;
  char line[kLineSize];
  while (!PKGFfeof(file)) {
    if (!PKGFfgets(line, sizeof line, file)) break;
    STRdecodeLine(line);
    const std::vector<std::string> f = StrSplitFields(line);
    int32_t handle = 0;
    // The fields of a line are id, area, kind, x, y, name and up to three comment lines; note that
    // area is passed before id. When no slot is free the line is skipped.
    if (CreateSpot(&handle, Int(f, 1), Int(f, 0), Int(f, 3), Int(f, 4), Int(f, 2)) != 0) continue;
    SetSpotName(handle, Quoted(f, 5, 64).c_str());
    std::string comment = Quoted(f, 6, 64);
    // Empty comment fields add no newline, so the text has no blank lines.
    for (size_t i = 7; i <= 8; ++i) {
      const std::string more = Quoted(f, i, 64);
      if (!more.empty()) comment += "\n" + more;
    }
    SetSpotComment(handle, comment.c_str());
  }
  PKGFclose(file);
  return 0;
}

// Moves at most one state per call, and the picture's slide goes on in whatever state this is.
// kClicked has no case here: the selection stands until another method, such as ClearSelect, sets
// the state.
void SpotMan::Main() {
  if (!enabled_) return;
  UpdatePicture();
  switch (state_) {
    case 0:
      hover_id_ = selected_id_ = 0;
      SetScroll(0, 0);
      state_ = 1;
      break;
    case kBuildIcons:
      for (int i = 0; i < kSpotSlots; ++i) {
        SprPart& part = icon_parts_[static_cast<size_t>(i)];
        const Spot* s = places_[static_cast<size_t>(i)].get();
        if (!s) continue;
        // A disabled place gets a part of size 0 and so shows nothing. HitTest does not write to
        // the part of a disabled place, so the size stays 0.
        if (s->IsEnable()) {
          int w = 0, h = 0;
          s->GetIconSize(&w, &h);
          part.width = w;
          part.height = h;
        } else {
          part.width = part.height = 0;
        }
      }
      state_ = kShow;
      break;
    case kShow:
      SPRshow(icon_sprite_, 1);
      state_ = kHitTest;
      break;
    case kHitTest: TestHover(); break;
    case kClose:
      SPRshow(icon_sprite_, 0);
      if (picture_texture_) ClosePicture();
      state_ = kClosed;
      break;
    default: break;
  }
}

// Goes through all the slots even after a hit, because HitTest also restores the normal picture of
// icons the mouse has left. Where icons overlap, the later slot wins.
void SpotMan::TestHover() {
  hover_id_ = selected_id_ = 0;
  for (int i = 0; i < kSpotSlots; ++i) {
    const Spot* s = places_[static_cast<size_t>(i)].get();
    if (!s) continue;
    const int r = s->HitTest(scroll_x_, scroll_y_, &icon_parts_[static_cast<size_t>(i)]);
    if (r > 0) hover_id_ = s->GetId();
    if (r == 2) {
      selected_id_ = s->GetId();
      state_ = kClicked;
    }
  }
}

// Prepares an outing: hour values first, then every place opened, then the closing rules. Changes
// of state made here take effect at the next Main.
int SpotMan::Start() {
  state_ = kBuildIcons;
  hover_id_ = selected_id_ = 0;
  const int stage = DaughterParamValue(0x500);
  if (PkgfFile* file = PKGFfopen("et\\spdb.b", "rb")) {
    for (auto& p : places_) {
      if (!p || p->GetId() == kNoRecordId) continue;
      p->ClearHours();
      // Ids below 1 have no record; a record the file does not hold whole leaves the hours at 0.
      const int id = p->GetId();
      if (id < 1) continue;
      // Each id owns three records in a row, one per stage. Id 2 at stage 1 starts at ((2 - 1) * 3
      // + 1) * 128 = 512.
      PKGFfseek(file, ((id - 1) * 3 + stage) * kRecordSize, 0);
      int32_t record[8][4] = {};
      if (PKGFfread(record, 1, sizeof record, file) != static_cast<int>(sizeof record)) continue;
      for (int i = 0; i < 8; ++i) p->SetHour(11 + i, record[i]);
    }
    PKGFclose(file);
  }
  // A missing hour table keeps the previous hour values; the trace sink has no output.
  EnableAll();
  // The rules only ever close places. Without EnableAll before them, a place closed at an earlier
  // outing would stay closed after its condition was met.
  ApplyOpeningRules();
  return 0;
}

void SpotMan::ApplyOpeningRules() {
  // Counts how many of places 25, 26 and 27 are closed; the last rule uses it for place 24.
  int closed = 0;
  if (!FriendMet(0x6602)) DisableSpot(23);
  // An unreachable friend has value 0 and so closes both places.
  if (FriendValue(0x660A, 3) < 300) {
    DisableSpot(25);
    DisableSpot(26);
    closed = 2;
  }
  if (!FriendMet(0x660C)) DisableSpot(28);
  if (!FriendMet(0x6606)) DisableSpot(29);
  if (!FriendMet(0x6605)) DisableSpot(69);
  if (!FriendMet(0x6604)) DisableSpot(70);
  if (!FriendMet(0x660E)) {
    DisableSpot(71);
    DisableSpot(72);
  }
  if (!cSchMan || cSchMan->GetCount(1102, 5) <= 0) {
    DisableSpot(27);
    ++closed;
  }
  // Flag 79 decides whether place 34 opens at all. Its name and comment are set anew at each
  // start, since they depend on script cell 183 and flag 125: a cell of 0 or less keeps the first
  // name, a higher one gives the empty house if flag 125 is set and the classmate's house
  // otherwise.
  if (DaughterFlag(79) == 0) {
    DisableSpot(34);
  } else {
    BaseSpot* house = nullptr;
    if (SearchSpot(34, &house) == 0) {
      house->SetName(B5("鬼屋"));
      house->SetComment(B5("　謠傳會出現鬼怪的古老洋館"));
      int32_t cell = 0;
      if (cMeveSys) cMeveSys->Peek(183, &cell);
      if (cell > 0) {
        if (DaughterFlag(125) > 0) {
          house->SetName(B5("空屋"));
          house->SetComment(B5("　好像沒有人居住的樣子......"));
        } else {
          const std::string name = std::string(ClassmateName()) + B5("的房子");
          const std::string comment = std::string(B5("　同班同學")) + ClassmateName() + B5("的家");
          house->SetName(name.c_str());
          house->SetComment(comment.c_str());
        }
      }
    }
  }
  // Reached only by 2 + 1, so place 24 closes when 25, 26 and 27 are all closed and stays open if
  // one of them is open.
  if (closed == 3) DisableSpot(24);
}

int SpotMan::SetIconTexture(int32_t texture) {
  SPRsetPartsTexture(icon_parts_.get(), texture, kSpotSlots);
  return 0;
}

int SpotMan::SetScroll(int x, int y) {
  scroll_x_ = x;
  scroll_y_ = y;
  // The icons move against the scroll, so the sprite gets the negative offset; HitTest adds the
  // same scroll back to the mouse.
  SPRsetXY(icon_sprite_, -x, -y);
  return 0;
}

// The way back from a click: it drops the selection and the picture, and kShow makes Main show the
// icons and resume hit tests.
int SpotMan::ClearSelect() {
  hover_id_ = selected_id_ = 0;
  ClosePicture();
  state_ = kShow;
  return 0;
}

int SpotMan::CreateSpot(int32_t* handle, int area, int id, int x, int y, int kind) {
  *handle = SearchFreeSpotHandle();
  // Handle 0 stands for "no free slot". The low 16 bits of a real handle are the slot number, and
  // places_ owns the object put there.
  if (*handle == 0) return kFail;
  auto spot = std::make_unique<Spot>();
  spot->SetId(id);
  spot->SetArea(area);
  spot->SetIconTypeAndXY(kind, x, y);
  places_[static_cast<size_t>(*handle & 0xFFFF)] = std::move(spot);
  return 0;
}

int32_t SpotMan::SearchFreeSpotHandle() const {
  for (int i = 0; i < kSpotSlots; ++i)
    if (!places_[static_cast<size_t>(i)]) return kSpotHandleBase | i;
  ReportMessage(B5("SpotMan::SearchFreeSpotHandle"), B5("無法發現地點控制空檔"));
  return 0;
}

int SpotMan::ResetAll() {
  ClosePicture();
  for (auto& p : places_)
    if (p) p->Reset();
  hover_id_ = selected_id_ = 0;
  return 0;
}

int SpotMan::SetSpotName(int32_t handle, const char* text) {
  // Strips the base bits from the handle. A slot out of range or empty fails instead of being
  // used.
  const int slot = handle & 0xFFFF;
  if (slot >= kSpotSlots || !places_[static_cast<size_t>(slot)]) return kFail;
  return places_[static_cast<size_t>(slot)]->SetName(text);
}

int SpotMan::SetSpotComment(int32_t handle, const char* text) {
  const int slot = handle & 0xFFFF;
  if (slot >= kSpotSlots || !places_[static_cast<size_t>(slot)]) return kFail;
  return places_[static_cast<size_t>(slot)]->SetComment(text);
}

// Returns the first match in slot order. The pointer still belongs to places_ and must not be
// deleted by the caller.
int SpotMan::SearchSpot(int id, BaseSpot** out) const {
  for (const auto& p : places_)
    if (p && p->GetId() == id) {
      *out = p.get();
      return 0;
    }
  *out = nullptr;
  return kFail;
}

int SpotMan::ClearComeIn() {
  for (auto& p : places_)
    if (p) p->ClearComeIn();
  return 0;
}

int SpotMan::EnableAll() {
  for (auto& p : places_)
    if (p) p->Enable();
  return 0;
}

// An id that no place has is ignored, so the opening rules may name places missing from the list.
int SpotMan::DisableSpot(int id) {
  BaseSpot* s = nullptr;
  if (SearchSpot(id, &s) == 0) s->Disable();
  return 0;
}

int SpotMan::GetSpotHour(int id, int32_t values[4]) const {
  // Needed because GetHour writes nothing for an hour outside its range, which includes the 0 used
  // when there is no calendar.
  for (int i = 0; i < 4; ++i) values[i] = 0;
  BaseSpot* s = nullptr;
  if (SearchSpot(id, &s) != 0) return 0;
  return s->GetHour(cCalendar ? cCalendar->GetHour() : 0, values);
}

int SpotMan::OpenPicture(int n) {
  const PadMouse* m = PADgetMouse();
  const int mx = m ? m->x : 0, my = m ? m->y : 0;
  // Releases the previous texture before its handle is overwritten below.
  ClosePicture();
  char name[32];
  std::snprintf(name, sizeof name, "ode\\sg%02d", n);
  TPXload(&picture_texture_, name);
  picture_part_ = SprPart{0, 0, picture_texture_, 0, 0, 192, 256};
  // With nothing selected the picture opens beside the mouse: 40 to the right in the left half,
  // else 224 to the left, which is its width of 192 plus a gap of 32. Vertically it is centred on
  // the mouse and kept within 0-440. The mouse at (500, 350) gives x 276, and y 222 would end at
  // 478, so y becomes 184.
  if (selected_id_ == 0) {
    pic_x_ = mx < 400 ? mx + 40 : mx - 224;
    pic_y_ = my < 128 ? 0 : my - 128;
    if (pic_y_ + 256 > 440) pic_y_ = 184;
  } else {
    pic_x_ = kPicX;
    pic_y_ = kPicY;
  }
  SPRsetXY(picture_sprite_, pic_x_, pic_y_);
  return 0;
}

// A direction other than 0 slides from the fixed place to where the picture was opened, and 0
// slides the other way. pic_x_ and pic_y_ do not change, so the slide can be reversed later.
int SpotMan::SlidePicture(int direction) {
  if (!picture_texture_) return kFail;
  if (direction != 0) {
    from_x_ = kPicX, from_y_ = kPicY, to_x_ = pic_x_, to_y_ = pic_y_;
  } else {
    from_x_ = pic_x_, from_y_ = pic_y_, to_x_ = kPicX, to_y_ = kPicY;
  }
  slide_ = std::make_unique<ValueTrack>();
  slide_->SetCount(2);
  slide_->SetLoop(0);
  slide_->SetDuration(100);
  // The track runs from 0 to 1 and serves as the fraction of the way for both axes.
  slide_->SetKey(0, 0.0, 0.0);
  slide_->SetKey(1, 1.0, 1.0);
  slide_->Start();
  return 0;
}

void SpotMan::UpdatePicture() {
  if (!picture_texture_ || !slide_) return;
  double t = 0.0;
  slide_->GetValue(&t);
  // From x 100 to 304, a fraction of 0.5 gives 100 + 204 * 0.5 = 202.
  int x = static_cast<int>(from_x_ + (to_x_ - from_x_) * t);
  int y = static_cast<int>(from_y_ + (to_y_ - from_y_) * t);
  // Sets the exact end position, so rounding cannot leave the picture short of it, and drops the
  // track so that later calls do nothing.
  if (slide_->IsDone()) {
    slide_.reset();
    x = to_x_;
    y = to_y_;
  }
  SPRsetXY(picture_sprite_, x, y);
}

// Clears the part first, so that it no longer names the texture being released. It may be called
// with no picture open, as OpenPicture and ResetAll do.
int SpotMan::ClosePicture() {
  picture_part_ = SprPart{};
  if (picture_texture_) TPXrelease(picture_texture_);
  picture_texture_ = 0;
  slide_.reset();
  return 0;
}

// Writes three numbers per place and then three zeros as the end mark. Load stops at id 0, so a
// place with that id would cut the list short.
int SpotMan::Save(ByteWriter& w) const {
  for (const auto& p : places_)
    if (p) {
      w.Put<int32_t>(p->GetId());
      w.Put<int32_t>(p->GetRaiten());
      w.Put<int32_t>(p->GetComeIn());
    }
  w.Put<int32_t>(0);
  w.Put<int32_t>(0);
  w.Put<int32_t>(0);
  return 0;
}

int SpotMan::Load(ByteReader& r) {
  // The whole block is read before anything changes: a save cut before its end triple fails the
  // stream and leaves every counter as it was, instead of reading on for ever.
  struct Triple {
    int32_t id, raiten, come_in;
  };
  std::vector<Triple> triples;
  for (;;) {
    Triple t{};
    if (!r.Get(t.id) || !r.Get(t.raiten) || !r.Get(t.come_in)) return kFail;
    if (t.id == 0) break;
    triples.push_back(t);
  }
  for (const Triple& t : triples) {
    BaseSpot* s = nullptr;
    // Records are matched by id and not by slot, so the place list must be loaded first. An
    // unknown id is reported and the rest still load; places absent from the save keep their
    // counters.
    if (SearchSpot(t.id, &s) != 0) {
      ReportMessage(B5("SpotMan::Load"), FormatMessage(B5("地點編號%d的地點不存在"), t.id));
      continue;
    }
    s->SetRaiten(t.raiten);
    s->SetComeIn(t.come_in);
  }
  return 0;
}

// Clears both counters of each place, while ClearComeIn leaves the raiten counter alone.
void SpotMan::ClearCounters() {
  for (auto& p : places_)
    if (p) {
      p->ClearRaiten();
      p->ClearComeIn();
    }
}
