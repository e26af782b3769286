// cvtool sample: builds the sample game's sources (a folder tree of text files) into a game folder,
// each source through the writer of its format; the folder layout is kept, so "et/11.b.txt" becomes
// "et/11.b". Kinds, by the end of the source name:
//   .b.txt    a text table (UTF-8 lines)             -> .b
//   .pic      a picture recipe (tools/pic_recipe.h)  -> .bm
//   .mm.txt   an animation in the text form of mm    -> .mm
//   .mev      an event-script source                 -> .BBN
//   .wav.txt  a tone: "tone HZ MS [RATE CHANNELS BITS]" -> .wav
//   .i32.txt  fixed records: signed decimals, "at N" -> the name without .i32.txt (little-endian int32s)
//   .mpg.txt  a test movie: "movie SECONDS [WxH]"     -> .MPG
// Files ending in .md are notes and are skipped; any other file is an error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/mime_format.h"
#include "core/tpx_load_format.h"
#include "platform/audio_wav.h"
#include "platform/image.h"
#include "platform/movie.h"
#include "script/mev_asm.h"
#include "tools/commands.h"
#include "tools/mm_text.h"
#include "tools/pic_recipe.h"
#include "tools/table_text.h"
#include "tools/tool_io.h"

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// One source's output bytes; false with the reason.
using Builder = bool (*)(const std::string& source, const std::string& text, std::vector<uint8_t>* out,
                         std::string* error);

bool BuildTable(const std::string&, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  std::string bytes;
  if (!cvtool::TableFromText(text, &bytes, error)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool BuildPicture(const std::string&, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  plat::Image img;
  if (!cvtool::RenderPicRecipe(text, &img, error)) return false;
  *out = TpxWriteBm(img);
  return true;
}

bool BuildAnimation(const std::string&, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  std::istringstream in(text);
  MmFile file;
  if (!cvtool::MmFromText(in, &file, error)) {
    *error = "line " + *error;
    return false;
  }
  *out = MmWrite(file);
  return true;
}

bool BuildScript(const std::string& source, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  mev::AsmOptions opt;
  opt.file = source;
  mev::AsmResult r = mev::Assemble(text, opt);
  if (!r.ok) {
    *error = r.Report();
    while (!error->empty() && error->back() == '\n') error->pop_back();
    return false;
  }
  *out = std::move(r.bytes);
  return true;
}

bool BuildTone(const std::string&, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  std::istringstream in(text);
  std::string word;
  long hz = -1, ms = -1, rate = 44100, channels = 2, bits = 16;
  if (!(in >> word) || word != "tone" || !(in >> hz >> ms) || hz < 0 || hz > 20000 || ms < 1 || ms > 600000) {
    *error = "expected 'tone HZ MS [RATE CHANNELS BITS]' (HZ 0-20000, MS 1-600000)";
    return false;
  }
  if (in >> rate) {
    if (!(in >> channels >> bits) || rate < 100 || rate > 192000 || channels < 1 || channels > 2 ||
        (bits != 8 && bits != 16)) {
      *error = "RATE CHANNELS BITS must be 100-192000, 1-2 and 8 or 16";
      return false;
    }
  }
  const plat::PcmFormat f{int(channels), int(rate), int(bits), int(channels * bits / 8)};
  const std::vector<uint8_t> pcm = plat::MakeTone(f, double(hz), int(ms));
  *out = plat::WavHeader(f, static_cast<uint32_t>(pcm.size()));
  out->insert(out->end(), pcm.begin(), pcm.end());
  return true;
}

// Blank-separated signed decimals, each written as a little-endian int32; "at N" pads with zeros up to
// the N-th value (never back); "#" starts a comment to the end of the line.
bool BuildRecords(const std::string&, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
      const bool at = word == "at";
      if (at && !(in >> word)) {
        *error = "line " + std::to_string(number) + ": 'at' needs a value index";
        return false;
      }
      size_t used = 0;
      long long v = 0;
      try {
        v = std::stoll(word, &used);
      } catch (...) {
        used = 0;
      }
      if (used != word.size() || v < INT32_MIN || v > INT32_MAX || (at && (v < 0 || v > (1 << 24)))) {
        *error = "line " + std::to_string(number) + ": '" + word + "' is not a 32-bit value";
        return false;
      }
      if (at) {
        if (static_cast<size_t>(v) * 4 < out->size()) {
          *error = "line " + std::to_string(number) + ": 'at " + word + "' goes back";
          return false;
        }
        out->resize(static_cast<size_t>(v) * 4, 0);
        continue;
      }
      const uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(v));
      for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
  }
  return true;
}

