// WinOwnedSheet, a picture sheet a window loads from the texture pool when it opens and releases with the
// window; it reads as the texture handle, 0 while nothing is loaded.
#pragma once
#include <cstdint>

#include "core/tpx.h"
#include "core/tpx_load.h"

class WinOwnedSheet {
 public:
  WinOwnedSheet() = default;
  WinOwnedSheet(const WinOwnedSheet&) = delete;
  WinOwnedSheet& operator=(const WinOwnedSheet&) = delete;
  ~WinOwnedSheet() {
    if (tex_) TPXrelease(tex_);
  }

  // Loads the sheet; on failure the pool has reported it and the handle stays 0.
  void Load(const char* name) {
    if (TPXload(&tex_, name) != 0) tex_ = 0;
  }
  operator int32_t() const { return tex_; }

 private:
  int32_t tex_ = 0;
};
