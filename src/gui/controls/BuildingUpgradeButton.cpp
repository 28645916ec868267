/*
 * Assembles one upgrade offer from a picture, a price plate, a price text, a hidden proposal
 * picture and a toolbar of looks, and makes picture, plate and price act as one target for the
 * pointer. Impl's constructor reads pictures, animations and places from the skin and property
 * holders; the outer constructor then attaches the parts to the parent and decides, by the number
 * of the building's animations, whether the toolbar joins them. The picture and the plate both
 * answer hit tests through Impl::on_offer(), which joins the separate areas. Events leave through
 * handlers that may be set later or stay empty.
 */
#include "gui/controls/BuildingUpgradeButton.hpp"

#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ControlPositionPropertyHolder.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controls/BuildingDecorToolbar.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "gui/controls/upgrade_offer_looks.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/upgrades/buildings-buttons";
// The index is the state number handed to set_state_animation(), so the order matters and the
// length must match the loop in load_animations().
const char* const state_animation_names[] = {"animation_normal", "animation_active", "animation_selected",
                                             "animation_disabled"};

std::string button_path(const std::string& id) { return skin_id + "/buttons/" + id; }

// The price plate, which takes the pointer over the whole offer: it is
// enabled only for a building of several looks, whose picture is not.
class PricePlate final : public kite::ImagePushButton {
 public:
  explicit PricePlate(std::function<bool(const Point&)> on_offer) : on_offer_(std::move(on_offer)) {}

  bool hit_test(const Point& point) override { return on_offer_(point); }
  // The plate alone.
  bool takes_pointer(const Point& point) { return ImagePushButton::hit_test(point); }

 private:
  std::function<bool(const Point&)> on_offer_;
};

}  // namespace

class BuildingUpgradeButton::Impl {
 public:
  Impl(BuildingUpgradeButton& button, const core::BuildingUpgrade& upgrade, int slot, bool available)
      : owner(button),
        upgrade_id(upgrade.building_id()),
        toolbar(button_path(upgrade_id) + "/toolbar", slot, available),
        price_button([this](const kite::Control::Point& point) { return on_offer(point); }),
        price_text(skin_id + "/price") {
    kite::Skin& skin = *kite::properties_skin();
    if (!available) price_text.set_color(skin.color(skin_id + "/no-money-color"));
    // The owner's base class is ready here, but its impl_ is not set until this constructor
    // returns, so nothing called from here may go through impl_, as the owner's hit_test() does.
    load_animations(available);
    price_picture = skin.node_image(skin_id + "/price-background");
    show_plate(price_button, price_picture.get());
    price_button.set_on_hover([this](bool entered) {
      if (on_price_hover) on_price_hover(entered);
    });
    price_button.set_on_click([this] {
      if (on_price_click) on_price_click();
    });
    // One suffix serves both lists of places: slot 3 reads "/price-slots/slot-3" and
    // "/proposal-slots/slot-3".
    const std::string slot_name = "/slot-" + std::to_string(slot);
    auto price_slot = std::make_shared<kite::ControlPositionPropertyHolder>(
        price_button, skin_id + "/price-slots" + slot_name, kite::common_property_manager_id);
    price_slot->get_point("position", {0, 0},
                          properties::make_property_value_updater<const math::Point2<int>&>(
                              [this](const math::Point2<int>& point) { place_price(point); }));
    holders.push_back(std::move(price_slot));
    proposal_picture = skin.node_image(skin_id + "/proposal-background");
    proposal.set_image(proposal_picture);
    // Sized before its place is read, because centre_proposal() takes half of these dimensions
    // away from the point.
    proposal.set_dimensions(proposal.image_dimensions());
    // The proposal lets the pointer through, so it does not block the offer where they overlap,
    // and it stays hidden until show_proposal(true).
    proposal.set_input_transparent(true);
    proposal.hide();
    auto proposal_slot = std::make_shared<kite::ControlPositionPropertyHolder>(
        proposal, skin_id + "/proposal-slots" + slot_name, kite::common_property_manager_id);
    proposal_slot->get_point("position", {0, 0},
                             properties::make_property_value_updater<const math::Point2<int>&>(
                                 [this](const math::Point2<int>& centre) { centre_proposal(centre); }));
    holders.push_back(std::move(proposal_slot));
    auto text = std::make_shared<kite::KitePropertyHolder>(skin_id + "/price", kite::common_property_manager_id);
    text->get_vector("offset", {0, 0},
                     properties::make_property_value_updater<const math::Vector2<int>&>([this](const auto& offset) {
                       price_text_offset = {offset.x, offset.y};
                       place_price_text();
                     }));
    holders.push_back(std::move(text));
    price_text.center_text();
    price_text.set_text(std::to_wstring(upgrade.price()));
    toolbar.set_dimensions(toolbar.background_dimensions());
  }

  // Animations come from one of two sources. If the upgrade has its own button properties, each of
  // the four states names a file; otherwise one file named after the upgrade is used for the
  // offer.
  void load_animations(bool available) {
    const float disabled_alpha = kite::properties_skin()->float_variator(skin_id, "button_disabled_alpha");
    const std::string path = button_path(upgrade_id) + "/button";
    const auto loader = std::make_shared<AnimationLoaderByPath>(false);
    if (has_common_properties(path)) {
      // Animations chosen per state in the properties, all at one alpha.
      kite::KitePropertyHolder holder(path, kite::common_property_manager_id);
      for (unsigned state = 0; state < 4; ++state) {
        holder.value_text(state_animation_names[state], "",
                          properties::make_property_value_updater<const std::string&>(
                              [this, state, disabled_alpha, loader](const std::string& file) {
                                owner.set_state_animation(state, loader->load(file), 1.0f, disabled_alpha);
                              }));
      }
      holder.get_bool("reset_time_on_state_change", false,
                      properties::make_property_value_updater<bool>(
                          [this](bool reset) { owner.set_reset_time_on_state_change(reset); }));
      return;
    }
    const OfferLooks looks = read_offer_looks(skin_id);
    const std::string directory = kite::properties_skin()->value(skin_id, "buildings_directory", "");
    // With the directory "Gui/Shops" and the id "cafe" the file is "Gui/Shops/cafe/cafe.a3d".
    const auto animation = loader->load(directory + "/" + upgrade_id + "/" + upgrade_id + ".a3d");
    set_offer_animations(owner, animation, available, looks);
  }

