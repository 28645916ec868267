#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kite {

// A growable byte block with separate bit-granular read and write positions.
// Numbers are little-endian; bit fields are packed least significant bit first
// (bit b is bit b % 8 of byte b / 8). Writes always append; reads past the data
// give zeros and never fail.
class Buffer {
 public:
  Buffer() = default;
  virtual ~Buffer() = default;

  void SeekFront() { readBitPos = 0; }
  // Puts the read position back to a position taken with ReadBitPos.
  void SeekReadBit(int bitPosition) { readBitPos = bitPosition < 0 ? 0 : bitPosition; }
  void Clear();
  // Replaces the bytes; both positions stay where they were.
  void SetData(const std::uint8_t* bytes, int length);

  void WriteByte(std::uint8_t byte);
  void WriteNumBits(std::uint32_t number, int bitCount);
  void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
  void WriteShort(std::int16_t value);
  void WriteLong(std::int32_t value);
  void WriteString(const std::string& text);
  void WriteBytes(const std::uint8_t* bytes, int length);

  std::uint8_t ReadByte();
  std::int32_t ReadNumBits(int bitCount, bool isSigned);
  bool ReadBoolean() { return ReadByte() != 0; }
  std::int16_t ReadShort();
  std::int32_t ReadLong();
  std::string ReadString();
  void ReadBytes(std::uint8_t* target, int length);

  const std::uint8_t* GetDataPtr() const { return data.empty() ? nullptr : data.data(); }
  int GetDataLen() const { return (dataBitSize + 7) / 8; }
  bool AtEnd() const { return readBitPos >= dataBitSize; }

  int DataBitSize() const { return dataBitSize; }
  int ReadBitPos() const { return readBitPos; }
  int WriteBitPos() const { return writeBitPos; }

 private:
  void EndWrite();
  int ByteCount() const { return static_cast<int>(data.size()); }

  std::vector<std::uint8_t> data;
  std::int32_t dataBitSize = 0;
  std::int32_t readBitPos = 0;
  std::int32_t writeBitPos = 0;
};

}  // namespace Kite
