/*
 * Binds a map's images and picks the current one by frame index. Images come ready-made through
 * set_images or from the shared texture cache through load_images. In the latter case a shared
 * TextureUses object records the requests and releases them when the last map copy holding it
 * goes.
 */
#include "animation/Map.hpp"

#include "animation/TextureCache.hpp"

namespace corva::kite::a3d {

void Map::set_frame(std::int32_t index) {
  frame_index_ = index;
  // With 4 images, index 4 or -1 is stored but the shown image stays.
  if (index >= 0 && static_cast<std::size_t>(index) < images_.size()) image_ = images_[static_cast<std::size_t>(index)];
}

void Map::set_images(std::vector<Image> images, std::string directory) {
  images_ = std::move(images);
  directory_ = std::move(directory);
  if (!images_.empty()) image_ = images_.front();
}

namespace {

// The names whose requests counted a use in the cache: every image it
// returned, and every absence it remembered.
class TextureUses {
 public:
  explicit TextureUses(std::string prefix) : prefix_(std::move(prefix)) {}
  TextureUses(const TextureUses&) = delete;
  TextureUses& operator=(const TextureUses&) = delete;
  ~TextureUses() {
    for (const std::string& name : names_) TextureCache::instance().release(name, prefix_);
  }

  Map::Image take(const std::string& name, AnimationLoaderBase& loader, std::int32_t report) {
    Map::Image image = TextureCache::instance().get(name, prefix_, loader, report);
    // A null image is recorded only under the other report values, to keep releases matched to
    // counted uses. A name shared by two frames is recorded, and released, twice.
    const bool remembered_absent = report != report_to_log && report != report_by_message;
    if (!name.empty() && (image || remembered_absent)) names_.push_back(name);
    return image;
  }

 private:
  std::string prefix_;
  std::vector<std::string> names_;
};

}  // namespace

void Map::load_images(AnimationLoaderBase& loader, const std::string& prefix, std::int32_t report) {
  directory_ = prefix;
  auto uses = std::make_shared<TextureUses>(prefix);
  if (frames.empty()) {
    image_ = uses->take(texture_name, loader, report);
  } else {
    images_.assign(frames.size(), nullptr);
    for (std::size_t i = 0; i < frames.size(); ++i) images_[i] = uses->take(frames[i].name, loader, report);
    image_ = images_.front();
  }
  // Replaced last: the former uses are dropped only after the new ones are taken, so a texture in
  // both stays in use throughout.
  texture_uses_ = std::move(uses);
}

}  // namespace corva::kite::a3d
