#pragma once

#include <cstdint>
#include <string>

#include "animation/RgbaF.hpp"
#include "corva/math/Quaternion.hpp"
#include "corva/math/Vector3.hpp"

namespace corva::io {
class IStream;
class OStream;
}  // namespace corva::io

// What the key tracks do with their values: blend two neighbouring values at
// a fraction u between them, and store a value as the files do.
namespace corva::g {

float blend(float prev, float next, float u);
// Per component, in floats.
math::Vector3<float> blend(const math::Vector3<float>& prev, const math::Vector3<float>& next, float u);
kite::a3d::RgbaF blend(const kite::a3d::RgbaF& prev, const kite::a3d::RgbaF& next, float u);
// Spherical along the shorter arc, linear when the two are within 0.01 of
// each other; the result is not normalised.
math::Quaternion<float> blend(const math::Quaternion<float>& prev, const math::Quaternion<float>& next, float u);

void write_value(io::OStream& stream, float value);
void write_value(io::OStream& stream, std::int32_t value);
void write_value(io::OStream& stream, const math::Vector3<float>& value);
void write_value(io::OStream& stream, const math::Quaternion<float>& value);
void write_value(io::OStream& stream, const kite::a3d::RgbaF& value);
void write_value(io::OStream& stream, const std::string& value);

// Each changes the value only when the whole of it was read.
bool read_value(io::IStream& stream, float& value);
bool read_value(io::IStream& stream, std::int32_t& value);
bool read_value(io::IStream& stream, math::Vector3<float>& value);
bool read_value(io::IStream& stream, math::Quaternion<float>& value);
bool read_value(io::IStream& stream, kite::a3d::RgbaF& value);
bool read_value(io::IStream& stream, std::string& value);

}  // namespace corva::g
