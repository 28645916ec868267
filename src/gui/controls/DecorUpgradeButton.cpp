/*
 * Builds one decor offer: an animated button with a price plate and an experience plate, each with
 * its own text. The constructor compares the player's money with the price, fills in the plates
 * and texts, ties their places to skin properties and picks the animation last. A property update
 * stores its value and then places all the parts again, starting from the shared price position.
 * Hovers and clicks on the plates go to handlers the owner may set later; an unset one is skipped.
 */
#include "gui/controls/DecorUpgradeButton.hpp"

#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/A3dAnimationRender.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "gui/controls/upgrade_offer_looks.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/upgrades/decors-buttons";

math::Point2<int> moved(const math::Point2<int>& point, const math::Point2<int>& offset) {
  return {point.x + offset.x, point.y + offset.y};
}

// The animation the decor shows in the level, when the skin names none of its own.
std::shared_ptr<kite::a3d::Animation> decor_animation(core::Session& session, const std::string& decor_id) {
  // Gives null if the decor is drawn by another kind of render or the render has no instance yet.
  const auto& decor = session.decor_descriptor(decor_id);
  const auto render = std::dynamic_pointer_cast<core::A3dAnimationRender>(decor->animation());
  return render && render->instance() ? render->instance()->animation() : nullptr;
}

}  // namespace

// Created while the button's members are being initialised. The button's base is ready by then,
// but its impl_ is not set, so nothing called from this constructor may go through impl_.
class DecorUpgradeButton::Impl {
 public:
  Impl(DecorUpgradeButton& button, core::Session& session, const core::DecorUpgrade& upgrade, int slot)
      : owner(button),
        upgrade_id(upgrade.decor_id()),
        price_text(skin_id + "/price"),
        experience_text(skin_id + "/experience") {
    kite::Skin& skin = *kite::properties_skin();
    const auto player = current_campaign_player(session);
    // No current player counts as unable to pay. Exactly enough is enough: money 100 covers a
    // price of 100.
    const bool available = player && player->money() >= upgrade.price();
    if (!available) {
      price_text.set_color(skin.color(skin_id + "/no-money-color"));
      experience_text.set_color(skin.color(skin_id + "/experience-no-money-color"));
    }
    // Kept in a member because show_plate is handed only the raw pointer.
    price_picture = skin.node_image(skin_id + "/price-background");
    show_plate(price_button, price_picture.get());
    // The closure looks the handler up at each event, so one set or replaced after construction is
    // used without binding the plate again.
    price_button.set_on_hover([this](bool entered) {
      if (on_price_hover) on_price_hover(entered);
    });
    price_button.set_on_click([this] {
      if (on_price_click) on_price_click();
    });
    experience_picture = skin.node_image(skin_id + "/experience-background");
    show_plate(experience_button, experience_picture.get());
    experience_button.set_on_hover([this](bool entered) {
      if (on_experience_hover) on_experience_hover(entered);
    });
    experience_button.set_on_click([this] {
      if (on_experience_click) on_experience_click();
    });
    // The slot number is part of the node's name: slot 2 reads its position from
    // "price-slots/slot-2".
    bind_offset(skin_id + "/price-slots/slot-" + std::to_string(slot), "position", price_position);
    bind_offset(skin_id + "/experience-background", "offset", experience_offset);
    bind_offset(skin_id + "/price", "offset", price_text_offset);
    price_text.center_text();
    price_text.set_text(std::to_wstring(upgrade.price()));
    experience_text.center_text();
    // The wording comes from the skin and only the marker is replaced: "+%experience%" with 5
    // would give "+5".
    experience_text.set_text(kite::skin()->text_with_substitutions(
        skin_id + "/experience", {{L"%experience%", std::to_wstring(upgrade.experience())}}));
    bind_offset(skin_id + "/experience", "offset", experience_text_offset);
    load_animations(session, available);
  }

  // Every offset of the plates and texts moves them all at once.
  void bind_offset(const std::string& holder_name, const char* property, math::Point2<int>& target) {
    // The updater keeps a reference to the target, so the target must be a member of this object
    // and never a local variable.
    auto holder = std::make_shared<kite::KitePropertyHolder>(holder_name, kite::common_property_manager_id);
    holder->get_point(property, {0, 0},
                      properties::make_property_value_updater<const math::Point2<int>&>(
                          [this, &target](const math::Point2<int>& value) {
                            // Stored first, because place_parts reads the members and not the
                            // value passed in.
                            target = value;
                            place_parts();
                          }));
    holders.push_back(std::move(holder));
  }

