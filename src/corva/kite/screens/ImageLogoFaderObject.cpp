/*
 * Draws a logo at window size with the fade factor as its alpha. The first draw stretches the
 * image into a memory copy, and each draw then blits that copy unscaled, tinted white, between a
 * push and a pop of the graphics state.
 */
#include "corva/kite/screens/ImageLogoFaderObject.hpp"

#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

ImageLogoFaderObject::ImageLogoFaderObject(std::shared_ptr<Kite::Image> image) : image_(std::move(image)) {}

ImageLogoFaderObject::~ImageLogoFaderObject() = default;

void ImageLogoFaderObject::draw(Kite::Graphics& g, float factor) {
  if (!image_) return;
  const math::Dimensions2<int> window = toolkit_host().screen_size();
  if (!stretched_) {
    // Stretched once: the engine's stretching blit does not fade by the colour.
    stretched_ = std::make_unique<Kite::MemoryImage>();
    stretched_->Create(window.width, window.height);
    Kite::Graphics over(stretched_.get());
    over.DrawImage(image_.get(), 0, 0, window.width, window.height);
  }
  g.PushState();
  g.SetDrawMode(0);
  // Rounds to the nearest alpha for a factor from 0 to 1: 0.5 gives 127.5 + 0.5 = 128.
  g.SetColor(Kite::Color(255, 255, 255, static_cast<int>(factor * 255.0F + 0.5F)));
  g.SetColorizeImages(true);
  g.DrawImage(stretched_.get(), 0, 0);
  g.PopState();
}

}  // namespace corva::kite
