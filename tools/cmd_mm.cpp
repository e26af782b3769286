// cvtool mm / unmm: animations (".mm") from and to a small text form, one statement a line:
//   bank                     starts the time table of the next bank
//   frame TICKS | stop | loop   a frame of TICKS/30 s, the stop frame (0) or the loop point (-1)
//   cell X Y U V W H         a cell part of the last frame (offset, texture corner, size)
//   chunk TAG [BYTE...]      a chunk of another tag (skipped by the game), bytes in hex
// '#' starts a comment. unmm prints a file back in the same form.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/mime_format.h"
#include "tools/commands.h"
#include "tools/mm_text.h"
#include "tools/tool_io.h"

namespace {

void PrintText(const MmFile& file, std::FILE* out) {
  for (const MmChunk& c : file.chunks) {
    if (c.tag != kMmTimeTableTag) {
      std::fprintf(out, "chunk 0x%X", c.tag);
      for (uint8_t b : c.bytes) std::fprintf(out, " %02X", b);
      std::fprintf(out, "\n");
      continue;
    }
    std::fprintf(out, "bank\n");
    for (const MmFrame& f : c.frames) {
      if (f.time == kMmStopTime)
        std::fprintf(out, "stop\n");
      else if (f.time == kMmLoopTime)
        std::fprintf(out, "loop\n");
      else
        std::fprintf(out, "frame %d\n", f.time);
      for (const MimeCellpart& p : f.cells) std::fprintf(out, "cell %d %d %d %d %d %d\n", p.x, p.y, p.u, p.v, p.w, p.h);
    }
  }
}

int RunMm(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("mm", "expected IN.txt and OUT.mm");
  std::ifstream in(argv[0]);
  if (!in) {
    std::fprintf(stderr, "cvtool mm: %s: cannot open\n", argv[0]);
    return 1;
  }
  MmFile file;
  std::string error;
  if (!cvtool::MmFromText(in, &file, &error)) {
    std::fprintf(stderr, "cvtool mm: %s:%s\n", argv[0], error.c_str());
    return 1;
  }
  if (!cvtool::WriteWholeFile(argv[1], MmWrite(file), &error)) return cvtool::Fail("mm", argv[1], error);
  return 0;
}

int RunUnmm(int argc, char** argv) {
  if (argc != 1) return cvtool::Usage("unmm", "expected IN.mm");
  std::ifstream in(argv[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cvtool unmm: %s: cannot open\n", argv[0]);
    return 1;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  MmFile file;
  if (!MmParse(bytes, &file)) {
    std::fprintf(stderr, "cvtool unmm: %s: not an animation file (no \"mIMe\")\n", argv[0]);
    return 1;
  }
  PrintText(file, stdout);
  if (file.truncated) {
    std::fprintf(stderr, "cvtool unmm: %s: the file ends inside a chunk\n", argv[0]);
    return 1;
  }
  return 0;
}

const cvtool::Registrar mm(
    {"mm", "IN.txt OUT.mm",
     "write an animation (.mm): lines 'bank', 'frame TICKS'|'stop'|'loop', "
     "'cell X Y U V W H', 'chunk TAG BYTES'; ticks are 1/30 s",
     RunMm,
     "  IN.txt   the text form, one statement a line ('#' starts a comment):\n"
     "             bank                   starts the time table of the next bank\n"
     "             frame TICKS            a frame shown TICKS/30 s\n"
     "             stop | loop            the stop frame, the loop point\n"
     "             cell X Y U V W H       a cell of the last frame: offset, texture corner, size\n"
     "             chunk TAG BYTE...      a chunk of another tag, bytes in hex\n"
     "  OUT.mm   the animation to write\n"});
const cvtool::Registrar unmm({"unmm", "IN.mm", "print an animation (.mm) in the text form 'cvtool mm' reads", RunUnmm,
                              "  IN.mm   the animation to print on standard output\n"});

}  // namespace
