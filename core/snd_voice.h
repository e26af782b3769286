// The voice folder rule and the daughter's value it depends on.
#pragma once
#include <string>

// The daughter's parameter 1280 (her school stage); 0 while she does not exist.
int SndDaughterStage();

// The path of a voice: every '*' becomes 'b' when stage is non-zero, else 'a'; then by the first
// character (either case): C E F G I J L P Q R Z -> "vo\<c>\<name>.wav" with the letter as written;
// S -> "vo\sys\" when the second character is 'y' or 'Y', else "vo\s\"; any other -> "vo\<name>.wav".
std::string SndVoicePath(const char* name, int stage);
