// cvtool sample: the sample game built from sample/ reads back through the game's own readers (the
// texture pool, the unlock registry, the new game's initial values), covers the cells the code cuts
// from its sheets, and starts the game headless with no box but the missing boot task; every kind of
// source builds, bad ones fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/gallery_man.h"
#include "core/game_folder.h"
#include "core/graphics_fixture.h"
#include "core/mime_format.h"
#include "core/pkgf.h"
#include "core/str.h"
#include "core/tpx_load.h"
#include "core/tpx_load_format.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "platform/audio_wav.h"
#include "platform/big5.h"
#include "platform/image.h"
#include "platform/texture.h"
#include "support/game_folder_mount.h"
#include "support/sample_game_fixture.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Quotes an argument for the shell, so spaces and backslashes in a path pass through unchanged.
// The string itself must hold no single quote, since that would end the quoting.
std::string Q(const std::string& s) { return "'" + s + "'"; }

ToolRun Sample(const std::string& src, const std::string& out) { return Cvtool("sample " + Q(src) + " " + Q(out)); }

// Searching backwards from position 0 can match only at the start of a line, so "msgbox: " in the
// middle of other output does not count. Whole lines are kept, so a failed comparison prints what
// the boxes said.
std::vector<std::string> BoxLines(const std::string& log) {
  std::vector<std::string> boxes;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("msgbox: ", 0) == 0) boxes.push_back(line);
  return boxes;
}

using SampleGame = SampleGameTest;

TEST_F(SampleGame, StartUpPicturesLoadWithTheirSizes) {
  struct Case {
    const char* name;
    int w, h;
  };
  // Names are given without an extension, as the game's own loader takes them.
  for (Case c :
       {Case{"white", 256, 256}, Case{"winparts", 512, 504}, Case{"icon", 512, 256}, Case{"win_cal", 512, 504}}) {
    int32_t h = 0;
    ASSERT_EQ(TPXload(&h, c.name), 0) << c.name;
    const plat::Texture* t = TPXgetTexture(h);
    ASSERT_NE(t, nullptr) << c.name;
    // The texture may be larger than the picture it holds, so the sizes are lower bounds.
    EXPECT_GE(t->Width(), c.w) << c.name;
    EXPECT_GE(t->Height(), c.h) << c.name;
    // Samples the first and last rows and columns as well as the middle; each sample must be
    // opaque white, alpha included.
    if (!std::strcmp(c.name, "white")) {
      for (int y : {0, 128, 255})
        for (int x : {0, 200, 255}) EXPECT_EQ(t->Pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    }
    TPXrelease(h);
  }
  // The fixture collects message boxes, so a load that returns 0 but still complains fails here.
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SampleGame, EveryWrittenPictureLoads) {
  int pictures = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder_->path())) {
    const std::string rel = e.path().lexically_relative(folder_->path()).generic_string();
    // The length is checked first because size() - 3 is unsigned and would wrap for a shorter
    // path, making compare throw.
    if (rel.size() < 3 || rel.compare(rel.size() - 3, 3, ".bm") != 0) continue;
    // Turns a path on disk into the name the loader takes: "face/bm/a010.bm" becomes
    // "face\bm\a010".
    std::string name = rel.substr(0, rel.size() - 3);
    for (char& ch : name)
      if (ch == '/') ch = '\\';
    int32_t h = 0;
    // A failed load is reported without ending the test, so one run lists every picture that does
    // not load; the handle is then released only if one was given.
    EXPECT_EQ(TPXload(&h, name.c_str()), 0) << rel;
    if (h) TPXrelease(h);
    ++pictures;
  }
  // Without a minimum, an empty output folder would pass, since the loop would have nothing to
  // check.
  EXPECT_GE(pictures, 4);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Each rectangle the cursor, tooltips, text icon, title-bar buttons and window frames cut from the
