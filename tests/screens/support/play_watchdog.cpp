/*
 * Adds up the frame time of unpaused play and, after each frame, compares the state of the level's
 * characters with what it remembered from earlier frames. Characters are kept in records by
 * serial; game actions only mark those records or add a shark, and the checks read the marks
 * later. Walks, holds and rides are judged per character, then parking slots, the seller and the
 * robot's queue for the level as a whole. Failures are non-fatal, so play goes on, and flags keep
 * a lasting fault from being reported again each frame.
 */
#include "screens/support/play_watchdog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/BuildingsParkingController.hpp"
#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"
#include "gui/controllers/CleaningRobotNavigatorProperty.hpp"
#include "gui/controllers/CustomerActionController.hpp"
#include "gui/controllers/FreezeSubjectSpecialActionController.hpp"
#include "gui/controllers/ItemTrashProperty.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace screens_test {

namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

namespace {

float distance(const corva::math::Point2<float>& a, const corva::math::Point2<float>& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Seconds to the hundredth, as the messages give them.
std::string seconds(float value) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(2);
  text << value << " s";
  return text.str();
}

// The subject action controllers, then the customer action controller.
constexpr unsigned hold_sources = gui::GameDesktop::subject_action_controllers_count + 1;

}  // namespace

// Registration happens here rather than in the constructor because the desktop is given a shared
// pointer, which exists only once make_shared has returned.
std::shared_ptr<PlayWatchdog> PlayWatchdog::watch(gui::GameDesktop& desktop) {
  auto watchdog = std::make_shared<PlayWatchdog>(desktop);
  desktop.add_listener(watchdog);
  return watchdog;
}

PlayWatchdog::PlayWatchdog(gui::GameDesktop& desktop) : desktop_(desktop) {}

PlayWatchdog::~PlayWatchdog() = default;

void PlayWatchdog::on_game_action(const logic::GameAction& action) {
  // The cases below read the payload through data, so an action without one has to stop here.
  if (!action.payload()) return;
  switch (action.kind()) {
    case logic::customer_disappeared: {
      // Looked up with find, so an action about a customer not yet tracked is ignored instead of
      // creating a record without a subject.
      const auto found = characters_.find(action.data<logic::GameActionCustomerDisappeared>().customer->serial());
      if (found != characters_.end()) found->second.disappeared = true;
      break;
    }
    case logic::customer_served: {
      const auto found = characters_.find(action.data<logic::GameActionCustomerServed>().customer->serial());
      // An action dispatched during a frame's update is stamped with the time before that frame,
      // since played_ grows only in after_frame. check_ride's comparisons allow for this.
      if (found != characters_.end()) found->second.served_at = played_;
      break;
    }
    case logic::bonus_appeared: {
      const auto shark = std::dynamic_pointer_cast<logic::SharkBonus>(action.data<logic::GameActionBonusAppeared>().bonus);
      // Sharks are picked up here because the per-frame sweep collects only staff and customers.
      if (shark && shark->shark()) track(shark->shark(), "the shark " + std::to_string(shark->shark()->serial()));
      break;
    }
    default:
      break;
  }
}

void PlayWatchdog::track(const std::shared_ptr<logic::Subject>& subject, const std::string& name) {
  // Runs for everybody on every frame, so a known serial must leave its record untouched;
  // otherwise the timers would start again each time.
  if (!subject || characters_.count(subject->serial()) != 0) return;
  Character& character = characters_[subject->serial()];
  // Held weakly, so that watching a character does not keep it alive after the level lets it go.
  character.subject = subject;
  character.name = name;
  character.anchor = subject->position();
  character.holds.resize(hold_sources);
}

// The staff and the customers on the beach, including those that came
// before the watch began.
void PlayWatchdog::track_characters() {
  logic::Game& game = desktop_.game();
  track(game.seller(), "the seller");
  // When one character does both jobs it is tracked once, under the seller's name.
  if (game.cleaner() != game.seller()) track(game.cleaner(), "the cleaner");
  track(game.rescuer(), "the rescuer");
  logic::CustomerWavesManager& waves = game.customer_waves_manager();
  std::vector<std::shared_ptr<logic::Customer>> present(static_cast<std::size_t>(waves.present_count()));
  // Shrinks the list to the number really copied: the loop below reads each customer's serial
  // before track can test for null.
  present.resize(static_cast<std::size_t>(waves.copy_present_customers(present.data(), static_cast<int>(present.size()))));
  for (const auto& customer : present)
    track(customer, "customer " + std::to_string(customer->serial()) + " (" + logic::name_of(customer->kind()) + ")");
}

void PlayWatchdog::after_frame(float dt) {
  if (!desktop_.is_started() || desktop_.is_paused()) return;
  // Advanced before the checks, so that they all judge this frame by the same time.
  played_ += dt;
  track_characters();
  for (auto it = characters_.begin(); it != characters_.end();) {
    Character& character = it->second;
    // Dropping dead subjects first lets check_walk and check_holds use the locked pointer without
    // testing it.
    if (character.subject.expired()) {
      it = characters_.erase(it);
      continue;
    }
    check_walk(character, dt);
    check_holds(character, dt);
    check_ride(character);
    ++it;
  }
  check_parking();
  check_seller_busy(dt);
  check_robot_queue(dt);
}

