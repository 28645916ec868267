#pragma once

#include "corva/enum_arithmetics.hpp"
#include "corva/type_name.hpp"

// Enumeration values in object streams: 1, 2 or 4 bytes by the declared
// representation, with a range check on reading. Every enumeration that is
// stored in streams has a pair of stream operators made from write_enum and
// read_enum:
//
//   CORVA_TYPE_NAME(corva::tidewell::logic::BuildingKind, "enum corva::tidewell::logic::BuildingKind");
//   OStream& operator<<(OStream& s, BuildingKind kind) { corva::io::write_enum(s, kind); return s; }
//   IStream& operator>>(IStream& s, BuildingKind& kind) { corva::io::read_enum(s, kind); return s; }
namespace corva::io {

class OStream;
class IStream;

// One enumeration value as stored: the value, its representation in bytes,
// the range accepted on reading and the enumeration's type name for messages.
struct EnumValueRecord {
  int value = 0;
  int representation = 1;
  int minimum = 0;
  int maximum = 0;
  const char* type_name = "";
};

// Writes the value's low 1, 2 or 4 bytes; another representation fails the
// stream. True when the stream has not failed.
bool write_enum_value(OStream& stream, const EnumValueRecord& record);

// Reads a sign-extended value into record.value when it lies in the accepted
// range; a value outside it or another representation fails the stream.
bool read_enum_value(IStream& stream, EnumValueRecord& record);

// The system's form: one byte, range 0 to the last value.
template <class E>
EnumValueRecord enum_value_record(E value) {
  return EnumValueRecord{static_cast<int>(value), 1, 0, static_cast<int>(enum_end(value)) - 1, type_name<E>()};
}

template <class E>
bool write_enum(OStream& stream, E value) {
  return write_enum_value(stream, enum_value_record(value));
}

// Stores into `value` only on success.
template <class E>
bool read_enum(IStream& stream, E& value) {
  EnumValueRecord record = enum_value_record(value);
  if (!read_enum_value(stream, record)) return false;
  value = static_cast<E>(record.value);
  return true;
}

}  // namespace corva::io
