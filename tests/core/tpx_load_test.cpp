// Pictures in the texture pool: TPXload's name rule through the package layer, picture sizes and
// pixels drawn through a sprite, failures and their messages, reloads after a reset, the dump.
#include "core/tpx_load.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/game_folder.h"
#include "core/graphics_fixture.h"
#include "core/pkgf.h"
#include "core/tpx_load_format.h"
#include "platform/big5.h"
#include "platform/image.h"
#include "platform/texture.h"
#include "support/game_folder_mount.h"
#include "support/temp_dir.h"

namespace {

// Mounts a temporary folder as the game folder on top of the graphics fixture. Teardown undoes the
// two steps in reverse, and the folder itself, being a member, is deleted only after TearDown has
// unmounted it.
class TpxLoadTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    MountTestGameFolder(game.slash());
  }
  void TearDown() override {
    UnmountTestGameFolder();
    GraphicsTest::TearDown();
  }
  // An opaque picture with a different colour at every pixel.
  static plat::Image Picture(int w, int h) {
    plat::Image img;
    img.width = w;
    img.height = h;
    // Pixels go in row by row with alpha FF. At (3,3) red is 21, green 39 and blue 6, which gives
    // 0xFF152706.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.pixels.push_back(0xFF000000u | (x * 7 & 255) << 16 | (y * 13 & 255) << 8 | ((x + y) & 255));
    return img;
  }
  TempDir game;
};

TEST_F(TpxLoadTest, NameRuleChoosesTheFileRead) {
  plat::Image img = Picture(4, 4);
  game.Write("title.bm", TpxWriteBm(img));
  game.Write("x.bm", TpxWriteBm(img));
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(img, &png));
  game.Write("a.png", png);
  // Stored with a slash and a capital P but asked for below as EV\pic01, so the lookup has to
  // ignore case and accept a backslash as separator.
  game.Write("ev/Pic01.bm", TpxWriteBm(img));
  struct Case {
    const char* name;
    const char* stored;
  };
  for (Case c :
       {Case{"title", "title.bm"}, Case{"x.TGA", "x.bm"}, Case{"a.png", "a.png"}, Case{"EV\\pic01", "EV\\pic01.bm"}}) {
    int32_t h = 0;
    ASSERT_EQ(TPXload(&h, c.name), 0) << c.name;
    ASSERT_NE(h, 0);
    // The low 16 bits of a handle are the slot index that TPXgetRec takes; the upper bits are the
    // tag.
    TpxRec* rec = TPXgetRec(h & 0xFFFF);
    // The record keeps the caller's spelling after the name rule, not the spelling on disk.
    EXPECT_STREQ(rec->name, c.stored);
    EXPECT_EQ(rec->kind, TpxKind::File);
    plat::Texture* t = TPXgetTexture(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Pixel(3, 3), img.At(3, 3)) << c.name;
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TpxLoadTest, PictureFromTheToolDrawsPixelForPixel) {
  plat::Image img = Picture(300, 20);
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(img, &png));
  game.Write("src.png", png);
  // The folder has to exist before the tool writes logo.bm into it.
  std::filesystem::create_directories(game / "sys");
  std::string cmd =
      std::string(CV5_BUILD_DIR) + "/cvtool pic '" + (game / "src.png") + "' '" + (game / "sys/logo.bm") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int32_t h = 0;
  ASSERT_EQ(TPXload(&h, "SYS\\LOGO"), 0);
  TpxRec* rec = TPXgetRec(h & 0xFFFF);
  EXPECT_EQ(rec->width, 300);  // the source size
  EXPECT_EQ(rec->height, 20);
  plat::Texture* t = TPXgetTexture(h);
  ASSERT_NE(t, nullptr);
  // The texture is rounded up to powers of two, 300 to 512 and 20 to 32, while the record above
  // keeps the picture's own size.
  EXPECT_EQ(t->Width(), 512);
  EXPECT_EQ(t->Height(), 32);
  EXPECT_EQ(t->Pixel(300, 0), 0u);  // outside the picture: transparent black
  EXPECT_EQ(t->Pixel(0, 20), 0u);
  SprPart part;
  Sprite(10, 50, 60, &part, h, 300, 20);
  Frame();
  // The sprite sits at (50,60), so picture pixel (x,y) must land on (50+x, 60+y) unscaled,
  // although the texture is larger than the picture. ASSERT stops at the first mismatch instead of
  // reporting thousands.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(At(50 + x, 60 + y), img.At(x, y)) << x << "," << y;
}

