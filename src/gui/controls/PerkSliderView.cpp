/*
 * Runs a perk bought step by step: the stored perk value becomes a count of steps, and that count
 * a time of the progress animation. A click on the icon, the plus or the bar ends in on_plus,
 * which counts the step, sets the bar moving and calls the increase handler; update then carries
 * the bar to its new time. The count is read from the session only at construction and kept here
 * afterwards, while the experience is polled on each update. When the experience changes or the
 * bar arrives, refresh_enabled decides anew whether the buttons are open.
 */
#include "gui/controls/PerkSliderView.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/PerkKind.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/BasicButton.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/perk_steps.hpp"
#include "gui/controls/perk_view_support.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string view_path = "root/perk-slider-view";
const std::string progress_path = view_path + "/progress";
const std::string icon_path = view_path + "/icon-button";

}  // namespace

struct PerkSliderView::Impl {
  PerkSliderView& owner;
  std::function<void()> on_decrease;
  std::function<void()> on_increase;
  kite::a3d::AnimationRender progress;
  kite::BasicButton progress_area;
  std::vector<std::shared_ptr<properties::PropertyHolder>> property_holders;
  std::shared_ptr<CustomAnimation3dButton> plus_button;
  std::shared_ptr<CustomAnimation3dButton> icon_button;
  kite::StaticString price_label;
  int page_size = 1;
  bool animating = false;
  float target_time = 0.0F;
  float current_time = 0.0F;
  float speed = 1.0F;
  int decor_experience = 0;
  int level = 0;  // steps bought, counted in integers

  // Runs while the view's impl_ is still unset, so it may use what PerkViewBase gives the owner,
  // such as perk_settings and session, but no view method that goes through impl_.
  explicit Impl(PerkSliderView& view) : owner(view), price_label(view, view_path + "/price") {
    kite::Skin& skin = *kite::properties_skin();
    const auto& perk = owner.perk_settings();
    page_size = perk_page_size(perk);
    // The animation comes before all that measures it: out_box gives the click area its size and
    // play_time the times of the steps.
    progress.set_animation(data_animation(skin, skin.value(progress_path, "path", "")));
    auto position_holder = std::make_shared<kite::KitePropertyHolder>(progress_path, kite::common_property_manager_id);
    set_progress_position(position_holder->get_point(
        "position", {0, 0},
        properties::make_property_value_updater<const math::Point2<int>&>(
            [this](const math::Point2<int>& at) { set_progress_position(at); })));
    property_holders.push_back(std::move(position_holder));

    auto plus = create_perk_action_button(owner, view_path, view_path + "/button-plus");
    plus_button = std::move(plus.button);
    property_holders.push_back(std::move(plus.position_holder));
    icon_button = std::make_shared<CustomAnimation3dButton>(owner);
    set_icon_animations(true);
    for (kite::BasicButton* button : {static_cast<kite::BasicButton*>(icon_button.get()), &progress_area,
                                      static_cast<kite::BasicButton*>(plus_button.get())}) {
      button->set_on_click([this] { on_plus(); });
    }

    const auto box = progress.out_box();
    // Rounded to whole pixels: a box from 10.25 to 110.75 is 100.5 wide and gives an area 101
    // wide.
    progress_area.set_dimensions({static_cast<int>(std::lround(box.right - box.left)),
                                  static_cast<int>(std::lround(box.bottom - box.top))});
    owner.add_child(progress_area);
    price_label.set_text(std::to_wstring(perk_step_cost(perk)));
    price_label.center_text();
    property_holders.push_back(create_control_position_holder(*icon_button, icon_path,
                                                              kite::common_property_manager_id));

    decor_experience = current_decor_experience(owner.session());
    level = perk_steps(current_perk_value(owner.session(), perk), page_size);
    progress.set_time(time_of_steps(level));
    refresh_enabled();
  }

  // Maps a count of steps to a moment of the animation: the play time scaled by the perk value
  // those steps stand for.
  float time_of_steps(int steps) const { return progress.play_time() * perk_value_of_steps(steps, page_size); }

  // The picture and the click area over it are separate objects, so both have to move together, at
  // the start and on later edits of the skin.
  void set_progress_position(const math::Point2<int>& at) {
    progress.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
    progress_area.set_position(at);
  }

