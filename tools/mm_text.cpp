// The text form of a cell animation: one statement a line ('bank', 'frame', 'stop', 'loop', 'cell',
// 'chunk'), '#' comments.
#include "tools/mm_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <vector>

namespace cvtool {

namespace {

// Reads the statements line by line and builds the animation as it goes. Each one adds to the end
// of what is there: a bank or chunk to the file, a frame to the last bank, a cell to the last
// frame, so the order of lines carries the structure. ParseInt checks the numbers, and the first
// bad line stops the parse with its number in the message.
bool ParseInt(const std::string& word, long min, long max, int base, long* out) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, base);
  // errno is needed besides the range: where long has 32 bits, an overflowing number is clamped to
  // a value that INT32_MAX would still let through.
  if (errno || *end || v < min || v > max) return false;
  *out = v;
  return true;
}

}  // namespace

bool MmFromText(std::istream& in, MmFile* file, std::string* error) {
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
    // Splitting on white space also drops a CR at the end of the line.
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.empty()) continue;
    const std::string& op = w[0];
    if (op == "bank") {
      if (w.size() != 1) return fail("'bank' takes no values");
      // A new chunk has the time table tag by default, which is what the frame and cell checks
      // look for.
      file->chunks.push_back(MmChunk{});
    } else if (op == "frame" || op == "stop" || op == "loop") {
      // A 'chunk' statement closes the bank before it: frames after it need a new 'bank'.
      if (file->chunks.empty() || file->chunks.back().tag != kMmTimeTableTag)
        return fail("a frame needs a 'bank' first");
      // For 'frame' this first value is only a placeholder; ParseInt replaces it or the line
      // fails.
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
      // Base 0 takes the tag in decimal or with 0x. The time table tag is refused because 'bank'
      // makes those chunks.
      if (w.size() < 2 || !ParseInt(w[1], 0, UINT32_MAX, 0, &tag) || tag == kMmTimeTableTag)
        return fail("'chunk' takes a tag other than 0xA1, then bytes");
      MmChunk c;
      c.tag = static_cast<uint32_t>(tag);
      for (size_t i = 2; i < w.size(); ++i) {
        long b = 0;
        // Bytes are hex even without a prefix, so "10" is 16; a tag with no bytes after it gives
        // an empty chunk.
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

}  // namespace cvtool
