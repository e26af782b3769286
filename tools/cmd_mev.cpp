// cvtool mev / unmev: the script assembler (source to "MEV\%s.BBN") and its listing (back to source).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "script/mev_asm.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

namespace {

// Turns a script source into a compiled script, and a compiled script back into a listing on
// standard output. Both commands load the whole input through ReadAll, in binary so that no byte
// is altered, and hand it to the mev library in one call. Data goes to its destination only after
// that call succeeds, while messages go to standard error. The two Registrar objects at the end
// tie the command names to their functions.
bool ReadAll(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Mev(int argc, char** argv) {
  mev::AsmOptions opt;
  std::vector<const char*> files;
  for (int i = 0; i < argc; ++i) {
    // Options may stand anywhere among the names. Anything else counts as a file, so "IN OUT.BBN
    // --mx" gives three files and ends in the usage message.
    if (!std::strcmp(argv[i], "--mex"))
      opt.mex = true;
    else if (!std::strcmp(argv[i], "--big5"))
      opt.big5 = true;
    else
      files.push_back(argv[i]);
  }
  if (files.size() != 2) return cvtool::Usage("mev", "expected IN and OUT.BBN");
  std::string src;
  if (!ReadAll(files[0], &src)) {
    std::fprintf(stderr, "cvtool mev: %s: cannot read\n", files[0]);
    return 1;
  }
  opt.file = files[0];
  mev::AsmResult r = mev::Assemble(src, opt);
  // Printed before r.ok is tested, so whatever the report holds is shown on success too, and a
  // failure needs no further message.
  std::fputs(r.Report().c_str(), stderr);
  if (!r.ok) return 1;
  std::string error;
  if (!cvtool::WriteWholeFile(files[1], r.bytes, &error)) return cvtool::Fail("mev", files[1], error);
  return 0;
}

int Unmev(int argc, char** argv) {
  if (argc != 1) return cvtool::Usage("unmev", "expected IN.BBN");
  std::string data, listing, error;
  if (!ReadAll(argv[0], &data)) {
    std::fprintf(stderr, "cvtool unmev: %s: cannot read\n", argv[0]);
    return 1;
  }
  // ReadAll fills a string, but Disassemble takes unsigned bytes, hence the copy.
  std::vector<uint8_t> bytes(data.begin(), data.end());
  if (!mev::Disassemble(bytes, &listing, &error)) {
    std::fprintf(stderr, "cvtool unmev: %s: %s\n", argv[0], error.c_str());
    return 1;
  }
  std::fputs(listing.c_str(), stdout);
  return 0;
}

const cvtool::Registrar kMev({"mev", "IN OUT.BBN [--mex] [--big5]",
                              "assemble an event-script source (UTF-8, or Big5 with --big5) into a compiled script; "
                              "--mex writes the \"MEX0\" form",
                              Mev,
                              "  IN        the script source\n"
                              "  OUT.BBN   the compiled script to write\n"
                              "  --mex     write the \"MEX0\" form (its text pool transformed)\n"
                              "  --big5    the source is Big5 text rather than UTF-8\n"});
const cvtool::Registrar kUnmev({"unmev", "IN.BBN",
                                "print the listing of a compiled script (assembles back to the same bytes)", Unmev,
                                "  IN.BBN   the compiled script whose listing is printed on standard output\n"});

}  // namespace
