#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <type_traits>

#include "corva/io/Stream.hpp"

namespace corva::io {

class Object;

// Binary output: little-endian primitives, length-prefixed strings and tagged
// objects. Once failed it writes nothing more.
class OStream : public virtual Stream {
 public:
  // A stream over `buffer` (not owned); bad without one.
  explicit OStream(std::streambuf* buffer, Registry* registry = nullptr);

  // Writes n raw bytes; a short write sets eofbit and failbit.
  bool write_bytes(const void* data, std::size_t n);

  void write_int32(std::int32_t value);
  void write_uint32(std::uint32_t value);
  void write_int16(std::int16_t value);
  void write_uint16(std::uint16_t value);
  void write_uint8(std::uint8_t value);
  void write_char(char value);
  void write_bool(bool value);
  void write_float(float value);

  // int32 n, then the n bytes: the string encoding.
  void write_sized(const void* data, std::size_t n);

  // One object reference: the object header, and at the object's first
  // appearance (always when by value) its tag, size and body. `object` may be
  // null.
  void write_tagged_object(const Object* object, const char* factory_name, bool by_value);

  // A raw-block reference: the object header with `data` as identity and, at
  // its first appearance, int32 n and the n bytes.
  void write_blob_object(const void* data, std::int32_t n, const char* factory_name, bool by_value);

  // The output position; -1 (and no move) when failed or without buffer.
  std::streamoff tellp();
  bool seekp(std::streamoff position);

  int header_length() const { return header_length_; }

 protected:
  OStream();

  // "corva::io::Stream" and the flags, unless the stream has no_header.
  void write_stream_header();
  void set_header_length(int length) { header_length_ = length; }

 private:
  bool writable();
  void write_body_with_size(const Object& object);
  void write_little_endian(std::uint32_t value, int size);

  int header_length_ = 0;
};

// Integers, characters and bools of 1, 2 or 4 bytes, and floats, as stored.
// Wider types have no stream form.
template <class T>
  requires std::is_arithmetic_v<T> && (sizeof(T) <= 4)
OStream& operator<<(OStream& stream, T value) {
  if constexpr (std::is_same_v<T, bool>)
    stream.write_bool(value);
  else if constexpr (std::is_floating_point_v<T>)
    stream.write_float(value);
  else if constexpr (sizeof(T) == 4)
    stream.write_uint32(static_cast<std::uint32_t>(value));
  else if constexpr (sizeof(T) == 2)
    stream.write_uint16(static_cast<std::uint16_t>(value));
  else
    stream.write_uint8(static_cast<std::uint8_t>(value));
  return stream;
}

inline OStream& operator<<(OStream& stream, const std::string& text) {
  stream.write_sized(text.data(), text.size());
  return stream;
}

}  // namespace corva::io
