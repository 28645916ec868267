#include <optional>
#include <string>
#include <utility>

#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Truncate.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/controls/UserNavigatorRenderer.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/nearest_position.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* price_stages_path = "root/game/click-chain-bonus/stages/stage";

// The middle of the customer's order balloon, where the item lands; the
// customer's own point when it has no balloon.
math::Point2<int> item_landing_point(const logic::Customer& customer) {
  const auto property = customer_common_property(customer);
  const auto balloon = property ? property->order_control() : nullptr;
  if (!balloon) return rounded_point(customer.position());
  const kite::Control::Point at = balloon->position();
  const kite::Control::Dimensions size = balloon->dimensions();
  return {(2 * at.x + size.width) / 2, (2 * at.y + size.height) / 2};
}

// The price times the factor of the click chain's stage, towards zero.
int item_earnings(int price, int stage) {
  const float k = kite::properties_skin()->float_variator(price_stages_path + std::to_string(stage), "item_price_k");
  return Kite::TruncateToInt(static_cast<double>(price) * static_cast<double>(k));
}

}  // namespace

void GameDesktop::on_draw(Kite::Graphics& g) {
  const ProfileScope scope("GameDesktop::on_draw()");
  impl_->renderer_manager.draw(g);
}

bool GameDesktop::is_paused() const { return impl_->game.is_paused(); }

void GameDesktop::Impl_::draw_mission_over_animation(Kite::Graphics& g) {
  if (mission_over && mission_over_animation->has_animation()) mission_over_animation->render(g);
}

// The animation stays in the skin's cache for when it is shown.
void GameDesktop::Impl_::preload_skin_animation(const std::string& skin_path) {
  kite::Skin& skin = *kite::properties_skin();
  const std::string path = skin.value(skin_path, "path", "");
  if (!path.empty()) skin.get_a3d_animation(core::data_path(path));
}

// The bin and the item buttons are asked for where they stand at every
// rebuild of the markers.
void GameDesktop::Impl_::create_user_navigator() {
  UserNavigatorRenderer::Places places;
  places.desktop_items = item_system;
  places.recycle_bin = [this]() -> std::optional<math::Point2<int>> {
    if (!recycle_bin) return std::nullopt;
    return recycle_bin->position();
  };
  places.item_button = [this](const std::string& item) { return item_button_position(item); };
  places.litter_balloon = [this](const std::shared_ptr<logic::Item>& litter) -> const kite::Control* {
    return items_balloon_controller.balloon_of(litter).get();
  };
  places.hint_arrow_subjects = [this] {
    const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager());
    std::vector<math::Rectangle2<int>> boxes = viewer ? viewer->arrow_subjects() : std::vector<math::Rectangle2<int>>{};
    const math::Point2<int> origin = desktop.absolute_position();
    for (math::Rectangle2<int>& box : boxes)
      box = {box.left - origin.x, box.top - origin.y, box.right - origin.x, box.bottom - origin.y};
    return boxes;
  };
  // A level started again on the same desktop leaves no guide of the last one drawn.
  if (user_navigator) user_navigator->remove_from_parent();
  user_navigator = std::make_shared<UserNavigatorRenderer>(desktop, game, std::move(places));
  user_navigator->attach_control();
  user_navigator->set_position({0, 0});
  user_navigator->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  add_renderer(user_navigator);
  add_listener(user_navigator);
}

// The seller's cream gesture joins here with the seller action timer.
void GameDesktop::Impl_::on_customer_took_item(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& took = action.data<logic::GameActionCustomerTookItem>();
  if (!took.customer || !took.item) return;
  const std::string& name = took.item->name();
  const int kind = logic::item_kind_type_of(name);
  if (kind == logic::item_cream) {
    play_seller_cream();
    // The bar over the seller shows at once: the hint that speaks of it
    // takes its place clear of it.
    if (seller_busy_bar) seller_busy_bar->update(0);
    play_sound("customer-take-cream");
    show_tutorial_hint_about("customer-take-cream", took.customer);
  }
  const std::shared_ptr<logic::Building> building = game.buildings().find_by_item_name(name);
  if (building && building->kind() == logic::building_food) ask_tutorial("customer-take-food");

  if (customer_action_controller.runs_special_action(took.customer))
    customer_action_controller.remove_action(took.customer);
  // The aquapark and the playground begin when the customer gets there.
  if (kind != logic::item_aquapark && kind != logic::item_playground)
    customer_action_controller.start_special_action(took.customer, *took.item);

  const math::Point2<int> landing = item_landing_point(*took.customer);
  start_particles("root/particles/item-taken", landing);
  add_money(item_earnings(session.item_price(took.item), click_chain_controller->stage_position()), landing);

  if (kind == logic::item_umbrella_open) play_sound("umbrella-opened");
  if (kind == logic::item_umbrella_close) play_sound("umbrella-closed");
}

}  // namespace corva::tidewell::gui
