#include "animation/RgbaF.hpp"

#include "engine/Truncate.hpp"

namespace corva::kite::a3d {

namespace {

// A file's colour may hold any float; one outside the int range saturates.
int to_byte(float component) { return Kite::TruncateToInt(component * 255.0f + 0.5f); }

}  // namespace

Kite::Color to_color(const RgbaF& color) { return Kite::Color(to_byte(color.r), to_byte(color.g), to_byte(color.b)); }

}  // namespace corva::kite::a3d
