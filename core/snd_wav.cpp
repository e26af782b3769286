// The WAV chunk walk of sounds loaded whole.
#include "core/snd_wav.h"

#include <cstring>

#include "core/byte_stream.h"

namespace {

constexpr uint16_t kTagPcm = 1, kTagExtensible = 0xFFFE;
// The extensible format's sub-format for integer PCM: the tag 1 in the common base identifier.
constexpr uint8_t kPcmSubFormat[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

}  // namespace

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
      const uint16_t tag = r.U16();
      out->format.channels = r.U16();
      out->format.rate = int(r.U32());
      r.U32();  // the byte rate follows from the rate and the alignment
      out->format.block_align = r.U16();
      out->format.bits = r.U16();
      // The mixer plays integer PCM only: float, compressed and other extensible data are refused.
      if (tag == kTagExtensible) {
        uint8_t sub[16];
        if (size < 40 || avail < 40) return false;
        r.Skip(8);  // extension size, valid bits, channel mask
        r.Read(sub, sizeof sub);
        if (std::memcmp(sub, kPcmSubFormat, sizeof sub) != 0) return false;
      } else if (tag != kTagPcm) {
        return false;
      }
    } else if (!std::memcmp(id, "data", 4)) {
      out->data = file.subspan(size_t(body), size < avail ? size : avail);
      return true;
    }
    pos = body + size;
  }
  return true;
}
