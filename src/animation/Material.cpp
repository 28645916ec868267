/*
 * Passes each update on to both maps and swaps the first map's image by texture name.
 */
#include "animation/Material.hpp"

#include "animation/lower_case.hpp"

namespace corva::kite::a3d {

void Material::update(float time) {
  ControlledObj::update(time);
  map.update(time);
  second_map.update(time);
}

void Material::set_diffuse_color(RgbaF color) { diffuse_color = to_color(color); }

bool Material::set_texture(const std::string& name, const Map::Image& image) {
  if (!map.frames.empty()) return false;
  const std::string wanted = lower_case(name);
  const std::string own = lower_case(map.texture_name);
  const std::size_t dot = own.rfind('.');
  // For "Wood.PNG", own is "wood.png" and dot is 4, so "WOOD" and "wood.png" both match, but
  // "wood.jpg" does not.
  if (wanted != own && (dot == std::string::npos || wanted != own.substr(0, dot))) return false;
  map.set_image(image);
  return true;
}

}  // namespace corva::kite::a3d
