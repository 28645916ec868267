#pragma once

// Small pictures and animations for the characters' sprite and controller
// tests.

#include <memory>
#include <string>

#include "animation/Animation.hpp"
#include "engine/MemoryImage.hpp"

namespace character_test {

// A strip of frames side by side, each frame_width × frame_height, whose
// frame table is the image's cel grid.
std::shared_ptr<Kite::MemoryImage> strip(int frames, int frame_width, int frame_height);

// One textured triangle (0, 0), (10, 0), (10, 20).
std::shared_ptr<corva::kite::a3d::Animation> triangle();
// The ".a3d" file of the triangle, textured by "a.png".
std::string triangle_file();
// Nothing to draw; its one track makes the play time the given seconds.
std::shared_ptr<corva::kite::a3d::Animation> clock(float seconds);

}  // namespace character_test
