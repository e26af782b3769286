// The table of the command families that keep their own state, in the order their inits run, and the
// calls that walk it. See mvx_family.h for how a built family enters its row.
#include "script/mvx_family.h"

// clang-format off
#define MVX_FAMILY_TABLE(MVX_BUILT, MVX_UNBUILT) \
  MVX_BUILT(Bdy)     /* standing picture */       \
  MVX_BUILT(Face)    /* faces */                  \
  MVX_BUILT(Tex)     /* script sprites */         \
  MVX_BUILT(Tx)      /* pictures */               \
  MVX_UNBUILT(Ht)    /* weekday fixed events */   \
  MVX_BUILT(Sel)     /* selection menus */        \
  MVX_BUILT(Wm)      /* windows */
// clang-format on

#define MVX_DECLARE_BUILT(Name) extern const MvxFamily MVX_family_##Name;
#define MVX_DECLARE_UNBUILT(Name)
MVX_FAMILY_TABLE(MVX_DECLARE_BUILT, MVX_DECLARE_UNBUILT)

#define MVX_ROW_BUILT(Name) {#Name, &MVX_family_##Name},
#define MVX_ROW_UNBUILT(Name) {#Name, nullptr},
static const MvxFamilyRow kFamilies[] = {MVX_FAMILY_TABLE(MVX_ROW_BUILT, MVX_ROW_UNBUILT)};

std::span<const MvxFamilyRow> MvxFamilies() { return kFamilies; }

template <class Call>
static void Each(Call call) {
  for (const MvxFamilyRow& r : kFamilies)
    if (r.family) call(*r.family);
}

void MvxFamiliesInit() {
  Each([](const MvxFamily& f) {
    if (f.init) f.init();
  });
}
void MvxFamiliesTerm() {
  Each([](const MvxFamily& f) {
    if (f.term) f.term();
  });
}
void MvxFamiliesUpdate() {
  Each([](const MvxFamily& f) {
    if (f.update) f.update();
  });
}
