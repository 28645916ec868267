/*
 * Moves a copy of a taken item's position under an acceleration while its opacity changes, and
 * draws the item's picture there. The constructor takes the start from the item and reads the
 * motion settings. update advances the motion and decides when the flight is over; draw shows the
 * state the last update left.
 */
#include "gui/renderers/ItemTakenRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string holder_name = "root/game/item-taken-renderer";
// A flight that does not fade (a fading speed of 0 or more) ends all the
// same: the picture has flown or stood long enough by then.
constexpr float longest_flight = 5.0f;

math::Vector2<float> to_floats(const math::Vector2<int>& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace

struct ItemTakenRenderer::Impl {
  std::shared_ptr<logic::Item> item;
  math::Vector2<float> velocity;
  math::Vector2<float> acceleration;
  float alpha = 1.0f;
  float alpha_speed = 1.0f;
  math::Vector2<float> position;
  bool finished = false;
  float flight_time = 0.0f;
  // As edited; turned into the floats above by the updaters.
  math::Vector2<int> accel_setting;
  math::Vector2<int> speed_setting;
  // Declared last, so released before the fields that the updaters write to through this Impl's
  // address.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> holders;

  // The holder stays, so that edits of the settings reach a flight under way.
  void register_properties() {
    auto holder = std::make_shared<kite::KitePropertyHolder>(holder_name, kite::common_property_manager_id);
    // The first value is returned by the call and converted just below; later edits are converted
    // in the updater.
    accel_setting = holder->get_vector(
        "accel", {0, 0}, properties::make_value_updater(&accel_setting, [this] { acceleration = to_floats(accel_setting); }));
    acceleration = to_floats(accel_setting);
    // An edit sets the velocity afresh, dropping what the acceleration had added so far.
    speed_setting = holder->get_vector(
        "speed", {0, 0}, properties::make_value_updater(&speed_setting, [this] { velocity = to_floats(speed_setting); }));
    velocity = to_floats(speed_setting);
    alpha_speed = holder->get_float("alpha_speed", 1.0f, properties::make_value_updater(&alpha_speed));
    holders.push_back(std::move(holder));
  }
};

ItemTakenRenderer::ItemTakenRenderer(const std::shared_ptr<logic::Item>& item)
    : BasicRenderer(scene_layer), impl_(std::make_unique<Impl>()) {
  impl_->item = item;
  impl_->position = {item->position().x, item->position().y};
  impl_->register_properties();
}

ItemTakenRenderer::~ItemTakenRenderer() = default;

const math::Vector2<float>& ItemTakenRenderer::position() const { return impl_->position; }

float ItemTakenRenderer::alpha() const { return impl_->alpha; }

bool ItemTakenRenderer::is_finished() const { return impl_->finished; }

// An item without a picture flies unseen.
void ItemTakenRenderer::draw(Kite::Graphics& g) {
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*impl_->item);
  if (!visual || !visual->image() || impl_->alpha <= 0.0f) return;
  kite::draw_image_alpha(visual->image().get(), &g, static_cast<int>(impl_->position.x),
                         static_cast<int>(impl_->position.y), impl_->alpha, 0);
}

void ItemTakenRenderer::update(float dt) {
  Impl& m = *impl_;
  // Velocity changes first and the position uses the new value: from rest, an acceleration of 100
  // and a dt of 0.1 give a velocity of 10 and a shift of 1.
  m.velocity.x += m.acceleration.x * dt;
  m.velocity.y += m.acceleration.y * dt;
  m.position.x += m.velocity.x * dt;
  m.position.y += m.velocity.y * dt;
  // Only a negative alpha_speed fades: at -0.5 an alpha of 1 reaches 0 after 2 seconds. With a
  // positive one the cap holds alpha at 1 and the flight ends by time.
  m.alpha = std::min(m.alpha + m.alpha_speed * dt, 1.0f);
  if (m.alpha <= 0.0f) {
    m.alpha = 0.0f;
    m.finished = true;
  }
  m.flight_time += dt;
  if (m.flight_time >= longest_flight) m.finished = true;
}

// Uses the item's own position, not the flying one, so the flight does not change the sorting.
math::Point2<int> ItemTakenRenderer::sort_point() const {
  return math::round_to_point2({impl_->item->position().x, impl_->item->position().y});
}

}  // namespace corva::tidewell::gui
