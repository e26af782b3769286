// A test fixture with the device, the texture pool and the sprites started, a box recorder, and
// helpers to make filled textures, run one frame's drawing and read back-buffer pixels.
#pragma once
#include <gtest/gtest.h>

#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/message.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "platform/device.h"
#include "platform/device_trace.h"
#include "support/msgbox_recorder.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GrpState& g = GRPstate();
    g.windowed = 1;
    g.render_enable = 1;
    g.frame_gate_started = false;
    PopupSwitch = 1;
    plat::ClearTraceLog();
    ASSERT_EQ(GRPcreateDevice(), 0);
    TPXinit();
    SPRinit();
  }
  void TearDown() override {
    SPRterm();
    TPXreleaseAll();
    GRPreleaseDevice();
  }

  plat::Device& Dev() { return *GRPgetDevice(); }

  int32_t Texture(int w, int h, TpxColor c, const char* name = "t") {
    int32_t handle = 0;
    EXPECT_EQ(TPXcreate(&handle, w, h, name), 0);
    EXPECT_EQ(TPXfillRect(handle, 0, 0, w, h, &c), 0);
    return handle;
  }

  // A sprite of one part: the whole (w x h) of texture at offset (0, 0).
  int32_t Sprite(int layer, int x, int y, SprPart* part, int32_t texture, int w, int h, int alpha = 255) {
    *part = SprPart{0, 0, texture, 0, 0, w, h};
    SprRec desc = SPRdesc(layer, x, y, part);
    desc.alpha = alpha;
    int32_t handle = 0;
    EXPECT_EQ(SPRcreate(&handle, &desc), 0);
    return handle;
  }

  void Frame() {
    GRPbeginScene();
    SPRmain();
    GRPendScene();
  }
  uint32_t At(int x, int y) { return Dev().BackBuffer().At(x, y); }

  MsgBoxRecorder boxes;
};
