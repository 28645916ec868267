/*
 * Turns key and pointer events into game actions once the level has started. The break and pause
 * keys call handlers the desktop may or may not have, the arrows change the seller's speed, and
 * two debug settings open a mission shortcut and free walking. A true result marks the event as
 * handled here; some branches act and still return false, so the result does not tell whether
 * anything happened.
 */
#include "corva/LogChannel.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr int escape_key = 27;
constexpr int space_key = 32;
constexpr int up_key = 38;
constexpr int down_key = 40;
constexpr int z_key = 90;

// The arrows tune the seller's walk; below one pixel a second the seller
// would stand still for good.
constexpr float slowest_seller_speed = 1.0f;

}  // namespace

bool GameDesktop::Impl_::process_event(kite::events::Event& event) {
  if (!started) return false;
  if (const auto* key = dynamic_cast<kite::KeyPressEvent*>(&event)) {
    if (event.processed_by() != nullptr) return false;
    switch (key->key()) {
      case escape_key:
        if (!desktop.break_handler()) return false;
        desktop.break_handler()();
        return true;
      // Space acts on the pause handler but reports the key as not handled, unlike escape, which
      // returns true after its handler has run.
      case space_key:
        if (desktop.pause_handler()) desktop.pause_handler()();
        return false;
      case up_key:
        change_seller_speed(+1.0f);
        return true;
      case down_key:
        change_seller_speed(-1.0f);
        return true;
      case z_key:
        if (!kite::config_keys::debug_tunning_mode_enabled.value()) return false;
        if (game.mission()) game.mission()->complete();
        return true;
      default:
        return false;
    }
  }
  if (const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event)) {
    if (event.processed_by() != nullptr || game.is_paused()) return false;
    if (!kite::config_keys::debug_allow_seller_free_movement.value() || !game.seller()) return false;
    const math::Point2<int> point = press->position();
    move_subject(game.seller(), {static_cast<float>(point.x), static_cast<float>(point.y)});
    return true;
  }
  // Neither processed_by nor the pause is asked here: the seller's walk is stopped in both cases.
  if (dynamic_cast<kite::ContextPressEvent*>(&event)) {
    if (const auto seller = game.seller())
      if (const auto trajectory = subject_trajectory_controller(*seller)) trajectory->stop();
  }
  return false;
}

void GameDesktop::Impl_::change_seller_speed(float step) {
  const auto seller = game.seller();
  const auto property = seller ? subject_common_property(*seller) : nullptr;
  if (!property) return;
  // There is no upper limit. From 1.5 a step down gives 0.5, which is raised to 1.0.
  property->set_speed(std::max(slowest_seller_speed, property->speed() + step));
  info_channel << "Speed: " << property->speed() << std::endl;
}

}  // namespace corva::tidewell::gui
