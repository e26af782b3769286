// cvtool pkg / unpkg: a folder to a "C4" package and back. Names on disk are UTF-8; in the package
// they are Big5 with backslashes.
#include <algorithm>
#include <filesystem>
#include <string>

#include "core/pkgf_format.h"
#include "platform/big5.h"
#include "platform/paths.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

namespace fs = std::filesystem;

namespace {

// Packs a folder tree into one package and unpacks it again, holding the whole package in memory
// both ways. Packing lists and sorts the files, converts each relative path, gathers the contents
// and writes once at the end, so any earlier failure leaves OUT alone. Unpacking checks the header
// and directory first, then writes row by row, so a failure midway leaves the files already
// written.
int RunPkg(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("pkg", "expected DIR and OUT");
  std::error_code ec;
  if (!fs::is_directory(argv[0], ec)) return cvtool::Fail("pkg", argv[0], "not a folder");
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(argv[0], ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) found.push_back(it->path());
  }
  if (ec) return cvtool::Fail("pkg", argv[0], "cannot list: " + ec.message());
  // Directory iteration has no fixed order; sorting gives PkgfBuild the same sequence for the same
  // tree.
  std::sort(found.begin(), found.end());
  std::vector<PkgfInput> files;
  for (const fs::path& p : found) {
    // The path is taken relative to DIR with '/' on every platform: packing "data", the file
    // "data/et/11.b" becomes "et/11.b" here and "et\11.b" below.
    std::string rel = fs::relative(p, argv[0], ec).generic_string();
    std::string big5;
    if (ec || !plat::Utf8NameToBig5(rel, big5)) return cvtool::Fail("pkg", p.string(), "name has no Big5 form");
    std::replace(big5.begin(), big5.end(), '/', '\\');  // Big5 never has '/' as a trail byte
    PkgfInput in{big5, {}};
    if (!cvtool::ReadWholeFile(p.string(), &in.data)) return cvtool::Fail("pkg", p.string(), "cannot read");
    files.push_back(std::move(in));
  }
  std::vector<uint8_t> out;
  std::string error;
  if (!PkgfBuild(files, &out, &error)) return cvtool::Fail("pkg", argv[0], error);
  if (!cvtool::WriteWholeFile(argv[1], out, &error)) return cvtool::Fail("pkg", argv[1], error);
  return 0;
}

int RunUnpkg(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("unpkg", "expected PKG and DIR");
  std::vector<uint8_t> in;
  if (!cvtool::ReadWholeFile(argv[0], &in)) return cvtool::Fail("unpkg", argv[0], "cannot read");
  uint32_t file_count = 0;
  int16_t folder_count = 0;
  uint64_t dir_bytes = 0;
  PkgfDirectory dir;
  // The order matters: the size test comes first, so the header span lies inside the data and the
  // later subtraction can't wrap. Comparing dir_bytes with the remainder, instead of adding it to
  // the header size, keeps a huge 64-bit value from overflowing past the test.
  if (in.size() < kPkgfHeaderSize ||
      !PkgfReadHeader(std::span<const uint8_t>(in.data(), kPkgfHeaderSize), &file_count, &folder_count, &dir_bytes) ||
      dir_bytes > in.size() - kPkgfHeaderSize ||
      !PkgfParseDirectory(std::span<const uint8_t>(in.data() + kPkgfHeaderSize, dir_bytes), file_count, folder_count,
                          in.size(), &dir))
    return cvtool::Fail("unpkg", argv[0], "not a C4 package, or its directory is damaged");
  for (const PkgfRow& row : dir.files) {
    // Every component is converted for the disk; a row that would leave the target folder is refused.
    fs::path target(argv[1]);
    for (const std::string& part : plat::SplitGamePath(row.path)) {
      std::string name;
      // A component that can't be converted keeps its raw bytes as its name, so one odd name
      // doesn't stop the unpacking.
      if (!plat::Big5NameToUtf8(part, name)) name = part;
      if (name == "..")
        return cvtool::Fail("unpkg", argv[0], "a path leaves the folder: " + plat::Big5ToUtf8(row.path));
      target /= name;
    }
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Offsets count from data_start: with data_start 100, offset 20 and size 5, bytes 120 to 124
    // are copied. PkgfDecodeContent then changes the copy in place, leaving the package bytes
    // intact for the other rows.
    std::vector<uint8_t> data(in.begin() + static_cast<ptrdiff_t>(dir.data_start + row.offset),
                              in.begin() + static_cast<ptrdiff_t>(dir.data_start + row.offset + row.size));
    PkgfDecodeContent(data);
    std::string error;
    if (!cvtool::WriteWholeFile(target.string(), data, &error)) return cvtool::Fail("unpkg", target.string(), error);
  }
  return 0;
}

cvtool::Registrar pkg({"pkg", "DIR OUT", "pack a folder into a C4 package (names in Big5, at most 13 bytes)", RunPkg,
                       "  DIR   the folder whose files (and sub-folders) are packed; names in UTF-8 with a Big5 form\n"
                       "  OUT   the package to write\n"});
cvtool::Registrar unpkg({"unpkg", "PKG DIR", "unpack a C4 package into a folder", RunUnpkg,
                         "  PKG   the package to read\n"
                         "  DIR   the folder to unpack into (made when missing; paths leaving it are refused)\n"});

}  // namespace
