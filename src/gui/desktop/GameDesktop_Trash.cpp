// Trash on a resort level: what a customer leaves on its lounge, the click
// that sends the cleaner to it, and the balloons over it that take the click.
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/random.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"
#include "gui/controllers/ItemTrashProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/UserNavigatorRenderer.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/common/sound_cues.hpp"
#include "gui/common/text_params.hpp"
#include "logic/Building.hpp"
#include "logic/Cleaner.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel trash_errors("Main.GameDesktop_Trash", log_channel_error, 0);

constexpr const char* trash_on_lounge_path = "root/game/trash-on-lounge";

bool is_robot(const logic::Cleaner& cleaner) { return cleaner.kind() == logic::cleaner_robot; }

// Half the picture, whole pixels towards zero: the offset from a point to
// the top-left corner that centres the picture on it.
math::Vector2<int> half_size(const ItemVisualProperty& visual) {
  return {visual.image()->GetWidth() / 2, visual.image()->GetHeight() / 2};
}

}  // namespace

// The robot collects trash by itself: trash shows no balloons to click.
void GameDesktop::Impl_::disable_trash_clicks_for_robot() {
  const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
  if (cleaner && is_robot(*cleaner)) items_balloon_controller.disable();
}

// A level without a cleaner (a robot level played without the robot) has
// nobody to send; the robot goes by itself.
void GameDesktop::Impl_::on_trash_selected(const std::weak_ptr<logic::Item>& weak_trash) {
  const std::shared_ptr<logic::Item> trash = weak_trash.lock();
  const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
  if (!trash || !cleaner || is_robot(*cleaner) || trash->name() != logic::name_of(logic::item_trash)) return;
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*trash);
  const math::Vector2<int> half = visual ? half_size(*visual) : math::Vector2<int>{0, 0};
  const math::Point2<float> target{trash->position().x + static_cast<float>(half.x),
                                   trash->position().y + static_cast<float>(half.y)};
  move_subject(
      cleaner, target,
      [this, weak_cleaner = std::weak_ptr<logic::Cleaner>(cleaner), weak_trash] {
        on_cleaner_reached_trash(weak_cleaner, weak_trash);
      },
      true);
  session.tutorial_manager().raise_trash_selected();
  play_sound("trash-selected");
}

// Hands full of what cannot be dropped: the trash stays where it lies, and
// a seller whose hands hold nothing but trash is shown the bin, as when he
// cannot take a building's item.
void GameDesktop::Impl_::on_cleaner_reached_trash(const std::weak_ptr<logic::Cleaner>& weak_cleaner,
                                                  const std::weak_ptr<logic::Item>& weak_trash) {
  const std::shared_ptr<logic::Cleaner> cleaner = weak_cleaner.lock();
  const std::shared_ptr<logic::Item> trash = weak_trash.lock();
  if (!cleaner || !trash) return;
  make_room_for_building_item(cleaner->items());
  if (!can_carry_more(*cleaner)) {
    items_balloon_controller.show_refused(trash);
    if (cleaner->kind() == logic::cleaner_seller && user_navigator) user_navigator->show_recycle_bin_hint();
    return;
  }
  const std::shared_ptr<CleanerNavigatorPropertyBase> navigator = cleaner_navigator_property(*cleaner);
  if (!navigator) return;
  navigator->clean_trash(trash);
  ask_tutorial("seller-take-trash");
}

// The lounge of a customer who leaves nothing, or whose trash the bonus pays
// for, is free for the next customer at once.
void GameDesktop::Impl_::trash_step(const logic::GameActionCustomerWantsToLeave& leaving) {
  const std::shared_ptr<logic::Building>& lounge = leaving.lounge;
  if (mission_over || !lounge) return;
  if (trash_disabled) {
    add_money(session.beach(session.current_beach_id())->money_for_garbage(), recycle_bin_position());
  } else if (leaving.orders_served > 0 && put_trash_on_lounge(lounge)) {
    return;
  }
  lounge->set_ready();
}

// A skin that gives no pictures to draw from (a count of 0 or below) is
// reported and leaves no trash rather than asking for picture -1: the level
// plays on without litter.
bool GameDesktop::Impl_::put_trash_on_lounge(const std::shared_ptr<logic::Building>& lounge) {
  kite::Skin& skin = *kite::properties_skin();
  const int images = skin.float_value(trash_on_lounge_path, "n_images");
  if (images <= 0) {
    trash_errors << "No trash left on lounges: " << trash_on_lounge_path << "/@n_images is " << images << std::endl;
    return false;
  }
  const auto trash = std::make_shared<logic::Item>(logic::name_of(logic::item_trash));
  TextParams number;
  set_text_param_int(number, "%number%", math::random_int(0, images - 1));
  const std::string picture = apply_text_params(skin.value(trash_on_lounge_path, "file_mask", ""), number);
  const std::shared_ptr<ItemVisualProperty> visual = add_item_visual_property(trash, picture);
  logic::add_property<logic::ItemNormalProperty>(trash);
  item_system->add(trash);
  const math::Vector2<int> half = half_size(*visual);
  const math::Vector2<int> offset = skin.offset(trash_on_lounge_path);
  trash->set_position(lounge->position().x - static_cast<float>(half.x - offset.x),
                      lounge->position().y - static_cast<float>(half.y - offset.y));
  add_item_trash_property(trash, lounge);
  const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
  if (cleaner)
    if (const auto navigator = cleaner_navigator_property(*cleaner)) navigator->on_trash_appeared(trash);
  ask_tutorial_for("trash-appeared", trash);
  if (cleaner && cleaner->kind() == logic::cleaner_woman) ask_tutorial("cleaner-woman-appeared");
  return true;
}

void GameDesktop::Impl_::on_open_lounge_reminder() { show_message("root/game/messages/open-lounge-reminder"); }

const ItemsBalloonController& GameDesktop::items_balloon_controller() const {
  return impl_->items_balloon_controller;
}

}  // namespace corva::tidewell::gui
