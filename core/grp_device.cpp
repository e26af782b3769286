// GRP, device half: frame gate, scene begin/end, present with flip parity, lost-device recovery.
#include "core/grp_device.h"

#include "core/grp_state.h"
#include "core/message.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/device_trace.h"
#include "platform/movie.h"

// Drives the graphics device through a frame: GRPwaitFrame paces it, GRPbeginScene clears and
// opens the scene, GRPendScene closes it and GRPflipFrame presents it through GRPflip. A lost
// device is noticed at the present and recovered by GRPreset. The functions share one GrpState,
// built on first use. Two of its fields tie them together: flip_parity, which alternates between 1
// and 0 from frame to frame, and frames_alike, which counts equal frames in a row so that a
// present can be left out.
GrpState& GRPstate() {
  static GrpState state;
  return state;
}

namespace {

// The choice is made anew on each call, so a reset uses the mode that windowed holds at that
// moment, and current_params follows it.
const plat::PresentParams& CurrentParams() {
  GrpState& g = GRPstate();
  g.current_params = g.windowed ? &g.windowed_params : &g.fullscreen_params;
  return *g.current_params;
}

void ClearBlack(std::span<const plat::Rect> rects) {
  GRPstate().device->Clear(rects, plat::kClearTarget | plat::kClearZBuffer, 0xFF000000u, 1.0f);
}

}  // namespace

int GRPcreateDevice() {
  GrpState& g = GRPstate();
  plat::DeviceResult r = plat::DeviceResult::Ok;
  g.device = plat::Device::Create(CurrentParams(), &r);
  if (g.device) {
    g.flip_parity = 1;
    return 0;
  }
  if (r == plat::DeviceResult::OutOfVideoMemory)
    ReportMessage(B5("GRPcreate"), B5("Direct3D進行處理時所需的顯示卡記憶體不足"));
  else if (r == plat::DeviceResult::NotAvailable)
    ReportMessage(B5("GRPcreate"), B5("這個硬體不支援所指定的技術"));
  return kGrpDeviceFailed;
}

void GRPreleaseDevice() { GRPstate().device.reset(); }

plat::Device* GRPgetDevice() { return GRPstate().device.get(); }

int GRPwaitFrame() {
  GrpState& g = GRPstate();
  const int64_t now = plat::PerformanceCounter();
  // Compared in floating point: one due frame per 1/60 s; the stored time is the time of the check.
  const double elapsed = static_cast<double>(now - g.last_frame_counter);
  // At 10,000,000 ticks a second, 166,666 elapsed ticks times 60 make 9,999,960, not yet due;
  // 166,667 are. The first call passes whatever the clock reads.
  if (g.frame_gate_started && elapsed * 60.0 < static_cast<double>(plat::PerformanceFrequency())) return 0;
  g.frame_gate_started = true;
  g.last_frame_counter = now;
  return 1;
}

int GRPbeginScene() {
  GrpState& g = GRPstate();
  if (!g.device) return 0;
  plat::DeviceResult r = g.device->Clear({}, plat::kClearTarget | plat::kClearZBuffer, 0xFF000000u, 1.0f);
  if (r == plat::DeviceResult::Lost || r == plat::DeviceResult::InvalidCall) return 0;
  if (g.device->BeginScene() != plat::DeviceResult::Ok) return 0;
  plat::RenderStates& st = g.device->States();
  // Set again for each opened scene, so changes made to these four while drawing do not carry over
  // into the next.
  st.z_enable = true;
  st.z_write = true;
  st.colour_vertex = true;
  st.specular = true;
  return 0;
}

void GRPendScene() {
  if (GRPstate().device) GRPstate().device->EndScene();
}

void GRPflip() {
  GrpState& g = GRPstate();
  if (!g.device) return;
  g.frames_alike = 0;  // a drawn frame says so after the present
  plat::DeviceResult r = g.device->Present();
  if (r == plat::DeviceResult::Lost) {
    plat::DebugTrace("GRPflip : Device Lost.\n");
    // While the device still reports Lost a reset is not tried; a later flip comes back here. The
    // parity stays as it is, since this present did not succeed.
    if (g.device->TestCooperativeLevel() != plat::DeviceResult::Lost) GRPreset();
    return;
  }
  g.flip_parity = g.flip_parity == 1 ? 0 : 1;
}

// Costs at most one present: parity 0 becomes 1 when it succeeds, and parity 1 needs none.
void GRPflipAlign() {
  if (GRPstate().flip_parity == 0) GRPflip();
}

void GRPpresentBlank() {
  if (!GRPstate().device) return;
  // Starting from parity 1, the two flips that follow take it to 0 and back to 1; the top 36 rows
  // are blacked out between them.
  GRPflipAlign();
  GRPflip();
  const plat::Rect band{0, 0, 800, 36};
  ClearBlack({&band, 1});
  GRPflip();
}

void GRPreset() {
  GrpState& g = GRPstate();
  if (!g.device) return;
  g.frames_alike = 0;
  // A Direct3D reset fails while default-pool resources are held, so sprites and textures let go
  // of theirs first. Afterwards the textures are reloaded before the sprites are restored.
  SPRreleaseD3D();
  TPXreleaseD3D();
  // A reset that fails leaves the device lost: the next present reports it and the recovery runs
  // again, so the parity is only claimed for a device that really was reset.
  if (g.device->Reset(CurrentParams()) == plat::DeviceResult::Ok) g.flip_parity = 1;
  TPXreloadALL();
  ClearMessage();
  SPRrestoreALL();
}

// A count of 2 means that the last two presents, one for each parity, showed the same picture, so
// leaving out the next one changes nothing on screen.
int GRPcanRepeatFrame() {
  const GrpState& g = GRPstate();
  return g.frame_skip == 1 && g.frames_alike >= 2 && g.device &&
                 g.device->TestCooperativeLevel() == plat::DeviceResult::Ok && !g.device->InScene() &&
                 !plat::MoviePictureShown()
             ? 1
             : 0;
}

void GRPflipFrame(int unchanged) {
  GrpState& g = GRPstate();
  if (!g.device) return;
  // Taken before GRPflip, which zeroes the count.
  const int32_t alike = g.frames_alike;
  const uint64_t presents = g.device->PresentCount();
  GRPflip();
  // A changed frame sets 1 and an unchanged one after it 2. When the present count has not moved,
  // nothing was shown and the zero from GRPflip stands.
  if (g.device && g.device->PresentCount() != presents) g.frames_alike = unchanged ? alike + 1 : 1;
}

// Takes the place of a present: the parity moves on as if the frame had been flipped, and
// frames_alike is kept so that the following frame can be repeated too.
void GRPrepeatFrame() {
  GrpState& g = GRPstate();
  g.flip_parity = g.flip_parity == 1 ? 0 : 1;
}

void GRPsetFrameSkip(int on) {
  GRPstate().frame_skip = on ? 1 : 0;
  // Cleared whichever way the switch goes, so two equal frames must be presented again before one
  // is left out.
  GRPstate().frames_alike = 0;
}

int GRPisWindowed() { return GRPstate().windowed; }
int GRPgetFlipParity() { return GRPstate().flip_parity; }
void GRPsetRenderEnable(int flag) { GRPstate().render_enable = flag; }
int GRPgetRenderEnable() { return GRPstate().render_enable; }
