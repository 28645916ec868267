/*
 * Turns values into little-endian bytes and objects into tagged records on the stream's buffer.
 * Primitives, lengths and raw blocks all end in write_bytes, which drops them once the stream has
 * failed. For an object the registry writes the header and tells whether a body follows; the body
 * comes from the object's own save, which may write further objects to the same stream.
 */
#include "corva/io/OStream.hpp"

#include <cstring>
#include <limits>
#include <streambuf>

#include "corva/LogStream.hpp"
#include "corva/io/Object.hpp"
#include "corva/io/OwnedTextErrorInfo.hpp"
#include "corva/io/Registry.hpp"
#include "corva/io/object_trace.hpp"

namespace corva::io {

OStream::OStream() = default;

OStream::OStream(std::streambuf* buffer, Registry* registry) { init(buffer, registry); }

bool OStream::writable() {
  if (!rdbuf()) {
    setstate(badbit | failbit);
    return false;
  }
  return !failed();
}

bool OStream::write_bytes(const void* data, std::size_t n) {
  if (!writable()) return false;
  std::streamsize written = 0;
  try {
    written = rdbuf()->sputn(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  } catch (...) {
    // Unlike setstate, add_state cannot throw a Failure in place of the exception being passed on.
    add_state(badbit | failbit);
    throw;
  }
  if (written == static_cast<std::streamsize>(n)) return true;
  setstate(eofbit | failbit);
  return false;
}

// Shifting takes the low byte first whatever the host's byte order: 0x01020304 with size 4 goes
// out as 04 03 02 01. The size must not exceed 4, the room in bytes.
void OStream::write_little_endian(std::uint32_t value, int size) {
  unsigned char bytes[4];
  for (int index = 0; index < size; ++index) bytes[index] = static_cast<unsigned char>(value >> (8 * index));
  write_bytes(bytes, static_cast<std::size_t>(size));
}

void OStream::write_int32(std::int32_t value) { write_little_endian(static_cast<std::uint32_t>(value), 4); }
void OStream::write_uint32(std::uint32_t value) { write_little_endian(value, 4); }
void OStream::write_int16(std::int16_t value) { write_little_endian(static_cast<std::uint16_t>(value), 2); }
void OStream::write_uint16(std::uint16_t value) { write_little_endian(value, 2); }
void OStream::write_uint8(std::uint8_t value) { write_little_endian(value, 1); }
void OStream::write_char(char value) { write_little_endian(static_cast<unsigned char>(value), 1); }
void OStream::write_bool(bool value) { write_little_endian(value ? 1 : 0, 1); }

void OStream::write_float(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  write_little_endian(bits, 4);
}

void OStream::write_sized(const void* data, std::size_t n) {
  // The length prefix is an int32, so a block over 2147483647 bytes fails before anything of it is
  // written.
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    const OwnedTextErrorInfo info("Cannot write " + std::to_string(n) + " bytes as one sized block.");
    setstate(failbit, &info);
    return;
  }
  write_int32(static_cast<std::int32_t>(n));
  write_bytes(data, n);
}

std::streamoff OStream::tellp() {
  if (!rdbuf() || (rdstate() & failbit)) return -1;
  return rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::out);
}

bool OStream::seekp(std::streamoff position) {
  if (!rdbuf() || (rdstate() & failbit)) return false;
  return rdbuf()->pubseekpos(position, std::ios_base::out) != std::streampos(-1);
}

void OStream::write_tagged_object(const Object* object, const char* factory_name, bool by_value) {
  LogChannel& trace = object_trace_channel();
  // A null object is a null reference, even when asked for by value.
  if (!object_registry().write_object_header(*this, object, factory_name, by_value && object)) {
    trace_reference(trace);
    return;
  }
  trace_object_begin(trace, factory_name);
  try {
    if (flags() & with_sizes)
      write_body_with_size(*object);
    else
      object->save(*this);
  } catch (...) {
    add_state(badbit | failbit);
    throw;
  }
  trace_object_end(trace);
}

// Writes -1 as a placeholder, then the body, then goes back to fill in the body's length. With
// start 100 and a 20-byte body, end is 124, and 124 - 100 - 4 gives 20; the 4 is the size field
// itself. Objects nested in the body fill in their own sizes before this one does.
void OStream::write_body_with_size(const Object& object) {
  const std::streamoff start = tellp();
  write_int32(-1);
  object.save(*this);
  if (failed()) return;
  const std::streamoff end = tellp();
  // The size stays -1 when it cannot be filled in; a reader cannot skip that object.
  if (start < 0 || end < 0 || !seekp(start)) {
    // skipbit does not count as failed, so writing goes on unless the mask makes setstate throw.
    setstate(skipbit);
    return;
  }
  write_int32(static_cast<std::int32_t>(end - start - 4));
  // Later data must follow the body; from just behind the size field it would overwrite it.
  if (!seekp(end)) setstate(failbit);
}

void OStream::write_blob_object(const void* data, std::int32_t n, const char* factory_name, bool by_value) {
  if (n < 0) {
    const OwnedTextErrorInfo info("Cannot write a raw block of " + std::to_string(n) + " bytes.");
    setstate(failbit, &info);
    return;
  }
  LogChannel& trace = object_trace_channel();
  if (!object_registry().write_object_header(*this, data, factory_name, by_value && data)) {
    trace_reference(trace);
    return;
  }
  trace_object_begin(trace, factory_name);
  write_sized(data, static_cast<std::size_t>(n));
  trace_object_end(trace);
}

void OStream::write_stream_header() {
  if (flags() & no_header) return;
  const std::streamoff start = tellp();
  // Sizes are filled in by seeking back, so a buffer that cannot tell its position loses the flag
  // before the flags are written, and the header announces no sizes.
  if (start == -1) flags(flags() & ~with_sizes);
  write_bytes(signature, signature_length);
  write_int32(flags());
  const std::streamoff end = tellp();
  // The 17 signature bytes and the int32 make 21; without known positions the length is recorded
  // as 0.
  header_length_ = start >= 0 && end >= 0 ? static_cast<int>(end - start) : 0;
}

}  // namespace corva::io
