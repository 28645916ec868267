#pragma once

#include <memory>

#include "corva/kite/PositionsPath.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Image;
}

namespace corva::tidewell::gui {

// A fixed walking path authored as a picture: every pixel whose whole 32-bit
// value is not zero is a position. A path drawn in several colours runs from
// left to right, one drawn in one colour in scan order. The positions are
// picture pixels; the offset is subtracted from one to give a level-view
// position. In tuning mode the picture is kept for the developer overlay.
class PositionsMap {
 public:
  using Position = kite::PositionsPath::Point;

  PositionsMap();
  ~PositionsMap();
  PositionsMap(const PositionsMap&) = delete;
  PositionsMap& operator=(const PositionsMap&) = delete;

  // Builds the path from the picture. Raises "Attempt to create positions map
  // from invalid image" without one and "Attempt to create positions map from
  // oversized image" for one too large to scan; the path stays as it was.
  void create(const std::shared_ptr<Kite::Image>& picture);
  void set_path(const kite::PositionsPath& path);
  const kite::PositionsPath& path() const;
  // Whether create or set_path has given the map its path.
  bool is_created() const;

  // Raise the path's "Attempt to take non-existent positions-path's
  // position" on an empty path.
  const Position& first_position() const;
  const Position& last_position() const;

  void set_offset(const math::Point2<int>& offset);
  const math::Point2<int>& offset() const;

  // Empty outside tuning mode ("debug/@tunning_mode_enabled").
  const std::shared_ptr<Kite::Image>& picture() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