// widget sheet must hold something visible, or that widget draws as nothing.
TEST_F(SampleGame, WidgetSheetCoversTheCellsTheCodeCuts) {
  // A rectangle in sheet pixels, with the name that a failure message shows for it.
  struct Cell {
    const char* what;
    int x, y, w, h;
  };
  const Cell cells[] = {
      {"cursor arrow", 0, 416, 32, 32},
      {"cursor pressed", 32, 416, 32, 32},
      {"cursor grab", 64, 416, 32, 32},
      {"cursor hand", 96, 416, 32, 32},
      {"tip middle", 272, 0, 14, 14},
      {"tip left", 288, 0, 5, 14},
      {"tip right", 293, 0, 6, 14},
      {"tip2 middle", 304, 0, 14, 28},
      {"tip2 left", 320, 0, 5, 28},
      {"tip2 right", 325, 0, 6, 28},
      {"text icon left", 384, 0, 8, 16},
      {"text icon right", 392, 0, 8, 16},
      {"fold normal", 416, 0, 32, 32},
      {"fold hover", 448, 0, 32, 32},
      {"fold pressed", 480, 0, 32, 32},
      {"fold disabled", 416, 32, 32, 32},
      {"close normal", 176, 384, 32, 32},
      {"close pressed", 176, 352, 32, 32},
      {"close disabled", 176, 416, 32, 32},
      {"message frame", 0, 32, 400, 120},
      {"wait icon", 160, 0, 32, 32},
      {"wait icon blink", 192, 0, 32, 32},
      {"name plate", 0, 0, 160, 32},
      {"info frame", 0, 160, 168, 40},
      {"menu title bar", 176, 160, 160, 32},
      {"menu row", 176, 192, 160, 32},
      {"menu bottom", 176, 248, 160, 16},
      {"menu entry", 184, 224, 144, 32},
      {"menu entry hover", 184, 272, 144, 32},
      {"framed button left", 352, 272, 16, 28},
      {"framed button middle", 368, 304, 128, 28},
      {"framed button right", 496, 336, 16, 28},
      {"scroll up", 240, 368, 16, 16},
      {"scroll thumb", 272, 368, 16, 32},
      {"slider thumb", 208, 392, 16, 16},
      {"gauge fill", 0, 472, 128, 16},
      {"gauge background", 0, 488, 136, 16},
  };
  int32_t h = 0;
  ASSERT_EQ(TPXload(&h, "winparts"), 0);
  const plat::Texture* t = TPXgetTexture(h);
  ASSERT_NE(t, nullptr);
  for (const Cell& c : cells) {
    int visible = 0;
    // Counts the pixels whose alpha, the top byte, is not zero. A faint pixel counts as much as a
    // solid one.
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) visible += (t->Pixel(x, y) >> 24) != 0;
    // More than one pixel in eight must be visible. For a 32 by 32 cell that is at least 129 of
    // 1024, and for the 14 by 14 tip middle at least 25 of 196. Thin outlines and glyphs pass
    // while a few stray pixels do not.
    EXPECT_GT(visible * 8, c.w * c.h) << c.what << " holds almost nothing";
  }
  // The tooltip box's edges: the left piece starts with its outline, the middle piece has none there.
  EXPECT_NE(t->Pixel(288, 6), t->Pixel(289, 6));
  EXPECT_EQ(t->Pixel(272, 6), t->Pixel(273, 6));
  TPXrelease(h);
}

