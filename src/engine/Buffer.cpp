/*
 * Packs bytes, numbers, strings and bit fields into one growing bit stream and reads them back.
 * The wider writers go through WriteByte and the wider readers through ReadByte, so both work at
 * any bit position, on a byte boundary or not. Writes end in EndWrite, which keeps the size in
 * bits from falling behind the write position. Reads have to follow the order and widths of the
 * writes, because the stream holds no type marks.
 */
#include "engine/Buffer.hpp"

namespace Kite {

void Buffer::Clear() {
  data.clear();
  dataBitSize = readBitPos = writeBitPos = 0;
}

void Buffer::SetData(const std::uint8_t* bytes, int length) {
  if (length < 0) length = 0;
  data.assign(bytes, bytes + length);
  dataBitSize = 8 * length;
}

void Buffer::EndWrite() {
  if (writeBitPos > dataBitSize) dataBitSize = writeBitPos;
}

void Buffer::WriteByte(std::uint8_t byte) {
  const int shift = writeBitPos % 8;
  if (shift == 0) {
    data.push_back(byte);
  } else {
    // With 3 bits used in the last byte, the low 5 bits of the new one fill it up and the high 3
    // start the next byte.
    data.back() |= static_cast<std::uint8_t>(byte << shift);
    data.push_back(static_cast<std::uint8_t>(byte >> (8 - shift)));
  }
  writeBitPos += 8;
  EndWrite();
}

void Buffer::WriteNumBits(std::uint32_t number, int bitCount) {
  for (int i = 0; i < bitCount && i < 32; ++i) {
    if (writeBitPos % 8 == 0) data.push_back(0);
    if (number & (1u << i)) data[writeBitPos / 8] |= static_cast<std::uint8_t>(1u << (writeBitPos % 8));
    ++writeBitPos;
  }
  EndWrite();
}

void Buffer::WriteShort(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  WriteByte(static_cast<std::uint8_t>(bits & 0xFF));
  WriteByte(static_cast<std::uint8_t>(bits >> 8));
}

void Buffer::WriteLong(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
}

void Buffer::WriteString(const std::string& text) {
  WriteShort(static_cast<std::int16_t>(text.size() & 0xFFFF));
  for (char c : text) WriteByte(static_cast<std::uint8_t>(c));
}

void Buffer::WriteBytes(const std::uint8_t* bytes, int length) {
  for (int i = 0; i < length; ++i) WriteByte(bytes[i]);
}

// Past the end it returns 0 and leaves the read position where it is.
std::uint8_t Buffer::ReadByte() {
  // Off a byte boundary the byte after the current one is needed as well.
  if ((readBitPos + 7) / 8 >= ByteCount()) return 0;
  const int index = readBitPos / 8;
  const int shift = readBitPos % 8;
  std::uint8_t result = data[index];
  if (shift != 0) result = static_cast<std::uint8_t>((data[index] >> shift) | (data[index + 1] << (8 - shift)));
  readBitPos += 8;
  return result;
}

std::int32_t Buffer::ReadNumBits(int bitCount, bool isSigned) {
  std::uint32_t result = 0;
  bool lastBit = false;
  const int count = bitCount < 32 ? bitCount : 32;
  for (int i = 0; i < count; ++i) {
    if (readBitPos / 8 >= ByteCount()) break;
    lastBit = (data[readBitPos / 8] >> (readBitPos % 8)) & 1;
    ++readBitPos;
    if (lastBit) result |= 1u << i;
  }
  // Copies the sign bit upwards: the 4 bits 1110 give 14, then -2. A shift by 32 would be
  // undefined, hence the test of count.
  if (isSigned && lastBit && count < 32) result |= ~0u << count;
  return static_cast<std::int32_t>(result);
}

std::int16_t Buffer::ReadShort() {
  // Two statements fix the order of the reads; inside one expression the compiler could take the
  // high byte first.
  const std::uint8_t low = ReadByte();
  const std::uint8_t high = ReadByte();
  return static_cast<std::int16_t>(low | (high << 8));
}

std::int32_t Buffer::ReadLong() {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(ReadByte()) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::string Buffer::ReadString() {
  const int length = ReadShort();
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(ReadByte()));
  return text;
}

void Buffer::ReadBytes(std::uint8_t* target, int length) {
  for (int i = 0; i < length; ++i) target[i] = ReadByte();
}

}  // namespace Kite
