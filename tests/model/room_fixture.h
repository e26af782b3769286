// The room view's tests' fixture: the window manager's fixture (device, sprites, pictures, input) with
// the frame clock, the cell animations, hit areas, tooltips, calendar, daughter and work area, and a
// game folder holding the room's, the figure's and the map's files. Every texel of those pictures
// encodes its picture's tag and its own position, so a back-buffer pixel tells what was drawn.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/hit_area.h"
#include "core/mime_ctrl.h"
#include "core/mime_format.h"
#include "core/tex_man.h"
#include "core/tips.h"
#include "core/tpx_load_format.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/image.h"
#include "platform/random.h"
#include "script/meve_sys.h"
#include "support/table_fixture.h"
#include "support/test_clock.h"
#include "windows/win_fixture.h"

// Picture tags.
enum RoomTag : uint32_t { kTagRoom0 = 1, kTagRoom1, kTagRoom2, kTagMainBg, kTagWindow, kTagPoster, kTagMoe };

inline uint32_t RoomTexel(uint32_t tag, int x, int y) {
  return 0xFF000000u | tag << 21 | static_cast<uint32_t>(x) << 11 | static_cast<uint32_t>(y);
}

// The window cells of the test animations: the day, evening and night cells side by side.
constexpr int kWinCellX = 176, kWinCellY = 48, kWinCellW = 160, kWinCellH = 120;
// The hole in the room pictures through which the view outside shows.
constexpr int kHoleX = 16, kHoleY = 384, kHoleW = 256, kHoleH = 128;

