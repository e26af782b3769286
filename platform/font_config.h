// fontconfig's start-up (reading its configuration and font caches takes milliseconds): begun on a
// worker early in the program's start so that it overlaps other work. Every user of fontconfig waits
// for it first, so fontconfig is never used from two threads at once.
#pragma once

namespace plat {

// Begins fontconfig's start on a worker; later calls do nothing.
void StartFontConfig();
// Waits until fontconfig has started (starting it here when nobody did); false when it failed.
bool FontConfigReady();

}  // namespace plat
