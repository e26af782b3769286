// cvtool mev / unmev: the script assembler (source to "MEV\%s.BBN") and its listing (back to source).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "script/mev_asm.h"
#include "tools/commands.h"

namespace {

bool ReadAll(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const char* path, const void* data, size_t n) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, n, f) == n;
  return std::fclose(f) == 0 && ok;
}

int Mev(int argc, char** argv) {
  mev::AsmOptions opt;
  std::vector<const char*> files;
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mex"))
      opt.mex = true;
    else if (!std::strcmp(argv[i], "--big5"))
      opt.big5 = true;
    else
      files.push_back(argv[i]);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "cvtool mev: usage: cvtool mev IN OUT.BBN [--mex] [--big5]\n");
    return 1;
  }
  std::string src;
  if (!ReadAll(files[0], &src)) {
    std::fprintf(stderr, "cvtool mev: %s: cannot read\n", files[0]);
    return 1;
  }
  opt.file = files[0];
  mev::AsmResult r = mev::Assemble(src, opt);
  std::fputs(r.Report().c_str(), stderr);
  if (!r.ok) return 1;
  if (!WriteAll(files[1], r.bytes.data(), r.bytes.size())) {
    std::fprintf(stderr, "cvtool mev: %s: cannot write\n", files[1]);
    return 1;
  }
  return 0;
}

int Unmev(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "cvtool unmev: usage: cvtool unmev IN.BBN\n");
    return 1;
  }
  std::string data, listing, error;
  if (!ReadAll(argv[0], &data)) {
    std::fprintf(stderr, "cvtool unmev: %s: cannot read\n", argv[0]);
    return 1;
  }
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
                              Mev});
const cvtool::Registrar kUnmev({"unmev", "IN.BBN",
                                "print the listing of a compiled script (assembles back to the same bytes)", Unmev});

}  // namespace