// The talk, choice, menu and command-bar windows: every rectangle they cut from their pictures holds
// something visible, and every face has its picture and its two banks (face and mouth), each cell of
// which shows part of the picture.
TEST_F(SampleGame, TalkAndPickWindowPicturesCoverTheirCells) {
  struct Cell {
    const char* picture;
    const char* what;
    int x, y, w, h;
  };
  const Cell cells[] = {
      {"fkds", "balloon with tail", 0, 0, 416, 120},
      {"fkds", "balloon without tail", 0, 120, 416, 120},
      {"winparts", "info icon", 96, 240, 16, 16},
      {"winparts", "menu title at open", 0, 208, 76, 18},
      {"winparts", "menu title 1", 80, 288, 80, 24},
      {"winparts", "menu title 2", 80, 320, 80, 24},
      {"winparts", "menu title 3", 80, 256, 80, 24},
      {"winparts", "menu title 4", 80, 352, 80, 24},
      {"winparts", "menu title 5", 80, 384, 80, 24},
      {"winparts", "menu entry pressed", 184, 312, 144, 32},
      {"winparts", "framed button pressed", 352, 336, 160, 28},
      {"icon", "command bar tab", 448, 64, 64, 32},
      {"icon", "command button background", 480, 96, 32, 32},
      {"icon", "command buttons", 128, 64, 320, 32},
  };
  // Applies the same one-in-eight rule as the widget sheet test, but returns the answer so that
  // both the fixed cells and the cells read from animations can use it.
  auto visible_share = [](const plat::Texture* t, int x0, int y0, int w, int h) {
    int visible = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) visible += (t->Pixel(x, y) >> 24) != 0;
    return visible * 8 > w * h;
  };
  // Each cell loads and releases its sheet by itself, so the table can mix pictures in any order.
  for (const Cell& c : cells) {
    int32_t h = 0;
    ASSERT_EQ(TPXload(&h, c.picture), 0) << c.picture;
    EXPECT_TRUE(visible_share(TPXgetTexture(h), c.x, c.y, c.w, c.h)) << c.what << " holds almost nothing";
    TPXrelease(h);
  }
  for (const char* code : {"a010", "a011", "a012", "a013", "a014", "a020", "a021"}) {
    SCOPED_TRACE(code);
    int32_t h = 0;
    // The picture is asked for by its game name with backslashes, while the animation below is
    // read straight from the output folder with forward slashes.
    ASSERT_EQ(TPXload(&h, (std::string("face\\bm\\") + code).c_str()), 0);
    const std::string mm = folder_->Read(std::string("face/mm/") + code + ".mm");
    MmFile file;
    ASSERT_TRUE(MmParse(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(mm.data()), mm.size()), &file));
    // This must hold before the loops run: with no chunks they would check nothing and still pass.
    ASSERT_EQ(file.chunks.size(), 2u);
    // The cells come from the built animation and not from a table, so a changed face layout is
    // checked without editing this test. u and v are the corner of the cell within the face's
    // picture.
    for (const MmChunk& bank : file.chunks)
      for (const MmFrame& f : bank.frames)
        for (const MimeCellpart& cell : f.cells)
          EXPECT_TRUE(visible_share(TPXgetTexture(h), cell.u, cell.v, cell.w, cell.h));
    TPXrelease(h);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// The item windows and the count picker: every rectangle they cut from their sheets holds something.
