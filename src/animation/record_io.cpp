/*
 * Small steps for reading and writing animation records; the readers report trouble through the
 * stream's failed state or a false result.
 */
#include "animation/record_io.hpp"

#include <memory>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/Object.hpp"
#include "corva/math/Matrix4.hpp"

namespace corva::g {

void step_back(io::IStream& stream, std::int32_t n) {
  if (stream.failed()) return;
  const std::streamoff position = stream.tellg();
  // With position 2 and n 4 nothing moves, so this never seeks below 0.
  if (position >= n) stream.seekg(position - n);
}

void write_null_reference(io::OStream& stream) { stream.write_int32(0); }

void read_null_reference(io::IStream& stream) {
  // A changed count later shows that the load made a new object, which nobody else owns.
  const std::size_t created_before = stream.objects_created();
  io::Object* object = stream.load_object_into(nullptr);
  if (!object) return;
  // Nothing may keep an object made here; the failed stream reads no more
  // references to it.
  if (stream.objects_created() != created_before) std::unique_ptr<io::Object> discarded(object);
  stream.reject("Invalid animation record: a reserved reference is not null.");
}

void write_matrix(io::OStream& stream, const math::Matrix4& matrix) {
  for (const float element : matrix.m) stream << element;
}

bool read_matrix(io::IStream& stream, math::Matrix4& matrix) {
  // Elements gather in this local, and the caller's matrix is assigned after the sixteenth.
  math::Matrix4 read;
  for (float& element : read.m)
    if (!io::read_float(stream, element)) return false;
  matrix = read;
  return true;
}

}  // namespace corva::g
