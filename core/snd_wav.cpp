// The WAV chunk walk of sounds loaded whole.
#include "core/snd_wav.h"

#include <cstring>

#include "core/byte_stream.h"

bool SndParseWav(std::span<const uint8_t> file, SndWav* out) {
  *out = SndWav{};
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) || std::memcmp(file.data() + 8, "WAVE", 4)) return false;
  uint64_t pos = 12;
  while (pos + 8 <= file.size()) {
    ByteReader r(file.subspan(size_t(pos)));
    char id[4];
    r.Read(id, 4);
    uint32_t size = r.U32();
    uint64_t body = pos + 8;
    size_t avail = file.size() - size_t(body);
    if (!std::memcmp(id, "fmt ", 4)) {
      if (size < 16 || avail < 16) return false;
      r.U16();  // the format tag: taken as PCM
      out->format.channels = r.U16();
      out->format.rate = int(r.U32());
      r.U32();  // the byte rate follows from the rate and the alignment
      out->format.block_align = r.U16();
      out->format.bits = r.U16();
    } else if (!std::memcmp(id, "data", 4)) {
      out->data = file.subspan(size_t(body), size < avail ? size : avail);
      return true;
    }
    pos = body + size;
  }
  return true;
}