TEST_F(SampleGame, ItemWindowSheetsCoverTheirCells) {
  struct Cell {
    const char* picture;
    const char* what;
    int x, y, w, h;
  };
  std::vector<Cell> cells;
  // Both sheets share one layout for the frame, rows, close button and grip, so these eight cells
  // are checked once on each; the cells added afterwards belong to a single sheet.
  for (const char* sheet : {"win_uit", "win_kise"}) {
    const Cell common[] = {
        {sheet, "top", 0, 0, 328, 32},
        {sheet, "middle", 0, 48, 328, 32},
        {sheet, "bottom", 0, 192, 328, 32},
        {sheet, "row hover", 40, 96, 280, 32},
        {sheet, "row pressed", 40, 144, 280, 32},
        {sheet, "close", 336, 0, 32, 32},
        {sheet, "close pressed", 368, 0, 32, 32},
        {sheet, "resize grip", 304, 197, 16, 16},
    };
    cells.insert(cells.end(), std::begin(common), std::end(common));
  }
  cells.push_back({"win_uit", "owner-filled top", 0, 228, 328, 32});
  // A grid of four rows by four columns, each cell 32 pixels square, which ends at x 464 and y
  // 160.
  for (int y : {32, 64, 96, 128})
    for (int x : {336, 368, 400, 432}) cells.push_back({"win_uit", "tab button", x, y, 32, 32});
  // The titles are not evenly spaced: the step from 192 to 224 skips the strip at 208, so this
  // list cannot become a plain loop with a step of 16.
  for (int y : {160, 176, 192, 224}) cells.push_back({"win_uit", "tab title", 416, y, 64, 16});
  cells.push_back({"winparts", "count picker", 400, 64, 72, 56});
  for (int x : {448, 464})
    for (int y : {32, 48}) cells.push_back({"winparts", "count button", x, y, 16, 16});
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << c.picture << " " << c.what << " " << c.x << "," << c.y);
    int32_t h = 0;
    ASSERT_EQ(TPXload(&h, c.picture), 0);
    const plat::Texture* t = TPXgetTexture(h);
    // The rectangle must lie inside the texture before its pixels are read; the owner-filled top,
    // for one, needs 228 + 32 = 260 rows. The null test comes first, so a missing texture fails
    // here and is not dereferenced.
    ASSERT_TRUE(t && t->Width() >= c.x + c.w && t->Height() >= c.y + c.h);
    int visible = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) visible += (t->Pixel(x, y) >> 24) != 0;
    EXPECT_GT(visible * 8, c.w * c.h) << "holds almost nothing";
    TPXrelease(h);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SampleGame, UnlockRegistryReadsEveryCategory) {
  // No load call follows, so the registry must be readable as soon as the object is constructed.
  GalleryMan g;
  EXPECT_GE(g.Total(), 3);
  int last[3] = {};
  g.GetLastIds(&last[0], &last[1], &last[2]);
  // The total alone could be reached by one full category, so each of the three must also have a
  // last id above 0.
  for (int c = 0; c < 3; ++c) EXPECT_GT(last[c], 0) << "category " << c + 1 << " has no entry";
  char name[GalleryMan::kNameSize];
  int size = 0;
  ASSERT_EQ(g.GetEntry(1001, name, &size, nullptr), 0);
  EXPECT_STREQ(name, "ev\\ev001");
  EXPECT_EQ(size, 2);  // "M"
  ASSERT_EQ(g.GetEntry(3001, name, &size, nullptr), 0);
  EXPECT_STREQ(name, "end\\z001");
  EXPECT_EQ(size, 3);  // "L"
  // The name comes in capitals and with its extension, while the registry's names are lower case
  // without one, so a match has to ignore both.
  EXPECT_EQ(g.Unlock("EV\\EV002.bm"), 0);
  EXPECT_TRUE(g.IsOpen(1002));
}

