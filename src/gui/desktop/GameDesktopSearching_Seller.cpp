// The seller of a night search level: she carries the torch that lights the
// scene, walks over the obstacle grid to where the player clicks and fetches
// the items that were lit when clicked. By day she only stands where the
// level puts her, as the centre of the light.
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/SellerTorchAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Seller.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* seller_items_balloon_path = "root/game/seller/items-balloon";

}  // namespace

void GameDesktopSearching::Impl::create_seller_view() {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!is_night() || !seller) return;
  const auto trajectory = std::make_shared<SubjectTrajectoryWaveController>(seller, &obstacles(), direction_down);
  const std::shared_ptr<SubjectCommonProperty> common = add_subject_common_property(seller);
  common->set_speed(logic::config_keys::game_default_seller_speed.value());
  common->set_trajectory_controller(trajectory);
  const auto torch = std::make_shared<SellerTorchAnimationController>(seller);
  common->set_animation_controller(torch);

  const auto renderer = std::make_shared<SubjectRenderer>(owner, seller, torch);
  renderer->attach_to_parent();
  // Right over her figure: the lit finds she stands on (draw_items_over_seller).
  owner.add_child(items_over_seller_drawer);
  renderer->set_position({0, 0});
  renderer->set_dimensions({screen_width(), screen_height()});
  add_renderer(renderer);
  common->set_renderer(renderer);
  const math::Vector2<int> balloon_offset = kite::properties_skin()->offset(seller_items_balloon_path);
  renderer->set_items_tooltip_offset({balloon_offset.x, balloon_offset.y});
}

void GameDesktopSearching::Impl::move_seller(const std::shared_ptr<logic::Seller>& seller,
                                             const math::Point2<float>& point, Arrival on_arrival) {
  move_seller(seller, math::round_to_point2({point.x, point.y}), std::move(on_arrival));
}

// Targets queue up: a click on an item does not drop the walk under way.
void GameDesktopSearching::Impl::move_seller(const std::shared_ptr<logic::Seller>& seller,
                                             const math::Point2<int>& point, Arrival on_arrival) {
  const std::shared_ptr<SubjectCommonProperty> common = seller ? subject_common_property(*seller) : nullptr;
  if (!common) return;
  if (!common->trajectory_controller())
    common->set_trajectory_controller(std::make_shared<SubjectTrajectoryWaveController>(seller, &obstacles()));
  common->trajectory_controller()->move_to(point, std::move(on_arrival));
}

}  // namespace corva::tidewell::gui
