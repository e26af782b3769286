// The voice folder rule.
#include "core/snd_voice.h"

#include <cctype>
#include <cstring>

#include "model/musume.h"

// Maps a voice name and a stage number to a wave file path, and reads the daughter's parameter
// that can serve as that stage.
int SndDaughterStage() { return DaughterParamValue(mp::kSchoolStage); }

std::string SndVoicePath(const char* name, int stage) {
  std::string n = name ? name : "";
  for (char& c : n)
    if (c == '*') c = stage != 0 ? 'b' : 'a';
  if (n.empty()) return "vo\\.wav";
  char first = n[0];
  char up = char(std::toupper(static_cast<unsigned char>(first)));
  // An empty name has already returned, so up is never the zero that strchr would match.
  if (std::strchr("CEFGIJLPQRZ", up)) return std::string("vo\\") + first + "\\" + n + ".wav";
  if (up == 'S') {
    bool sys = n.size() > 1 && (n[1] == 'y' || n[1] == 'Y');
    return (sys ? "vo\\sys\\" : "vo\\s\\") + n + ".wav";
  }
  return "vo\\" + n + ".wav";
}
