// The part type table of WMpartsList::AddPart: each type code and the class that stands for it.
// Types whose classes belong to later windows stay refused until those classes exist.
#include <array>

#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

namespace {

template <class T>
std::unique_ptr<WMparts> Make() {
  return std::make_unique<T>();
}

struct TypeRow {
  int type;
  WMpartsFactory make;
};

constexpr std::array<TypeRow, 20> kTypes{{
    {kPartCloseButton, Make<WMparts_CloseButton>},
    {kPartFoldButton, Make<WMparts_FoldButton>},
    {kPartImageButton, Make<WMparts_ImageButton>},
    {kPartParaGauge, nullptr},
    {kPartSkillIcon, nullptr},
    {kPartStaticText, Make<WMparts_StaticText>},
    {kPartSelector, Make<WMparts_Selector>},
    {kPartSel1Button, Make<WMparts_Sel1Button>},
    {kPartTexButton, nullptr},  // no window adds it
    {kPartTandTButton, Make<WMparts_TandTButton>},
    {kPartJLListCard, nullptr},
    {kPartScrollBar, Make<WMparts_ScrollBar>},
    {kPartImageStrip, Make<WMparts_ImageStrip>},
    {kPartItemPanel, nullptr},
    {kPartParaBar, nullptr},
    {kPartMimePart, nullptr},  // no window adds it
    {kPartFilePanel, nullptr},
    {kPartStagePanel, nullptr},
    {kPartSlider, Make<WMparts_Slider>},
    {kPartCalendarCell, nullptr},
}};

}  // namespace

WMpartsFactory WMpartsFactoryFor(int type) {
  for (const TypeRow& r : kTypes)
    if (r.type == type) return r.make;
  return nullptr;
}
