#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corva/RefPtr.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/Object.hpp"
#include "corva/log_test_support.hpp"
#include "corva/type_name.hpp"

// Small serialisable classes for the object stream tests, and a byte builder
// for expected stream contents written out by hand.
namespace corva_test {

struct Point : corva::io::Object {
  Point() = default;
  Point(std::int32_t x_value, std::int32_t y_value) : x(x_value), y(y_value) {}
  void save(corva::io::OStream& stream) const override { stream << x << y; }
  void load(corva::io::IStream& stream) override { stream >> x >> y; }
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The name a stream writes for a Point's type.
constexpr const char* point_name = "struct corva_test::Point";

// Owns `first`; `second` is either null or the same object as `first`.
struct Holder : corva::io::Object {
  ~Holder() override { delete first; }
  void save(corva::io::OStream& stream) const override;
  void load(corva::io::IStream& stream) override;
  std::string label;
  Point* first = nullptr;
  Point* second = nullptr;
};

// Shares its points through counted references.
struct Shared : corva::io::Object {
  void save(corva::io::OStream& stream) const override;
  void load(corva::io::IStream& stream) override;
  corva::RefPtr<Point> one;
  corva::RefPtr<Point> two;
};

// A class without factory: the tests write it under a name of their own.
struct Unknown : corva::io::Object {
  void save(corva::io::OStream& stream) const override { stream << std::string("skip me"); }
  void load(corva::io::IStream& stream) override { stream >> text; }
  std::string text;
};

// Reads 4 bytes fewer than it writes.
struct ShortReader : corva::io::Object {
  void save(corva::io::OStream& stream) const override { stream << std::int32_t{1} << std::int32_t{2}; }
  void load(corva::io::IStream& stream) override { stream >> value; }
  std::int32_t value = 0;
};

// Expected stream bytes: little-endian int32 values and raw text.
class Bytes {
 public:
  Bytes& i32(std::int64_t value) {
    for (int index = 0; index < 4; ++index) bytes_.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
    return *this;
  }
  Bytes& raw(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  Bytes& sized(const std::string& text) { return i32(static_cast<std::int64_t>(text.size())).raw(text); }
  Bytes& marker() { return i32(0xFFFFFF01); }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

// Whether the process log holds the line.
inline bool logged(const std::string& line) { return default_log_text().find(line) != std::string::npos; }

// A stringbuf that holds `bytes` for reading.
inline std::unique_ptr<std::stringbuf> input_buffer(const std::string& bytes) {
  return std::make_unique<std::stringbuf>(bytes, std::ios_base::in | std::ios_base::binary);
}

}  // namespace corva_test

CORVA_TYPE_NAME(corva_test::Point, "struct corva_test::Point");
CORVA_TYPE_NAME(corva_test::Holder, "struct corva_test::Holder");
CORVA_TYPE_NAME(corva_test::Shared, "struct corva_test::Shared");
CORVA_TYPE_NAME(corva_test::ShortReader, "struct corva_test::ShortReader");
