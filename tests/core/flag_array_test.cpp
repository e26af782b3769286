// FlagArray and ParamArray: bounds, the save forms, loads that grow or keep the size, refused counts.
#include "core/flag_array.h"

#include <gtest/gtest.h>

#include "core/byte_stream.h"

TEST(FlagArray, BoundsAreChecked) {
  FlagArray f;
  EXPECT_EQ(f.Get(0), 0);
  // Without an array the size is 0, so every index is out of range. Get answers 0 just as for a
  // clear flag; only Set and Reset report the bad index.
  EXPECT_EQ(f.Set(0), 0xffff);  // no array yet
  f.Create(4);
  for (int i : {-1, 4, 1000}) {
    EXPECT_EQ(f.Set(i), 0xffff) << i;
    EXPECT_EQ(f.Reset(i), 0xffff) << i;
    EXPECT_EQ(f.Get(i), 0) << i;
  }
  EXPECT_EQ(f.Set(3), 0);
  EXPECT_EQ(f.Get(3), 1);
  EXPECT_EQ(f.Reset(3), 0);
  EXPECT_EQ(f.Get(3), 0);
  f.Set(0);
  // Clear zeroes the flags and keeps the size, while Free also drops the size to 0.
  f.Clear();
  EXPECT_EQ(f.Get(0), 0);
  EXPECT_EQ(f.Size(), 4);
  f.Free();
  EXPECT_EQ(f.Size(), 0);
}

TEST(FlagArray, SaveFormIsCountThenBytes) {
  FlagArray f;
  f.Create(3);
  f.Set(1);
  ByteWriter w;
  f.Save(w);
  // The count is 32 bits, low byte first, and each flag takes a whole byte, not a bit.
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{3, 0, 0, 0, 0, 1, 0}));
}

// A load replaces the whole state: flags past the saved count are cleared, not kept, so 500 and
// 1023 go back to 0 although the block ends at 39.
TEST(FlagArray, ShorterBlockKeepsSizeAndClearsTheRest) {
  FlagArray small;
  small.Create(40);
  small.Set(0);
  small.Set(39);
  ByteWriter w;
  small.Save(w);

  FlagArray big;
  big.Create(1024);
  big.Set(500);
  big.Set(1023);
  ByteReader r(w.Bytes());
  EXPECT_EQ(big.Load(r), 0);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(big.Size(), 1024);
  EXPECT_EQ(big.Get(0), 1);
  EXPECT_EQ(big.Get(39), 1);
  EXPECT_EQ(big.Get(500), 0);
  EXPECT_EQ(big.Get(1023), 0);
}

TEST(FlagArray, LargerBlockGrowsTheArrayAndKeepsLoadedBytes) {
  // A count of 5 followed by five bytes, loaded into an array of 2. Since Get hands back the raw
  // byte, callers should test for nonzero rather than for 1.
  const std::vector<uint8_t> data = {5, 0, 0, 0, 1, 0, 7, 0, 1};
  FlagArray f;
  f.Create(2);
  ByteReader r(data);
  EXPECT_EQ(f.Load(r), 0);
  EXPECT_EQ(f.Size(), 5);
  EXPECT_EQ(f.Get(2), 7);  // a loaded byte may hold any value
  EXPECT_EQ(f.Get(4), 1);
}

// A refused count leaves size and flags as they were, but marks the reader as failed, so later
// reads from it fail too.
TEST(FlagArray, BadCountsAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"negative", {0xff, 0xff, 0xff, 0xff, 1, 1}},
      {"more than what is left", {9, 0, 0, 0, 1, 1, 1}},
      {"huge", {0xff, 0xff, 0xff, 0x7f}},
      {"short count", {1, 0}},
  };
  for (const Case& c : cases) {
    FlagArray f;
    f.Create(8);
    f.Set(2);
    ByteReader r(c.bytes);
    EXPECT_EQ(f.Load(r), 0xffff) << c.what;
    EXPECT_TRUE(r.Failed()) << c.what;
    EXPECT_EQ(f.Size(), 8) << c.what;
    EXPECT_EQ(f.Get(2), 1) << c.what;
  }
}

// Get returns a status and writes the value through the pointer only on success, so a caller's
// preset value survives a bad index.
TEST(ParamArray, BoundsLeaveTheOutputUntouched) {
  ParamArray p;
  EXPECT_EQ(p.Clear(), 0xffff);  // no array
  p.Create(128);
  EXPECT_EQ(p.Clear(), 0);
  int32_t v = 77;
  EXPECT_EQ(p.Get(128, &v), 0xffff);
  EXPECT_EQ(p.Get(-1, &v), 0xffff);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(p.Set(128, 1), 0xffff);
  EXPECT_EQ(p.Set(127, -5), 0);
  EXPECT_EQ(p.Get(127, &v), 0);
  EXPECT_EQ(v, -5);
}

TEST(ParamArray, LoadRecreatesWithTheSavedCount) {
  ParamArray src;
  src.Create(3);
  src.Set(0, -1);
  src.Set(2, 123456);
  ByteWriter w;
  src.Save(w);
  // 4 bytes of count plus 3 values of 4 bytes each.
  EXPECT_EQ(w.Size(), 16u);

  ParamArray dst;
  dst.Create(128);
  dst.Set(100, 9);
  ByteReader r(w.Bytes());
  EXPECT_EQ(dst.Load(r), 0);
  // Unlike FlagArray, a shorter block shrinks the array: 128 becomes 3, and index 100 is then out
  // of range.
  EXPECT_EQ(dst.Size(), 3);
  int32_t v = 0;
  dst.Get(2, &v);
  EXPECT_EQ(v, 123456);
  ByteWriter again;
  dst.Save(again);
  EXPECT_EQ(again.Bytes(), w.Bytes());
}

TEST(ParamArray, BadCountsAreRefused) {
  // The counts are -2, then 2 with only 4 of the 8 bytes needed, then 0x100000 with nothing behind
  // it.
  for (std::vector<uint8_t> bytes :
       {std::vector<uint8_t>{0xfe, 0xff, 0xff, 0xff}, std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0},
        std::vector<uint8_t>{0, 0, 0x10, 0}}) {
    ParamArray p;
    p.Create(128);
    p.Set(5, 42);
    ByteReader r(bytes);
    EXPECT_EQ(p.Load(r), 0xffff);
    EXPECT_TRUE(r.Failed());
    int32_t v = 0;
    EXPECT_EQ(p.Size(), 128);
    p.Get(5, &v);
    EXPECT_EQ(v, 42);
  }
}
