/*
 * Holds a rectangle and a visible flag, and tells the derived spot through on_moved and on_resized
 * what changed once the new value is stored, so the hooks can read it.
 */
#include "corva/kite/screens/BasicSpot.hpp"

namespace corva::kite {

struct BasicSpot::Impl {
  math::Rectangle2<int> rect;
  bool visible = true;
};

BasicSpot::BasicSpot() : impl_(std::make_unique<Impl>()) {}
BasicSpot::~BasicSpot() = default;

void BasicSpot::set_visible(bool visible) { impl_->visible = visible; }
bool BasicSpot::is_visible() const { return impl_->visible; }

void BasicSpot::set_position(const math::Point2<int>& position) {
  if (!(position == impl_->rect.position())) {
    const math::Dimensions2<int> size = impl_->rect.dimensions();
    impl_->rect = math::Rectangle2<int>(position, size);
  }
  on_moved();
}

math::Point2<int> BasicSpot::position() const { return impl_->rect.position(); }

void BasicSpot::set_dimensions(const math::Dimensions2<int>& dimensions) {
  // Unlike set_position, an equal value calls no hook.
  if (dimensions == impl_->rect.dimensions()) return;
  impl_->rect.set_dimensions(dimensions);
  on_resized();
}

math::Dimensions2<int> BasicSpot::dimensions() const { return impl_->rect.dimensions(); }

void BasicSpot::set_rect(const math::Rectangle2<int>& rect) {
  const math::Rectangle2<int>& old = impl_->rect;
  // Both flags are worked out before the assignment, because old refers to the stored rectangle
  // and would afterwards equal rect. Moving and growing in one call runs on_moved first, with the
  // new size already in place.
  const bool moved = !(rect.position() == old.position());
  const bool resized = !(rect.dimensions() == old.dimensions());
  if (!moved && !resized) return;
  impl_->rect = rect;
  if (moved) on_moved();
  if (resized) on_resized();
}

const math::Rectangle2<int>& BasicSpot::rect() const { return impl_->rect; }

void BasicSpot::draw(Kite::Graphics* g) {
  if (impl_->visible) on_draw(g);
}

}  // namespace corva::kite
