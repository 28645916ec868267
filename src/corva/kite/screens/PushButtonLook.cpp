#include "corva/kite/screens/PushButtonLook.hpp"

#include "engine/Graphics.hpp"

namespace corva::kite {

void draw_push_button_image(Kite::Graphics& g, const Control& button, Kite::Image* current, Kite::Image* disabled) {
  Kite::Image* image = !button.is_enabled() && disabled != nullptr ? disabled : current;
  if (image == nullptr) return;
  const Control::Dimensions size = button.dimensions();
  g.DrawImage(image, 0, 0, size.width, size.height);
}

}  // namespace corva::kite
