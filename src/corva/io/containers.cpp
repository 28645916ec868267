/*
 * Writes and checks the int32 count stored before container elements; the caller's count stays 0
 * unless every check passes.
 */
#include "corva/io/containers.hpp"

namespace corva::io {

namespace {

bool reject_count(IStream& stream, std::int32_t count) {
  stream.reject("Invalid container count (" + std::to_string(count) + ").");
  return false;
}

}  // namespace

void write_container_count(OStream& stream, std::size_t count) {
  stream.write_int32(static_cast<std::int32_t>(count));
}

bool read_container_count(IStream& stream, std::size_t element_size, CountForm form, std::int32_t& count) {
  count = 0;
  std::int32_t stored = 0;
  if (!read_int32(stream, stored)) return false;
  // In plain form -2 is rejected below as negative, and so is a second -2 in list form.
  if (stored == extended_count && form == CountForm::list && !read_int32(stream, stored)) return false;
  if (stored < 0) return reject_count(stream, stored);
  // Multiplied in 64 bits: 2000000000 elements of 8 bytes would wrap in 32.
  if (!stream.fits_remaining(static_cast<std::uint64_t>(stored) * element_size)) return reject_count(stream, stored);
  count = stored;
  return true;
}

}  // namespace corva::io
