#pragma once

// Small animations for the tests of the buttons drawn by animations.

#include <cstdint>
#include <memory>

#include "animation/Animation.hpp"

namespace controls_test {

// A flat rectangle width × height of one opaque colour (0xRRGGBB), its box
// at time 0 from (-0.5, -0.5).
std::shared_ptr<corva::kite::a3d::Animation> flat_rectangle(int width, int height, std::uint32_t rgb);

// The colour at a point matches rgb but for the texture filtering's
// softening of the edges.
bool near_colour(std::uint32_t drawn, std::uint32_t rgb);

}  // namespace controls_test
