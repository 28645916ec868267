#include "gui/desktop/SubjectsUpToBuildingsPred.hpp"

#include <cmath>

#include "gui/characters/ObstaclesMap.hpp"
#include "gui/renderers/SubjectRenderer.hpp"

namespace corva::tidewell::gui {

namespace {

// The grid row of a renderer's base point, counted in 64 bits from the
// grid's first row: a point far above or below the grid (a renderer without
// one has INT_MAX) still orders by its height.
long long grid_row(const BasicRenderer& renderer, const ObstaclesMap& map) {
  const long long y = renderer.sort_point().y;
  const int cell_height = map.cell_height();
  if (cell_height <= 0) return y;
  const long long top = map.cell_rect({0, 0}).top;
  return static_cast<long long>(std::floor(static_cast<double>(y - top) / cell_height));
}

int kind_rank(const BasicRenderer& renderer) { return dynamic_cast<const SubjectRenderer*>(&renderer) ? 1 : 0; }

}  // namespace

bool SubjectsUpToBuildingsPred::operator()(const BasicRenderer& a, const BasicRenderer& b) const {
  const long long row_a = grid_row(a, *map_);
  const long long row_b = grid_row(b, *map_);
  if (row_a != row_b) return row_a < row_b;
  return kind_rank(a) < kind_rank(b);
}

}  // namespace corva::tidewell::gui
