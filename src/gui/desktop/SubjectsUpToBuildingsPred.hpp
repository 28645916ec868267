#pragma once

namespace corva::tidewell::gui {

class BasicRenderer;
class ObstaclesMap;

// The scene's depth order: a renderer whose base point lies on an earlier
// row of the obstacle grid is drawn first; on one row buildings go below the
// characters standing there. It is a strict weak order (row, then subjects
// after everything else), so a stable sort keeps the order of addition
// among the rest: buildings, decors and sprites of one row stay as added.
class SubjectsUpToBuildingsPred {
 public:
  // The map must outlive the predicate; its cell height may change later.
  explicit SubjectsUpToBuildingsPred(const ObstaclesMap& map) : map_(&map) {}

  bool operator()(const BasicRenderer& a, const BasicRenderer& b) const;

 private:
  const ObstaclesMap* map_;
};

}  // namespace corva::tidewell::gui
