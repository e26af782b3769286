// Name macros: a macro name between two '%' in a text is replaced by a current name or figure of the
// daughter or the father ("%女兒的名字%" ...). Ten macros; ids 1-10. Texts are Big5.
#pragma once
#include <cstddef>

constexpr int kTextMacroCount = 10;
constexpr size_t kTextMacroSize = 64;    // a macro's name or text: at most 63 bytes and the terminator
constexpr size_t kTextExpandSize = 256;  // what TextVram::Print expands into

// Writes text with its macros replaced into output (size bytes, always terminated; a result that does
// not fit is cut at a character boundary). Returns 0.
int ExpandTextMacro(const char* text, char* output, size_t size = kTextExpandSize);
// The id of the first macro whose name `name` begins with; 0 for an empty name or none.
int SearchTextMacro(const char* name);
// Fills output (kTextMacroSize bytes) with the macro's text and returns it; for an id outside 1-10 the
// output is empty and the result null. While the daughter or the parent does not exist, their texts
// are empty.
char* GetTextMacro(int id, char* output);
