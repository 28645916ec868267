/*
 * Offers a perk as a single on/off purchase: a price label, a price button and a check button that
 * act as one switch. The price button only flips the check button, whose change is what reaches
 * the toggle handler, so both ways of clicking end in the same call. The view does not book the
 * purchase itself; it watches the session's decor experience in `update` and adjusts the price and
 * the enabled state when that figure changes. A perk already full at construction is locked as
 * bought.
 */
#include "gui/controls/PerkButtonView.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/PerkKind.hpp"
#include "core/Session.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/perk_steps.hpp"
#include "gui/controls/perk_view_support.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string view_path = "root/perk-button-view";
const std::string check_path = view_path + "/check-button";

using State = Animation3dCheckButton::State;

}  // namespace

struct PerkButtonView::Impl {
  PerkButtonView& owner;
  std::function<void(bool)> on_perk_toggled;
  std::vector<std::shared_ptr<properties::PropertyHolder>> property_holders;
  std::shared_ptr<CustomAnimation3dButton> price_button;
  kite::StaticString price_label;
  std::shared_ptr<Animation3dCheckButton> check_button;
  int decor_experience = 0;
  float perk_value = 0.0F;
  bool maxed = false;

  // Called from the view's initialiser list: the base class is complete, so the session and perk
  // settings can be read, but the view's `impl_` is not set yet.
  explicit Impl(PerkButtonView& view) : owner(view), price_label(view, view_path + "/price") {
    const auto& perk = owner.perk_settings();
    auto price = create_perk_action_button(owner, view_path, view_path + "/price-button");
    price_button = std::move(price.button);
    // `check_button` does not exist at this point; the lambda reads the member at the click, by
    // which time it has been created.
    price_button->set_on_click([this] { check_button->set_checked(!check_button->is_checked()); });
    property_holders.push_back(std::move(price.position_holder));

    create_check_button(core::name_of(perk.kind()));
    decor_experience = current_decor_experience(owner.session());
    perk_value = current_perk_value(owner.session(), perk);
    const int page_size = perk_page_size(perk);
    // Shown before the check for a full perk, because `refresh_enabled` returns early for one and
    // would leave the label empty.
    show_price(perk.price());
    // Needs the check button, so it comes after `create_check_button`. A perk counts as full when
    // its value fills every step of the page.
    if (perk_steps(perk_value, page_size) == page_size) mark_maxed();
    refresh_enabled();
  }

  void show_price(int price) {
    price_label.set_text(std::to_wstring(price));
    price_label.center_text();
  }

  // What turning the perk on costs now: its whole price, or the rest of
  // it where an earlier version sold a step of it.
  int price() const {
    // Worked out from the session on each call, so it follows a perk value that changes while the
    // view is open.
    const auto& perk = owner.perk_settings();
    return perk_switch_price(perk, current_perk_value(owner.session(), perk));
  }

