// Opens FFmpeg's libraries with dlopen at their first use and fills the function table from them.
#include "platform/ffmpeg_lib.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace plat {
namespace {

#define CV5_STR2(x) #x
#define CV5_STR(x) CV5_STR2(x)

struct Library {
  const char* soname;
  void* handle = nullptr;
};

// In the order they depend on each other.
Library g_avutil{"libavutil.so." CV5_STR(LIBAVUTIL_VERSION_MAJOR)};
Library g_swresample{"libswresample.so." CV5_STR(LIBSWRESAMPLE_VERSION_MAJOR)};
Library g_swscale{"libswscale.so." CV5_STR(LIBSWSCALE_VERSION_MAJOR)};
Library g_avcodec{"libavcodec.so." CV5_STR(LIBAVCODEC_VERSION_MAJOR)};
Library g_avformat{"libavformat.so." CV5_STR(LIBAVFORMAT_VERSION_MAJOR)};

bool Open(Library& lib) {
  // Kept open for the life of the program: decoders' code must outlive every graph.
  lib.handle = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
  if (!lib.handle) std::fprintf(stderr, "movie: cannot load %s: %s\n", lib.soname, dlerror());
  return lib.handle != nullptr;
}

template <typename Fn>
bool Resolve(Library& lib, const char* name, Fn* out) {
  void* sym = dlsym(lib.handle, name);
  if (!sym) std::fprintf(stderr, "movie: %s has no %s\n", lib.soname, name);
  *out = reinterpret_cast<Fn>(sym);
  return sym != nullptr;
}

const FfmpegLib* Load() {
  static FfmpegLib lib;
  for (Library* l : {&g_avutil, &g_swresample, &g_swscale, &g_avcodec, &g_avformat})
    if (!Open(*l)) return nullptr;
  bool ok = true;
#define CV5_FFMPEG_RESOLVE(libname, name) ok = Resolve(g_##libname, #name, &lib.name) && ok;
  CV5_FFMPEG_FUNCTIONS(CV5_FFMPEG_RESOLVE)
#undef CV5_FFMPEG_RESOLVE
  return ok ? &lib : nullptr;
}

}  // namespace

const FfmpegLib* Ffmpeg() {
  static std::once_flag once;
  static const FfmpegLib* lib = nullptr;
  std::call_once(once, [] { lib = Load(); });
  return lib;
}

}  // namespace plat
