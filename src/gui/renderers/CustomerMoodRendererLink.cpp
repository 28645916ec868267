/*
 * Shows the image of a customer's mood on request. The constructor binds the offset to a property;
 * show_mood picks the image by the mood at the moment of the call, so a later change of mood needs
 * another call to be seen.
 */
#include "gui/renderers/CustomerMoodRendererLink.hpp"

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "engine/MemoryImage.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerMoodKind.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/customer-mood-smile";

}  // namespace

CustomerMoodRendererLink::CustomerMoodRendererLink(kite::Control&, const std::shared_ptr<logic::Customer>& customer)
    : CustomerImageRendererLink(customer),
      holder_(std::make_unique<kite::KitePropertyHolder>(skin_root, kite::common_property_manager_id)) {
  // The updater keeps the address of the base's offset, which outlives holder_: a derived class's
  // members are destroyed before its base.
  offset() = holder_->get_point("offset", {0, 0}, properties::make_value_updater(&offset()));
}

CustomerMoodRendererLink::~CustomerMoodRendererLink() = default;

void CustomerMoodRendererLink::show_mood() {
  const auto leaving = customer();
  kite::Skin* skin = kite::properties_skin();
  if (!leaving || !skin) return;
  const auto image = skin->node_image(skin_root + "/" + logic::customer_mood_kind_name_of(leaving->mood_kind()));
  set_image(image);
  if (image) set_dimensions({image->GetWidth(), image->GetHeight()});
  set_shown(true);
}

}  // namespace corva::tidewell::gui
