#include "corva/kite/screens/ImageLogoFaderObject.hpp"

#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"

namespace corva::kite {

ImageLogoFaderObject::ImageLogoFaderObject(std::shared_ptr<Kite::Image> image) : image_(std::move(image)) {}

void ImageLogoFaderObject::draw(Kite::Graphics& g, float factor) {
  if (!image_) return;
  const math::Dimensions2<int> window = toolkit_host().screen_size();
  g.PushState();
  g.SetDrawMode(0);
  g.SetColor(Kite::Color(255, 255, 255, static_cast<int>(factor * 255.0F + 0.5F)));
  g.SetColorizeImages(true);
  g.SetFastStretch(true);
  g.DrawImage(image_.get(), 0, 0, window.width, window.height);
  g.PopState();
}

}  // namespace corva::kite
