#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/Object.hpp"
#include "corva/io/counted_references.hpp"

// Stored records written out by hand, and the streams that write and read
// them, for the tests of the saved player state.
namespace session_test {

// Expected stream bytes in the encodings of the object streams.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}

  Bytes& i32(std::int64_t value) {
    for (int index = 0; index < 4; ++index) bytes_.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
    return *this;
  }
  Bytes& u8(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  Bytes& f32(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return i32(bits);
  }
  Bytes& raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  Bytes& sized(const std::string& text) { return i32(static_cast<std::int64_t>(text.size())).raw(text); }
  // The header word of an object reference.
  Bytes& marker() { return i32(0xFFFFFF01); }

  // A shared reference to an object not written before: its header with `id`,
  // the first tag of `name`, the body with its size, then the count record
  // with `count_id`, whose "long" tag is new when long_tag is 0 and that tag
  // id otherwise.
  Bytes& new_shared(std::int32_t id, std::int32_t count_id, const std::string& name, const std::string& body,
                    std::int32_t long_tag = 0) {
    marker().i32(id).i32(0).i32(0).sized(name).i32(static_cast<std::int64_t>(body.size())).raw(body);
    marker().i32(count_id).i32(0);
    if (long_tag == 0)
      i32(0).sized("long");
    else
      i32(long_tag);
    return i32(4).i32(0);
  }

  const std::string& str() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// The byte `offset` bytes into the n-th stored text `id` of a stream (its
// length word before it tells an id from a longer key that begins with it)
// set to `value`: an id of a saved record damaged.
inline std::string with_id_byte_changed(std::string bytes, const std::string& id, int n, std::size_t offset,
                                        char value) {
  const std::string stored = Bytes().sized(id).str();
  std::size_t at = bytes.find(stored);
  while (--n > 0 && at != std::string::npos) at = bytes.find(stored, at + 1);
  EXPECT_NE(at, std::string::npos) << id;
  if (at != std::string::npos) bytes.at(at + 4 + offset) = value;
  return bytes;
}

inline std::unique_ptr<std::stringbuf> input_buffer(const std::string& bytes) {
  return std::make_unique<std::stringbuf>(bytes, std::ios_base::in | std::ios_base::binary);
}

// The record that the object writes as its body.
inline std::string saved_record(const corva::io::Object& object) {
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  object.save(out);
  EXPECT_TRUE(out.good());
  return buffer.str();
}

// The stream of one shared reference to the object.
template <class T>
std::string saved_shared(const std::shared_ptr<T>& object) {
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  out << object;
  EXPECT_TRUE(out.good());
  return buffer.str();
}

// The outcome of reading a record into a fresh object.
struct RecordRead {
  bool good = false;          // the stream has no failure
  bool consumed_all = false;  // and stands at the end of the record
};

template <class T>
RecordRead read_record(T& object, const std::string& bytes) {
  auto buffer = input_buffer(bytes);
  corva::io::IStream in(buffer.get());
  object.load(in);
  const bool good = in.good();
  return {good, good && in.tellg() == static_cast<std::streamoff>(bytes.size())};
}

// One shared reference read with the exception mask (0: failures stay in the
// stream state); `failed` tells whether the stream failed.
template <class T>
std::shared_ptr<T> read_shared(const std::string& bytes, int mask, bool* failed = nullptr) {
  auto buffer = input_buffer(bytes);
  corva::io::IStream in(buffer.get());
  in.exceptions(mask);
  std::shared_ptr<T> object;
  in >> object;
  if (failed) *failed = in.failed();
  return object;
}

// The exception mask of the profile files: end of data, damage and skipped
// object raise corva::io::Failure.
inline constexpr int profile_file_mask =
    corva::io::Stream::badbit | corva::io::Stream::failbit | corva::io::Stream::skipbit;

}  // namespace session_test
