// What the window kinds read of the daughter in the same way: a parameter's current value and her
// given name drawn into a text part.
#pragma once

class WMpartsList;

// The current value of one of the daughter's parameters; 0 without a daughter.
int DaughterParamValue(int code);

// Clears the text part `id` and writes the daughter's given name into it (empty without a daughter);
// nothing without the parts or the part.
void DrawDaughterGivenName(WMpartsList* parts, int id);
