// The script assembler: a line-oriented source language that maps one-to-one onto the byte code
// (script/ASSEMBLY.md describes it), and the listing that turns a compiled file back into source that
// assembles to the same bytes. Used by `cvtool mev` / `cvtool unmev` and by tests.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mev {

struct AsmOptions {
  bool mex = false;   // write "MEX0" with the pool transformed
  bool big5 = false;  // the source is Big5 bytes rather than UTF-8
  std::string file = "<source>";
};

struct Diagnostic {
  int line = 0, col = 0;
  bool warning = false;
  std::string message;  // UTF-8
};

struct AsmResult {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::vector<Diagnostic> diagnostics;
  std::string file;
  // "file:line:col: error: message" lines (warnings too), UTF-8.
  std::string Report() const;
};

AsmResult Assemble(std::string_view source, const AsmOptions& options = {});

// The listing of a compiled file (UTF-8 source). False with a one-line reason for a malformed file or
// one whose layout the assembler cannot reproduce.
bool Disassemble(std::span<const uint8_t> file, std::string* listing, std::string* error);

// Signature check shared by the assembler and the listing: kinds holds one letter per operand
// ('I' bare integer variable, 'S' bare string variable, 's' string expression, 'i' integer expression).
bool SignatureAccepts(std::string_view signature, std::string_view kinds);

}  // namespace mev
