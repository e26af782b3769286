// cvtool wav: a test tone as a PCM WAV file (sound effects, voices, and music at 44100 Hz stereo 16 bits).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio_wav.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

namespace {

// Turns the command line into a PCM format, makes the tone and writes header and samples as one
// file. ParseInt checks each value against its range and leaves the target alone on failure, so
// defaults survive until a valid option replaces them. The tone comes before the header, because
// the header needs the size of the samples.
bool ParseInt(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int RunWav(int argc, char** argv) {
  if (argc < 1) return cvtool::Usage("wav", "no output file given");
  std::string out = argv[0];
  // -1 means not given; it lies outside the ranges accepted for --tone and --ms, so the check
  // after the loop can tell.
  long hz = -1, ms = -1, rate = 44100, channels = 2, bits = 16;
  // Options come in pairs of name and value; when one is repeated, the last wins.
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return cvtool::Usage("wav", std::string("option ") + argv[i] + " needs a value");
    const char* opt = argv[i];
    const char* val = argv[i + 1];
    // An unknown option ends in false and gets the same message as a value out of range. The range
    // for --bits lets 8 to 16 through, so the two valid sizes are tested again.
    bool ok = !std::strcmp(opt, "--tone")       ? ParseInt(val, 0, 20000, &hz)
              : !std::strcmp(opt, "--ms")       ? ParseInt(val, 1, 3600000, &ms)
              : !std::strcmp(opt, "--rate")     ? ParseInt(val, 100, 192000, &rate)
              : !std::strcmp(opt, "--channels") ? ParseInt(val, 1, 2, &channels)
              : !std::strcmp(opt, "--bits")     ? ParseInt(val, 8, 16, &bits) && (bits == 8 || bits == 16)
                                                : false;
    if (!ok) return cvtool::Usage("wav", std::string("bad option ") + opt + " " + val);
  }
  if (hz < 0 || ms < 0) return cvtool::Usage("wav", "--tone and --ms are needed");
  // The last field is the bytes of one sample frame: 2 channels of 16 bits give 4.
  plat::PcmFormat f{int(channels), int(rate), int(bits), int(channels * bits / 8)};
  const std::vector<uint8_t> pcm = plat::MakeTone(f, double(hz), int(ms));
  // The size fits 32 bits even at the limits: 3600 s * 192000 * 4 bytes is 2764800000, below
  // 4294967296.
  std::vector<uint8_t> file = plat::WavHeader(f, static_cast<uint32_t>(pcm.size()));
  file.insert(file.end(), pcm.begin(), pcm.end());
  std::string error;
  if (!cvtool::WriteWholeFile(out, file, &error)) return cvtool::Fail("wav", out, error);
  return 0;
}

cvtool::Registrar wav({"wav", "OUT.wav --tone HZ --ms N [--rate R --channels C --bits B]",
                       "write a sine tone at half of full scale (HZ 0: silence) as a PCM WAV file; defaults 44100 Hz, "
                       "2 channels, 16 bits",
                       RunWav,
                       "  OUT.wav        the file to write\n"
                       "  --tone HZ      the tone's frequency, 0 to 20000 (0: silence)\n"
                       "  --ms N         its length in milliseconds, 1 to 3600000\n"
                       "  --rate R       samples a second, 100 to 192000 (default 44100)\n"
                       "  --channels C   1 or 2 (default 2)\n"
                       "  --bits B       8 or 16 bits a sample (default 16)\n"});

}  // namespace
