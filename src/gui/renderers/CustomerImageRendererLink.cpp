/*
 * Keeps an image centred over a customer it does not own. Each update recomputes the image's
 * position from the customer's, and drawing uses the position of the last update; both do nothing
 * while the link is hidden or once the customer is gone.
 */
#include "gui/renderers/CustomerImageRendererLink.hpp"

#include "corva/kite/screens/ImageSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

struct CustomerImageRendererLink::Spot {
  kite::ImageSpot image;
};

CustomerImageRendererLink::CustomerImageRendererLink(const std::shared_ptr<logic::Customer>& customer)
    : customer_(customer), spot_(std::make_unique<Spot>()) {}

CustomerImageRendererLink::~CustomerImageRendererLink() = default;

void CustomerImageRendererLink::set_image(const std::shared_ptr<Kite::MemoryImage>& image) {
  spot_->image.set_image(image);
  // These dimensions feed the centring in on_update; a null image counts as empty.
  spot_->image.set_dimensions(image ? math::Dimensions2<int>{image->GetWidth(), image->GetHeight()}
                                    : math::Dimensions2<int>{});
}

void CustomerImageRendererLink::on_update(float) {
  const auto customer = customer_.lock();
  if (!shown_ || !customer) return;
  const math::Point2<int> p = math::round_to_point2({customer->position().x, customer->position().y});
  const auto size = spot_->image.dimensions();
  // The halves are integers: an image 33 wide at x 100 with an offset of 5 starts at 100 - 16 + 5
  // = 89.
  spot_->image.set_position({p.x - size.width / 2 + offset_.x, p.y - size.height / 2 + offset_.y});
}

void CustomerImageRendererLink::on_draw(Kite::Graphics& g) {
  if (shown_ && !customer_.expired()) spot_->image.draw(&g);
}

}  // namespace corva::tidewell::gui
