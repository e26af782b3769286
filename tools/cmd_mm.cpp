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
  if (argc != 2) {
    std::fprintf(stderr, "cvtool mm: expected IN.txt OUT.mm\n");
    return 1;
  }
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
  const std::vector<uint8_t> bytes = MmWrite(file);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "cvtool mm: %s: cannot write\n", argv[1]);
    return 1;
  }
  return 0;
}

int RunUnmm(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "cvtool unmm: expected IN.mm\n");
    return 1;
  }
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

const cvtool::Registrar mm({"mm", "IN.txt OUT.mm",
                            "write an animation (.mm): lines 'bank', 'frame TICKS'|'stop'|'loop', "
                            "'cell X Y U V W H', 'chunk TAG BYTES'; ticks are 1/30 s",
                            RunMm});
const cvtool::Registrar unmm({"unmm", "IN.mm", "print an animation (.mm) in the text form 'cvtool mm' reads", RunUnmm});

}  // namespace
