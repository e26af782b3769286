// GalWin, the album (kind 33): one picture category at a time, 12 thumbnails a page from the unlock
// registry (locked ones veiled), the share of the category unlocked, and a small music player over
// the music list "et\10.b" whose entries the music room's list (BgmListWin) borrows.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WinSprite;

// One music entry: the music number the sound manager plays and its Big5 title.
struct BgmEntry {
  int32_t number = 0;
  char title[48] = {};
};

class GalWin : public StdWin {
 public:
  static constexpr int kX = 24, kY = 40, kW = 752, kH = 512;
  static constexpr int kMaxBgm = 52, kTitleLimit = 42;
  static constexpr int kSlots = 12, kCategories = 3;
  static constexpr int kCloseId = 1, kStripId = 2, kShareId = 3, kFirstTab = 4, kPrevPage = 10, kNextPage = 11;
  static constexpr int kTitleId = 20, kMusicRoom = 21, kPrevBgm = 22, kPauseBgm = 23, kNextBgm = 24, kPageId = 30;
  static constexpr int kNoEntry = 0xFFFF;

  GalWin();
  ~GalWin() override;

  int Open(WinOpenParam& param) override;
  int Move(int x, int y) override;
  int SetDepth(int depth) override;
  int Restore() override;
  int32_t GetTexture() const override { return tex_; }

  int LoadBgmList();
  int SetCategory(int category);
  int GetBgmIndex() const { return bgm_index_; }
  int GetBgmCount() const { return bgm_count_; }
  int GetBgmEntry(int index, BgmEntry* out) const;
  int PlayBgm(int index);
  int PlayNext();
  int PlayPrev();
  int ShowPage();
  int ShowTitle();
  // The id of the unlocked thumbnail clicked in this frame (the veil of the hovered one is lifted), or 0.
  int HitTest(const WinInput& in);

  int Category() const { return category_; }
  int Page(int category) const { return page_[static_cast<size_t>(category)]; }
  bool Stopped() const { return stopped_ != 0; }
  const std::string& ShareText() const { return share_text_; }
  const std::string& PageText() const { return page_text_; }
  const WinSprite* Pictures() const { return pictures_; }
  const WinSprite* Frame() const { return frame_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;
  bool OnClosing() override;

 private:
  int LastId(int category) const { return last_[static_cast<size_t>(category)]; }
  int LastPage() const;
  void ReleaseThumbs();
  void SetPauseImages(bool paused);

  WinOwnedSheet tex_;
  WinSprite* frame_ = nullptr;
  WinSprite* pictures_ = nullptr;
  std::array<int32_t, kSlots> thumbs_{};
  int first_id_ = 0;
  int category_ = 0;
  std::array<int, kCategories> page_{};
  std::array<int, kCategories> last_{};
  std::array<BgmEntry, kMaxBgm> bgm_{};
  int bgm_count_ = 0;
  int bgm_index_ = 0;
  int stopped_ = 0;
  std::string share_text_, page_text_;
};
