/*
 * Plays a randomly chosen animation at a customer's position during a cloakroom visit. Entering
 * the cloakroom starts a clock, leaving a building stops it, and updates advance it. The drawn
 * time is derived rather than stored: animation_time stretches the animation over the visit and
 * returns a negative value to tell on_draw to draw nothing.
 */
#include "gui/renderers/CustomerUndressingRendererLink.hpp"

#include <algorithm>
#include <string>

#include "animation/Animation.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Color.hpp"
#include "gui/renderers/scene_drawing.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/undressing";

}  // namespace

struct CustomerUndressingRendererLink::Impl {
  std::weak_ptr<logic::Customer> customer;
  std::shared_ptr<kite::a3d::Animation> animation;
  float duration = 0.0f;
  float elapsed = 0.0f;
  bool active = false;
  math::Point2<float> offset;

  // A visit of no length shows the animation's end at once.
  float progress() const { return duration > 0.0f ? elapsed / duration : 1.0f; }
};

CustomerUndressingRendererLink::CustomerUndressingRendererLink(const std::shared_ptr<logic::Customer>& customer,
                                                               float duration)
    : impl_(std::make_unique<Impl>()) {
  impl_->customer = customer;
  impl_->duration = duration;
  const auto file = random_numbered_path(skin_root, "n_animations", "%animation_n%");
  // With no animation animation_time stays negative, so nothing is drawn although the clock still
  // runs.
  if (!file) return;
  kite::Skin& skin = *kite::properties_skin();
  impl_->animation = skin.get_a3d_animation(file->path);
  // The offset is tied to the chosen animation: number 2 reads the node offsets/animation-2.
  const math::Vector2<int> offset = skin.offset(skin_root + "/offsets/animation-" + std::to_string(file->number));
  impl_->offset = {static_cast<float>(offset.x), static_cast<float>(offset.y)};
}

CustomerUndressingRendererLink::~CustomerUndressingRendererLink() = default;

void CustomerUndressingRendererLink::on_game_action(const logic::GameAction& action) {
  const auto customer = impl_->customer.lock();
  if (!customer) return;
  if (action.kind() == logic::customer_visit_building) {
    const auto& data = action.data<logic::GameActionCustomerVisitBuilding>();
    if (data.customer != customer || !data.building || data.building->kind() != logic::building_cloakroom) return;
    impl_->active = true;
    // A repeated visit plays from the start.
    impl_->elapsed = 0.0f;
  } else if (action.kind() == logic::customer_left_building) {
    // The building is not compared, as leaving another one while inactive changes nothing.
    if (action.data<logic::GameActionCustomerLeftBuilding>().customer == customer) impl_->active = false;
  }
}

bool CustomerUndressingRendererLink::is_finished() { return impl_->customer.expired(); }

void CustomerUndressingRendererLink::on_update(float dt) {
  // Stopping at the duration keeps progress at 1, which holds the last frame. A negative duration
  // counts as zero here, or the minimum would make elapsed negative.
  if (impl_->active) impl_->elapsed = std::min(impl_->elapsed + dt, std::max(impl_->duration, 0.0f));
}

float CustomerUndressingRendererLink::animation_time() const {
  if (!impl_->active || !impl_->animation || impl_->customer.expired()) return -1.0f;
  // An animation of 3 s over a visit of 6 s, 2 s after the entry, is drawn at 3 * 2 / 6 = 1 s.
  return impl_->animation->play_time() * impl_->progress();
}

void CustomerUndressingRendererLink::on_draw(Kite::Graphics& g) {
  const float time = animation_time();
  const auto customer = impl_->customer.lock();
  if (time < 0.0f || !customer) return;
  impl_->animation->render_at(g, customer->position().x + impl_->offset.x, customer->position().y + impl_->offset.y,
                              time, 1.0f, Kite::Color(255, 255, 255, 255), -1);
}

}  // namespace corva::tidewell::gui
