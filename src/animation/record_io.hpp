#pragma once

#include <cstdint>

namespace corva::math {
struct Matrix4;
}

namespace corva::io {
class IStream;
class OStream;
}  // namespace corva::io

// Small steps shared by the animation records' readers.
namespace corva::g {

// Moves the read position back by n bytes (to read again a version or tag
// word that turned out to be data); nothing on a failed stream.
void step_back(io::IStream& stream, std::int32_t n);

// A reserved object reference that is always null: int32 0. Reading accepts
// any form of null reference and fails the stream for anything else.
void write_null_reference(io::OStream& stream);
void read_null_reference(io::IStream& stream);

// 16 floats in row order; a short read leaves the matrix as it was.
void write_matrix(io::OStream& stream, const math::Matrix4& matrix);
bool read_matrix(io::IStream& stream, math::Matrix4& matrix);

}  // namespace corva::g
