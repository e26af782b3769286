// What the window kinds draw of the daughter in the same way: her given name in a text part (her
// parameters are read with DaughterParamValue of model/musume.h).
#pragma once

class WMpartsList;

// Clears the text part `id` and writes the daughter's given name into it (empty without a daughter);
// nothing without the parts or the part.
void DrawDaughterGivenName(WMpartsList* parts, int id);
