/*
 * Drawing helpers shared by push buttons: one picks and stretches the image for a button, the
 * other makes a pressed picture out of the active one.
 */
#include "corva/kite/screens/PushButtonLook.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Transform.hpp"

namespace corva::kite {

// A disabled button without a disabled image keeps its current one.
void draw_push_button_image(Kite::Graphics& g, const Control& button, Kite::Image* current, Kite::Image* disabled) {
  Kite::Image* image = !button.is_enabled() && disabled != nullptr ? disabled : current;
  if (image == nullptr) return;
  const Control::Dimensions size = button.dimensions();
  g.DrawImage(image, 0, 0, size.width, size.height);
}

std::unique_ptr<Kite::MemoryImage> shrink_about_centre(Kite::MemoryImage& active, float scale) {
  const int width = active.GetWidth();
  const int height = active.GetHeight();
  auto picture = std::make_unique<Kite::MemoryImage>();
  picture->Create(width, height);
  if (scale == 1.0F) {
    // Unscaled the pressed look is the active one, pixel for pixel: a copy,
    // as a blit would darken it by a step.
    const std::uint32_t* bits = active.GetBits();
    std::copy(bits, bits + static_cast<std::ptrdiff_t>(width) * height, picture->GetBits());
    // The pixels were written straight through the pointer, so the picture has to be told.
    picture->NoteBitsChanged();
    return picture;
  }
  Kite::Graphics g(picture.get());
  Kite::Transform shrink;
  shrink.Scale(scale, scale);
  // The given point is the centre of the new picture: 200 by 40 at scale 0.9 becomes 180 by 36
  // around (100, 20), leaving 10 pixels free left and right and 2 above and below.
  g.DrawImageTransformF(&active, shrink, static_cast<float>(width) / 2.0F, static_cast<float>(height) / 2.0F);
  return picture;
}

}  // namespace corva::kite
