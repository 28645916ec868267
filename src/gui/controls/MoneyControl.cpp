/*
 * Shows the campaign's money, decor experience and level number in three labels over three
 * pictures, beside a button that runs a handler set from outside. Construction takes sizes,
 * pictures and tooltips from skin nodes under one root path and leaves the labels empty. From then
 * on each `update` pulls the figures from the session's current player, so nothing has to notify
 * the control when they change. `update_next_level` only stores a level id, which reaches the
 * label with the following `update`.
 */
#include "gui/controls/MoneyControl.hpp"

#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/LevelState.hpp"
#include "core/Session.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

// The paths below are built from this string when the program starts. Initialisation within one
// source file follows the order of definition, so `root` has to stay first.
const std::string root = "root/money-control";
const std::string level_path = root + "/current-beach-level";
const std::string money_path = root + "/money";
const std::string experience_path = root + "/experience";
const std::string perks_path = root + "/perks-button";

}  // namespace

struct MoneyControl::Impl {
  // Runs inside the initialiser list of MoneyControl: the base of `control` is built, but its
  // `impl_` is not set yet. Nothing called from here may reach a method of the control that uses
  // `impl_`.
  Impl(MoneyControl& control, core::Session& game_session)
      : session(game_session),
        level_label(control, level_path),
        money_label(control, money_path),
        experience_label(control, experience_path),
        perks_button(control, perks_path, std::make_shared<AnimationLoaderByPath>(false),
                     kite::common_property_manager_id) {
    set_up_perks_button();
    place_background(money_background, root + "/money-background", control);
    place_background(experience_background, root + "/experience-background", control);
    place_background(level_background, root + "/level-background", control);
    set_up_label(money_label, money_path);
    set_up_label(experience_label, experience_path);
    set_up_label(level_label, level_path);
  }

  void set_up_perks_button() {
    kite::Skin& skin = *kite::properties_skin();
    // The handler is looked up at the click, not copied here, so it can be set or replaced after
    // construction; a click without one does nothing.
    perks_button.set_on_click([this] {
      if (on_perks_clicked) on_perks_clicked();
    });
    // Without a node the button stays silent rather than asking for the data folder itself.
    if (skin.attribute_exist(perks_path + "/sound-path", "path")) {
      perks_button.set_sound_path(skin.path(perks_path + "/sound-path"));
    }
    create_tooltip(perks_button, kite::skin()->text(perks_path));
  }

  // The image has to be set first, because the spot takes its size from it.
  void place_background(kite::ImageSpot& spot, const std::string& path, const kite::Control& control) {
    spot.set_image(kite::properties_skin()->node_image(path));
    spot.set_dimensions(spot.image_dimensions());
    property_holders.push_back(
        create_spot_position_holder(spot, control.position(), path, kite::common_property_manager_id));
  }

  // The path's text is the label's tooltip; the figure comes with the first update.
  static void set_up_label(kite::StaticString& label, const std::string& path) {
    label.set_text(std::wstring());
    label.center_text();
    create_tooltip(label, kite::skin()->text(path));
  }

  // The session's beach and level belong to the player's campaign too.
  void show_campaign_figures() {
    // The player is asked for on each call rather than kept. Without one all three labels keep
    // their last text.
    const std::shared_ptr<core::CampaignPlayer> player = current_campaign_player(session);
    if (!player) return;
    const std::string& beach = session.current_beach_id();
    money_label.set_text(std::to_wstring(player->money()));
    experience_label.set_text(std::to_wstring(player->decor_experience(beach)));
    // A stored next level takes precedence over the current one. Indices start at zero, so index 4
    // is shown as "5"; with both ids empty the label keeps its text.
    const std::string& level = next_level_id.empty() ? session.current_level_id() : next_level_id;
    if (!level.empty()) level_label.set_text(std::to_wstring(session.level_index(beach, level) + 1));
  }

  // Held by reference, so the session must outlive the control.
  core::Session& session;
  std::function<void()> on_perks_clicked;
  kite::StaticString level_label;
  kite::StaticString money_label;
  kite::StaticString experience_label;
  kite::ImageSpot money_background;
  kite::ImageSpot experience_background;
  kite::ImageSpot level_background;
  // Declared after the three spots and therefore destroyed before them, so no holder outlives the
  // spot it was created for.
  std::vector<std::shared_ptr<properties::PropertyHolder>> property_holders;
  kite::Animation3dButtonProp perks_button;
  // The level after a passed current level; empty shows the current one.
  std::string next_level_id;
};

MoneyControl::MoneyControl(kite::Control& parent, core::Session& session)
    : kite::BasicStatic(parent, std::string()), impl_(std::make_unique<Impl>(*this, session)) {
  set_input_transparent(true);
  set_dimensions(kite::properties_skin()->dimensions(root));
}

MoneyControl::~MoneyControl() = default;

void MoneyControl::set_on_perks_clicked(std::function<void()> handler) { impl_->on_perks_clicked = std::move(handler); }

void MoneyControl::update(float dt) {
  impl_->show_campaign_figures();
  impl_->perks_button.advance(dt);
}

void MoneyControl::update_next_level() {
  // Cleared before the checks, so each early return falls back to the current level. With the
  // current level at index 4, the label reads "5" until that level is passed; if the next one has
  // index 5, it then reads "6". An empty id from the session also leaves the current level on
  // show.
  impl_->next_level_id.clear();
  const std::shared_ptr<core::CampaignPlayer> player = current_campaign_player(impl_->session);
  const core::Session& session = impl_->session;
  if (!player || session.current_level_id().empty()) return;
  if (player->level_state(session.current_beach_id(), session.current_level_id()) != core::level_state_passed) return;
  impl_->next_level_id = session.next_level_id(session.current_beach_id(), session.current_level_id());
}

const std::wstring& MoneyControl::money_text() const { return impl_->money_label.spot().text(); }
const std::wstring& MoneyControl::experience_text() const { return impl_->experience_label.spot().text(); }
const std::wstring& MoneyControl::level_text() const { return impl_->level_label.spot().text(); }
// The method is const but hands out a mutable button, since constness does not pass through
// `impl_`.
kite::Control& MoneyControl::perks_button() const { return impl_->perks_button; }

// Only the backgrounds are drawn here; the labels and the button were constructed with this
// control as their parent.
void MoneyControl::on_draw(Kite::Graphics& g) {
  impl_->money_background.draw(&g);
  impl_->experience_background.draw(&g);
  impl_->level_background.draw(&g);
}

}  // namespace corva::tidewell::gui