std::shared_ptr<logic::Customer> PlayWatchdog::customer_of(const Character& character) const {
  // Null for staff and sharks, which is how the customer-only checks skip them.
  return std::dynamic_pointer_cast<logic::Customer>(character.subject.lock());
}

std::string PlayWatchdog::at(const Character& character) const {
  std::ostringstream text;
  text << character.name << " at " << seconds(played_) << " of play";
  if (const auto subject = character.subject.lock())
    text << ", standing at (" << std::lround(subject->position().x) << ", " << std::lround(subject->position().y) << ")";
  return text.str();
}

// A walk is watched while the character is marked moving and is free to
// move: a freeze or the seller's own timed action stops it on purpose, and
// has checks of its own.
void PlayWatchdog::check_walk(Character& character, float dt) {
  const auto subject = character.subject.lock();
  const auto common = gui::subject_common_property(*subject);
  const auto walk = common ? common->trajectory_controller() : nullptr;
  const auto& seller = desktop_.game().seller();
  const bool held_on_purpose = (common && common->is_frozen()) || (subject == seller && seller->is_held());
  const auto here = subject->position();
  // The anchor moves only when the walker is 4 pixels away in a straight line, so pacing to and
  // fro inside that circle counts as stuck. At 1 pixel a second the anchor moves after 4 s and
  // nothing is reported; at half a pixel a second only 2.5 pixels are covered in 5 s, and the walk
  // fails.
  if (!walk || !walk->is_moving() || held_on_purpose || distance(here, character.anchor) >= progress_pixels) {
    character.anchor = here;
    character.stuck_for = 0;
    character.stuck_reported = false;
    return;
  }
  character.stuck_for += dt;
  if (character.stuck_for > stuck_walk_seconds && !character.stuck_reported) {
    character.stuck_reported = true;
    ADD_FAILURE() << at(character) << ": marked moving for " << seconds(character.stuck_for) << " without getting "
                  << progress_pixels << " pixels further (" << walk->targets_count() << " targets queued)";
  }
}

void PlayWatchdog::check_holds(Character& character, float dt) {
  const auto subject = character.subject.lock();
  // The controller's index is also the index of its hold, so holds of different controllers on one
  // character are timed separately.
  for (unsigned i = 0; i < gui::GameDesktop::subject_action_controllers_count; ++i)
    check_hold(character, character.holds[i], desktop_.subject_action_controller(i).running_action(subject), dt);
  if (const auto customer = customer_of(character))
    check_hold(character, character.holds.back(), desktop_.customer_action_controller().running_action(customer), dt);
}

// Holds meant to last until they are stopped are not timed.
void PlayWatchdog::check_hold(Character& character, Hold& hold, const std::shared_ptr<const Action>& running, float dt) {
  const auto* freeze = dynamic_cast<const gui::FreezeSubjectSpecialActionController*>(running.get());
  // A null running action also ends up here, since the cast then gives null, and the slot is
  // cleared for the next hold.
  if (freeze == nullptr || !freeze->is_running() || std::isinf(freeze->duration())) {
    hold = Hold{};
    return;
  }
  // A different action object starts a new timing, even when it follows the last with no free
  // frame between.
  if (hold.action.lock() != running) hold = Hold{running};
  hold.held_for += dt;
  // A duration of 0 or less, or not a number, ends at the next update.
  const float duration = freeze->duration() > 0 ? freeze->duration() : 0.0f;
  // A hold of 2.5 s is reported once it has been seen for more than 3.5 s.
  if (hold.held_for > duration + hold_grace_seconds && !hold.reported) {
    hold.reported = true;
    ADD_FAILURE() << at(character) << ": frozen for " << seconds(hold.held_for) << " by a hold of "
                  << seconds(freeze->duration());
  }
}

// A ride that ends by itself serves its customer; one given up for another
// action (a fright, the goodbye at the level's end) serves nobody.
void PlayWatchdog::check_ride(Character& character) {
  const auto customer = customer_of(character);
  if (!customer) return;
  const gui::CustomerActionController& actions = desktop_.customer_action_controller();
  const auto running = actions.runs_special_action(customer) ? actions.running_action(customer) : nullptr;
  // While a ride runs, only its start is noted; a new action object means a new ride.
  if (running) {
    if (character.ride.lock() != running) character.ride_began = played_;
    character.ride = running;
  } else if (character.riding) {
    const bool given_up = actions.has_action(customer) || customer->has_left() || customer->is_scared();
    // A customer served since the ride began needs no wait. For a ride begun at 20 s and seen to
    // end at 35 s, a served time of 34.9 s settles it, while one of 12 s belongs to something
    // earlier and starts the wait.
    if (!given_up && character.served_at < character.ride_began) character.unserved_since = played_;
    character.ride.reset();
  }
  character.riding = running != nullptr;
  // Equal times must count: a ride seen to end at 35 s may be served during the next frame, which
  // still stamps 35 s.
  if (character.unserved_since >= 0 && character.served_at >= character.unserved_since) character.unserved_since = -1;
  if (character.unserved_since >= 0 && played_ - character.unserved_since > serve_after_ride_seconds) {
    ADD_FAILURE() << at(character) << ": its ride ended at " << seconds(character.unserved_since)
                  << " of play and it was not served";
    // Ends the wait, so that one ride gives one failure.
    character.unserved_since = -1;
  }
}

