#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::gui {

class ScreenSystem;

// The coarse grid that walking characters find their way over: the level
// picture cut into cells of a fixed pixel size, each passable or blocked. It
// is built from the level's static obstacles picture and then receives the
// obstacle picture of every building, decor and sprite placed on the beach. A
// picture blocks a cell when the top-left pixel of the cell's block has any
// colour: only pure black leaves it free, whatever its alpha. The picture is
// centred on the screen; screen pixels are moved by that origin into picture
// pixels. Game thread only.
class ObstaclesMap {
 public:
  using Cell = math::Point2<int>;

  // The largest picture side and the most cells a map accepts: a picture
  // beyond them is refused rather than allowed to take the memory.
  static constexpr int max_picture_side = 16384;
  static constexpr long long max_cells = 1LL << 22;

  // An empty map (no cells) for the screen system's screen size.
  explicit ObstaclesMap(const ScreenSystem& screen_system);
  // An empty map for a screen of the given size.
  ObstaclesMap(int screen_width, int screen_height);
  ~ObstaclesMap();
  ObstaclesMap(const ObstaclesMap&) = delete;
  ObstaclesMap& operator=(const ObstaclesMap&) = delete;

  // Rebuilds the grid from the picture: as many whole cells as fit (the rest
  // of the picture is ignored), blocked where the picture shows obstacles.
  // Raises "Attempt to load non-existent obstacles map" without a picture,
  // and for a cell size below 1 or a picture too large; the map is then left
  // as it was.
  void create(const std::shared_ptr<Kite::MemoryImage>& image, int cell_width, int cell_height);
  // Blocks the cells that the image shows as obstacles, its top-left pixel at
  // the screen position. Raises "Invalid obstacle_image" without an image and
  // "Attempt to add obstacle beyond the map" when any of its cells would lie
  // outside the grid (no cell changes then).
  void add_obstacle(Kite::MemoryImage* image, const Cell& position);
  // The named image (obstacle_image), mirrored left to right when asked,
  // added at the position moved by half a cell. Nothing happens when the
  // image does not load.
  void add_named_obstacle(const std::string& name, bool mirrored, const Cell& position);
  // The cached image of the name (a file path), loaded through the language
  // skin on a miss; a failed load is cached too, as an empty pointer.
  std::shared_ptr<Kite::MemoryImage> obstacle_image(const std::string& name);
  void clear_obstacle_images();

  // Columns and rows.
  int width() const;
  int height() const;
  int cell_width() const;
  int cell_height() const;

  // False outside the grid.
  bool is_passable(int x, int y) const;
  // Ignored outside the grid.
  void set_blocked(int x, int y);

  // The cell under a screen pixel, truncating toward zero; not clamped, so
  // it may lie outside the grid. (-1, -1) before the map is created.
  Cell cell_by_pixel(const Cell& pixel) const;
  Cell cell_by_pixel(const math::Point2<float>& pixel) const;
  // The screen rectangle of a cell.
  math::Rectangle2<int> cell_rect(const Cell& cell) const;
  math::Rectangle2<float> cell_rectf(const Cell& cell) const;

  // The searches read the grid directly.
  friend std::vector<Cell> find_wave_path(const ObstaclesMap& map, const Cell& start, const Cell& target);
  friend Cell nearest_free_cell(const ObstaclesMap& map, const Cell& cell);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The cells of an 8-neighbour wave search from start to target, both
// included; empty when there is no way, when the target is blocked or when
// either lies outside the grid. The start cell itself may be blocked, and a
// diagonal step may pass between two blocked cells.
std::vector<ObstaclesMap::Cell> find_wave_path(const ObstaclesMap& map, const ObstaclesMap::Cell& start,
                                               const ObstaclesMap::Cell& target);
// The cell itself when passable, else the passable cell fewest king's moves
// away (searching through blocked cells only); a cell outside the grid is
// first moved onto its edge. (-1, -1) when the grid has no passable cell.
ObstaclesMap::Cell nearest_free_cell(const ObstaclesMap& map, const ObstaclesMap::Cell& cell);
// The direction of a step from one cell to another; up for the same cell.
SubjectAnimationDirectionId direction_between_cells(const ObstaclesMap::Cell& from, const ObstaclesMap::Cell& to);

// "game/@obstacle_cell_size"; a value below 1 is logged and replaced by the
// default of 10.
int configured_obstacle_cell_size();

}  // namespace corva::tidewell::gui