// The new game's table sets each of the fifteen initial values from the column of the daughter's sign.
TEST_F(SampleGame, NewGameTableSetsEveryInitialValue) {
  // The expected values come from the UTF-8 source table and the actual ones from the built game,
  // so an error in the conversion or in the game's reader shows as a difference.
  std::ifstream src(std::string(CV5_SOURCE_DIR) + "/sample/et/30.b.txt");
  std::vector<std::pair<int, std::vector<int>>> rows;
  for (std::string line; std::getline(src, line);) {
    // A line is a quoted name followed by values. The search starts at 1 to pass the opening
    // quote, and close + 2 below skips the closing quote and its comma.
    const size_t close = line.find('"', 1);
    ASSERT_NE(close, std::string::npos) << line;
    // The game looks names up in Big5, so the UTF-8 name is converted first. A result of 0xffff
    // means that no value has this name.
    const int code = Musume::GetParamCode(plat::Utf8ToBig5(line.substr(1, close - 1)));
    ASSERT_NE(code, 0xffff) << line;
    std::vector<int> columns;
    std::istringstream in(line.substr(close + 2));
    for (std::string v; std::getline(in, v, ',');) columns.push_back(std::stoi(v));
    // One column per sign; the check also keeps the index sign - 1 within the row further down.
    ASSERT_EQ(columns.size(), 12u) << line;
    rows.push_back({code, columns});
  }
  EXPECT_EQ(rows.size(), 15u);
  Calendar cal;
  // The model reaches the calendar through this global, so it has to be set before the first
  // CharaMan is made.
  cCalendar = &cal;
  for (int sign = 1; sign <= 12; ++sign) {
    // A new object for each sign, so that no value left by the previous sign can hide one the
    // table failed to set.
    CharaMan cm;
    Musume& m = cm.Daughter();
    // The first day of each sign: March 21 is sign 1, and each later sign starts a month on.
    static const int kFirstDay[12][2] = {{3, 21}, {4, 20},  {5, 21},  {6, 22},  {7, 23}, {8, 23},
                                         {9, 23}, {10, 24}, {11, 22}, {12, 22}, {1, 20}, {2, 19}};
    // The first day of a sign is where an off-by-one in the date ranges would show, as it would
    // pick the column of the sign before.
    m.SetBirthday(kFirstDay[sign - 1][0], kFirstDay[sign - 1][1]);
    ASSERT_EQ(m.SetupInitParam(2), 0);
    for (const auto& [code, columns] : rows) {
      int v = 0;
      m.GetParamValue(code, &v, nullptr, nullptr);
      // Values are held at a hundred times the table's figure, and code 0x303 starts 2000 higher.
      // A column of 30 would give 3000, or 5000 for 0x303.
      EXPECT_EQ(v, columns[static_cast<size_t>(sign - 1)] * 100 + (code == 0x303 ? 2000 : 0))
          << std::hex << code << std::dec << " sign " << sign;
    }
  }
  // The calendar is a local, so the global must not keep pointing at it after the test.
  cCalendar = nullptr;
  EXPECT_TRUE(boxes.boxes.empty());
}

// Builds the sample into an empty folder, puts the real program beside the data and runs it as its
// own process, so start-up is tested without any of the fixture's set-up.
TEST(SampleRun, HeadlessStartShowsNoBox) {
  TempDir game;
  const ToolRun built = Sample(std::string(CV5_SOURCE_DIR) + "/sample", game.path());
  ASSERT_EQ(built.code, 0) << built.out;
  std::error_code ec;
  // A hard link avoids copying the program but cannot cross file systems, so a copy is the
  // fallback. Both calls report through ec, which therefore holds the result of the last one
  // tried.
  fs::create_hard_link(fs::path(CV5_BUILD_DIR) / "CV5", game / "CV5", ec);
  if (ec) fs::copy_file(fs::path(CV5_BUILD_DIR) / "CV5", game / "CV5", ec);
  ASSERT_FALSE(ec) << ec.message();
  // Each -u drops a variable the caller may have set, so the run does not depend on the
  // environment the tests were started from. The frame limit makes the program end by itself.
  const std::string settings =
      "env -u CV5_INPUT -u CV5_DIALOG -u CV5_SHOT -u CV5_SHOT_FRAMES CV5_HEADLESS=1 CV5_FIXED_STEP=1 "
      "CV5_MAX_FRAMES=30 CV5_MSGBOX= ";
  // The program starts with the game folder as its working directory. If cd fails, && keeps it
  // from running and the exit code is not 0.
  const ToolRun r = RunCommand("cd " + Q(game.path()) + " && " + settings + "./CV5");
  EXPECT_EQ(r.code, 0) << r.out;
  // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
  // boxes.
  EXPECT_EQ(BoxLines(r.out), std::vector<std::string>{}) << r.out;
}

