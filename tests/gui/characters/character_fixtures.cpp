/*
 * Builds small animations from description text, and blank strips of frames, for tests to draw and
 * time. Each description is parsed, its first root node is built into an animation, and the
 * callers then add what they need on top: an image for the triangle's map, or a range for the
 * clock's track. The file version serializes the same triangle description without attaching an
 * image first.
 */
#include "gui/characters/character_fixtures.hpp"

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Object.hpp"
#include "animation/animation_files.hpp"

namespace character_test {

namespace {

const char* const triangle_description =
    "animation {\n  object {\n    render_mode 0\n    mesh {\n      vertex 0 0 0 0 0 0\n      vertex 10 0 0 1 0 0\n"
    "      vertex 10 20 0 1 1 0\n      indices 0 1 2\n    }\n    material {\n      map {\n        texture a.png\n"
    "      }\n    }\n  }\n}\n";

std::string clock_description(float seconds) {
  return "animation {\n  object {\n    name clock\n    transformation {\n      position_track {\n"
         "        key 0 0 0 0\n        key " +
         std::to_string(seconds) + " 10 0 0\n      }\n    }\n  }\n}\n";
}

std::unique_ptr<corva::kite::a3d::Animation> built(const std::string& description) {
  return std::move(a3dtool::build_animation(a3dtool::parse_description(description).front()).animation);
}

}  // namespace

std::shared_ptr<Kite::MemoryImage> strip(int frames, int frame_width, int frame_height) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(frames * frame_width, frame_height);
  // The picture is one wide area until the column count splits it into cels: strip(12, 4, 4) is 48
  // by 4 pixels in 12 columns.
  image->mNumCols = frames;
  return image;
}

std::shared_ptr<corva::kite::a3d::Animation> triangle() {
  std::shared_ptr<corva::kite::a3d::Animation> animation(built(triangle_description));
  animation->objects()[0]->material.map.set_image(strip(1, 8, 4));
  return animation;
}

// A file's reader sets the track's range; a built animation is given it here.
std::shared_ptr<corva::kite::a3d::Animation> clock(float seconds) {
  std::shared_ptr<corva::kite::a3d::Animation> animation(built(clock_description(seconds)));
  animation->objects()[0]->transformation.set_range(0.0f, seconds);
  return animation;
}

std::string triangle_file() { return corva::kite::a3d::animation_file(*built(triangle_description)); }

}  // namespace character_test
