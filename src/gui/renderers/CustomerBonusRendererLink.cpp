/*
 * Turns game actions into an image over one customer. The customer's own appearance action picks
 * the image by bonus kind, sets the offset and shows it; its heading for the cloakroom hides it
 * again. Placing and drawing are left to the base class, which works from the image, offset and
 * shown flag set here.
 */
#include "gui/renderers/CustomerBonusRendererLink.hpp"

#include <string>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/common/text_params.hpp"
#include "logic/BonusKind.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/customer-bonus";

std::shared_ptr<Kite::MemoryImage> bonus_image(kite::Skin& skin, logic::bonus::BonusKind kind) {
  // The skin's path is a template: the kind's name replaces %bonus-kind%, so one skin entry serves
  // the different kinds.
  const std::string path =
      apply_text_params(skin.value(skin_root, "path", ""), {{"%bonus-kind%", logic::bonus::name_of(kind)}});
  return skin.get_image(core::data_path(path));
}

}  // namespace

CustomerBonusRendererLink::CustomerBonusRendererLink(const std::shared_ptr<logic::Customer>& customer)
    : CustomerImageRendererLink(customer) {}

CustomerBonusRendererLink::~CustomerBonusRendererLink() = default;

void CustomerBonusRendererLink::on_game_action(const logic::GameAction& action) {
  const auto mine = customer();
  if (!mine) return;
  if (action.kind() == logic::customer_appeared) {
    if (action.data<logic::GameActionCustomerAppeared>().customer != mine) return;
    const auto bonus = logic::property<logic::CustomerBonusProperty>(*mine);
    kite::Skin* skin = kite::properties_skin();
    // Nothing has been changed yet, so a customer without a bonus leaves the link as hidden as it
    // was.
    if (!bonus || !skin) return;
    set_image(bonus_image(*skin, bonus->kind()));
    const math::Vector2<int> offset = skin->offset(skin_root);
    // The local offset hides the inherited method of that name, hence this->.
    this->offset() = {offset.x, offset.y};
    set_shown(true);
  } else if (action.kind() == logic::customer_wants_to_building) {
    const auto& data = action.data<logic::GameActionCustomerWantsToBuilding>();
    if (data.customer == mine && data.building && data.building->kind() == logic::building_cloakroom) set_shown(false);
  }
}

}  // namespace corva::tidewell::gui
