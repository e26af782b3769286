// The debug status report: number forms, the lesson and job records, the bounded buffer and its cut
// marker.
#include "model/dbg_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "script/meve_sys.h"

namespace {

// Owns one object behind each global pointer the report reads. DbgDumpStatus takes no model
// argument, so a Report must be alive during each call.
struct Report {
  Calendar cal;
  Musume musume;
  Oya oya;
  MeveSys meve;
  SchMan sch;
  Report() {
    cCalendar = &cal;
    cMusume = &musume;
    cOya = &oya;
    cMeveSys = &meve;
    cSchMan = &sch;
  }
  ~Report() {
    // Runs before the members are destroyed, so no global is left pointing at a dead object.
    cSchMan = nullptr;
    cMeveSys = nullptr;
    cOya = nullptr;
    cMusume = nullptr;
    cCalendar = nullptr;
  }
  std::string Text(size_t size = kDbgReportSize) {
    // The 'x' fill shows that the dump starts at the first byte and writes its own terminating
    // zero.
    std::vector<char> buffer(size, 'x');
    DbgDumpStatus(buffer.data(), size);
    return plat::Big5ToUtf8(buffer.data());
  }
};

TEST(DbgStatus, SectionsAndNumberForms) {
  Report r;
  r.musume.SetFamilyName(B5("大道寺"));
  r.musume.SetGivenName(B5("知世"));
  r.musume.SetParam(0x300, -250);
  // Cells hold hundredths and print four to a row. Row 010 covers cells 10 to 13, so -150 comes
  // third as -00001.50 and 123456 fourth as +01234.56.
  r.meve.Poke(12, -150);
  r.meve.Poke(13, 123456);
  FlagArray* flags = nullptr;
  r.musume.GetFlags(&flags);
  flags->Set(21);
  const std::string text = r.Text();
  EXPECT_EQ(text.rfind("大道寺 知世(", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("遊戲內的日期：2001/04/08（"), std::string::npos);
  EXPECT_NE(text.find("愛情　　-002.50, "), std::string::npos);
  EXPECT_NE(text.find("010 : +00000.00 +00000.00 -00001.50 +01234.56 "), std::string::npos);
  EXPECT_NE(text.find("--- 021 --- "), std::string::npos);
  // No schedule items are built here: the lists have their headings and no lines.
  EXPECT_NE(text.find("才藝班的累積評價\r\n\r\n打工的累積評價\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("[  1] 2002/01/01  8時 typ=00002 sch=6002 '新年(*)'\r\n"), std::string::npos);
  EXPECT_EQ(text.find("（以下省略）"), std::string::npos);
}

TEST(DbgStatus, TheFriendsSections) {
  Report r;
  CharaMan chara;
  cCharaMan = &chara;
  chara.SetYujo(0x6602, 45);
  chara.SetLove(0x660F, 77);
  char buffer[kDbgReportSize] = {};
  DbgDumpStatus(buffer, sizeof buffer);
  const std::string text = plat::Big5ToUtf8(buffer);
  // chara is destroyed before r, so the global must let go of it here, and the next two are aimed
  // at r's own objects again.
  cCharaMan = nullptr;
  cMusume = &r.musume;
  cOya = &r.oya;
  EXPECT_NE(text.find("友情值\r\n今川　    0,　神原　   45,"), std::string::npos);
  EXPECT_NE(text.find("織田　    0,　毛利　   77\r\n\r\n"), std::string::npos);
  // Later searches start from this offset, so an earlier section cannot satisfy them.
  const size_t friends = text.find("朋友的參數\r\n  ");
  ASSERT_NE(friends, std::string::npos);
  EXPECT_NE(text.find("\r\n     0 : 00000 ", friends), std::string::npos);
  EXPECT_NE(text.find("    20 : ", friends), std::string::npos);
}

TEST(DbgStatus, ALongReportIsCutWithAMarker) {
  Report r;
  // A full appointment table with long texts, in buffers too small for the whole report.
  CvxYotei& y = r.sch.Yotei();
  // Every i gives its own day and hour: i = 30 is day 3 at 21. The assertion also ends the loop if
  // an entry is refused, as UsedCount might then never reach kEntries.
  for (int i = 0; y.UsedCount() < CvxYotei::kEntries; ++i)
    ASSERT_EQ(y.SetEntryYotei(1, 2001, 12, 1 + i % 28, 20 + i / 28, "ed0000000000000000000000000000",
                              B5("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"), 8000),
              0);
  for (size_t size : {size_t{32768}, size_t{4096}, size_t{100}}) {
    std::vector<char> buffer(size, 'x');
    DbgDumpStatus(buffer.data(), size);
    const std::string out(buffer.data());
    ASSERT_LT(out.size(), size);
    // The tail is measured in Big5 bytes, 16 for the marker: six double-byte characters and two
    // line ends.
    EXPECT_EQ(plat::Big5ToUtf8(out.substr(out.size() - std::string(B5("\r\n（以下省略）\r\n")).size())),
              "\r\n（以下省略）\r\n")
        << size;
    // Nothing after the marker, and no half character before it.
    EXPECT_EQ(plat::Utf8ToBig5(plat::Big5ToUtf8(out)), out) << size;
  }
}

TEST(DbgStatus, AppendStopsAtTheMarker) {
  // Of 30 bytes, the marker takes 16 and the zero 1, leaving 13 for text. Ten digits and one
  // character make 12; a second character would need 14.
  std::vector<char> buffer(30, '\0');
  DbgAppend(buffer.data(), buffer.size(), "0123456789");
  DbgAppend(buffer.data(), buffer.size(), B5("一二三四五六七八九十"));
  const std::string cut(buffer.data());
  EXPECT_EQ(plat::Big5ToUtf8(cut), "0123456789一\r\n（以下省略）\r\n");
  DbgAppend(buffer.data(), buffer.size(), "more");
  EXPECT_EQ(std::string(buffer.data()), cut);
  std::vector<char> full(30, 'a');
  full.back() = '\0';
  // With single-byte text all 13 bytes are kept.
  DbgMarkCut(full.data(), full.size());
  EXPECT_EQ(plat::Big5ToUtf8(full.data()), "aaaaaaaaaaaaa\r\n（以下省略）\r\n");
}

}  // namespace