// The test movie of cvtool movie (a moving pattern with a tone), written to a temporary file and read back.
bool BuildMovie(const std::string& name, const std::string& text, std::vector<uint8_t>* out, std::string* error) {
  std::istringstream in(text);
  std::string word, size;
  double seconds = -1;
  int width = 320, height = 240;
  char tail = 0;
  if (!(in >> word) || word != "movie" || !(in >> seconds) || !(seconds > 0 && seconds <= 600) ||
      ((in >> size) && (std::sscanf(size.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 16 ||
                        height < 16 || width > 1024 || height > 1024 || width % 2 || height % 2))) {
    *error = "expected 'movie SECONDS [WxH]' (SECONDS up to 600, even sizes 16-1024)";
    return false;
  }
  const std::string temp = cvtool::TempPathFor((fs::temp_directory_path() / fs::path(name).filename()).string());
  const bool ok = plat::WriteTestMovie(temp, seconds, width, height, error);
  if (ok) {
    std::ifstream file(temp, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(file), {});
  }
  std::error_code ec;
  fs::remove(temp, ec);
  return ok;
}

struct Kind {
  const char* source_end;
  const char* output_end;
  Builder build;
};
constexpr Kind kKinds[] = {
    {".b.txt", ".b", BuildTable},     {".pic", ".bm", BuildPicture},   {".mm.txt", ".mm", BuildAnimation},
    {".mev", ".BBN", BuildScript},    {".wav.txt", ".wav", BuildTone}, {".i32.txt", "", BuildRecords},
    {".mpg.txt", ".MPG", BuildMovie},
};

int RunSample(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("sample", "expected SRC and OUTDIR");
  const fs::path src = argv[0], dst = argv[1];
  std::error_code ec;
  if (!fs::is_directory(src, ec)) return cvtool::Fail("sample", src.string(), "not a folder");
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  if (ec) return cvtool::Fail("sample", src.string(), "cannot list: " + ec.message());
  std::sort(files.begin(), files.end());
  // Every source is built before anything is written: a bad source leaves the game folder as it was.
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> outputs;
  for (const fs::path& file : files) {
    const std::string rel = file.lexically_relative(src).generic_string();
    if (EndsWith(rel, ".md")) continue;
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
      if (EndsWith(rel, k.source_end)) kind = &k;
    if (!kind) return cvtool::Fail("sample", file.string(), "not a kind of source the sample builds");
    std::vector<uint8_t> in, out;
    if (!cvtool::ReadWholeFile(file.string(), &in)) return cvtool::Fail("sample", file.string(), "cannot read");
    std::string error;
    if (!kind->build(file.string(), std::string(in.begin(), in.end()), &out, &error))
      return cvtool::Fail("sample", file.string(), error);
    const fs::path target =
        dst / (rel.substr(0, rel.size() - std::char_traits<char>::length(kind->source_end)) + kind->output_end);
    outputs.emplace_back(target, std::move(out));
  }
  for (const auto& [target, bytes] : outputs) {
    std::string error;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return cvtool::Fail("sample", target.parent_path().string(), "cannot make the folder: " + ec.message());
    if (!cvtool::WriteWholeFile(target.string(), bytes, &error)) return cvtool::Fail("sample", target.string(), error);
  }
  std::printf("cvtool sample: %zu files written to %s\n", outputs.size(), dst.string().c_str());
  return 0;
}

cvtool::Registrar sample(
    {"sample", "SRC OUTDIR",
     "build the sample game's sources in SRC (tables .b.txt, picture recipes .pic, animations "
     ".mm.txt, scripts .mev, tones .wav.txt, records .i32.txt, movies .mpg.txt) into the game folder OUTDIR",
     RunSample,
     "  SRC      the source tree; by the end of each name:\n"
     "             .b.txt    a text table (UTF-8 lines)               -> .b\n"
     "             .pic      a picture recipe                         -> .bm\n"
     "             .mm.txt   an animation in the text form of mm      -> .mm\n"
     "             .mev      an event-script source                   -> .BBN\n"
     "             .wav.txt  'tone HZ MS [RATE CHANNELS BITS]'        -> .wav\n"
     "             .i32.txt  signed decimals and 'at N' (# comments)  -> int32 records\n"
     "             .mpg.txt  'movie SECONDS [WxH]'                    -> .MPG\n"
     "           files ending in .md are skipped; any other file is an error\n"
     "  OUTDIR   the game folder the outputs go to, in the same layout (made when missing);\n"
     "           nothing is written unless every source builds\n"});

}  // namespace
