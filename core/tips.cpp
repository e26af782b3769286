// Tooltips: groups and items, the rest timer and the framed tip box.
#include "core/tips.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/fontset.h"
#include "core/hit_area.h"
#include "core/message.h"
#include "core/pad.h"
#include "core/tpx.h"
#include "core/ui_queries.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"

// Shows a small text box once the pointer has held still over a registered hit area. Main is the
// driver: it counts calls without movement, walks owner_table_ from owner 0 up, and asks each
// enabled group's HitTest for an item. DrawItem then paints the text into the shared text texture
// and fills parts_, and Main places and shows the one sprite built on parts_. Create and Delete
// keep owner_table_ and slots_ in step, so an owner index leads to its group's slot or holds -1.
// Hide and pointer movement both restart the wait.
Tips* cTips = nullptr;

namespace {

// A byte with bit 7 set starts a two-byte character (the text is Big5).

constexpr int kLineBreak = 18;  // a line holding this many bytes or more is finished
constexpr int kLineHeight = 14;
// Widths are counted in bytes: a single-byte character takes 6 pixels and a two-byte one 12.
constexpr int kByteWidth = 6;
constexpr int kFontSmall = 2;  // the 12-pixel font
constexpr int kOwnerNoWindow = 55;
constexpr int kOwnerNoWindow2 = 56;

}  // namespace

int TipsGroup::AddItem(int32_t hit_area, const char* text) {
  if (count >= kItems) return 3;
  Item& it = items[count];
  it.hit_area = hit_area;
  // Cut to 63 bytes without leaving half of a Big5 character at the end.
  size_t n = 0;
  // With 62 single bytes already counted, a following pair would need 64 bytes, so the copy stops
  // at 62 and the zero goes into byte 62.
  while (text[n] && n < kTextSize - 1) {
    const size_t len = plat::StartsTextPair(text[n]) ? 2 : 1;
    if (len == 2 && !text[n + 1]) break;
    if (n + len > kTextSize - 1) break;
    n += len;
  }
  std::memcpy(it.text, text, n);
  it.text[n] = '\0';
  ++count;
  return 0;
}

int TipsGroup::HitTest(int x, int y, int* item) const {
  // Groups of these two owners give way to a window under the pointer; owner 55 also gives way
  // while a body is moving or event picture 1 is active.
  if (owner == kOwnerNoWindow || owner == kOwnerNoWindow2) {
    if (UiWindowAt(x, y)) return 0;
    if (owner == kOwnerNoWindow && (UiAnyBodyMoving() || UiEventPictureActive(1))) return 0;
  }
  // Owners 30-36 show a tip only while the custom status window is the hovered one.
  if (owner >= 30 && owner <= 36 && UiHoverKind() != WinKindNumber(WinKind::CstWin)) return 0;
  // The refusals above return before this and leave *item as it was, so only a result of 1 makes
  // the item meaningful.
  if (item) *item = -1;
  if (!cHitAreaMan) return 0;
  // Where hit areas overlap, the item added first wins.
  for (int i = 0; i < count; ++i) {
    if (cHitAreaMan->HitTest(items[i].hit_area, x, y)) {
      if (item) *item = i;
      return 1;
    }
  }
  return 0;
}

int TipsGroup::DrawItem(int item, int32_t parts_texture, int32_t text_texture, SprPart* parts, int x, int y,
                        int* part_count, int* box_x, int* box_y) const {
  if (item < 0 || item >= count) return 1;
  TpxColor clear{0, 0, 0, 0};
  // One texture serves the tips of all groups, so the previous text is wiped to transparent before
  // new lines are drawn.
  TPXfillRect(text_texture, 0, 0, 256, 64, &clear);

  const TpxColor black{255, 0, 0, 0};
  const char* text = items[item].text;
  std::string line;
  int lines = 0;
  size_t widest = 0;
  auto draw = [&] {
    if (cFontSet) cFontSet->DrawText(text_texture, kFontSmall, 0, kLineHeight * lines, line.c_str(), &black);
    widest = std::max(widest, line.size());
    ++lines;
    line.clear();
  };
  for (size_t i = 0; text[i];) {
    if (plat::StartsTextPair(text[i])) {
      if (!text[i + 1]) break;  // a lead byte at the very end ends the text
      line.append(text + i, 2);
      i += 2;
    } else {
      line += text[i++];
    }
    // Tested after whole characters, so a pair is not split: 17 bytes plus a pair make a line of
    // 19 bytes, 114 pixels wide. A 63-byte text takes at most four lines, 56 pixels, which fits
    // the 64-pixel texture.
    if (line.size() >= kLineBreak) draw();
  }
  if (!line.empty()) draw();
  const int w = kByteWidth * static_cast<int>(widest);
  const int h = kLineHeight * lines;

  // Wider text moves the box left: with w = 108 it starts at 668 at most, and its right cap then
  // ends at 791.
  int bx = std::min(x, 776 - w);
  int by = y < 540 ? y + 32 : y - 8;
  if (upper == 1) by = y - 8;

  const bool one_line = h == kLineHeight;
  const int box_h = one_line ? 14 : 28;
  const int left_col = one_line ? 288 : 320, middle_col = one_line ? 272 : 304, right_col = one_line ? 293 : 325;
  int n = 0;
  parts[0] = SprPart{0, 0, parts_texture, left_col, 0, 5, box_h};
  // n ends as the number of 14-pixel middle pieces. The widest line, 114 pixels, needs 9, so with
  // two caps and the text 12 parts are used, within the 24 available.
  for (int i = 0; 14 * i < w; ++i, ++n) parts[1 + n] = SprPart{5 + 14 * i, 0, parts_texture, middle_col, 0, 14, box_h};
  parts[1 + n] = SprPart{5 + 14 * n, 0, parts_texture, right_col, 0, 6, box_h};
  parts[2 + n] = SprPart{6, 1, text_texture, 0, 0, w, h};
  *part_count = n + 3;
  *box_x = bx;
  *box_y = by;
  return 0;
}