  // The plate's point is remembered, so that a change of the text offset alone can place the text
  // again.
  void place_price(const math::Point2<int>& point) {
    price_position = point;
    price_button.set_position(point);
    place_price_text();
  }

  // A plate at (200, 300) and an offset of (12, 5) put the text at (212, 305); called when either
  // changes.
  void place_price_text() {
    price_text.set_position({price_position.x + price_text_offset.x, price_position.y + price_text_offset.y});
  }

  // A point of the offer as a player sees it: its picture, its price plate or
  // its price. Whichever of the picture and the plate is enabled takes the
  // pointer over all of it: the disabled one takes no events, and would
  // otherwise leave a part of the offer where a click buys nothing.
  bool on_offer(const kite::Control::Point& point) {
    return owner.takes_pointer(point) || price_button.takes_pointer(point) || price_text.hit_test(point);
  }

  void centre_proposal(const math::Point2<int>& centre) {
    const auto size = proposal.dimensions();
    // Halves are cut to whole pixels: a 61 by 40 picture centred on (100, 80) starts at (70, 60).
    proposal.set_position({centre.x - size.width / 2, centre.y - size.height / 2});
  }

  BuildingUpgradeButton& owner;
  std::string upgrade_id;
  VariantHoverHandler on_variant_hover;
  VariantClickHandler on_variant_click;
  HoverHandler on_price_hover;
  ClickHandler on_price_click;
  // Built from upgrade_id, which therefore has to be declared before it.
  BuildingDecorToolbar toolbar;
  PricePlate price_button;
  kite::StaticString price_text;
  kite::StaticImage proposal;
  std::shared_ptr<Kite::MemoryImage> price_picture;
  std::shared_ptr<Kite::MemoryImage> proposal_picture;
  // Declared after the controls, so it is destroyed before them: its updaters move the plate, the
  // text and the proposal.
  std::vector<std::shared_ptr<properties::PropertyHolder>> holders;
  math::Point2<int> price_position{0, 0};
  math::Point2<int> price_text_offset{0, 0};
};

BuildingUpgradeButton::BuildingUpgradeButton(kite::Control& parent, core::Session& session,
                                             const core::BuildingUpgrade& upgrade, int slot, bool available)
    : impl_(std::make_unique<Impl>(*this, upgrade, slot, available)) {
  parent.add_child(*this);
  Impl& m = *impl_;
  // With several looks the toolbar joins the parent and the plate stays enabled; with one look the
  // toolbar is built but not attached here, and the disabled plate leaves the pointer to the
  // picture.
  if (session.building_descriptor(upgrade.building_id())->n_animations() > 1) {
    parent.add_child(m.toolbar);
    m.toolbar.set_on_hover([this](unsigned index, bool entered) {
      if (impl_->on_variant_hover) impl_->on_variant_hover(index, entered);
    });
    m.toolbar.set_on_click([this](unsigned index) {
      if (impl_->on_variant_click) impl_->on_variant_click(index);
    });
  } else {
    m.price_button.disable();
  }
  attach_parts(parent);
}

BuildingUpgradeButton::~BuildingUpgradeButton() = default;

void BuildingUpgradeButton::set_on_variant_hover(VariantHoverHandler handler) {
  impl_->on_variant_hover = std::move(handler);
}

void BuildingUpgradeButton::set_on_variant_click(VariantClickHandler handler) {
  impl_->on_variant_click = std::move(handler);
}

void BuildingUpgradeButton::set_on_price_hover(HoverHandler handler) { impl_->on_price_hover = std::move(handler); }

void BuildingUpgradeButton::set_on_price_click(ClickHandler handler) { impl_->on_price_click = std::move(handler); }

const std::string& BuildingUpgradeButton::upgrade_id() const { return impl_->upgrade_id; }

BuildingDecorToolbar& BuildingUpgradeButton::toolbar() const { return impl_->toolbar; }

void BuildingUpgradeButton::show_proposal(bool show) { impl_->proposal.set_visible(show); }

// Adds the plate first, then the proposal and the text. The toolbar is not among them, since the
// constructor attaches it only for several looks.
void BuildingUpgradeButton::attach_parts(kite::Control& control) {
  control.add_child(impl_->price_button);
  control.add_child(impl_->proposal);
  control.add_child(impl_->price_text);
}

kite::ImagePushButton& BuildingUpgradeButton::price_button() const { return impl_->price_button; }

kite::StaticString& BuildingUpgradeButton::price_text() const { return impl_->price_text; }

kite::StaticImage& BuildingUpgradeButton::proposal() const { return impl_->proposal; }

void BuildingUpgradeButton::on_draw(Kite::Graphics& g) { CustomAnimation3dButton::on_draw(g); }

// The picture answers for the plate and the price too, so a click on the price still reaches it
// while the plate is disabled.
bool BuildingUpgradeButton::hit_test(const Point& point) { return impl_->on_offer(point); }

// As in PricePlate, the base class's own test ends the chain that hit_test() starts.
bool BuildingUpgradeButton::takes_pointer(const Point& point) { return CustomAnimation3dButton::hit_test(point); }

}  // namespace corva::tidewell::gui
