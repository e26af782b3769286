// cvtool pic / unpic: pictures to ".bm" files (a TGA with the disguised header) and back to PNG.
#include <string>

#include "core/tpx_load_format.h"
#include "platform/image.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

namespace {

// Converts pictures in memory: each command reads the whole input, decodes it to a plat::Image,
// encodes that in the other format and writes the result last, so a failure before the write
// leaves the output alone. Packing decodes from the bytes alone, whereas unpacking also passes on
// a name taken from the input path, so renaming a file can change how it is read.
int RunPic(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("pic", "expected IN and OUT.bm");
  std::vector<uint8_t> in;
  if (!cvtool::ReadWholeFile(argv[0], &in)) return cvtool::Fail("pic", argv[0], "cannot read");
  plat::Image img;
  if (!plat::DecodeImage(in, &img)) return cvtool::Fail("pic", argv[0], "not a picture the decoders read");
  // A TGA header holds width and height in 16 bits each, so 65535 is the largest side; 65536 would
  // be stored as 0.
  if (img.width > 0xFFFF || img.height > 0xFFFF) return cvtool::Fail("pic", argv[0], "too large for a TGA");
  std::string error;
  if (!cvtool::WriteWholeFile(argv[1], TpxWriteBm(img), &error)) return cvtool::Fail("pic", argv[1], error);
  return 0;
}

int RunUnpic(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("unpic", "expected IN.bm and OUT.png");
  std::vector<uint8_t> in;
  if (!cvtool::ReadWholeFile(argv[0], &in)) return cvtool::Fail("unpic", argv[0], "cannot read");
  plat::Image img;
  // Decoded as the texture loader would, so a .bm name undoes the header disguise.
  if (!TpxDecodePicture(TpxPictureName(argv[0]), in.data(), in.size(), &img))
    return cvtool::Fail("unpic", argv[0], "not a picture the decoders read");
  std::vector<uint8_t> png;
  // From here on failures name the output file, where those above name the input.
  if (!plat::EncodePng(img, &png)) return cvtool::Fail("unpic", argv[1], "cannot encode PNG");
  std::string error;
  if (!cvtool::WriteWholeFile(argv[1], png, &error)) return cvtool::Fail("unpic", argv[1], error);
  return 0;
}

cvtool::Registrar pic({"pic", "IN OUT.bm", "write a picture (PNG, JPEG, BMP, TGA, ...) as a .bm picture", RunPic,
                       "  IN       a picture in any format the game reads (PNG, JPEG, BMP, TGA, PPM, DDS, DIB)\n"
                       "  OUT.bm   the .bm picture to write (a 32-bit TGA with the disguised header)\n"});
cvtool::Registrar unpic(
    {"unpic", "IN.bm OUT.png", "write a .bm picture (or any readable picture) as PNG", RunUnpic,
     "  IN.bm     a .bm picture (a name ending in .bm undoes the disguise) or any readable picture\n"
     "  OUT.png   the 8-bit RGBA PNG to write\n"});

}  // namespace
