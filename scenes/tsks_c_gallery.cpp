// The gallery's states: the backdrop's fade from black, the category menu, the album, the music room
// and the picture view each over a full-screen veil, and the fade back to the title.
#include "scenes/tsks_c_gallery.h"

#include <algorithm>

#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "platform/big5.h"
#include "windows/gal_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// Runs the gallery as a loop between a category menu and the album, with two side trips from the
// album: the music room and a single picture. Each side trip opens a full-screen window first and
// its own window over it, then closes them in reverse and returns to the album, which stays open
// beneath. Windows are held as handles where 0 means none, and Poll treats a missing window as
// cancelled, so a window that failed to open leads back instead of stalling.
CV5_TASK_FACTORY(Tsks_c_gallery)

namespace {
constexpr int kStep = 8;  // colour change a frame
constexpr int kMenuTitle = 5;
bool WindowsIdle() { return !cWinMan || !cWinMan->IsBusy(); }
}  // namespace

Tsks_c_gallery::Tsks_c_gallery() : backdrop_pic_("win_gal2") {}

// The view windows go before the veil beneath them, and the album goes last.
Tsks_c_gallery::~Tsks_c_gallery() {
  menu_.Close();
  for (int32_t* h : {&picture_win_, &music_, &backdrop_, &album_}) CloseWindow(*h);
}

// The veil takes the backdrop's texture as its value and is modal; the album is not modal and gets
// the last music index back in count; other kinds are modal and use only the mode. A failed open
// gives 0.
int32_t Tsks_c_gallery::OpenWindow(int kind, int mode) {
  if (!cWinMan) return 0;
  WinOpenParam p;
  p.kind = kind;
  p.mode = mode;
  if (kind == WinKindNumber(WinKind::FullWin)) {
    p.value = backdrop_pic_.Texture();
    p.modal = 1;
  } else if (kind == WinKindNumber(WinKind::GalWin)) {
    p.count = last_bgm_;
  } else {
    p.modal = 1;
  }
  int32_t h = 0;
  return cWinMan->Open(&h, &p) == kWinOk ? h : 0;
}

void Tsks_c_gallery::CloseWindow(int32_t& handle) {
  if (cWinMan && handle) cWinMan->Close(handle);
  // Zeroing the handle makes a second close do nothing, which the destructor relies on after a
  // normal exit.
  handle = 0;
}

int32_t Tsks_c_gallery::Poll(int32_t handle, int32_t* value) const {
  WinResult r{};
  // A handle that is 0 or no longer answers reads as a cancel, so the waiting state moves on.
  if (!cWinMan || !handle || cWinMan->GetResult(handle, &r) != kWinOk) return kWinResCancelled;
  if (value) *value = r[1];
  return r[0] == kWinResDecided || r[0] == kWinResCancelled ? r[0] : 0;
}

int Tsks_c_gallery::Main(Tsks* scheduler) {
  ReadInput();
  int32_t value = 0;
  switch (state) {
    case 0: state = 16; [[fallthrough]];
    case 16:
      if (backdrop_pic_.Shade(kStep)) state = 32;
      return 0;

    case 32:
      if (menu_.OpenCommands(0, 0, 3, kMenuTitle, B5("？？？"))) {
        menu_.Add(kEvents, B5("事件"));
        menu_.Add(kHolidays, B5("度假"));
        menu_.Add(kEndings, B5("結局"));
      }
      state = 33;
      return 0;
    case 33: {
      // A menu that did not open gives 0, which is outside 10 to 12 and so takes the same way out
      // as a cancel; -1 means still undecided.
      const int v = menu_.IsOpen() ? menu_.Poll() : 0;
      if (v < 0) return 0;
      menu_.Close();
      if (v >= kEvents && v <= kEndings) {
        // The ids start at 10, so the holidays' 11 becomes category 1.
        category_ = v - kEvents;
        state = 256;
        return 0;
      }
      // The cancel (or a menu that would not open) leaves the gallery.
      if (lpcSndMan && lpcSndMan->IsMusicPlaying()) lpcSndMan->FadeOutMusic(500);
      state = 3872;
      return 0;
    }

    case 256:
      if (!cWinMan) return FinishTo(scheduler, 0x02);
      // The album is reused when coming back from a view. The kind is checked because its slot may
      // by now hold another window.
      if (!album_ || cWinMan->GetKind(album_) != WinKindNumber(WinKind::GalWin))
        album_ = OpenWindow(WinKindNumber(WinKind::GalWin));
      if (cWinMan && album_) {
        BaseWin* b = nullptr;
        // The category is set before the album is activated, both for a new window and a reused
        // one.
        if (cWinMan->GetWindow(album_, &b) == kWinOk)
          if (auto* w = dynamic_cast<GalWin*>(b)) w->SetCategory(category_);
        cWinMan->SetActive(album_, 1);
      }
      state = 257;
      return 0;
    case 257: {
      const int32_t r = Poll(album_, &value);
      if (r == kWinResCancelled) {
        BaseWin* b = nullptr;
        // The music index must be read while the window still exists; OpenWindow hands it to the
        // next album.
        if (cWinMan && album_ && cWinMan->GetWindow(album_, &b) == kWinOk)
          if (auto* w = dynamic_cast<GalWin*>(b)) last_bgm_ = w->GetBgmIndex();
        CloseWindow(album_);
        state = 32;
        return 0;
      }
      if (r != kWinResDecided) return 0;
      if (value == GalWin::kMusicRoom) {
        state = 512;
      } else if (value > 1000) {
        picture_ = value;
        // The thousands give the category: 2003 / 1000 - 1 is 1. The clamp keeps larger values
        // inside the list, and the album comes back on this category.
        category_ = std::clamp(value / 1000 - 1, 0, GalWin::kCategories - 1);
        state = 768;
      }
      return 0;
    }

    case 512:
      backdrop_ = OpenWindow(WinKindNumber(WinKind::FullWin));
      state = 513;
      return 0;
    case 513:
      // The music list waits until the veil has finished opening.
      if (!WindowsIdle()) return 0;
      music_ = OpenWindow(WinKindNumber(WinKind::BgmListWin));
      state = 514;
      return 0;
    case 514:
      if (Poll(music_, &value) != kWinResCancelled) return 0;
      CloseWindow(music_);
      CloseWindow(backdrop_);
      state = 1000;
      return 0;

    case 768:
      backdrop_ = OpenWindow(WinKindNumber(WinKind::FullWin));
      state = 769;
      return 0;
    case 769:
      if (!WindowsIdle()) return 0;
      picture_win_ = OpenWindow(WinKindNumber(WinKind::PictWin), picture_);
      state = 770;
      return 0;
    case 770:
      // A picture window that did not open counts as cancelled here, so the veil is still taken
      // down.
      if (Poll(picture_win_, &value) != kWinResCancelled) return 0;
      CloseWindow(picture_win_);
      CloseWindow(backdrop_);
      state = 1000;
      return 0;

    case 1000:  // the view has closed: back to the album
      if (!WindowsIdle()) return 0;
      state = 256;
      return 0;

    case 3872:
      if (!backdrop_pic_.Shade(-kStep)) return 0;
      state = 3873;
      [[fallthrough]];
    case 3873:
      // The fade-out of the music may outlast the backdrop's, and the title is not entered before
      // it ends.
      if (lpcSndMan && lpcSndMan->IsMusicPlaying()) return 0;
      return FinishTo(scheduler, 0x02);
    default: return FinishTo(scheduler, 0x02);
  }
}
