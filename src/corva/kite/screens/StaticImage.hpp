#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {

class ImageSpot;

// An image through an image spot, loaded from the skin path ("path" of the
// node, else the image resource of that id); the control's size crops it.
class StaticImage : public BasicStatic {
 public:
  StaticImage();
  explicit StaticImage(const std::string& skin_path);
  explicit StaticImage(Control& parent);
  StaticImage(Control& parent, const std::string& skin_path);
  ~StaticImage() override;

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;
  void on_resized() override;

  const std::string& path() const { return path_; }
  // Loads again only for a new path.
  void set_path(const std::string& path);
  Kite::Image* image() const;
  // A non-null image sizes the control.
  void set_image(Kite::Image* image);
  void set_image(std::shared_ptr<Kite::Image> image);
  void set_scale(float scale);
  float scale() const;
  void set_mirrored(bool mirrored);
  bool is_mirrored() const;
  Dimensions image_dimensions() const;
  ImageSpot& spot() const { return *spot_; }

 private:
  void load();
  void size_to_image();

  std::string path_;
  std::unique_ptr<ImageSpot> spot_;
};

}  // namespace corva::kite
