// cvtool mm / unmm: animations (".mm") from and to a small text form, one statement a line:
//   bank                     starts the time table of the next bank
//   frame TICKS | stop | loop   a frame of TICKS/30 s, the stop frame (0) or the loop point (-1)
//   cell X Y U V W H         a cell part of the last frame (offset, texture corner, size)
//   chunk TAG [BYTE...]      a chunk of another tag (skipped by the game), bytes in hex
// '#' starts a comment. unmm prints a file back in the same form.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/mime_format.h"
#include "tools/commands.h"

namespace {

bool ParseInt(const std::string& word, long min, long max, int base, long* out) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, base);
  if (errno || *end || v < min || v > max) return false;
  *out = v;
  return true;
}

// Parses the text form; on error writes "LINE: why" into *error.
bool ParseText(std::istream& in, MmFile* file, std::string* error) {
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *error = std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.empty()) continue;
    const std::string& op = w[0];
    if (op == "bank") {
      if (w.size() != 1) return fail("'bank' takes no values");
      file->chunks.push_back(MmChunk{});
    } else if (op == "frame" || op == "stop" || op == "loop") {
      if (file->chunks.empty() || file->chunks.back().tag != kMmTimeTableTag)
        return fail("a frame needs a 'bank' first");
      long time = op == "stop" ? kMmStopTime : kMmLoopTime;
      if (op == "frame" && (w.size() != 2 || !ParseInt(w[1], INT32_MIN, INT32_MAX, 10, &time)))
        return fail("'frame' takes one whole number of ticks");
      if (op != "frame" && w.size() != 1) return fail("'" + op + "' takes no values");
      MmFrame f;
      f.time = static_cast<int32_t>(time);
      file->chunks.back().frames.push_back(f);
    } else if (op == "cell") {
      if (file->chunks.empty() || file->chunks.back().frames.empty() || file->chunks.back().tag != kMmTimeTableTag)
        return fail("a cell needs a frame first");
      if (w.size() != 7) return fail("'cell' takes X Y U V W H");
      int16_t v[6];
      for (int i = 0; i < 6; ++i) {
        long n = 0;
        if (!ParseInt(w[i + 1], INT16_MIN, INT16_MAX, 10, &n))
          return fail("cell value '" + w[i + 1] + "' is not a 16-bit number");
        v[i] = static_cast<int16_t>(n);
      }
      file->chunks.back().frames.back().cells.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    } else if (op == "chunk") {
      long tag = 0;
      if (w.size() < 2 || !ParseInt(w[1], 0, UINT32_MAX, 0, &tag) || tag == kMmTimeTableTag)
        return fail("'chunk' takes a tag other than 0xA1, then bytes");
      MmChunk c;
      c.tag = static_cast<uint32_t>(tag);
      for (size_t i = 2; i < w.size(); ++i) {
        long b = 0;
        if (!ParseInt(w[i], 0, 255, 16, &b)) return fail("chunk byte '" + w[i] + "' is not hex 00-FF");
        c.bytes.push_back(static_cast<uint8_t>(b));
      }
      file->chunks.push_back(c);
    } else {
      return fail("unknown statement '" + op + "'");
    }
  }
  return true;
}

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
  if (!ParseText(in, &file, &error)) {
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
