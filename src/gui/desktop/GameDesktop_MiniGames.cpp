// The mini-games of the desktop: the roll that offers one when the seller
// takes an item from a building, the hosting controls, their per-frame
// update and sweep, and the result that becomes a factor of the item's price.
#include "core/BuildingDescriptor.hpp"
#include "core/Session.hpp"
#include "corva/math/random.hpp"
#include "corva/type_name.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/MiniGameBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/Seller.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// A bathing or rolling building's take while the seller still has walks
// queued is part of a chain of clicks: no game breaks into it.
bool seller_walks_on(const logic::Building& building, const logic::Seller& seller) {
  if (building.kind() != logic::building_bathing && building.kind() != logic::building_rolling) return false;
  const auto trajectory = subject_trajectory_controller(seller);
  return trajectory && trajectory->targets_count() > 0;
}

// The result property of this item alone. A copy taken from a building shares
// its property objects with the building's offered item, so storing the
// result in the shared one would reprice every later take of that item.
void store_minigame_result(logic::Item& item, float result) {
  const auto shared = logic::property<logic::ItemNormalProperty>(item);
  auto own = logic::add_property<logic::ItemNormalProperty>(item);
  own->set_retained(shared && shared->retained());
  own->set_minigame_result(result);
}

}  // namespace

void GameDesktop::Impl_::roll_minigame(const logic::Building& building, const std::shared_ptr<logic::Item>& item) {
  if (seller_walks_on(building, *game.seller())) return;
  if (math::random_float(0.0f, 1.0f) > logic::config_keys::game_minigames_probability.value()) return;
  const std::shared_ptr<MiniGameBase> minigame = minigame_factory.create_minigame(*item);
  if (!minigame) return;
  minigame->set_result_callback(
      [this, weak = std::weak_ptr(item)](float result) { on_minigame_result(result, weak); });
  auto control = std::make_shared<MiniGameControl>(minigame);
  const math::Vector2<int> offset = session.building_descriptor(building.name())->minigame_offset();
  const math::Point2<float> at = building.position();
  control->set_position(math::round_to_point2(
      {at.x + static_cast<float>(offset.x), at.y + static_cast<float>(offset.y)}));
  add_minigame_control(control);
}

void GameDesktop::Impl_::on_minigame_result(float result, const std::weak_ptr<logic::Item>& item) {
  if (const auto held = item.lock()) store_minigame_result(*held, result);
}

void GameDesktop::Impl_::add_minigame_control(const std::shared_ptr<MiniGameControl>& control) {
  desktop.add_child(*control);
  minigame_controls.push_back(control);
}

void GameDesktop::Impl_::update_minigames(float dt) {
  for (const std::shared_ptr<MiniGameControl>& control : minigame_controls) control->update(dt);
}

void GameDesktop::Impl_::drop_finished_minigames() {
  std::erase_if(minigame_controls, [](const std::shared_ptr<MiniGameControl>& control) {
    return control->is_finished();
  });
}

}  // namespace corva::tidewell::gui
