// cvtool seeds: a small seed corpus for the fuzz programs, one folder per reader of outside data, each
// file written by the project's own writers (or, for the formats it has none for, built from their
// layout here): OUTDIR/NAME/N.
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/env.h"
#include "core/mime_format.h"
#include "core/pkgf_format.h"
#include "core/save_game.h"
#include "core/tpx_load_format.h"
#include "installer/a_install/setup_disc.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/audio_wav.h"
#include "platform/image.h"
#include "script/mev_asm.h"
#include "script/meve_sys.h"
#include "tools/commands.h"
#include "tools/table_text.h"
#include "tools/tool_io.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds every seed in memory, then writes each to OUTDIR under its reader's name and its index.
// Seeds() gathers the files in a map from folder name to byte strings, calling the small builders
// above it for hand-laid formats and the project's writers for the rest. RunSeeds walks that map
// and stops at the first folder, seed or write that fails. SaveFile is the one builder that sets
// global state, and it clears the pointers it set before it returns.
void Put16(Bytes* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The multiplier scatters the colour bits and the shift keeps them below the alpha byte, so alpha
// is 0x80 throughout: pixel 0 is 0x80000000 and pixel 1 is 0x809E3779.
plat::Image Picture(int w, int h) {
  plat::Image img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.pixels.push_back(static_cast<uint32_t>(0x80000000u | i * 2654435761u >> 8));
  return img;
}

Bytes Table(const std::string& text) {
  std::string out, error;
  cvtool::TableFromText(text, &out, &error);
  return Of(out);
}

// A 24-bit bottom-up BMP and its info header alone (a DIB).
Bytes Bmp(const plat::Image& img) {
  // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes, rounded up to 12.
  const uint32_t stride = (static_cast<uint32_t>(img.width) * 3 + 3) / 4 * 4;
  Bytes b = {'B', 'M'};
  // The pixels start at byte 54, after 14 bytes of file header and 40 of info header; a 3 x 7
  // picture makes 54 + 12 * 7 = 138 bytes.
  Put32(&b, 54 + stride * img.height);
  Put32(&b, 0);
  Put32(&b, 54);
  Put32(&b, 40);
  Put32(&b, img.width);
  Put32(&b, img.height);
  Put16(&b, 1);
  Put16(&b, 24);
  for (int i = 0; i < 6; ++i) Put32(&b, 0);
  // A positive height in the header means the bottom row is stored first, so the rows are walked
  // backwards.
  for (int y = img.height - 1; y >= 0; --y) {
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = img.At(x, y);
      b.insert(b.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)});
    }
    b.resize(b.size() + stride - img.width * 3);
  }
  return b;
}

Bytes Ppm(const plat::Image& img, bool wide) {
  Bytes b = Of("P6\n" + std::to_string(img.width) + " " + std::to_string(img.height) + "\n" + (wide ? "65535" : "255") +
               "\n");
  for (uint32_t p : img.pixels)
    for (int shift : {16, 8, 0}) {
      // A wide sample is the same byte twice, which scales 255 to exactly 65535 and reads the same
      // in either byte order.
      if (wide) b.push_back(static_cast<uint8_t>(p >> shift));
      b.push_back(static_cast<uint8_t>(p >> shift));
    }
  return b;
}

// A DDS of one 4 x 4 block in the given FourCC, or uncompressed A8R8G8B8 when none.
Bytes Dds(const char* fourcc) {
  // The magic word and the 124-byte header make 32 words, so word N sits at byte 4 * N of the
  // file; the pixel format block starts at word 19.
  std::vector<uint32_t> words(32, 0);
  words[0] = 0x20534444;
  words[1] = 124;
  words[2] = 0x1007;
  words[3] = words[4] = 4;
  words[19] = 32;
  if (fourcc) {
    words[20] = 0x4;
    std::memcpy(&words[21], fourcc, 4);
  } else {
    words[20] = 0x41;
    words[22] = 32;
    words[23] = 0x00FF0000;
    words[24] = 0x0000FF00;
    words[25] = 0x000000FF;
    words[26] = 0xFF000000;
  }
  Bytes b(128);
  std::memcpy(b.data(), words.data(), 128);
  // One compressed block takes 8 bytes in DXT1 and 16 in the other two forms; uncompressed, 4 x 4
  // pixels of 4 bytes take 64.
  const size_t body = fourcc ? (std::strcmp(fourcc, "DXT1") == 0 ? 8 : 16) : 64;
  for (size_t i = 0; i < body; ++i) b.push_back(static_cast<uint8_t>(i * 37));
  return b;
}

