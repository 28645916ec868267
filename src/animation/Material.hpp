#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "animation/ControlledObj.hpp"
#include "animation/Map.hpp"
#include "animation/RgbaF.hpp"
#include "engine/Color.hpp"

namespace corva::kite::a3d {

// How an object's triangles are drawn: opacity, diffuse colour, culling,
// the drawing context's draw mode, and up to two texture maps.
class Material : public g::ControlledObj {
 public:
  Material() = default;
  Material(const Material& other) = default;

  // Updates its own controllers, then both maps'.
  void update(float time) override;

  // (r, g, b) × 255 rounded, opaque; the a of the colour is not used.
  void set_diffuse_color(RgbaF color);
  void set_alpha(float value) { alpha = value; }
  void set_draw_mode(std::int32_t mode) { draw_mode = mode; }
  void set_two_sided(bool value) { two_sided = value; }

  // Both maps' images from the texture cache (Map::load_images).
  void load_images(AnimationLoaderBase& loader, const std::string& prefix, std::int32_t report) {
    map.load_images(loader, prefix, report);
    second_map.load_images(loader, prefix, report);
  }

  // Shows image in place of the first map's texture when name is that
  // texture's name, in any letter case, with or without its extension;
  // never for a map with frames. Answers whether it did.
  bool set_texture(const std::string& name, const Map::Image& image);

  // Opacity 0 to 1; at 0 or below the object is not drawn.
  float alpha = 1.0f;
  Kite::Color diffuse_color;
  bool two_sided = false;
  std::int32_t draw_mode = 0;
  Map map;
  Map second_map;
};

}  // namespace corva::kite::a3d
