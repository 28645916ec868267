/*
 * Converts a floating-point colour into the stored fog colour.
 */
#include "animation/Fog.hpp"


namespace corva::kite::a3d {

void Fog::set_color(RgbaF value) { color = to_color(value); }

}  // namespace corva::kite::a3d