TEST_F(TpxLoadTest, FailuresReportAndLeaveTheSlotFree) {
  // This file can be read but not decoded, so it gives kTpxDeviceFailed, whereas a missing file
  // gives kTpxFileFailed.
  game.Write("bad.bm", std::string("BMnot a picture"));
  int32_t h = 123;
  EXPECT_EQ(TPXload(&h, "missing"), kTpxFileFailed);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(TPXload(&h, "bad"), kTpxDeviceFailed);
  EXPECT_EQ(h, 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "TPXload");
  // The message quotes the name as the caller gave it, without the added .bm.
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "'missing'的讀取失敗了");
  EXPECT_EQ(boxes.boxes[1].TextUtf8(), "'bad'的讀取失敗了");
  // The search returns the handle of the lowest free slot; slot 0 shows that neither failure kept
  // one.
  EXPECT_EQ(TPXsearchNullTexture(), 0x1C0000);
  // Silent while the popup switch is off.
  PopupSwitch = 0;
  // The switch silences only the box: the return code is the same and the count stays at 2.
  EXPECT_EQ(TPXload(&h, "missing"), kTpxFileFailed);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  // A name that the record could not hold is refused, not cut.
  PopupSwitch = 1;
  EXPECT_EQ(TPXload(&h, std::string(300, 'n').c_str()), kTpxFileFailed);
}

TEST_F(TpxLoadTest, FullPoolGivesTheLoadMessage) {
  game.Write("p.bm", TpxWriteBm(Picture(2, 2)));
  // Takes every slot, 0 to 95, so that the load finds none free.
  for (int i = 0; i < kTpxSlots; ++i) Texture(16, 16, TpxColor{255, 0, 0, 0});
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(game.path());  // the report goes to the current folder
  int32_t h = 5;
  EXPECT_EQ(TPXload(&h, "p"), kTpxNoSlot);
  // Restored before the ASSERT below, which could otherwise return with the process still in the
  // temporary folder.
  std::filesystem::current_path(old);
  EXPECT_EQ(h, 0);
  // One box only, captioned TPXload: the load reports the full pool itself, with no second box
  // from the creation path.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "TPXload");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "因為沒有空的結構物件，\n'p'導致無法讀取");
  EXPECT_NE(game.Read("cv5err.txt").find("tp[ 95]"), std::string::npos);
}

TEST_F(TpxLoadTest, PicturesComeBackAfterAReset) {
  plat::Image img = Picture(40, 30);
  game.Write("a.bm", TpxWriteBm(img));
  game.Write("b.bm", TpxWriteBm(img));
  int32_t a = 0, b = 0, blank = 0;
  ASSERT_EQ(TPXload(&a, "a"), 0);
  ASSERT_EQ(TPXload(&b, "b"), 0);
  ASSERT_EQ(TPXcreate(&blank, 300, 20, "text"), 0);
  // Drops the device textures but keeps the records, which TPXreloadALL uses to rebuild them under
  // the same handles.
  TPXreleaseD3D();
  EXPECT_EQ(TPXgetTexture(a), nullptr);
  // Reloading reads the file again, so removing it now makes only b fail.
  std::filesystem::remove(game / "b.bm");
  TPXreloadALL();
  plat::Texture* t = TPXgetTexture(a);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Pixel(39, 29), img.At(39, 29));
  // The stored name already ends in .bm, and reloading must not add a second suffix.
  EXPECT_STREQ(TPXgetRec(a & 0xFFFF)->name, "a.bm");
  EXPECT_EQ(TPXgetRec(a & 0xFFFF)->width, 40);
  ASSERT_NE(TPXgetTexture(blank), nullptr);
  EXPECT_EQ(TPXgetTexture(blank)->Width(), 512);
  // The picture that failed to come back keeps its slot for its owner.
  EXPECT_EQ(TPXgetTexture(b), nullptr);
  // The slot of b has no texture but still counts as taken; if it were reused, the old handle b
  // would show someone else's picture.
  int32_t c = 0;
  ASSERT_EQ(TPXload(&c, "a"), 0);
  EXPECT_NE(c, b);
  EXPECT_TRUE(boxes.boxes.empty());  // reload failures are not reported
}

TEST_F(TpxLoadTest, DumpListsBlankAndPictureSlots) {
  game.Write("ev/x01.bm", TpxWriteBm(Picture(64, 48)));
  int32_t blank = 0, pic = 0;
  ASSERT_EQ(TPXcreate(&blank, 300, 20, "msg"), 0);
  ASSERT_EQ(TPXload(&pic, "ev\\x01"), 0);
  // The dump is appended after text already in the buffer, so "head" must survive.
  char buf[512] = "head\r\n";
  TPXdumpInfo(buf, sizeof buf);
  // Free slots are left out. A blank texture is shown as (*) followed by its label, a picture by
  // its stored file name.
  EXPECT_EQ(plat::Big5ToUtf8(buf),
            "head\r\n結構資訊：\r\ntp[  0] w=0300, h=0020, name='(*)msg'\r\ntp[  1] w=0064, h=0048, "
            "name='ev\\x01.bm'\r\n\r\n");
  char small[16] = "";
  TPXdumpInfo(small, sizeof small);  // cut to fit
  // The size counts the terminator, so 16 bytes hold 15 characters. The Big5 heading with its line
  // end takes 12 of them, and the cut falls in the first slot line.
  EXPECT_EQ(std::strlen(small), 15u);
}

}  // namespace
