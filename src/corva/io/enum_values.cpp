/*
 * Moves one enumeration value between its record and a stream, with the record's representation
 * choosing the width. Reading widens the stored value to int, checks it against the record's range
 * and only then stores it, so a failure leaves the record as it was.
 */
#include "corva/io/enum_values.hpp"

#include <string>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::io {

namespace {

void fail_with_text(Stream& stream, const char* what, const char* type_name) {
  const std::string text = std::string(what) + type_name + ".";
  const TextualErrorInfo info(text.c_str());
  stream.setstate(Stream::failbit, &info);
}

}  // namespace

bool write_enum_value(OStream& stream, const EnumValueRecord& record) {
  switch (record.representation) {
    // Only the low byte is kept and no range is checked here: 300 would be stored as 44.
    case 1: stream.write_uint8(static_cast<std::uint8_t>(record.value)); break;
    case 2: stream.write_int16(static_cast<std::int16_t>(record.value)); break;
    case 4: stream.write_int32(record.value); break;
    default:
      fail_with_text(stream, "Unsupported representation while writing ", record.type_name);
      return false;
  }
  return !stream.failed();
}

bool read_enum_value(IStream& stream, EnumValueRecord& record) {
  int value = 0;
  bool read = false;
  switch (record.representation) {
    case 1: {
      std::uint8_t byte = 0;
      read = read_uint8(stream, byte);
      // The signed cast extends the sign: a stored 0xFF becomes -1, which a minimum of 0 then
      // rejects.
      value = static_cast<std::int8_t>(byte);
      break;
    }
    case 2: {
      std::int16_t half = 0;
      read = read_int16(stream, half);
      value = half;
      break;
    }
    case 4: read = read_int32(stream, value); break;
    default:
      fail_with_text(stream, "Unsupported representation while reading ", record.type_name);
      return false;
  }
  // A failed read ends here, before the range check can judge a value that was never read.
  if (!read) return false;
  if (value < record.minimum || value > record.maximum) {
    fail_with_text(stream, "Invalid value while reading ", record.type_name);
    return false;
  }
  record.value = value;
  return true;
}

}  // namespace corva::io
