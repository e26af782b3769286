// The command families' own state: a family that keeps some gives its init, term and per-frame update
// calls in one MvxFamily object, which its row in the family table (mvx_family.cpp) names. MEVEinit
// runs the inits in table order, MEVEterm the terms, and each frame's step the updates.
//
// Building a family takes one line in each of two files:
//   - in the family's .cpp:        extern const MvxFamily MVX_family_Tex = {MVX_TexInit, MVX_TexTerm, MVX_TexUpdate};
//     (any of the three may be null);
//   - in mvx_family.cpp, its row:  MVX_UNBUILT(Tex) becomes MVX_BUILT(Tex).
// A row marked built without its object fails at link time; an unbuilt row keeps no state and does nothing.
#pragma once
#include <span>

struct MvxFamily {
  void (*init)();
  void (*term)();
  void (*update)();
};

struct MvxFamilyRow {
  const char* name;
  const MvxFamily* family;  // null while the family is not built
};

std::span<const MvxFamilyRow> MvxFamilies();

void MvxFamiliesInit();
void MvxFamiliesTerm();
void MvxFamiliesUpdate();