  // The experience plate must be placed before its text, which reads the plate's new position.
  // With the price at (100, 50), a plate offset of (0, 40) and a text offset of (10, 5), the plate
  // goes to (100, 90) and its text to (110, 95). Offsets not yet bound count as (0, 0).
  void place_parts() {
    experience_button.set_position(moved(price_position, experience_offset));
    experience_text.set_position(moved(experience_button.position(), experience_text_offset));
    price_text.set_position(moved(price_position, price_text_offset));
    price_button.set_position(price_position);
  }

  void load_animations(core::Session& session, bool available) {
    const OfferLooks looks = read_offer_looks(skin_id);
    const std::string path = skin_id + "/buttons/" + upgrade_id;
    std::shared_ptr<kite::a3d::Animation> animation;
    // A node for this decor in the skin wins over the animation from the level. The reset flag is
    // read only in this case; otherwise the button keeps its own setting.
    if (has_common_properties(path)) {
      kite::KitePropertyHolder holder(path, kite::common_property_manager_id);
      animation = AnimationLoaderByPath(false).load(holder.value_text("path", ""));
      holder.get_bool("reset_time_on_state_change", false,
                      properties::make_property_value_updater<bool>(
                          [this](bool reset) { owner.set_reset_time_on_state_change(reset); }));
    } else {
      animation = decor_animation(session, upgrade_id);
    }
    // The animation may be null here if the decor has none to give. Whether the player can pay is
    // passed on as found at construction and is not checked again.
    set_offer_animations(owner, animation, available, looks);
  }

  // The button owns this object, so the reference stays valid for as long as it is held.
  DecorUpgradeButton& owner;
  std::string upgrade_id;
  HoverHandler on_price_hover;
  ClickHandler on_price_click;
  HoverHandler on_experience_hover;
  ClickHandler on_experience_click;
  kite::StaticString price_text;
  kite::ImagePushButton price_button;
  kite::ImagePushButton experience_button;
  kite::StaticString experience_text;
  math::Point2<int> experience_text_offset{0, 0};
  math::Point2<int> experience_offset{0, 0};
  std::vector<std::shared_ptr<properties::PropertyHolder>> holders;
  math::Point2<int> price_position{0, 0};
  math::Point2<int> price_text_offset{0, 0};
  std::shared_ptr<Kite::MemoryImage> price_picture;
  std::shared_ptr<Kite::MemoryImage> experience_picture;
};

// The parts are built with impl_, so they exist before attach_parts hands them over. Adding the
// button first puts it ahead of them among the parent's children.
DecorUpgradeButton::DecorUpgradeButton(kite::Control& parent, core::Session& session,
                                       const core::DecorUpgrade& upgrade, int slot)
    : impl_(std::make_unique<Impl>(*this, session, upgrade, slot)) {
  disable_upscale();
  parent.add_child(*this);
  attach_parts(parent);
}

DecorUpgradeButton::~DecorUpgradeButton() = default;

// Replaces the earlier handler; an empty one turns the report off. The three setters below work
// the same way.
void DecorUpgradeButton::set_on_price_hover(HoverHandler handler) { impl_->on_price_hover = std::move(handler); }

void DecorUpgradeButton::set_on_price_click(ClickHandler handler) { impl_->on_price_click = std::move(handler); }

void DecorUpgradeButton::set_on_experience_hover(HoverHandler handler) {
  impl_->on_experience_hover = std::move(handler);
}

void DecorUpgradeButton::set_on_experience_click(ClickHandler handler) {
  impl_->on_experience_click = std::move(handler);
}

const std::string& DecorUpgradeButton::upgrade_id() const { return impl_->upgrade_id; }

// The parts are members of impl_ and go away with this button, so the control must not use them
// after that.
void DecorUpgradeButton::attach_parts(kite::Control& control) {
  control.add_child(impl_->price_button);
  control.add_child(impl_->experience_button);
  control.add_child(impl_->price_text);
  control.add_child(impl_->experience_text);
}

// A const button still gives out a changeable part, because const does not reach through the
// unique_ptr. The same holds for the three getters below.
kite::ImagePushButton& DecorUpgradeButton::price_button() const { return impl_->price_button; }

kite::ImagePushButton& DecorUpgradeButton::experience_button() const { return impl_->experience_button; }

kite::StaticString& DecorUpgradeButton::price_text() const { return impl_->price_text; }

kite::StaticString& DecorUpgradeButton::experience_text() const { return impl_->experience_text; }

// Adds nothing to the base's drawing: the plates and texts are children of the control they were
// attached to.
void DecorUpgradeButton::on_draw(Kite::Graphics& g) { CustomAnimation3dButton::on_draw(g); }

}  // namespace corva::tidewell::gui
