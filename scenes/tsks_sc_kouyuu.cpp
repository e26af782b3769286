// The friends view's states: the script's consent, the background and the gems, the close, and the
// room and music given back.
#include "scenes/tsks_sc_kouyuu.h"

#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/room_scene.h"
#include "windows/win_man.h"

// Cell 1 carries the script's consent and then the view's word that it is ready, and cell 0
// carries the player's requests. Main moves at most one state a frame: consent leads through
// states 2 to 5, which build the picture, to 256, where the close button is watched, and 257 and
// 258 take everything down again. A refusal goes to state 16 instead. The music number saved in
// state 0 is used by both ways out.
CV5_TASK_FACTORY(Tsks_sc_kouyuu)

namespace {
constexpr int kCloseSrcX = 808, kCloseHoverSrcX = 920, kCloseSrcY = 336;

bool MusicPlaying() { return lpcSndMan && lpcSndMan->IsMusicPlaying(); }
}  // namespace

Tsks_sc_kouyuu::Tsks_sc_kouyuu() = default;

Tsks_sc_kouyuu::~Tsks_sc_kouyuu() {
  DeleteGems();
  SPRrelease(&close_);
  if (gem_texture_) TPXrelease(gem_texture_);
}

const KouyuuGem* Tsks_sc_kouyuu::Gem(int slot) const {
  return slot >= 0 && slot < kGemSlots ? gems_[static_cast<size_t>(slot)].get() : nullptr;
}

// Both textures must be set by now, so this runs only after state 4 has fetched the background.
// Rows fill the slots from 0 in table order, so the table may hold at most kGemSlots rows.
void Tsks_sc_kouyuu::MakeGems() {
  size_t slot = 0;
  for (const KouyuuGem::Row& row : KouyuuGem::Table()) {
    auto gem = std::make_unique<KouyuuGem>();
    gem->Setup(row.id, row.x, row.y, bg_texture_, gem_texture_);
    gems_[slot++] = std::move(gem);
  }
  // The sprite keeps reading close_part_, which must therefore be a member: state 256 changes the
  // picture just by writing src_x.
  close_part_ = SprPart{0, 0, bg_texture_, kCloseSrcX, kCloseSrcY, kCloseW, kCloseH};
  const SprRec desc = SPRdesc(kCloseLayer, kCloseX, kCloseY, &close_part_);
  SPRcreate(&close_, &desc);
}

void Tsks_sc_kouyuu::DeleteGems() {
  for (auto& gem : gems_) gem.reset();
}

// The right and lower edges are excluded: x runs from 632 to 735 and y from 368 to 407.
bool Tsks_sc_kouyuu::OverClose() const {
  return mouse_ && mouse_->x >= kCloseX && mouse_->x < kCloseX + kCloseW && mouse_->y >= kCloseY &&
         mouse_->y < kCloseY + kCloseH;
}

int Tsks_sc_kouyuu::Main(Tsks* scheduler) {
  ReadInput();
  // A clicked gem returns its friend's id, so id 3 writes 300 to cell 0; a return of 0 leaves the
  // cell as it is.
  for (auto& gem : gems_)
    if (gem)
      if (const int id = gem->Main()) ScenePoke(kCellRequest, id * 100);

  switch (state) {
    case 0:
      saved_music_ = lpcSndMan ? lpcSndMan->GetPlayingMusic() : 0;
      // Cleared before the script starts, so that a value left from earlier is not taken for its
      // answer.
      ScenePoke(kCellRequest, 0);
      ScenePoke(kCellHandshake, 0);
      script_.Start("sys\\kouyuu");
      state = 1;
      return 0;
    case 1: {
      const int32_t answer = ScenePeek(kCellHandshake);
      // A script that did not load, or ended without an answer, never gives one: that is a refusal.
      if (answer == 0 && !script_.Done()) return 0;
      if (answer == kOpen) {
        state = 2;
        return 0;
      }
      if (saved_music_ && lpcSndMan) lpcSndMan->FadeOutMusic(kFadeMs);
      state = 16;
      return 0;
    }
    case 16:  // refused: the music back as it was, the room untouched
      if (MusicPlaying() && saved_music_) return 0;
      if (saved_music_ && lpcSndMan) lpcSndMan->LoadPlayMusic(saved_music_, 1);
      return FinishTo(scheduler, 0);

    case 2:
      if (cWinMan) cWinMan->HideCstWin();
      TPXload(&gem_texture_, "kou\\jem");
      state = 3;
      return 0;
    case 3:
      if (cRoomScene) cRoomScene->SetBg("kou\\kouyuu", kFadeMs);
      state = 4;
      return 0;
    case 4:
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      if (cRoomScene) {
        cRoomScene->DeactivateRoom();
        bg_texture_ = cRoomScene->GetBgTexture();
      }
      MakeGems();
      state = 5;
      return 0;
    case 5:
      for (auto& gem : gems_)
        if (gem && gem->IsBusy()) return 0;
      ScenePoke(kCellHandshake, kShown);
      state = 256;
      return 0;

    case 256: {
      const bool over = OverClose();
      close_part_.src_x = over ? kCloseHoverSrcX : kCloseSrcX;
      if ((over && Released()) || (mouse_ && (mouse_->held & kPadMouseRight))) {
        ScenePoke(kCellRequest, kClose);
        state = 257;
      }
      return 0;
    }
    case 257:
      // The script finishes talking before the gems go, and the gems go before the texture they
      // draw from.
      if (!script_.Done()) return 0;
      if (lpcSndMan) lpcSndMan->FadeOutMusic(kFadeMs);
      SPRrelease(&close_);
      DeleteGems();
      if (gem_texture_) TPXrelease(gem_texture_);
      // Zeroed so that the destructor does not release it a second time.
      gem_texture_ = 0;
      if (cRoomScene) cRoomScene->ActivateRoom(kFadeMs);
      state = 258;
      return 0;
    case 258:
      if ((cRoomScene && cRoomScene->IsBusy() == 1) || MusicPlaying()) return 0;
      if (saved_music_ && lpcSndMan) lpcSndMan->LoadPlayMusic(saved_music_, 1);
      if (cWinMan) cWinMan->ShowCstWin();
      return FinishTo(scheduler, 0);
    default: return FinishTo(scheduler, 0);
  }
}
