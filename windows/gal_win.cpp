// The album: its frame and tiles by category, the thumbnail pages over the unlock registry, the
// share and page labels, the music player over the music list, and its results.
#include "windows/gal_win.h"

#include <cstdio>
#include <cstring>

#include "core/gallery_man.h"
#include "core/pad.h"
#include "core/pkgf.h"
#include "core/snd_man.h"
#include "core/str.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

// Open lays out the frame, the parts and an empty picture sprite once, and ShowPage then fills in
// whatever depends on the category and page: labels, tiles, tabs and thumbnails. Category and page
// changes store their number and call ShowPage again. HitTest relies on the pieces and first_id_
// that ShowPage left behind. The music player shares only the window and its parts with the album:
// PlayBgm is the one place that starts a tune, and the previous and next buttons go through it.
CV5_WIN_FACTORY(GalWin)

namespace {
constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr TpxColor kWhite{255, 255, 255, 255};
constexpr int kLineSize = 512;
constexpr int kTiles = 24;

// Slots run four to a row. Slot 5 is column 1 of row 1, so it lies at x 208, y 200. Pictures of
// size class 2 are 108 high instead of 120, and the extra 6 centres them in the same place.
int SlotX(int i) { return 32 + 176 * (i % 4); }
int SlotY(int i, int size_class) { return 72 + 128 * (i / 4) + (size_class == 2 ? 6 : 0); }
}  // namespace

GalWin::GalWin() {
  if (cGalleryMan) cGalleryMan->GetLastIds(&last_[0], &last_[1], &last_[2]);
  LoadBgmList();
}

GalWin::~GalWin() {
  ReleaseThumbs();
  // parts_ comes from the base class and would outlive tex_, a member of this class, so it is
  // dropped here while the sheet its images name still exists.
  parts_.reset();
}

void GalWin::ReleaseThumbs() {
  for (int32_t& t : thumbs_) {
    if (t) TPXrelease(t);
    t = 0;
  }
}

// Each line holds a number, a comma and a quoted title, and is decoded before it is parsed.
// Reading stops at kMaxBgm entries, so bgm_ cannot overflow. Without the file the count stays 0,
// and PlayBgm, PlayNext and PlayPrev then return kNoEntry.
int GalWin::LoadBgmList() {
  bgm_count_ = 0;
  PkgfFile* file = PKGFfopen("et\\10.b", "rt");
  if (!file) return kNoEntry;
  char line[kLineSize];
  while (!PKGFfeof(file) && bgm_count_ < kMaxBgm) {
    if (!PKGFfgets(line, sizeof line, file)) break;
    STRdecodeLine(line);
    BgmEntry& e = bgm_[static_cast<size_t>(bgm_count_)];
    e = BgmEntry{};
    int i = STRgetInt(line, &e.number);
    if (line[i] != '\0') ++i;  // the comma
    STRgetQuoted(line + i, e.title, kTitleLimit);
    ++bgm_count_;
  }
  PKGFclose(file);
  return 0;
}

int GalWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  SetActivePolicy(ActivePolicy::FlagOnly);
  tex_.Load("win_gal1");  // the pool has reported a failure
  OpenFixed(kX, kY, kW, kH);

  // Pieces 0 to 3 are the border: top, left, right and bottom. The 24 pieces after them are the
  // background tiles, which ShowPage sets because their source depends on the category.
  frame_ = &AddSprite(4 + kTiles);
  frame_->Piece(0) = {0, 0, tex_, 0, 0, 752, 32};
  frame_->Piece(1) = {0, 32, tex_, 0, 32, 8, 440};
  frame_->Piece(2) = {744, 32, tex_, 744, 32, 8, 440};
  frame_->Piece(3) = {0, 472, tex_, 0, 472, 752, 40};

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 160, 0)) c->SetSize(32, 32);
  if (auto* s = parts.Add<WMparts_ImageStrip>(kStripId, 192, 0)) {
    s->SetCellCount(3);
    const int src[3] = {184, 0, 368};
    // The three category labels lie on the same spot with size 0; ShowPage gives a size to the
    // chosen one alone.
    for (int i = 0; i < 3; ++i) s->SetCell(i, {0, 0, tex_, src[i], 520, 0, 0});
  }
  if (auto* t = parts.Add<WMparts_StaticText>(kShareId, 386, 8)) {
    t->AllocSize(64, 16);
    t->SetTextColor(kBlack);
  }
  for (int c = 0; c < kCategories; ++c)
    if (auto* b = parts.Add<WMparts_ImageButton>(kFirstTab + c, 448 + 40 * c, 0)) {
      b->SetSize(32, 32);
      b->SetNormalImage({0, 0, tex_, 448 + 40 * c, 0, 32, 32});
      b->SetDisabledImage({0, 0, tex_, 912 + 40 * c, 440, 32, 32});
      b->SetHoverImage({0, 0, tex_, 752 + 40 * c, 480, 32, 32});
      b->SetPressedImage({0, 0, tex_, 872 + 40 * c, 480, 32, 32});
    }
  const SprPart sets[3] = {
      {0, 0, tex_, 912, 24, 112, 32}, {0, 0, tex_, 912, 56, 112, 32}, {0, 0, tex_, 912, 88, 112, 32}};
  const struct {
    int id, x;
    const char* text;
  } pages[2] = {{kPrevPage, 0, "上一頁"}, {kNextPage, 644, "下一頁"}};
  for (const auto& p : pages)
    if (auto* b = parts.Add<WMparts_TandTButton>(p.id, p.x, 480)) {
      b->SetSize(112, 32);
      b->SetNormalImages(1, &sets[0]);
      b->SetSpareImages(1, &sets[0]);
      b->SetHoverImages(1, &sets[1]);
      b->SetPressedImages(1, &sets[2]);
      b->AllocTextSize(112, 16);
      b->SetTextColor(kBlack);
      b->SetText(0, 0, B5(p.text));
      b->SetTextOffset(24, 8);
      b->SetSelected(0);
    }
  if (auto* t = parts.Add<WMparts_StaticText>(kTitleId, 184, 488)) {
    t->AllocSize(320, 16);
    t->SetTextColor(kBlack);
  }
  const struct {
    int id, x, y;
  } player[4] = {{kMusicRoom, 152, 128}, {kPrevBgm, 512, 160}, {kPauseBgm, 544, 192}, {kNextBgm, 576, 224}};
  for (const auto& p : player)
    if (auto* b = parts.Add<WMparts_ImageButton>(p.id, p.x, 484)) {
      b->SetSize(24, 24);
      b->SetNormalImage({0, 0, tex_, 920, p.y, 24, 24});
      b->SetDisabledImage({0, 0, tex_, 920, p.y, 24, 24});
      b->SetHoverImage({0, 0, tex_, 952, p.y, 24, 24});
      b->SetPressedImage({0, 0, tex_, 984, p.y, 24, 24});
    }
  if (auto* t = parts.Add<WMparts_StaticText>(kPageId, 608, 48)) {
    t->AllocSize(128, 32);
    t->SetTextColor(kWhite);
  }

  // Two pieces per slot: 2 * i is the picture and 2 * i + 1 the veil over it. ShowPage and HitTest
  // both depend on this order.
  pictures_ = &AddSprite(2 * kSlots);
  PlayBgm(param.count);  // an index out of range plays nothing
  ShowPage();
  return 0;
}

int GalWin::Move(int x, int y) {
  if (frame_) frame_->MoveTo(x, y);
  return 0;
}

int GalWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  depth_ = depth;
  if (frame_) frame_->SetLayer(depth);
  if (parts_) parts_->SetPriorityAll(depth);
  if (pictures_) pictures_->SetLayer(depth);
  return 0;
}

int GalWin::Restore() {
  ShowTitle();
  if (parts_) parts_->RedrawAll();
  return ShowPage();
}

int GalWin::SetCategory(int category) {
  if (category < 0 || category >= kCategories) return kNoEntry;
  category_ = category;
  ShowPage();
  return 0;
}

// Pages count from 0 and hold 12 entries: a last id of 12 gives page 0, and 13 gives page 1. An
// empty category still has page 0.
int GalWin::LastPage() const {
  const int last = LastId(category_);
  return last > 0 ? (last - 1) / 12 : 0;
}

