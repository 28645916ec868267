#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Graphics;
class Image;
class MemoryImage;
}  // namespace Kite

namespace corva::kite {

class BasicScreen;

// A control laid over a screen's root control as its last child that changes
// how the screen looks while a modal screen covers it.
class InactiveScreenDrawer : public Control {
 public:
  explicit InactiveScreenDrawer(BasicScreen& screen);

  BasicScreen& screen() const { return screen_; }

 private:
  BasicScreen& screen_;
};

// The screen's drawer when its skin switches one on at the screen's path +
// "/InactiveScreenDrawer/BlackAndWhite" ("enabled"); empty otherwise.
std::shared_ptr<InactiveScreenDrawer> make_inactive_screen_drawer(BasicScreen& screen);

// Every pixel becomes the integer mean of its red, green and blue; alpha stays.
void convert_to_grey(Kite::MemoryImage& image);
// Draws the image tinted white with that alpha.
void draw_image_with_alpha(Kite::Graphics& g, Kite::Image& image, const math::Point2<int>& point, int alpha);

}  // namespace corva::kite
