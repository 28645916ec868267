#include "SceneryAnimation.hpp"

#include <filesystem>

#include "ContentFolder.hpp"
#include "Writers.hpp"

namespace contentgen {

SceneryAnimation::SceneryAnimation(std::string path, int width, int height)
    : path_(std::move(path)), body_(std::make_unique<Canvas>(width, height)) {}

SceneryAnimation::Part SceneryAnimation::add_part(const std::string& name, int width, int height, float pivot_x,
                                                  float pivot_y, float x, float y) {
  pictures_.push_back(std::make_unique<Canvas>(width, height));
  auto quad = std::make_unique<Quad>();
  quad->name = name;
  quad->texture = std::filesystem::path(path_).stem().string() + "-" + name + ".png";
  quad->width = static_cast<float>(width);
  quad->height = static_cast<float>(height);
  quad->pivot_x = pivot_x;
  quad->pivot_y = pivot_y;
  // Box coordinates to the animation's: its origin is the bottom middle.
  quad->x = x - static_cast<float>(body_->width()) / 2;
  quad->y = y - static_cast<float>(body_->height());
  parts_.push_back(std::move(quad));
  return {*pictures_.back(), *parts_.back()};
}

void SceneryAnimation::write(const ContentFolder& folder) const {
  const std::filesystem::path path(path_);
  const std::string folder_path = "data/" + path.parent_path().string() + "/";
  Quad body;
  body.name = "body";
  body.texture = path.stem().string() + ".png";
  body.width = static_cast<float>(body_->width());
  body.height = static_cast<float>(body_->height());
  body.pivot_x = body.width / 2;
  body.pivot_y = body.height;
  write_picture(folder, folder_path + body.texture, *body_);
  std::vector<Quad> quads = {body};
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    write_picture(folder, folder_path + parts_[i]->texture, *pictures_[i]);
    quads.push_back(*parts_[i]);
  }
  write_animation(folder, "data/" + path_ + ".a3d", quads);
}

}  // namespace contentgen