// A source folder with one file of every kind, checked through the formats' readers.
TEST(SampleKinds, EveryKindOfSourceBuilds) {
  TempDir src, out;
  src.Write("notes.md", "skipped\n");
  src.Write("et/t.b.txt", "1,\"名字\",2\n");
  // Colours take six digits for an opaque colour or eight with the alpha in front, so ff0000 reads
  // back as FFFF0000 and 8000ff00 keeps its alpha of 80. The shapes lie side by side, so each
  // pixel checked below belongs to one statement.
  src.Write("p.pic",
            "# a test picture\n"
            "size 40 20 00000000\n"
            "fill 0 0 10 10 ff0000\n"
            "box 10 0 10 10 8000ff00 0000ff\n"
            "tri 20 0 30 0 20 10 ffffff\n"
            "text 30 2 16 ffffff 字\n");
  src.Write("m.mm.txt", "bank\nframe 3\ncell 0 0 0 0 8 8\nstop\ncell 0 0 8 0 8 8\n");
  src.Write("MEV/sys/s.mev", "POKE 0, 1\nEND\n");
  src.Write("snd/t.wav.txt", "tone 440 10 22050 1 8\n");
  // Gives five values: -2, 7, two zeros to reach index 4, then 258. The comment after the 7 must
  // be dropped although a number would be allowed there.
  src.Write("et/r.b.i32.txt", "# records\n-2 7 # two values\nat 4 258\n");
  const ToolRun r = Sample(src.path(), out.path());
  ASSERT_EQ(r.code, 0) << r.out;
  // Little-endian values, with "at" padding zeros up to the value it names.
  EXPECT_EQ(out.Read("et/r.b"), std::string("\xFE\xFF\xFF\xFF\x07\0\0\0\0\0\0\0\0\0\0\0\x02\x01\0\0", 20));

  EXPECT_FALSE(fs::exists(out / "notes.md"));
  std::string table = out.Read("et/t.b");
  ASSERT_GE(table.size(), 2u);
  // The line ending is stored as it is, outside the encoded text, so it is checked and cut off
  // before decoding.
  EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
  table.resize(table.size() - 2);
  std::vector<char> line(table.begin(), table.end());
  // The decoder works in place on a C string, hence the writable copy with a terminating zero.
  line.push_back('\0');
  STRdecodeLine(line.data());
  EXPECT_EQ(plat::Big5ToUtf8(line.data()), "1,\"名字\",2");

  std::string bm = out.Read("p.bm");
  ASSERT_GE(bm.size(), 2u);
  EXPECT_EQ(bm.substr(0, 2), "BM");
  plat::Image img;
  ASSERT_TRUE(TpxDecodePicture("p.bm", reinterpret_cast<uint8_t*>(bm.data()), bm.size(), &img));
  ASSERT_EQ(img.width, 40);
  ASSERT_EQ(img.height, 20);
  EXPECT_EQ(img.At(5, 5), 0xFFFF0000u);   // fill
  // The fill covers rows 0 to 9, so row 15 still shows the canvas.
  EXPECT_EQ(img.At(5, 15), 0x00000000u);  // the canvas colour
  EXPECT_EQ(img.At(10, 5), 0xFF0000FFu);  // the box's edge
  EXPECT_EQ(img.At(15, 5), 0x8000FF00u);  // the box's inside, alpha kept
  // The slanted edge runs from (30, 0) to (20, 10), so a point is inside while (x - 20) + y stays
  // below 10. Here that is 2; for (29, 9) below it is 18.
  EXPECT_EQ(img.At(21, 1), 0xFFFFFFFFu);  // inside the triangle
  EXPECT_EQ(img.At(29, 9), 0x00000000u);  // past its slanted edge
  // Looks at rows 2 to 17, the height of the 16-pixel text, and at columns 30 to 39, where the
  // canvas ends and cuts the glyph. The triangle does not reach this area, so visible pixels can
  // only come from the text.
  int inked = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 30; x < 40; ++x) inked += (img.At(x, y) >> 24) != 0;
  EXPECT_GT(inked, 10);  // the glyph was drawn

  const std::string mm = out.Read("m.mm");
  MmFile anim;
  ASSERT_TRUE(MmParse(std::span(reinterpret_cast<const uint8_t*>(mm.data()), mm.size()), &anim));
  ASSERT_EQ(anim.chunks.size(), 1u);
  ASSERT_EQ(anim.chunks[0].frames.size(), 2u);
  // A "stop" statement becomes a frame of its own whose time is the stop mark, which is why two
  // frames are expected.
  EXPECT_EQ(anim.chunks[0].frames[1].time, kMmStopTime);

  // The script keeps its folder but takes the extension .BBN in capitals, which matters on a file
  // system that tells case apart.
  const std::string bbn = out.Read("MEV/sys/s.BBN");
  ASSERT_GE(bbn.size(), 16u);
  EXPECT_EQ(bbn.substr(0, 4), "MEV0");

  plat::PcmFormat f;
  std::vector<uint8_t> pcm;
  ASSERT_TRUE(plat::ReadWavFile(out / "snd/t.wav", &f, &pcm));
  EXPECT_EQ(f.rate, 22050);
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(f.bits, 8);
  // 10 ms at 22050 samples a second is 220.5, cut down to 220 samples; with one channel of 8 bits
  // each sample is one byte.
  EXPECT_EQ(pcm.size(), 220u);
}

