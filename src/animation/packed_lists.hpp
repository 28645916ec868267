#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "corva/io/IStream.hpp"
#include "corva/io/containers.hpp"

// Lists of fixed-size records (vertices, indices, centres) read in whole
// blocks rather than value by value: the bulk of an animation file.
namespace corva::kite::a3d {

inline std::uint32_t load_u32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::uint16_t load_u16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline float load_f32(const unsigned char* bytes) {
  const std::uint32_t bits = load_u32(bytes);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Empties the list, reads a list count (the -2 form too) and then that many
// records of record_size bytes, each made by decode(bytes). The count is
// checked against the data that remain, and the records are read in blocks
// of at most 64 KiB, so a damaged count never allocates far beyond the data.
// False when the stream failed.
template <class T, class Decode>
bool read_packed_list(io::IStream& stream, std::vector<T>& list, std::size_t record_size, Decode decode) {
  constexpr std::size_t block_size = 64 * 1024;
  list.clear();
  std::int32_t count = 0;
  if (!io::read_container_count(stream, record_size, io::CountForm::list, count)) return false;
  const std::size_t records_per_block = std::max<std::size_t>(1, block_size / record_size);
  std::vector<unsigned char> block;
  for (std::size_t done = 0; done < static_cast<std::size_t>(count);) {
    const std::size_t step = std::min(records_per_block, static_cast<std::size_t>(count) - done);
    block.resize(step * record_size);
    if (!stream.read_bytes(block.data(), block.size())) return false;
    list.reserve(list.size() + step);
    for (std::size_t index = 0; index < step; ++index) list.push_back(decode(block.data() + index * record_size));
    done += step;
  }
  return true;
}

// Empties the list, reads a list count and then that many records of at least
// smallest bytes each, each read by read_one into a new element, until the
// stream fails.
template <class T, class ReadOne>
void read_record_list(io::IStream& stream, std::vector<T>& list, std::size_t smallest, ReadOne read_one) {
  list.clear();
  std::int32_t count = 0;
  if (!io::read_container_count(stream, smallest, io::CountForm::list, count)) return;
  for (std::int32_t index = 0; index < count && !stream.failed(); ++index) {
    list.emplace_back();
    read_one(stream, list.back());
  }
}

}  // namespace corva::kite::a3d
