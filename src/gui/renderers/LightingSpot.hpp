#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "corva/math/Point2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::tidewell::gui {

class DrawingByMesh;

// The darkness over a night level and the torch's light in it, rebuilt every
// drawn frame. On the 3-D display the darkness multiplies the screen (through
// a DrawingByMesh, or a multiplied picture) and the light is added onto the
// multiplier; on the software display the same darkness is a translucent
// black picture made from the level's darkness, with the light cutting a
// clear hole where the light picture is bright, drawn over the scene.
class LightingSpot {
 public:
  // Answers whether the display draws through the 3-D path; asked every frame.
  using DisplayIs3d = std::function<bool()>;

  // Asks the application's display when no answer is given.
  explicit LightingSpot(DisplayIs3d display_is_3d = {});
  ~LightingSpot();
  LightingSpot(const LightingSpot&) = delete;
  LightingSpot& operator=(const LightingSpot&) = delete;

  // Loads the level's darkness picture (1024 by 768); a file that does not
  // load leaves the level without darkness.
  void set_level_darkening(const std::string& file_path);
  void set_torch_position(const math::Point2<int>& position);
  // Rebuilds the lighting pictures; nothing without a level darkness.
  void update(float dt);
  // update, then the darkness with the torch over the scene.
  void draw(Kite::Graphics& g);

  // A pixel of the darkness picture with the torch as last built (none
  // before the first build, outside the picture and while the 3-D display
  // draws by mesh), and the mesh: for the owner's checks and the tests.
  std::optional<std::uint32_t> darkness_pixel(const math::Point2<int>& position) const;
  const DrawingByMesh& drawing_by_mesh() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
