// The part type table of WMpartsList::AddPart: each type code and the class that stands for it.
// Types whose classes belong to later windows stay refused until those classes exist.
#include <array>

#include "windows/wm_parts.h"

// A built row names the class's factory (declared here, defined by CV5_PART_FACTORY in the class's
// file); the table sits in the global namespace so that the declaration names the global function.
// clang-format off
#define CV5_PART_BUILT(type, Class) \
  WMpartsTypeInfo{type, #Class, []() -> std::unique_ptr<WMparts> { extern std::unique_ptr<WMparts> Class##_New(); return Class##_New(); }}
#define CV5_PART_UNBUILT(type, Class) WMpartsTypeInfo{type, #Class, nullptr}

static constexpr std::array<WMpartsTypeInfo, 20> g_part_types{{
    CV5_PART_BUILT(kPartCloseButton, WMparts_CloseButton),
    CV5_PART_BUILT(kPartFoldButton, WMparts_FoldButton),
    CV5_PART_BUILT(kPartImageButton, WMparts_ImageButton),
    CV5_PART_BUILT(kPartParaGauge, WMparts_ParaGauge),
    CV5_PART_BUILT(kPartSkillIcon, WMparts_SkillIcon),
    CV5_PART_BUILT(kPartStaticText, WMparts_StaticText),
    CV5_PART_BUILT(kPartSelector, WMparts_Selector),
    CV5_PART_BUILT(kPartSel1Button, WMparts_Sel1Button),
    CV5_PART_UNBUILT(kPartTexButton, WMparts_TexButton),  // no window adds it
    CV5_PART_BUILT(kPartTandTButton, WMparts_TandTButton),
    CV5_PART_BUILT(kPartJLListCard, WMparts_JLListCard),
    CV5_PART_BUILT(kPartScrollBar, WMparts_ScrollBar),
    CV5_PART_BUILT(kPartImageStrip, WMparts_ImageStrip),
    CV5_PART_BUILT(kPartItemPanel, WMparts_ItemPanel),
    CV5_PART_BUILT(kPartParaBar, WMparts_ParaBar),
    CV5_PART_UNBUILT(kPartMimePart, WMparts_MimePart),  // no window adds it
    CV5_PART_BUILT(kPartFilePanel, WMparts_FilePanel),
    CV5_PART_BUILT(kPartStagePanel, WMparts_StagePanel),
    CV5_PART_BUILT(kPartSlider, WMparts_Slider),
    CV5_PART_BUILT(kPartCalendarCell, WMparts_CalendarCell),
}};
// clang-format on

std::span<const WMpartsTypeInfo> WMpartsTypes() { return g_part_types; }

WMpartsFactory WMpartsFactoryFor(int type) {
  for (const WMpartsTypeInfo& r : g_part_types)
    if (r.type == type) return r.make;
  return nullptr;
}

std::vector<const char*> WMpartsTypesUnbuilt() {
  std::vector<const char*> out;
  for (const WMpartsTypeInfo& r : g_part_types)
    if (!r.make) out.push_back(r.className);
  return out;
}
