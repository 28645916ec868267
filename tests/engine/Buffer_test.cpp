/*
 * Checks how Buffer packs values bit by bit and reads them back. Writing and reading keep separate
 * bit positions, so a test can write first and then read from the front without seeking. Values
 * wider than a byte go low byte first, and a value may start at any bit.
 */
#include "engine/Buffer.hpp"

#include <gtest/gtest.h>

namespace {

using Kite::Buffer;

std::vector<std::uint8_t> Bytes(const Buffer& buffer) {
  return std::vector<std::uint8_t>(buffer.GetDataPtr(), buffer.GetDataPtr() + buffer.GetDataLen());
}

TEST(Buffer, BitFieldsPackLeastSignificantFirst) {
  Buffer buffer;
  // 5 fills bits 0 to 2 and the 1 lands in bit 3: binary 1101, or 0x0D.
  buffer.WriteNumBits(5, 3);
  buffer.WriteNumBits(1, 1);
  EXPECT_EQ(Bytes(buffer), std::vector<std::uint8_t>{0x0D});
  EXPECT_EQ(buffer.DataBitSize(), 4);
  EXPECT_EQ(buffer.GetDataLen(), 1);
}

TEST(Buffer, ByteAfterOddBitStraddlesTwoBytes) {
  Buffer buffer;
  buffer.WriteNumBits(1, 1);
  buffer.WriteByte(0xFF);
  EXPECT_EQ(Bytes(buffer), (std::vector<std::uint8_t>{0xFF, 0x01}));
  EXPECT_EQ(buffer.WriteBitPos(), 9);
  EXPECT_EQ(buffer.ReadNumBits(1, false), 1);
  EXPECT_EQ(buffer.ReadByte(), 0xFF);
  EXPECT_TRUE(buffer.AtEnd());
}

TEST(Buffer, SignedBitFieldsExtendTheSign) {
  Buffer buffer;
  buffer.WriteNumBits(0b111110, 6);
  // With the top bit of the field set, 62 is read as 62 - 64 = -2.
  EXPECT_EQ(buffer.ReadNumBits(6, true), -2);
  buffer.SeekFront();
  EXPECT_EQ(buffer.ReadNumBits(6, false), 62);
  buffer.Clear();
  buffer.WriteNumBits(0xFFFFFFFFu, 32);
  EXPECT_EQ(buffer.ReadNumBits(32, true), -1);
}

TEST(Buffer, NumbersAndStringsRoundTrip) {
  Buffer buffer;
  buffer.WriteString("abc");
  // A string is a two-byte length, low byte first, then its characters without a terminator.
  EXPECT_EQ(Bytes(buffer), (std::vector<std::uint8_t>{3, 0, 'a', 'b', 'c'}));
  buffer.WriteShort(-2);
  buffer.WriteLong(0x12345678);
  buffer.WriteBoolean(true);
  const std::uint8_t raw[] = {9, 8};
  buffer.WriteBytes(raw, 2);
  EXPECT_EQ(buffer.ReadString(), "abc");
  EXPECT_EQ(buffer.ReadShort(), -2);
  EXPECT_EQ(buffer.ReadLong(), 0x12345678);
  EXPECT_TRUE(buffer.ReadBoolean());
  std::uint8_t back[2] = {};
  buffer.ReadBytes(back, 2);
  EXPECT_EQ(back[0], 9);
  EXPECT_EQ(back[1], 8);
  EXPECT_TRUE(buffer.AtEnd());
}

TEST(Buffer, ReadsPastTheDataGiveZeros) {
  Buffer buffer;
  const std::uint8_t two[] = {0xAA, 0xBB};
  buffer.SetData(two, 2);
  EXPECT_EQ(buffer.ReadNumBits(9, false), 0xAA | 0x100);  // bit 0 of 0xBB is 1
  // Bits 9 to 16 are wanted but the data ends at bit 15, so the read position stays at 9.
  EXPECT_EQ(buffer.ReadByte(), 0);                         // would need a third byte
  EXPECT_EQ(buffer.ReadBitPos(), 9);
  EXPECT_EQ(buffer.ReadNumBits(16, false), 0xBB >> 1);     // stops at the last byte
  Buffer empty;
  EXPECT_EQ(empty.GetDataPtr(), nullptr);
  EXPECT_EQ(empty.ReadString(), "");
}

TEST(Buffer, SetDataKeepsThePositions) {
  Buffer buffer;
  buffer.WriteLong(7);
  EXPECT_EQ(buffer.ReadLong(), 7);
  const std::uint8_t four[] = {1, 2, 3, 4};
  buffer.SetData(four, 4);
  EXPECT_EQ(buffer.DataBitSize(), 32);
  // The read position left by ReadLong counts against the new data too, which therefore seems used
  // up until SeekFront.
  EXPECT_EQ(buffer.ReadBitPos(), 32);
  EXPECT_TRUE(buffer.AtEnd());
  buffer.SeekFront();
  EXPECT_EQ(buffer.ReadLong(), 0x04030201);
}

}  // namespace
