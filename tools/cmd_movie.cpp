// cvtool movie: a test movie (MPEG-1 video of a moving pattern, MP2 tone, MPEG program stream).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/movie.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

namespace {

// Checks the command line completely, then has the platform layer write the movie under a
// temporary name, which is committed to the requested one only on success. The output name comes
// first, followed by option and value pairs in any order; a repeated option overrides the earlier
// one.
int RunMovie(int argc, char** argv) {
  if (argc < 1) return cvtool::Usage("movie", "no output file given");
  std::string out = argv[0];
  // A negative value means "not given": accepted lengths are above 0, so the test after the loop
  // can't mistake one for it.
  double seconds = -1;
  int width = 320, height = 240;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return cvtool::Usage("movie", std::string("option ") + argv[i] + " needs a value");
    const char* opt = argv[i];
    const char* val = argv[i + 1];
    if (!std::strcmp(opt, "--seconds")) {
      char* end = nullptr;
      seconds = std::strtod(val, &end);
      // Refuses an empty value, trailing text such as "10s", and NaN, for which both comparisons
      // are false.
      if (!*val || *end || !(seconds > 0 && seconds <= 3600))
        return cvtool::Usage("movie", std::string("bad --seconds ") + val);
    } else if (!std::strcmp(opt, "--size")) {
      char tail = 0;
      // The %c catches trailing text: "320x240" converts two items and passes, "320x240p" converts
      // three and "320" one.
      if (std::sscanf(val, "%dx%d%c", &width, &height, &tail) != 2)
        return cvtool::Usage("movie", std::string("bad --size ") + val);
    } else {
      return cvtool::Usage("movie", std::string("unknown option ") + opt);
    }
  }
  if (seconds < 0) return cvtool::Usage("movie", "--seconds is needed");
  if (width < 16 || height < 16 || width > 4094 || height > 4094 || width % 2 || height % 2)
    return cvtool::Usage("movie", "--size must be even, 16 to 4094 on each side");
  std::string error;
  const std::string temp = cvtool::TempPathFor(out);
  if (!plat::WriteTestMovie(temp, seconds, width, height, &error)) {
    // Removes what a failed write may have left behind; the output name has not been touched yet.
    std::remove(temp.c_str());
    return cvtool::Fail("movie", out, error);
  }
  if (!cvtool::CommitTemp(temp, out, &error)) return cvtool::Fail("movie", out, error);
  return 0;
}

cvtool::Registrar movie({"movie", "OUT.mpg --seconds N [--size WxH]",
                         "write a test movie: MPEG-1 video (25 frames a second, default 320x240, even sizes) of a "
                         "moving pattern with a 440 Hz MP2 tone",
                         RunMovie,
                         "  OUT.mpg       the file to write\n"
                         "  --seconds N   the length in seconds, above 0 and up to 3600 (fractions allowed)\n"
                         "  --size WxH    the picture size, even, 16 to 4094 on each side (default 320x240)\n"});

}  // namespace
