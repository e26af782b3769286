// The text form of a cell animation, shared by `cvtool mm` and `cvtool sample`; the statements are
// listed at the top of tools/cmd_mm.cpp.
#pragma once
#include <istream>
#include <string>

#include "core/mime_format.h"

namespace cvtool {

// Parses the text form into an animation; on error writes "LINE: why" into *error.
bool MmFromText(std::istream& in, MmFile* file, std::string* error);

}  // namespace cvtool
