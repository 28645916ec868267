/*
 * Cuts an image size into equal cels and fills the inherited frame table with one rectangle per
 * cel; both constructors only gather sizes and leave the work to build_grid.
 */
#include "corva/kite/gui/AnimationRegularData.hpp"

#include "engine/Image.hpp"

namespace corva::kite {

AnimationRegularData::AnimationRegularData(const Kite::Image& image) {
  build_grid(math::Point2<int>(image.GetWidth(), image.GetHeight()), math::Point2<int>(image.mNumCols, image.mNumRows));
}

AnimationRegularData::AnimationRegularData(const math::Point2<int>& total, const math::Point2<int>& grid) {
  build_grid(total, grid);
}

void AnimationRegularData::build_grid(const math::Point2<int>& total, const math::Point2<int>& grid) {
  frames_.clear();
  // Guards the divisions below; frames_ is already cleared, so a rebuild with a bad grid keeps no
  // old frames.
  if (grid.x <= 0 || grid.y <= 0) {
    frame_size_ = math::Point2<int>();
    return;
  }
  // The remainder of a size that the grid does not divide is left unused.
  frame_size_ = math::Point2<int>(total.x / grid.x, total.y / grid.y);
  frames_.reserve(static_cast<std::size_t>(grid.x) * static_cast<std::size_t>(grid.y));
  // Frame index is column * grid.y + row: a (100, 60) image in a (3, 2) grid has 33 by 30 cels,
  // and frame 2 starts at (33, 0).
  for (int column = 0; column < grid.x; ++column) {
    for (int row = 0; row < grid.y; ++row) {
      const int left = column * frame_size_.x;
      const int top = row * frame_size_.y;
      frames_.push_back({math::Point2<int>(0, 0),
                         math::Rectangle2<int>(left, top, left + frame_size_.x, top + frame_size_.y)});
    }
  }
}

}  // namespace corva::kite
