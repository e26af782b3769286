// The leak check reports objects our code makes through the libraries and forgets: a FreeType
// library, an FFmpeg codec context and an SDL surface leaked on purpose in a child are each reported
// (the stacks end inside the library, which the report names), so the suppressions cover only the
// libraries' own one-time allocations.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/ffmpeg_lib.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_do_leak_check();
#endif

namespace {

[[gnu::noinline]] void LeakFreeTypeLibrary() {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
}

// Through the table the movie player uses (FFmpeg is opened when first needed).
[[gnu::noinline]] void LeakCodecContext() {
  if (const plat::FfmpegLib* av = plat::Ffmpeg()) av->avcodec_alloc_context3(nullptr);
}

[[gnu::noinline]] void LeakSdlSurface() { SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888); }

// Overwrites the stack the leaking call used, so no stale copy of its pointer keeps the object reachable.
[[gnu::noinline]] void ClearStack() {
  volatile char area[64 * 1024];
  for (size_t i = 0; i < sizeof area; ++i) area[i] = 0;
}

bool FailedExit(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

TEST(LeakReportDeathTest, ObjectsMadeThroughTheLibrariesAndForgottenAreReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LeakFreeTypeLibrary();
        ClearStack();
        __lsan_do_leak_check();
        std::exit(0);
      },
      FailedExit, "detected memory leaks(.|\n)*libfreetype");
  ASSERT_NE(plat::Ffmpeg(), nullptr);
  EXPECT_EXIT(
      {
        LeakCodecContext();
        ClearStack();
        __lsan_do_leak_check();
        std::exit(0);
      },
      FailedExit, "detected memory leaks(.|\n)*libav(codec|util)");
  EXPECT_EXIT(
      {
        LeakSdlSurface();
        ClearStack();
        __lsan_do_leak_check();
        std::exit(0);
      },
      FailedExit, "detected memory leaks(.|\n)*libSDL2");
#else
  GTEST_SKIP() << "the leak check comes with the sanitizer build";
#endif
}

}  // namespace