  // Gives the icon one animation for all its states from normal to disabled, with the perk's name
  // put in place of %perk-kind% in the path. The size comes from the normal animation in both
  // cases, so closing the button does not change its dimensions.
  void set_icon_animations(bool enabled) {
    kite::Skin& skin = *kite::properties_skin();
    const std::string perk_name = core::name_of(owner.perk_settings().kind());
    const auto animation_of = [&](const char* attribute) {
      return data_animation(skin, with_variable(skin.value(icon_path, attribute, ""), "%perk-kind%", perk_name));
    };
    const auto normal = animation_of("normal_path");
    const auto shown = enabled ? normal : animation_of("disabled_path");
    for (unsigned state = kite::BasicButton::state_normal; state <= kite::BasicButton::state_disabled; ++state) {
      icon_button->set_state_animation(state, shown, 1.0F, 1.0F);
    }
    icon_button->set_dimensions(animation_box_size(normal.get()));
  }

  // Open when the experience pays for one step and a step is left. With a step cost of 50, an
  // experience of 120 and 2 of 3 steps bought the buttons are open; at 3 of 3 they close although
  // 120 would still pay.
  void refresh_enabled() {
    const bool enabled = decor_experience >= perk_step_cost(owner.perk_settings()) && level < page_size;
    plus_button->set_enabled(enabled);
    icon_button->set_enabled(enabled);
    progress_area.set_enabled(enabled);
    set_icon_animations(enabled);
  }

  // A full perk takes no more purchases, even from a click that raced the
  // buttons' disabling.
  void on_plus() {
    if (animating || level >= page_size) return;
    speed = 2.0F;
    animating = true;
    current_time = progress.time();
    ++level;
    target_time = time_of_steps(level);
    // Called last, so that a handler asking level(), is_full() or is_animating() already gets the
    // state after the purchase.
    if (on_increase) on_increase();
  }

  // Overshoot is cut off on arrival: at speed 2, a time of 0.95 and a dt of 0.05 give 1.05, past a
  // target of 1.0, and the bar is set back to exactly 1.0. Until then animating stays true and
  // on_plus drops further clicks.
  void advance_step(float dt) {
    current_time += dt * speed;
    progress.set_time(current_time);
    const bool arrived = speed > 0.0F ? current_time >= target_time : current_time <= target_time;
    if (!arrived) return;
    current_time = target_time;
    progress.set_time(target_time);
    refresh_enabled();
    animating = false;
  }

  void update(float dt) {
    plus_button->advance_time(dt);
    icon_button->advance_time(dt);
    if (animating) advance_step(dt);
    const int experience = current_decor_experience(owner.session());
    // Refreshing rereads the icon's animations from the skin, so it is skipped while the
    // experience stays the same.
    if (experience == decor_experience) return;
    decor_experience = experience;
    refresh_enabled();
  }
};

PerkSliderView::PerkSliderView(core::Session& session, const core::PerkSettings& perk_settings)
    : PerkViewBase(session, perk_settings), impl_(std::make_unique<Impl>(*this)) {
  set_dimensions(kite::properties_skin()->dimensions(view_path));
  create_tooltip(*this, kite::skin()->text(view_path + "/" + core::name_of(perk_settings.kind())));
}

PerkSliderView::~PerkSliderView() = default;

void PerkSliderView::set_on_decrease(std::function<void()> handler) { impl_->on_decrease = std::move(handler); }

void PerkSliderView::set_on_increase(std::function<void()> handler) { impl_->on_increase = std::move(handler); }

void PerkSliderView::update(float dt) { impl_->update(dt); }

void PerkSliderView::on_draw(Kite::Graphics& g) {
  if (impl_->progress.has_animation()) impl_->progress.render(g);
}

std::vector<kite::Control*> PerkSliderView::purchase_buttons() const {
  return {impl_->plus_button.get(), impl_->icon_button.get(), &impl_->progress_area};
}

const kite::StaticString& PerkSliderView::price_label() const { return impl_->price_label; }

bool PerkSliderView::is_full() const { return impl_->level >= impl_->page_size; }

CustomAnimation3dButton& PerkSliderView::plus_button() const { return *impl_->plus_button; }

CustomAnimation3dButton& PerkSliderView::icon_button() const { return *impl_->icon_button; }

kite::BasicButton& PerkSliderView::progress_area() const { return impl_->progress_area; }

std::wstring PerkSliderView::price_text() const { return impl_->price_label.spot().text(); }

int PerkSliderView::level() const { return impl_->level; }

bool PerkSliderView::is_animating() const { return impl_->animating; }

float PerkSliderView::progress_time() const { return impl_->progress.time(); }

float PerkSliderView::progress_play_time() const { return impl_->progress.play_time(); }

}  // namespace corva::tidewell::gui
