#pragma once

#include <memory>

namespace Kite {
class Image;
class MemoryImage;
}  // namespace Kite

namespace corva::kite {

class BasicScreen;

// Copies what the screen shows into the image, which must have the
// application's size (a runtime error otherwise, before anything is touched).
// A capture that yields no pixels leaves the image as it was.
void capture_screen(Kite::Image& target);

// An image of the application's size with every visible top-level widget drawn
// into it; blank when there is no widget manager.
std::shared_ptr<Kite::MemoryImage> render_widgets_image();

// A picture of the screen: a cleared image of the size of its root control
// with the control and its children drawn at (0, 0), shown (and drawn whole,
// never under its inactive-screen drawer) for the moment.
std::unique_ptr<Kite::MemoryImage> create_screen_image(BasicScreen& screen);

}  // namespace corva::kite