// The installer's TGA forms: 24-bit true colour, 8-bit with a palette, 24-bit run-length.
Bytes SetupTga(int type) {
  Bytes b(18, 0);
  b[1] = type == 1 ? 1 : 0;
  b[2] = static_cast<uint8_t>(type);
  if (type == 1) {
    b[5] = 0;
    b[6] = 1;  // 256 entries
    b[7] = 24;
  }
  b[12] = 4;
  b[14] = 3;
  b[16] = type == 1 ? 8 : 24;
  // The palette comes between header and pixels: 256 entries of 3 bytes are 768.
  if (type == 1)
    for (int i = 0; i < 768; ++i) b.push_back(static_cast<uint8_t>(i));
  if (type == 10) {
    // A run packet of 5 + 1 equal pixels, then a raw packet of 5 + 1 pixels with 18 bytes of
    // colour: together the 12 pixels of a 4 x 3 picture.
    b.insert(b.end(), {0x80 | 5, 10, 20, 30, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  } else {
    for (int i = 0; i < 12 * (type == 1 ? 1 : 3); ++i) b.push_back(static_cast<uint8_t>(i * 11));
  }
  return b;
}

// A save file of a new game with the calendar, the characters and the script work area, as the
// save_file fuzz program loads it.
Bytes SaveFile() {
  // The calendar lives on this stack frame, so the global pointer to it must be cleared before
  // returning.
  Calendar calendar;
  cCalendar = &calendar;
  auto chara = std::make_unique<CharaMan>();
  cCharaMan = chara.get();
  MEVEinit();
  cMusume->SetFamilyName("Abe");
  cMusume->SetGivenName("Kazu");
  cMeveSys->Poke(138, 5);
  // SaveGameBytes takes no arguments and works from the global state set up above, so it has to
  // run before any of it is torn down.
  Bytes file = SaveGameBytes();
  MEVEterm();
  cCharaMan = nullptr;
  // The characters go before the calendar pointer is cleared, the reverse of the order in which
  // they were set up.
  chara.reset();
  cCalendar = nullptr;
  return file;
}

Bytes Disc() {
  setup_disc_header h;
  std::strcpy(h.company, "MORVEL");
  std::strcpy(h.product, "Corvanta5");
  std::strcpy(h.uninstall_key, "CV5KEY");
  std::strcpy(h.program, "CV5");
  h.disc_count = 1;
  // The payload bytes of the folder, file and data records: "\sub" and "\sub\a.txt" with their
  // terminators are 5 and 11, "hello" is 5. A change to a record below must change this sum too.
  h.total = 5 + 11 + 5;
  uint8_t head[kDiscHeaderSize];
  setup_header_to_bytes(h, head);
  std::string d(reinterpret_cast<char*>(head), kDiscHeaderSize);
  // The terminator is added by hand because a std::string made from a literal drops it.
  d += setup_disc_record(kOpFolder, std::string("\\sub") + '\0');
  d += setup_disc_record(kOpFile, std::string("\\sub\\a.txt") + '\0');
  d += setup_disc_record(kOpData, "hello");
  d += setup_disc_record(kOpClose, "");
  d += setup_disc_record(kOpEnd, "");
  return Of(d);
}

// One source for both values of mex, with arithmetic, string functions, a block IF with ELSE, a
// GOSUB and a FOR with a fractional step.
Bytes Script(bool mex) {
  mev::AsmOptions o;
  o.mex = mex;
  o.file = "seed.mev";
  mev::AsmResult r = mev::Assemble(
      "*TOP\nA = 1 + 2 * 3 - (4 / 2) % 3\nS$ = \"x\" + STR$(PEEK(0)) + HEX$(A)\nIF A >= 9 THEN {\n"
      "  POKE 1, 1 : POKE 2, 2\n} ELSE {\n  POKE 1, 2\n}\nGOSUB *SUB\nEND\n"
      "*SUB\nFOR I = 1 TO 3 STEP 0.5 : NEXT I\nRETURN",
      o);
  return r.bytes;
}

std::map<std::string, std::vector<Bytes>> Seeds() {
  std::map<std::string, std::vector<Bytes>> s;
  // Odd widths make the 24-bit BMP rows need padding, and the two shapes differ in which side is
  // longer.
  const plat::Image pic = Picture(5, 3), tall = Picture(3, 7);
  s["table"] = {Table("1,\"a\",2\n-5,\"長い\",0x1F\n"), Table("3.5, 7\n")};
  std::vector<uint8_t> pkg;
  std::string error;
  // The third entry has no bytes, so the package also covers an empty member.
  PkgfBuild({{"et\\a.b", Table("1,\"x\"\n")}, {"sys\\b.bm", TpxWriteBm(pic)}, {"c", {}}}, &pkg, &error);
  s["package"] = {pkg};
  Bytes png, png_alpha;
  plat::EncodePng(pic, &png);
  // Used twice below: whole, and without its first 14 bytes, which leaves the info header and
  // pixels of a bare DIB.
  Bytes bmp = Bmp(tall);
  s["picture"] = {png,
                  TpxWriteTga(pic),
                  bmp,
                  Bytes(bmp.begin() + 14, bmp.end()),
                  Ppm(pic, false),
                  Ppm(pic, true),
                  Dds(nullptr),
                  Dds("DXT1"),
                  Dds("DXT3"),
                  Dds("DXT5")};
  s["bm"] = {TpxWriteBm(pic), TpxWriteBm(tall)};
  MmFile mm;
  MmChunk other;
  other.tag = 0x77;
  other.bytes = {1, 2, 3};
  // The tag stays at its default, which marks a time table; the chunk before it carries another
  // tag and raw bytes.
  MmChunk table;
  table.frames = {MmFrame{5, {{1, 2, 3, 4, 5, 6}}}, MmFrame{kMmStopTime, {}}};
  mm.chunks = {other, table};
  s["animation"] = {MmWrite(mm)};
  // The last field is the bytes of one sample frame, channels * bits / 8, which is 2 for both
  // formats.
  for (const plat::PcmFormat& f : {plat::PcmFormat{1, 22050, 16, 2}, plat::PcmFormat{2, 11025, 8, 2}}) {
    const Bytes pcm = plat::MakeTone(f, 440, 5);
    Bytes wav = plat::WavHeader(f, static_cast<uint32_t>(pcm.size()));
    wav.insert(wav.end(), pcm.begin(), pcm.end());
    s["wav"].push_back(wav);
  }
  ByteWriter env;
  EnvEncode(EnvDefaults(), env);
  s["settings"] = {env.Bytes()};
  s["unlock"] = {Table("1001,\"ev\\\\ev001\",\"M\"\n1002,\"ev\\\\ev002\",\"L\"\n3001,\"end\\\\z001\",\"S\"\n")};
  ByteWriter cal, girl, parent;
  Calendar().Save(cal);
  Musume().Save(girl);
  Oya().Save(parent);
  s["save"] = {cal.Bytes(), girl.Bytes(), parent.Bytes()};
  s["save_file"] = {SaveFile()};
  s["script"] = {Script(false), Script(true)};
  s["disc"] = {Disc()};
  s["setup_picture"] = {SetupTga(2), SetupTga(1), SetupTga(10)};
  return s;
}

// A folder that already exists is no error, so the command can be run again on the same OUTDIR.
int RunSeeds(int argc, char** argv) {
  if (argc != 1) return cvtool::Usage("seeds", "expected OUTDIR");
  for (const auto& [name, files] : Seeds()) {
    const fs::path dir = fs::path(argv[0]) / name;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return cvtool::Fail("seeds", dir.string(), "cannot make the folder: " + ec.message());
    for (size_t i = 0; i < files.size(); ++i) {
      // An empty vector means that the seed's writer produced nothing; files written before it
      // stay on disk.
      if (files[i].empty()) return cvtool::Fail("seeds", name, "seed " + std::to_string(i) + " could not be made");
      std::string error;
      const std::string path = (dir / std::to_string(i)).string();
      if (!cvtool::WriteWholeFile(path, files[i], &error)) return cvtool::Fail("seeds", path, error);
    }
  }
  return 0;
}

// Constructing this object adds the command to the registry that main searches; nothing else
// refers to it.
cvtool::Registrar seeds({"seeds", "OUTDIR",
                         "write the fuzz programs' seed corpus: a folder per reader with a few valid files", RunSeeds,
                         "  OUTDIR   the folder to fill: OUTDIR/NAME/0, 1, ... for each fuzz program NAME\n"});

}  // namespace
