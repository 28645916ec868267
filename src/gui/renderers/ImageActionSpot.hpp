#pragma once

#include <memory>
#include <string>

#include "gui/renderers/ActionSpotBase.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::gui {

// The node image of a skin path, fading in at the spot's position.
class ImageActionSpot : public ActionSpotBase {
 public:
  // Raises the skin's error when the path has no image.
  explicit ImageActionSpot(const std::string& skin_path);
  ~ImageActionSpot() override;

  void on_draw(Kite::Graphics* g) override;

 private:
  std::shared_ptr<Kite::MemoryImage> image_;
};

}  // namespace corva::tidewell::gui
