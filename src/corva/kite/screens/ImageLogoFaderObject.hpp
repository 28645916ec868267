#pragma once

#include <memory>

#include "corva/kite/screens/LogoFaderObject.hpp"

namespace Kite {
class Image;
class MemoryImage;
}

namespace corva::kite {

// A still logo stretched over the whole window, its alpha following the fade.
class ImageLogoFaderObject : public LogoFaderObject {
 public:
  explicit ImageLogoFaderObject(std::shared_ptr<Kite::Image> image);
  ~ImageLogoFaderObject() override;
  void draw(Kite::Graphics& g, float factor) override;

 private:
  std::shared_ptr<Kite::Image> image_;
  std::unique_ptr<Kite::MemoryImage> stretched_;  // the image at the window's size
};

}  // namespace corva::kite
