/*
 * Prepares a fixed image for one customer. The constructor loads the image and binds the offset to
 * a property but leaves the link hidden; a later show merely sets the base's flag, after which the
 * base places and draws the image.
 */
#include "gui/renderers/CustomerScareRendererLink.hpp"

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/customer-scare-smile";

}  // namespace

CustomerScareRendererLink::CustomerScareRendererLink(kite::Control&, const std::shared_ptr<logic::Customer>& customer)
    : CustomerImageRendererLink(customer),
      holder_(std::make_unique<kite::KitePropertyHolder>(skin_root, kite::common_property_manager_id)) {
  // Without a skin the image stays unset.
  if (kite::Skin* skin = kite::properties_skin()) set_image(skin->node_image(skin_root));
  offset() = holder_->get_point("offset", {0, 0}, properties::make_value_updater(&offset()));
}

CustomerScareRendererLink::~CustomerScareRendererLink() = default;

}  // namespace corva::tidewell::gui