Tips::Tips() {
  owner_table_.fill(-1);
  parts_texture_ = UiPartsTexture();
  TPXcreate(&text_texture_, 256, 64, "Tips");
  const SprRec desc = SPRdesc(1, 0, 0, parts_, 0);
  if (SPRcreate(&sprite_, &desc) == 0) SPRshow(sprite_, 0);
}

Tips::~Tips() {
  slots_.Clear();
  if (text_texture_) TPXrelease(text_texture_);
  if (sprite_) SPRrelease(&sprite_);
}

const TipsGroup* Tips::Group(int32_t handle) const { return slots_.Get(handle); }

int Tips::SearchFree(int32_t* handle) {
  const int slot = slots_.FirstFree();
  if (handle) *handle = slot < 0 ? 0 : slots_.HandleOf(slot);
  return slot < 0 ? 8 : 0;
}

int Tips::Create(int32_t* handle, int owner) {
  if (owner < 0 || owner >= kSlots) return 8;  // there is no owner-table entry to keep it in
  // An owner holds one group at a time. This refusal leaves *handle untouched, while a full slot
  // table sets it to 0.
  if (owner_table_[owner] >= 0) return 8;
  int32_t h = 0;
  if (SearchFree(&h) != 0) {
    if (handle) *handle = 0;
    ReportMessage(B5("Tips::Create"), B5("插入群組作成失敗"));
    return 8;
  }
  const int slot = slots_.SlotOf(h);
  slots_.Put(slot, std::make_unique<TipsGroup>(owner));
  owner_table_[owner] = slot;
  if (handle) *handle = h;
  return 0;
}

int Tips::Delete(int32_t* handle) {
  const int slot = handle ? slots_.SlotOf(*handle) : -1;
  if (slot < 0) return 2;
  slots_.Take(slot).reset();
  *handle = 0;
  // Without this the owner would still count as taken and Create would refuse it from then on.
  for (int32_t& entry : owner_table_)
    if (entry == slot) entry = -1;
  Hide();
  return 0;
}

int Tips::Clear(int32_t handle) {
  TipsGroup* g = slots_.Get(handle);
  if (!g) return 2;
  // Only the group on show is hidden, before its items go; a tip of another group stays up.
  if (shown_ && shown_slot_ == slots_.SlotOf(handle)) Hide();
  g->Clear();
  return 0;
}

int Tips::AddItem(int32_t handle, int32_t hit_area, const char* text) {
  if (!text || !text[0]) return 1;
  TipsGroup* g = slots_.Get(handle);
  if (!g) return 2;
  g->AddItem(hit_area, text);  // a full group adds nothing; the caller still hears 0
  return 0;
}

int Tips::SetEnable(int32_t handle, int flag) {
  TipsGroup* g = slots_.Get(handle);
  if (!g) return 2;
  g->enabled = flag;
  return 0;
}

int Tips::SetUpper(int32_t handle, int flag) {
  TipsGroup* g = slots_.Get(handle);
  if (!g) return 2;
  g->upper = flag;
  return 0;
}

int Tips::Hide() {
  shown_slot_ = -1;
  shown_ = 0;
  // After a hide, the pointer must rest for the full count again before a tip can return.
  rest_frames_ = 0;
  SPRshow(sprite_, 0);
  return 0;
}

void Tips::Main() {
  const PadMouse* m = PADgetMouse();
  // Dropping the lowest bit hides one-pixel jitter within an even-odd pair: 100 and 101 both read
  // as 100, but 102 counts as movement.
  const int x = m->x & ~1, y = m->y & ~1;
  if (x != last_x_ || y != last_y_) {
    last_x_ = x;
    last_y_ = y;
    rest_frames_ = 0;
    shown_ = 0;
    shown_slot_ = -1;
    SPRshow(sprite_, 0);
  }
  ++rest_frames_;
  // The call that saw the movement already counts as 1, so the search starts on the 30th call.
  // Once a tip is up it is not searched or drawn again until something resets shown_.
  if (rest_frames_ < kRestFrames || shown_) return;

  for (int owner = 0; owner < kSlots; ++owner) {
    const int slot = owner_table_[owner];
    const TipsGroup* group = slots_.At(slot);
    if (!group || !group->enabled) continue;
    int item = -1;
    if (!group->HitTest(x, y, &item)) continue;
    int part_count = 0, bx = 0, by = 0;
    if (group->DrawItem(item, parts_texture_, text_texture_, parts_, x, y, &part_count, &bx, &by) != 0) return;
    SprRec* rec = nullptr;
    if (SPRgetPtr(sprite_, &rec) == 0 && rec) rec->part_count = part_count;
    SPRsetXY(sprite_, bx, by);
    SPRshow(sprite_, 1);
    SPRsetLayer(sprite_, kTipLayer);
    shown_ = 1;
    shown_slot_ = slot;
    return;
  }
}
