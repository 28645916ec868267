/*
 * Takes a customer from its arrival at the cloakroom to its lounge. On arrival the customer
 * undresses, gets another speed and another shadow, and stands for the delay that the cloakroom's
 * upgrade sets. When that time is over it walks to the lounge the router holds for it, and the
 * visit there earns the money of the lounge's upgrade. Both the delay and the money depend on what
 * the current profile owns on the current beach.
 */
#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/nearest_position.hpp"
#include "gui/renderers/CustomerShadowRendererLink.hpp"
#include "gui/renderers/RendererLinks.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"

namespace corva::tidewell::gui {

namespace {

// Holds one speed range for each kind of customer, under the kind's name.
constexpr const char* serve_speeds_path = "root/game/customers/serve-speeds";

}  // namespace

// Without the upgrade there is no delay to wait and no money to earn.
float GameDesktop::Impl_::building_visit_delay(logic::BuildingKind kind) const {
  // A delay of zero also goes to the undressing link in create_customer_views, which asks the same
  // method, so the undressing and the stand agree.
  const core::BuildingUpgrade* upgrade = owned_upgrade(kind);
  return upgrade ? upgrade->building_visit_delay() : 0.0f;
}

// Returns null when the profile has no campaign player or the upgrade's level is below zero; level
// 0 already counts as owned. Callers have to check the result before they use it.
const core::BuildingUpgrade* GameDesktop::Impl_::owned_upgrade(logic::BuildingKind kind) const {
  const auto player = session.current_profile()->find_property<core::CampaignPlayer>();
  const std::string& beach = session.current_beach_id();
  if (!player || player->building_upgrade(beach, kind) < 0) return nullptr;
  return &session.building_upgrade(beach, kind);
}

// A customer or a cloakroom gone by the time of the arrival ends the walk
// quietly, like every other arrival. The customer takes off its clothes here.
void GameDesktop::Impl_::on_customer_reached_cloakroom(const std::shared_ptr<logic::Customer>& customer,
                                                       const std::weak_ptr<logic::Building>& weak_cloakroom) {
  const std::shared_ptr<logic::Building> cloakroom = weak_cloakroom.lock();
  if (!cloakroom) return;
  game.customer_router().visit_building(customer, cloakroom);
  if (const auto animation = customer_animation_controller(customer)) animation->undress();
  if (const auto common = subject_common_property(*customer)) {
    // From here on the customer walks at this speed instead of the walking speed it got when its
    // views were made.
    common->set_speed(kite::properties_skin()->float_variator(serve_speeds_path, logic::name_of(customer->kind())));
    if (const auto renderer = common->renderer().lock()) {
      // The renderer's own shadow goes off because the link added under the figure takes its
      // place; with both, the customer would have two.
      renderer->set_shadow_enabled(false);
      const auto shadow = std::make_shared<CustomerShadowRendererLink>(customer);
      renderer->add_link(shadow, RendererLinks::under);
      add_listener(shadow);
    }
  }
  customer_action_controller.start_action_for(
      customer, customer_action_stand, building_visit_delay(logic::building_cloakroom),
      for_customer(customer, [this](const auto& c) { on_customer_left_cloakroom(c); }));
  play_sound("customer-reached-cloakroom");
}

void GameDesktop::Impl_::on_customer_left_cloakroom(const std::shared_ptr<logic::Customer>& customer) {
  if (const auto animation = subject_animation_controller(*customer)) animation->reset_action();
  // A customer for whom the router has no lounge is sent nowhere from here.
  const std::shared_ptr<logic::Building> lounge = game.customer_router().lounge_of(customer);
  if (!lounge) return;
  // The step holds the lounge by a shared pointer, so it is still there on arrival, while the
  // customer is held weakly by for_customer.
  move_subject(customer, buildings_parking_controller->customer_parking_position(lounge),
               for_customer(customer, [this, lounge](const auto& c) { on_customer_reached_lounge(lounge, c); }));
}

void GameDesktop::Impl_::on_customer_reached_lounge(const std::shared_ptr<logic::Building>& lounge,
                                                    const std::shared_ptr<logic::Customer>& customer) {
  // The visit is reported whether or not the upgrade is owned; only the money depends on it.
  game.customer_router().visit_building(customer, lounge);
  if (const core::BuildingUpgrade* upgrade = owned_upgrade(logic::building_lounge))
    add_money(upgrade->building_visit_money(), rounded_point(lounge->position()));
}

}  // namespace corva::tidewell::gui