int GalWin::ShowPage() {
  const int c = category_;
  // Each category keeps its own page number, so returning to a tab shows the page it was left on.
  const int p = page_[static_cast<size_t>(c)];
  const int last = LastId(c);
  int open[3] = {};
  if (cGalleryMan) cGalleryMan->CountOpen(&open[0], &open[1], &open[2]);
  char text[64];
  // A category without entries shows a share of 0.
  std::snprintf(text, sizeof text, B5("%3d％"), last > 0 ? open[c] * 100 / last : 0);
  share_text_ = text;
  std::snprintf(text, sizeof text, B5("頁面　　%d/%d"), p + 1, LastPage() + 1);
  page_text_ = text;
  // The labels are cleared first, so that a shorter text leaves nothing of the longer one before it.
  if (parts_) {
    if (auto* t = parts_->Find<WMparts_StaticText>(kShareId)) {
      t->Fill(nullptr);
      t->SetText(0, 0, share_text_.c_str());
    }
    if (auto* t = parts_->Find<WMparts_StaticText>(kPageId)) {
      t->Fill(nullptr);
      t->SetText(0, 0, page_text_.c_str());
    }
  }

  if (frame_)
    for (int i = 0; i < kTiles; ++i) {
      // Six columns by four rows of 128-pixel tiles. The last column is cut to 96 and the last row
      // to 56, so the tiles end at x 744 and y 472, where the right and bottom borders begin.
      const int col = i % 6, row = i / 6;
      frame_->Piece(4 + i) = {8 + 128 * col,       32 + 128 * row,     tex_, c * 128 + 8, 32,
                              col == 5 ? 96 : 128, row == 3 ? 56 : 128};
    }

  if (parts_) {
    if (auto* s = parts_->Find<WMparts_ImageStrip>(kStripId))
      for (int i = 0; i < kCategories; ++i) s->SetCellSize(i, i == c ? 176 : 0, i == c ? 32 : 0);
    // The tab of the current category is disabled and the other two are enabled.
    for (int i = 0; i < kCategories; ++i)
      if (auto* b = parts_->Find<WMparts_ImageButton>(kFirstTab + i)) b->SetEnable(i == c ? 0 : 1);
  }

  if (!pictures_) return 0;
  // The pieces are blanked before ReleaseThumbs, so that none still names a released texture, and
  // slots past the last entry stay empty.
  for (int i = 0; i < pictures_->PieceCount(); ++i) pictures_->Piece(i) = SprPart{};
  // Ids are the category times 1000 plus an entry number from 1, with 1000 added: category 1, page
  // 2 starts at 1000 + 24 + 1001 = 2025. The remainder by 1000 is therefore the entry number
  // compared with the last one.
  first_id_ = c * 1000 + p * 12 + 1001;
  ReleaseThumbs();
  for (int i = 0; i < kSlots; ++i) {
    const int id = first_id_ + i;
    if (id % 1000 > last) break;
    char name[GalleryMan::kNameSize] = {};
    int size_class = 0, unlocked = 0;
    if (cGalleryMan) cGalleryMan->GetEntry(id, name, &size_class, &unlocked);
    const int x = SlotX(i), y = SlotY(i, size_class);
    const int h = size_class == 2 ? 108 : 120;
    SprPart& pic = pictures_->Piece(2 * i);
    SprPart& veil = pictures_->Piece(2 * i + 1);
    if (unlocked) {
      char path[64];
      std::snprintf(path, sizeof path, "gal\\%s", name);
      int32_t& t = thumbs_[static_cast<size_t>(i)];
      if (TPXload(&t, path) != 0) t = 0;  // the pool has reported it
      pic = {x, y, t, 0, 0, 160, h};
      veil = {x, y, tex_, 752, size_class == 2 ? 0 : 114, 160, size_class == 2 ? 107 : 120};
    } else {
      pic = {x, y, tex_, 752, size_class == 2 ? 240 : 352, 160, h};
    }
  }
  return 0;
}

// Works in window coordinates, on the pieces ShowPage placed. Each unlocked slot gets its veil
// back at the picture's size, then the slot under the mouse has its veil shrunk to nothing, so the
// lifted veil follows the mouse from call to call. Locked slots are passed over and can't be
// clicked. The right and bottom edges are exclusive.
int GalWin::HitTest(const WinInput& in) {
  if (!pictures_ || !cGalleryMan) return 0;
  const int mx = in.mouse_x - x_, my = in.mouse_y - y_;
  const PadMouse* m = PADgetMouse();
  const bool pressed = m && (m->pressed & 1);
  for (int i = 0; i < kSlots; ++i) {
    const int id = first_id_ + i;
    if (id % 1000 > LastId(category_)) break;
    if (!cGalleryMan->IsOpen(id)) continue;
    const SprPart& pic = pictures_->Piece(2 * i);
    SprPart& veil = pictures_->Piece(2 * i + 1);
    veil.width = pic.width;
    veil.height = pic.height;
    if (mx >= pic.x && mx < pic.x + pic.width && my >= pic.y && my < pic.y + pic.height) {
      veil.width = veil.height = 0;
      if (pressed) return id;
    }
  }
  return 0;
}

