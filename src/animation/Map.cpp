#include "animation/Map.hpp"

namespace corva::kite::a3d {

void Map::set_frame(std::int32_t index) {
  frame_index_ = index;
  if (index >= 0 && static_cast<std::size_t>(index) < images_.size()) image_ = images_[static_cast<std::size_t>(index)];
}

void Map::set_images(std::vector<Image> images, std::string directory) {
  images_ = std::move(images);
  directory_ = std::move(directory);
  if (!images_.empty()) image_ = images_.front();
}

}  // namespace corva::kite::a3d