  void create_check_button(const std::string& perk_name) {
    kite::Skin& skin = *kite::properties_skin();
    check_button = std::make_shared<Animation3dCheckButton>(owner);
    // Only the kind is filled in here; `%state%` stays for the lambda below. With the kind
    // "speed", "%perk-kind%-%state%" first becomes "speed-%state%" and then one file name per
    // state.
    const std::string file = with_variable(skin.value(check_path, "path", ""), "%perk-kind%", perk_name);
    const auto animation_of = [&](State state) {
      return data_animation(skin, with_variable(file, "%state%", name_of(state)));
    };
    // The normal, active and selected states share one animation, so the eight states need four
    // loads and hovering does not change the picture.
    const auto normal = animation_of(State::normal_normal);
    const auto checked = animation_of(State::checked_normal);
    for (const State state : {State::normal_normal, State::normal_active, State::normal_selected}) {
      check_button->set_state_animation(state, normal);
    }
    check_button->set_state_animation(State::normal_disabled, animation_of(State::normal_disabled));
    for (const State state : {State::checked_normal, State::checked_active, State::checked_selected}) {
      check_button->set_state_animation(state, checked);
    }
    check_button->set_state_animation(State::checked_disabled, animation_of(State::checked_disabled));
    // Only this animation is required, as the button takes its size from it.
    if (!normal) {
      raise_runtime_error(CORVA_HERE, ("Cannot create perk check button for perk kind " + perk_name).c_str());
    }
    check_button->set_dimensions(animation_box_size(normal.get()));
    check_button->set_on_checked_changed([this](bool bought) {
      if (on_perk_toggled) on_perk_toggled(bought);
    });
    set_sound_template(skin, check_path, *check_button);
    create_tooltip(owner, kite::skin()->text(view_path + "/" + perk_name));
    property_holders.push_back(create_control_position_holder(*check_button, check_path,
                                                              kite::common_property_manager_id));
    auto offsets = std::make_shared<kite::KitePropertyHolder>(view_path, kite::common_property_manager_id);
    // The returned value sets the offset at the start, and the updater passes on later edits.
    check_button->set_animation_offset(offsets->get_vector(
        "button_animation_offset", {0, 0},
        properties::make_property_value_updater<const math::Vector2<int>&>(
            [this](const math::Vector2<int>& offset) { check_button->set_animation_offset(offset); })));
    property_holders.push_back(std::move(offsets));
  }

  // A perk full before the screen opened is shown bought; neither of its
  // buttons takes clicks, so that nothing refunds what earlier visits paid.
  void mark_maxed() {
    // No toggle handler can be set yet during construction, so this check is not reported as a
    // purchase.
    check_button->set_checked(true);
    check_button->disable();
    price_button->disable();
    maxed = true;
  }

  // While off, the view shows what turning it on costs now; while on, what
  // it cost.
  void refresh_enabled() {
    // A full perk stays locked whatever the experience becomes.
    if (maxed) return;
    const bool on = check_button->is_checked();
    if (!on) show_price(price());
    // A perk that is on stays enabled at any experience, so it can be turned off again. While it
    // is off, a price of 30 disables both buttons at 25 experience and enables them at 30.
    const bool enabled = on || decor_experience >= price();
    check_button->set_enabled(enabled);
    price_button->set_enabled(enabled);
  }

  void update(float dt) {
    price_button->advance_time(dt);
    check_button->advance_time(dt);
    const int experience = current_decor_experience(owner.session());
    if (experience == decor_experience) return;
    // Stored before the refresh, which compares the price with this member and not with the
    // session.
    decor_experience = experience;
    refresh_enabled();
  }
};

PerkButtonView::PerkButtonView(core::Session& session, const core::PerkSettings& perk_settings)
    : PerkViewBase(session, perk_settings), impl_(std::make_unique<Impl>(*this)) {
  set_dimensions(kite::properties_skin()->dimensions(view_path));
}

PerkButtonView::~PerkButtonView() = default;

void PerkButtonView::set_on_perk_toggled(std::function<void(bool)> handler) {
  impl_->on_perk_toggled = std::move(handler);
}

void PerkButtonView::update(float dt) { impl_->update(dt); }

std::vector<kite::Control*> PerkButtonView::purchase_buttons() const {
  // The view keeps ownership; the pointers are valid only while it lives.
  return {impl_->check_button.get(), impl_->price_button.get()};
}

const kite::StaticString& PerkButtonView::price_label() const { return impl_->price_label; }

// True both for a perk full from the start and for one switched on in this view, as both leave the
// button checked.
bool PerkButtonView::is_full() const { return impl_->check_button->is_checked(); }

Animation3dCheckButton& PerkButtonView::check_button() const { return *impl_->check_button; }

CustomAnimation3dButton& PerkButtonView::price_button() const { return *impl_->price_button; }

std::wstring PerkButtonView::price_text() const { return impl_->price_label.spot().text(); }

}  // namespace corva::tidewell::gui
