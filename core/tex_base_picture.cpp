// Picture loading for the layers and animations: the installed loader, or the pool's.
#include "core/tex_base_picture.h"

#include "core/tpx.h"

namespace {

TexBasePictureLoader g_loader = nullptr;

// The pool's own picture loader. Until pictures by name are in the pool, no file can be loaded.
int PoolLoad(int32_t* handle, const char* /*name*/) {
  if (handle) *handle = 0;
  return kTpxFileFailed;
}

}  // namespace

int TexBaseLoadPicture(int32_t* handle, const char* name) {
  return g_loader ? g_loader(handle, name) : PoolLoad(handle, name);
}

TexBasePictureLoader SetTexBasePictureLoader(TexBasePictureLoader loader) {
  TexBasePictureLoader previous = g_loader;
  g_loader = loader;
  return previous;
}
