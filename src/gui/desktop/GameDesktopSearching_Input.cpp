/*
 * Turns key and mouse press events on a search level into handler calls, a completed mission or a
 * walk of the seller. process_event picks the path by the event's dynamic type, and the bool
 * passed back up tells the caller whether the event was used here. Other kinds of event are left
 * unused.
 */
#include "core/Session.hpp"
#include "core/TutorialCloseEventPlain.hpp"
#include "core/TutorialManager.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr int escape_key = 27;
constexpr int space_key = 32;
constexpr int z_key = 90;

// Raises the handler's event when it is bound; answers whether it did.
bool raise(const GameDesktopCommon::Handler& handler) {
  if (!handler) return false;
  handler();
  return true;
}

}  // namespace

bool GameDesktopSearching::Impl::process_event(kite::events::Event& event) {
  if (const auto* key = dynamic_cast<kite::KeyPressEvent*>(&event)) {
    // Keys get no paused check, unlike presses below, so escape and space still reach their
    // handlers while the game is paused.
    return event.processed_by() == nullptr && process_key(key->key());
  }
  if (const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event)) {
    if (event.processed_by() != nullptr || game.is_paused()) return false;
    return process_scene_click(press->position());
  }
  return false;
}

bool GameDesktopSearching::Impl::process_key(int code) {
  switch (code) {
    case escape_key:
      return raise(owner.break_handler());
    case space_key:
      return raise(owner.pause_handler());
    case z_key:
      // With the option off the key counts as unused; with it on the key is used up even when
      // there is no mission to complete.
      if (!kite::config_keys::debug_tunning_mode_enabled.value()) return false;
      if (game.mission()) game.mission()->complete();
      return true;
    default:
      return false;
  }
}

// At night the seller walks to where the player clicked, lighting the way;
// by day nothing moves. Either way the click belongs to the scene.
bool GameDesktopSearching::Impl::process_scene_click(const math::Point2<int>& point) {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (is_night() && seller) {
    // Targets given to move_seller queue up, so without this stop she would finish her earlier
    // walk before heading for the new point.
    if (const auto trajectory = subject_trajectory_controller(*seller)) trajectory->stop();
    move_seller(seller, point, nullptr);
  }
  session.tutorial_manager().raise_close_event({std::make_shared<core::TutorialCloseEventLeftMouseButtonPressed>(),
                                                core::close_event_left_mouse_button_pressed});
  return true;
}

}  // namespace corva::tidewell::gui