void PlayWatchdog::check_parking() {
  const gui::BuildingsParkingController& parking = desktop_.buildings_parking_controller();
  for (const auto& building : desktop_.game().buildings()) {
    const unsigned slots = desktop_.positions_navigator().positions_count(building->name());
    for (unsigned slot = 0; slot < slots; ++slot) {
      const auto holder = parking.slot_holder(building, slot);
      if (!holder) continue;
      const auto found = characters_.find(holder->serial());
      const bool gone = holder->has_left() || (found != characters_.end() && found->second.disappeared);
      // Reported once per customer, whatever number of slots it holds. The flags live apart from
      // the character records, so they outlast a record's removal.
      if (!gone || parking_reported_[holder->serial()]) continue;
      parking_reported_[holder->serial()] = true;
      ADD_FAILURE() << "customer " << holder->serial() << " at " << seconds(played_) << " of play: holds parking slot "
                    << slot << " of " << building->name() << " after it left the beach";
    }
  }
}

void PlayWatchdog::check_seller_busy(float dt) {
  const auto& seller = desktop_.game().seller();
  if (!seller || !seller->is_held()) {
    seller_held_for_ = 0;
    seller_held_reported_ = false;
    return;
  }
  seller_held_for_ += dt;
  // A timed action may be meant to last longer than any picture's play:
  // creaming a customer holds the seller for a whole lounge visit.
  const float longest = std::max(seller_longest_action(), desktop_.seller_actions().duration());
  // With a longest picture of 3 s and a timed action of 20 s, the seller may be held for 21 s
  // before this fails.
  if (seller_held_for_ > longest + hold_grace_seconds && !seller_held_reported_) {
    seller_held_reported_ = true;
    ADD_FAILURE() << "the seller at " << seconds(played_) << " of play: busy for " << seconds(seller_held_for_)
                  << ", longer than its longest action (" << seconds(longest) << ")";
  }
}

// The cleaning robot's queue empties once no trash is left on the beach,
// and shrinks while there is.
void PlayWatchdog::check_robot_queue(float dt) {
  const auto& cleaner = desktop_.game().cleaner();
  const auto robot = cleaner ? std::dynamic_pointer_cast<gui::CleaningRobotNavigatorProperty>(
                                   gui::cleaner_navigator_property(*cleaner))
                             : nullptr;
  const unsigned queued = robot ? robot->queue().size() : 0;
  // Only a shrinking queue counts as progress. Going from 3 pieces to 4 keeps the wait running,
  // and falling back to 3 then restarts it.
  if (queued == 0 || queued < robot_queued_) {
    robot_queued_ = queued;
    robot_waited_ = 0;
    robot_reported_ = false;
    return;
  }
  robot_queued_ = queued;
  robot_waited_ += dt;
  const bool trash_left = std::any_of(desktop_.item_system()->begin(), desktop_.item_system()->end(),
                                      [](const auto& item) { return gui::item_trash_property(*item) != nullptr; });
  // The limit is chosen anew each frame: 60 s while any item is trash, 1 s once none is.
  const float limit = trash_left ? robot_queue_seconds : hold_grace_seconds;
  if (robot_waited_ > limit && !robot_reported_) {
    robot_reported_ = true;
    ADD_FAILURE() << "the cleaning robot at " << seconds(played_) << " of play: " << queued << (queued == 1 ? " piece" : " pieces")
                  << " of trash queued for " << seconds(robot_waited_)
                  << (trash_left ? " without one cleaned" : " with no trash left on the beach");
  }
}

// The longest single play of the seller's own actions, in any direction.
float PlayWatchdog::seller_longest_action() const {
  // Needs a seller; check_seller_busy has already returned when there is none.
  const auto animation = gui::subject_animation_controller(*desktop_.game().seller());
  float longest = 0;
  // Without an animation the result is 0, which leaves the timed action's duration as the only
  // limit.
  if (!animation) return longest;
  for (int action = gui::seller_action_welcome; action < gui::seller_action_count; ++action)
    for (int direction = 0; direction < gui::direction_count; ++direction)
      longest = std::max(longest, animation->play_time(action, direction));
  return longest;
}

void LevelWatch::after_frame(gui::GameDesktop* desktop, float dt) {
  if (desktop == nullptr) {
    watchdog_.reset();
    return;
  }
  auto watchdog = watchdog_.lock();
  // An expired watchdog or one of another desktop is replaced, so times and records start afresh
  // with each level.
  if (!watchdog || &watchdog->desktop() != desktop) {
    watchdog = PlayWatchdog::watch(*desktop);
    watchdog_ = watchdog;
  }
  // The local shared pointer keeps the watchdog alive through the call, and a new one checks its
  // first frame at once.
  watchdog->after_frame(dt);
}

}  // namespace screens_test
