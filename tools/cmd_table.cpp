// cvtool table / untable: UTF-8 text tables to ".b" files (Big5, CR LF, the line transform) and back.
#include <cstdio>
#include <string>

#include "core/str.h"
#include "platform/big5.h"
#include "tools/commands.h"
#include "tools/table_text.h"
#include "tools/tool_io.h"

namespace {

// Converts text tables in both directions, one function for each. RunTable reads the whole input,
// lets TableFromText check and encode it, and writes the output only when every row passed.
// RunUntable splits the file at CR LF, decodes each row and turns it from Big5 into UTF-8. The
// registrars at the end make both known to main.
int RunTable(int argc, char** argv) {
  if (argc != 2) return cvtool::Usage("table", "expected IN.txt and OUT.b");
  std::vector<uint8_t> in;
  if (!cvtool::ReadWholeFile(argv[0], &in)) return cvtool::Fail("table", argv[0], "cannot read");
  std::string out, error;
  if (!cvtool::TableFromText(std::string(in.begin(), in.end()), &out, &error))
    return cvtool::Fail("table", argv[0], error);
  if (!cvtool::WriteWholeFile(argv[1], out.data(), out.size(), &error)) return cvtool::Fail("table", argv[1], error);
  return 0;
}

int RunUntable(int argc, char** argv) {
  if (argc != 1) return cvtool::Usage("untable", "expected IN.b");
  std::vector<uint8_t> in;
  if (!cvtool::ReadWholeFile(argv[0], &in)) return cvtool::Fail("untable", argv[0], "cannot read");
  std::string text(in.begin(), in.end());
  std::string out;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Without a final CR LF this steps past the end of the text, which ends the loop after the
    // last row.
    start = end + 2;
    ++number;
    for (char c : line) {
      // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
      // test below. The test sees the stored bytes, before decoding, and a lone CR or LF is caught
      // as well.
      auto b = static_cast<unsigned char>(c);
      if (b < 32 && b != '\t')
        return cvtool::Fail("untable", argv[0], "line " + std::to_string(number) + ": not a text table (control byte)");
    }
    out += plat::Big5ToUtf8(StrDecodeLine(line));
    out += '\n';
  }
  // Printed only once all rows have passed, so a rejected file leaves nothing on standard output.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

cvtool::Registrar table({"table", "IN.txt OUT.b",
                         "write a UTF-8 text table as a .b table (Big5, CR LF, each line transformed)", RunTable,
                         "  IN.txt   the table as UTF-8 text, one line a row; every character must have a Big5 form\n"
                         "  OUT.b    the .b table to write\n"});
cvtool::Registrar untable({"untable", "IN.b", "print a .b table as UTF-8 text", RunUntable,
                           "  IN.b   the .b table to print on standard output\n"});

}  // namespace