// Besides drawing the title, this clears stopped_ and puts the pause image back; PlayBgm relies on
// that when a new tune starts while the old one is stopped.
int GalWin::ShowTitle() {
  if (auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kTitleId) : nullptr) {
    t->Fill(nullptr);
    t->SetTextColor(kBlack);
    if (bgm_index_ >= 0 && bgm_index_ < bgm_count_) t->SetText(0, 0, bgm_[static_cast<size_t>(bgm_index_)].title);
  }
  stopped_ = 0;
  SetPauseImages(false);
  return 0;
}

void GalWin::SetPauseImages(bool paused) {
  auto* b = parts_ ? parts_->Find<WMparts_ImageButton>(kPauseBgm) : nullptr;
  if (!b) return;
  const int y = paused ? 256 : 192;
  b->SetNormalImage({0, 0, tex_, 920, y, 24, 24});
  b->SetDisabledImage({0, 0, tex_, 920, y, 24, 24});
  b->SetHoverImage({0, 0, tex_, 952, y, 24, 24});
  b->SetPressedImage({0, 0, tex_, 984, y, 24, 24});
}

// The entry is cleared before the index is checked, so a caller that ignores kNoEntry gets number
// 0 and an empty title. A null out merely tests the index.
int GalWin::GetBgmEntry(int index, BgmEntry* out) const {
  if (out) *out = BgmEntry{};
  if (index < 0 || index >= bgm_count_) return kNoEntry;
  if (out) *out = bgm_[static_cast<size_t>(index)];
  return 0;
}

// A bad index is refused before anything changes, so the current tune and its title stay.
int GalWin::PlayBgm(int index) {
  if (index < 0 || index >= bgm_count_) return kNoEntry;
  bgm_index_ = index;
  if (lpcSndMan) lpcSndMan->LoadPlayMusic(bgm_[static_cast<size_t>(index)].number, 1);
  ShowTitle();
  return 0;
}

// Both directions wrap around: with 5 entries, the one before index 0 is (0 + 5 - 1) % 5 = 4. The
// count is tested first because a remainder by 0 is undefined.
int GalWin::PlayNext() { return bgm_count_ > 0 ? PlayBgm((bgm_index_ + 1) % bgm_count_) : kNoEntry; }
int GalWin::PlayPrev() { return bgm_count_ > 0 ? PlayBgm((bgm_index_ + bgm_count_ - 1) % bgm_count_) : kNoEntry; }

bool GalWin::OnBeforeParts(WinInput&) { return active_ && backmost_ != 1; }

void GalWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose) {
    backmost_ = 1;
    Cancel();
    return;
  }
  if (in.event == kPartEvClick) {
    const int v = in.value;
    if (v >= kFirstTab && v < kFirstTab + kCategories) {
      SetCategory(v - kFirstTab);
      return;
    }
    int& page = page_[static_cast<size_t>(category_)];
    if (v == kPrevPage || v == kNextPage) {
      if (v == kPrevPage && page > 0) {
        --page;
        ShowPage();
      } else if (v == kNextPage && page < LastPage()) {
        ++page;
        ShowPage();
      }
      // The page button's state is reset even when there was no page to turn to. Unlike the other
      // buttons, the page buttons don't return here, so HitTest still runs.
      if (auto* b = parts_ ? parts_->Find<WMparts_TandTButton>(v) : nullptr) b->SetState(0);
    } else if (v == kMusicRoom) {
      Decide(kMusicRoom);
      SetActive(0);
      return;
    } else if (v == kPrevBgm) {
      PlayPrev();
      return;
    } else if (v == kNextBgm) {
      PlayNext();
      return;
    } else if (v == kPauseBgm) {
      if (!stopped_) {
        if (lpcSndMan) lpcSndMan->StopMusic();
        stopped_ = 1;
        SetPauseImages(true);
      } else {
        if (lpcSndMan) lpcSndMan->ResumeMusic();
        stopped_ = 0;
        SetPauseImages(false);
      }
      return;
    }
  }
  // Picture ids start at 1001, so the owner can tell such a result from kMusicRoom, which is 21.
  if (const int id = HitTest(in); id > 0) {
    Decide(id);
    SetActive(0);
  }
  const PadMouse* m = PADgetMouse();
  if (m && (m->pressed & 2)) Cancel();
}

bool GalWin::OnClosing() {
  if (lpcSndMan) lpcSndMan->StopMusic();
  return true;
}
