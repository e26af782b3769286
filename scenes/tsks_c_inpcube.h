// The new-game registration: the player enters the parent's sex, the family name, the parent's name,
// birthday and blood type, the daughter's name, birthday and blood type, the parent's job and its name
// on the registration panels, while the script "sys\inpcube" says the words of each step through the
// work cells; a review sheet lets any entry be changed, then the family is committed to the model,
// the game is reset to 2001-04-08 and the game start follows.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"
#include "scenes/scene_task.h"

class InpSelSex;
class InpSelBlood;
class InpSelJob;
class InpSelBirthday;
class InpSelStrings;
class InpSelCheck;

class Tsks_c_inpcube : public SceneTask {
 public:
  // The step codes the script presents (work cell 0).
  enum Step : int32_t {
    kIntro = 100,
    kSex = 200,
    kFamily = 300,
    kFamilyRefused = 500,
    kParentName = 600,
    kParentNameRefused = 800,
    kParentBirthday = 900,
    kParentBlood = 1000,
    kDaughterName = 1100,
    kDaughterNamed = 1200,
    kDaughterNameRefused = 1300,
    kDaughterBirthday = 1400,
    kDaughterBlood = 1500,
    kJob = 1600,
    kJobName = 1700,
    kJobNamed = 1800,
    kReview = 2000,
    kChange = 2100,
    kCommitted = 10000,
  };
  static constexpr int32_t kReviewState = 0x1000;

  Tsks_c_inpcube();
  ~Tsks_c_inpcube() override;
  int GetCode() override { return 0x1C; }
  int Main(Tsks* scheduler) override;

 private:
  void Present(int32_t step);
  void Next(int32_t first_pass_state) { state = state2 == -1 ? first_pass_state : state2; }
  void Refuse(int32_t step, int32_t retry);
  // Makes `panel` on the panel sheet (empty when it could not be made) and moves to the next state.
  template <class Panel, class... Args>
  void OpenPanel(std::unique_ptr<Panel>& panel, Args... args);
  // Presents a step and opens its panel.
  template <class Panel, class... Args>
  void Ask(int32_t step, std::unique_ptr<Panel>& panel, Args... args);
  // Presents a step whose words come before its panel (the talk cell is set) and moves on.
  void PresentWithTalk(int32_t step);
  bool TalkOver() const;
  bool NameStep(char* out);  // steps the name entry; true once a name has been taken
  void OpenReview();
  void Commit();
  void FadeOverlay(int delta);
  // One frame of the overlay's fade (delta > 0: in); true once it is fully shown or gone.
  bool FadeStep(int delta);

  int32_t panel_tex_ = 0;
  int32_t overlay_ = 0;
  std::array<SprPart, 4> overlay_parts_{};
  int32_t error_step_ = 0, retry_state_ = 0;
  int parent_sex_ = 0;
  int parent_blood_ = 0, daughter_blood_ = 0;
  int parent_month_ = 0, parent_day_ = 0, daughter_month_ = 0, daughter_day_ = 0;
  int job_ = 0;
  char family_[32] = {}, daughter_[32] = {}, parent_[32] = {}, job_name_[32] = {};
  int reserved_ = 0;
  int chosen_ = 0;

  std::unique_ptr<InpSelSex> sex_panel_;
  std::unique_ptr<InpSelBlood> blood_panel_;
  std::unique_ptr<InpSelJob> job_panel_;
  std::unique_ptr<InpSelBirthday> birthday_panel_;
  std::unique_ptr<InpSelStrings> strings_panel_;
  std::unique_ptr<InpSelCheck> check_panel_;
};
