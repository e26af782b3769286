// File access of the sound manager and the movie player: game-form paths ("mu\bgm001.wav", Big5,
// backslashes, any case) mapped to files on disk. A small local mapping until the shared path
// resolver exists; every sound, music and movie open goes through these three functions.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The host path of a game-form path: backslashes become slashes (stepping over Big5 pairs) and each
// component that does not exist as written is matched case-blind (ASCII), also in its UTF-8 form.
std::string SndHostPath(const std::string& path);
// Loads a whole file (the package layer's load stand-in); false when it cannot be read.
bool SndLoadFile(const std::string& path, std::vector<uint8_t>* out);
// Opens a file for binary reading with C stdio; null when it cannot be opened.
std::FILE* SndOpenFile(const std::string& path);
