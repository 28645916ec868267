/*
 * Makes single-colour test animations and compares drawn colours with a tolerance. A rectangle is
 * written as a text description, parsed and built by a3dtool, and then given a texture painted in
 * memory, so its colour does not come from the picture named in the description. Tests draw the
 * result and pass the pixels they read to the colour comparison.
 */
#include "gui/controls/flat_animation.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Object.hpp"
#include "engine/MemoryImage.hpp"

namespace controls_test {

std::shared_ptr<corva::kite::a3d::Animation> flat_rectangle(int width, int height, std::uint32_t rgb) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  // Four corners, with y running down to -height, and six indices forming two triangles that share
  // the edge between vertices 1 and 2.
  const std::string description =
      "animation {\n object {\n  render_mode 0\n  mesh {\n   vertex 0 0 0 0 0 0\n   vertex " + w +
      " 0 0 1 0 0\n   vertex 0 -" + h + " 0 0 1 0\n   vertex " + w + " -" + h +
      " 0 1 1 0\n   indices 0 1 2 2 1 3\n  }\n  material {\n   diffuse 255 255 255 255\n   map {\n"
      "    texture a.png\n   }\n  }\n }\n}\n";
  std::shared_ptr<corva::kite::a3d::Animation> animation(
      std::move(a3dtool::build_animation(a3dtool::parse_description(description).front()).animation));
  auto texture = std::make_shared<Kite::MemoryImage>();
  texture->Create(4, 4);
  // All 16 pixels of the 4 by 4 picture get full alpha, since rgb carries none.
  std::fill_n(texture->GetBits(), 16, 0xFF000000u | rgb);
  texture->NoteBitsChanged();
  animation->objects()[0]->material.map.set_image(texture);
  return animation;
}

bool near_colour(std::uint32_t drawn, std::uint32_t rgb) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((drawn >> shift) & 0xFFu);
    const int b = static_cast<int>((rgb >> shift) & 0xFFu);
    // A channel may differ by up to 48: 0xD0 still matches 0xFF, being 47 away, but 0xCE, 49 away,
    // does not. The loop ends before bit 24, so alpha is not compared.
    if (std::abs(a - b) > 0x30) return false;
  }
  return true;
}

}  // namespace controls_test