TEST(SampleKinds, BadSourcesFailWithOneLineNamingTheFile) {
  // The text is the whole source, and says is the part of the message that tells this error from
  // the others.
  struct Case {
    const char* file;
    const char* text;
    const char* says;
  };
  // 4294967296 is 2 to the power 32, one more than 32 bits can hold. In "1 2 3 at 1" three values
  // are already written, so the next index is 3 and 1 lies behind it. The missing 'size' names no
  // line, because it is known only once the whole file has been read.
  const Case cases[] = {
      {"x.dat", "", "not a kind of source"},
      {"p.pic", "size 8 8\nwobble 1 2\n", "line 2: unknown statement 'wobble'"},
      {"p.pic", "fill 0 0 1 1 ffffff\n", "line 1: 'fill' before 'size'"},
      {"p.pic", "size 8 8\nfill 0 0 1 1 red\n", "line 2: 'red' is not a colour"},
      {"p.pic", "size 8 8\nfill 0 0 1\n", "line 2: 'fill' needs more values"},
      {"p.pic", "size 8 8\nfill 0 0 1 1 ffffff 3\n", "line 2: 'fill' takes no more values"},
      {"p.pic", "# nothing\n", "no 'size'"},
      {"t.b.txt", "1,\"\xF0\x9F\x98\x80\"\n", "line 1: a character has no Big5 form"},
      {"m.mm.txt", "frame 3\n", "line 1: a frame needs a 'bank' first"},
      {"s.mev", "GOTO *NOWHERE\n", "error"},
      {"t.wav.txt", "tone 440\n", "expected 'tone HZ MS"},
      {"r.b.i32.txt", "1 2\nseven\n", "line 2: 'seven' is not a 32-bit value"},
      {"r.b.i32.txt", "4294967296\n", "line 1: '4294967296' is not a 32-bit value"},
      {"r.b.i32.txt", "1 2 3 at 1\n", "line 1: 'at 1' goes back"},
      {"r.b.i32.txt", "at\n", "line 1: 'at' needs a value index"},
  };
  for (const Case& c : cases) {
    // New folders for each case leave one source to build, so the error can come from no other
    // file.
    TempDir src, out;
    src.Write(c.file, std::string(c.text));
    const ToolRun r = Sample(src.path(), out.path());
    EXPECT_EQ(r.code, 1) << c.file << ": " << r.out;
    EXPECT_NE(r.out.find(std::string("cvtool sample: ") + (src / c.file)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << ": " << r.out;
    // Exactly one line break means the tool stops after the first error and prints no summary or
    // follow-up message.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

}  // namespace
