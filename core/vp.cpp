// VP: the opening movie on the platform's movie graph.
#include "core/vp.h"

#include <memory>
#include <string>

#include "core/grp_device.h"
#include "core/message.h"
#include "core/snd_man.h"
#include "platform/movie.h"
#include "platform/paths.h"

namespace {

struct VPstate {
  // Set exactly while a movie plays: VPplay hands it over after a successful Run, and VPstop
  // destroys it.
  std::unique_ptr<plat::MovieGraph> graph;
  std::string name;
  int playing = 0;
  intptr_t video_window = 0;
};

VPstate& State() {
  static VPstate s;
  return s;
}

std::function<void(uint32_t)>& PostHook() {
  static std::function<void(uint32_t)> post;
  return post;
}

}  // namespace

void VPsetPostHook(std::function<void(uint32_t message)> post) { PostHook() = std::move(post); }

void VPinit() {
  VPstate& s = State();
  s.graph.reset();
  s.name.clear();
  s.playing = 0;
  s.video_window = 0;
}

void VPterm() {
  if (State().playing) VPstop();
}

int VPplay(const char* name, uint32_t position_low, int32_t position_high) {
  std::string file = name ? name : "";  // a copy: VPupdate passes the kept name
  VPstate& s = State();
  if (s.playing) VPstop();
  s.name = file;
  auto graph = std::make_unique<plat::MovieGraph>();
  uint32_t result = graph->RenderFile(plat::ResolvePath(file));
  if (result != 0) {
    FormatMessage("VPplay : RenderFile error %Xh\n", result);
    return 0xFFFF;
  }
  // The callback only posts a message; VPevent later drains the events. The hook is looked up at
  // each notification, so one installed after the start still counts.
  graph->SetNotify([] {
    if (auto& post = PostHook()) post(kVPnotifyMessage);
  });
  graph->SetVisible(true);
  // The movie's sound follows the master volume; it bypasses the primary volume, so it is not
  // attenuated twice.
  graph->PutVolume(SndMan::VolToDb(lpcSndMan ? lpcSndMan->GetMasterVolume() : 128, 1));
  s.video_window = 1;
  // Joined as unsigned values so that the low half is not sign-extended: high 1 and low 0 give
  // 4294967296 units, about 429.5 seconds.
  int64_t position = int64_t(uint64_t(uint32_t(position_high)) << 32 | position_low);
  graph->SetPosition(position);
  if (graph->Run() != 0) {
    s.video_window = 0;
    return 0xFFFF;
  }
  // Until here the graph is local, so a failed RenderFile or Run destroys it on return and leaves
  // playing at 0.
  s.graph = std::move(graph);
  GRPsetRenderEnable(0);
  s.playing = 1;
  return 0;
}

int VPstop() {
  VPstate& s = State();
  if (!s.playing) return 0;
  s.graph->Stop();
  s.playing = 0;
  s.video_window = 0;
  s.graph->SetVisible(false);
  s.graph->SetNotify(nullptr);
  s.graph.reset();
  return 0;
}

int VPisPlay() { return State().playing; }

void VPevent() {
  VPstate& s = State();
  long code;
  // A message that arrives after VPstop finds no graph and ends here. The break matters too, since
  // VPstop has just destroyed the graph being read.
  while (s.graph && s.graph->GetEvent(&code)) {
    if (code == plat::kMovieEventComplete || code == plat::kMovieEventUserAbort) {
      VPstop();
      break;
    }
  }
}

// Rebuilds the playback where it stands: reads the position, then lets VPplay stop the old graph
// and start a new one from there. When the position cannot be read, the movie starts again from 0.
void VPupdate() {
  VPstate& s = State();
  if (!s.playing) return;
  int64_t current = 0, stop = 0;
  if (s.graph->GetPositions(&current, &stop) != 0) {
    FormatMessage("VPupdate():error.\n");
    current = 0;
  } else {
    FormatMessage("VPupdate():cur=%d\n", int(current));
  }
  std::string name = s.name;
  // Splits the position into the two halves that VPplay joins again.
  VPplay(name.c_str(), uint32_t(uint64_t(current)), int32_t(uint64_t(current) >> 32));
}

intptr_t VPgetWnd() {
  FormatMessage("VPgetWnd() : hWnd=%d Render=%s\n", int(State().video_window),
                GRPgetRenderEnable() == 1 ? "TRUE" : "FALSE");
  return State().video_window;
}
