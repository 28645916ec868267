#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/ControlledObj.hpp"
#include "animation/MapFrame.hpp"
#include "corva/math/Matrix4.hpp"

namespace Kite {
class Image;
}

namespace corva::kite::a3d {

// One texture slot of a material: a texture named by its file, or a list of
// frames, each in an image of its own, of which the texture animation
// controllers pick one; wrapping along u and v; and a texture matrix that the
// texture transformation controllers write.
class AnimationLoaderBase;

class Map : public g::ControlledObj {
 public:
  using Image = std::shared_ptr<Kite::Image>;

  Map() = default;
  // Shares the images; the controllers are cloned.
  Map(const Map& other) = default;

  // Stores the frame index; with images bound, the image of that frame
  // becomes the current one (an index without image changes nothing more).
  void set_frame(std::int32_t index);
  void set_texture_matrix(const math::Matrix4& matrix) { texture_matrix_ = matrix; }
  // Shows the image from now on, whatever the map's own texture is.
  void set_image(Image image) { image_ = std::move(image); }
  // Binds one image per frame, the first becoming the current one; the
  // directory is where they came from.
  void set_images(std::vector<Image> images, std::string directory);
  // Binds the texture, or one image per frame, from the process-wide
  // texture cache under the folder prefix; the uses taken are given back when
  // the last copy of the map goes.
  void load_images(AnimationLoaderBase& loader, const std::string& prefix, std::int32_t report);

  // Whether the map takes part in drawing as a second texture.
  bool in_use() const { return !texture_name.empty() || !frames.empty(); }

  const Image& image() const { return image_; }
  const std::vector<Image>& images() const { return images_; }
  const std::string& directory() const { return directory_; }
  std::int32_t frame_index() const { return frame_index_; }
  const math::Matrix4& texture_matrix() const { return texture_matrix_; }

  std::string texture_name;
  std::vector<MapFrame> frames;
  bool wrap_u = true;
  bool wrap_v = true;

 private:
  std::vector<Image> images_;
  Image image_;
  std::string directory_;
  // The texture-cache uses this map (and its copies, which share the
  // images) took; given back with the last of them.
  std::shared_ptr<const void> texture_uses_;
  std::int32_t frame_index_ = 0;
  math::Matrix4 texture_matrix_ = math::Matrix4::identity();
};

}  // namespace corva::kite::a3d
