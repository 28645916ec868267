/*
 * Lends a customer a ride speed and, if asked, a higher drawing layer between begin and end. The
 * customer's property, renderer and animation controller are looked up anew for each step, so a
 * step whose target is missing is skipped and the rest of the ride's state still advances. The
 * speed to give back is read in the constructor, not in begin, so a speed set between the two is
 * lost when the ride ends.
 */
#include "gui/controllers/CustomerRide.hpp"

#include <cmath>

#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

struct CustomerRide::Impl {
  std::weak_ptr<logic::Customer> customer;
  float saved_speed = 0.0f;
  bool running = false;
  bool lifted = false;

  std::shared_ptr<SubjectCommonProperty> property() const {
    const auto alive = customer.lock();
    return alive ? subject_common_property(*alive) : nullptr;
  }

  void set_layer(int layer) const {
    const auto common = property();
    if (const auto renderer = common ? common->renderer().lock() : nullptr) renderer->set_layer(layer);
  }
};

CustomerRide::CustomerRide(const std::shared_ptr<logic::Customer>& customer) : impl_(std::make_unique<Impl>()) {
  impl_->customer = customer;
  if (const auto common = impl_->property()) impl_->saved_speed = common->speed();
}

CustomerRide::~CustomerRide() { end(); }

void CustomerRide::begin(float speed, bool top_level) {
  impl_->running = true;
  impl_->lifted = top_level;
  if (top_level) impl_->set_layer(BasicRenderer::overlay_layer);
  // With a saved speed of 40, begin(120) sets 120, while 0, a negative value, infinity or NaN sets
  // 40. isfinite is needed because infinity would pass the comparison with 0.
  const bool usable = std::isfinite(speed) && speed > 0.0f;
  if (const auto common = impl_->property()) common->set_speed(usable ? speed : impl_->saved_speed);
}

void CustomerRide::end() {
  // The destructor calls end again after an explicit one; returning here keeps that call from
  // overwriting a speed set since.
  if (!impl_->running) return;
  impl_->running = false;
  // Lowered whatever the property says now, so that an edit during the ride
  // cannot leave the customer above the scene.
  if (impl_->lifted) impl_->set_layer(BasicRenderer::scene_layer);
  impl_->lifted = false;
  const auto common = impl_->property();
  if (!common) return;
  if (const auto& animation = common->animation_controller()) animation->reset_action();
  common->set_speed(impl_->saved_speed);
}

bool CustomerRide::is_running() const { return impl_->running; }

std::shared_ptr<logic::Customer> CustomerRide::customer() const { return impl_->customer.lock(); }

std::shared_ptr<SubjectTrajectoryControllerBase> CustomerRide::trajectory() const {
  const auto common = impl_->property();
  return common ? common->trajectory_controller() : nullptr;
}

}  // namespace corva::tidewell::gui