class RoomTest : public WinTest {
 protected:
  static void Picture(const std::string& rel, int w, int h, uint32_t tag, bool hole = false) {
    plat::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool in_hole = hole && x >= kHoleX && x < kHoleX + kHoleW && y >= kHoleY && y < kHoleY + kHoleH;
        img.pixels[static_cast<size_t>(y) * w + x] = in_hole ? 0 : RoomTexel(tag, x, y);
      }
    folder->Write(rel, TpxWriteBm(img));
  }
  struct Cell {
    int x, y, u, v, w, h;
  };
  // A bank of frames of `ticks` each showing one cell, ending (stop frame on the last cell) or looping.
  static MmChunk Bank(const std::vector<Cell>& cells, int ticks, bool ends) {
    MmChunk c;
    for (const Cell& k : cells) {
      MmFrame f;
      f.time = ticks;
      f.cells.push_back(
          MimeCellpart{int16_t(k.x), int16_t(k.y), int16_t(k.u), int16_t(k.v), int16_t(k.w), int16_t(k.h)});
      c.frames.push_back(f);
    }
    if (ends) {
      MmFrame stop = c.frames.back();
      stop.time = kMmStopTime;
      c.frames.push_back(stop);
    }
    c.frame_count = static_cast<uint32_t>(c.frames.size());
    return c;
  }
  static void Anim(const std::string& rel, std::vector<MmChunk> banks) {
    MmFile f;
    f.chunks = std::move(banks);
    const std::vector<uint8_t> bytes = MmWrite(f);
    folder->Write(rel, std::string(bytes.begin(), bytes.end()));
  }
  // A motion of the figure: two 96 x 192 cells of 15 ticks, ending on the second.
  static void Motion(const std::string& name) {
    const std::string dir = std::string("moe/") + name[0] + "/";
    Picture(dir + name + ".bm", 256, 256, kTagMoe);
    Anim(dir + name + ".mm", {Bank({{-48, -96, 0, 0, 96, 192}, {-48, -96, 96, 0, 96, 192}}, 15, true)});
  }

  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    for (int i = 0; i < 3; ++i) Picture("room/room" + std::to_string(i) + ".bm", 1024, 512, kTagRoom0 + i, true);
    Picture("room/mainbg.bm", 864, 480, kTagMainBg);
    Picture("room/poster.bm", 512, 128, kTagPoster);
    Picture("room/itmsym.bm", 256, 64, kTagPoster);
    for (const char* p : {"00", "10", "11", "12", "13", "14"})
      Anim(std::string("room/poster") + p + ".mm", {Bank({{-330, -260, 0, 0, 80, 120}}, 30, false)});
    for (const char* s : {"kanyou", "keshou", "tv", "cdraji"})
      Anim(std::string("room/") + s + ".mm", {Bank({{-360, 120, 0, 0, 64, 64}}, 30, false)});
    for (int s = 0; s < 3; ++s)
      for (int m = 1; m <= 12; ++m) {
        char base[32];
        std::snprintf(base, sizeof base, "room/w/%d/roomw%02d", s, m);
        Picture(std::string(base) + ".bm", 512, 128, kTagWindow);
        for (int k = 0; k < 3; ++k)
          Anim(std::string(base) + "abc"[k] + ".mm",
               {Bank({{kWinCellX, kWinCellY, kWinCellW * k, 0, kWinCellW, kWinCellH}}, 30, false)});
      }
    for (const char* m :
         {"n00fs", "n01fs", "n01fj", "n05fn", "s07bs", "o02bs", "o01fs", "n02fs", "n02bs", "k01fs", "k01fj", "s01bn"})
      Motion(m);
    for (const char* m : {"maphi_h", "maphi_u", "maphi_y", "mapha_h", "mapha_u", "mapha_y"})
      Picture(std::string("ode/") + m + ".bm", 800, 600, kTagRoom0);
    plat::Image white;
    white.width = white.height = 256;
    white.pixels.assign(256 * 256, 0xFFFFFFFFu);
    folder->Write("white.bm", TpxWriteBm(white));
    white.width = 800;
    white.height = 856;
    white.pixels.assign(800 * 856, 0xFFFFFFFFu);
    folder->Write("heijitu.bm", TpxWriteBm(white));  // start-up's weekday sheet
    WriteActions(DefaultActions());
    WriteMotions(DefaultMotions());
  }

  // The idle figure's tables: every action code with one plain record.
  static std::vector<std::string> DefaultActions() {
    std::vector<std::string> lines = {"code,motion,text,text2,param,items"};
    auto add = [&](int code, const char* motion, const char* text) {
      char line[128];
      std::snprintf(line, sizeof line, "\"0x%04X\",\"%s\",\"%s\",\"哼\",,", code, motion, text);
      lines.push_back(line);
    };
    add(1, "n01", "發呆中");
    for (int c = 16; c <= 23; ++c) add(c, "n02", "看著窗外");
    for (int c = 32; c <= 36; ++c) add(c, "n02", "想著心事");
    for (int c : {48, 49, 64, 65, 66, 68, 69}) add(c, "s01", "不舒服");
    for (int c = 128; c <= 146; ++c) add(c, "k01", "想著興趣");
    return lines;
  }
  static std::vector<std::string> DefaultMotions() {
    return {"key,letters,s,j,n", "\"n01\",\"f\",\"1\",,", "\"n02\",\"fb\",\"1\",,", "\"k01\",\"f\",\"1\",\"1\",",
            "\"s01\",\"b\",,,\"1\""};
  }
  static void WriteActions(const std::vector<std::string>& lines) { WriteTable(*folder, "moe/m1.b", lines); }
  static void WriteMotions(const std::vector<std::string>& lines) { WriteTable(*folder, "moe/m3.b", lines); }

  void SetUp() override {
    WinTest::SetUp();
    clock = std::make_unique<TestClock>(1000);
    cMimeCtrl = new MimeCtrl;
    cHitAreaMan = new HitAreaMan;
    cTips = new Tips;
    cTexMan = new TexMan;
    cCalendar = new Calendar;
    cMusume = new Musume;
    MEVEinit();
    plat::SeedRand(1);
  }
  void TearDown() override {
    MEVEterm();
    delete cMusume;
    cMusume = nullptr;
    delete cCalendar;
    cCalendar = nullptr;
    delete cTexMan;
    cTexMan = nullptr;
    delete cTips;
    cTips = nullptr;
    delete cHitAreaMan;
    cHitAreaMan = nullptr;
    delete cMimeCtrl;
    cMimeCtrl = nullptr;
    clock.reset();
    WriteActions(DefaultActions());
    WriteMotions(DefaultMotions());
    WinTest::TearDown();
  }

  // One frame of the game's order for these parts: input, clock, windows, layers, animations,
  // tooltips, then the owner's step.
  template <class Fn>
  void Frame(Fn&& step, int x = 400, int y = 300, int buttons = 0, uint32_t ms = 17) {
    clock->Advance(ms);
    input->Step({x, y, buttons, 0, {}});
    cWinMan->Main();
    cTexMan->Main();
    cMimeCtrl->Main();
    cTips->Main();
    step();
  }
  // The back buffer after drawing every sprite.
  void Draw() { GraphicsTest::Frame(); }

  std::unique_ptr<TestClock> clock;
};
