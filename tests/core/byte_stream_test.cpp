// The bounded byte stream: round trip, reads past the end, count checks.
#include "core/byte_stream.h"

#include <gtest/gtest.h>

TEST(ByteStream, RoundTripLittleEndian) {
  ByteWriter w;
  w.I16(-2);
  w.U32(0x11223344);
  w.F64(1.5);
  ASSERT_EQ(w.Size(), 14u);
  EXPECT_EQ(w.Bytes()[2], 0x44);
  ByteReader r(w.Bytes(), 3);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U32(), 0x11223344u);
  EXPECT_EQ(r.F64(), 1.5);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Version(), 3);
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteStream, ReadPastEndFailsAndSticks) {
  const uint8_t data[] = {1, 2, 3};
  ByteReader r(data);
  EXPECT_EQ(r.U16(), 0x0201);
  EXPECT_EQ(r.I32(), 0);  // only one byte left
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.U8(), 0);  // the error sticks even though a byte is left
}

TEST(ByteStream, CountsAreCheckedAgainstWhatIsLeft) {
  const uint8_t data[8] = {};
  ByteReader r(data);
  EXPECT_TRUE(r.Fits(2, 4));
  EXPECT_FALSE(r.Fits(0x40000001u, 4));  // would overflow a naive count * size
  EXPECT_TRUE(r.Failed());
}
