// fontconfig's one start for the whole program: its default configuration is loaded once and kept.
#pragma once

namespace plat {

// Loads fontconfig's configuration the first time (later calls only report the first result).
// Parts of it stay allocated, unreferenced, until the process ends; the leak check is told so.
bool InitFontconfig();

}  // namespace plat
