/*
 * Places a walking cleaner at its parking position, sets its speed, and turns requests to clean or
 * walk into timed actions and subject movements. The services handed to the constructor supply the
 * positions, perks and movement; the cleaner itself is held weakly, so cleaning and walking lock
 * it first and do nothing once it is gone. Completion is reported through callbacks wrapped in
 * while_alive. Timed actions progress only through update.
 */
#include "gui/controllers/WalkingCleanerNavigatorProperty.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/PerkModifiers.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

// Turns an optional service pointer into a reference, so a missing one stops construction with a
// message such as "Cleaner navigator needs the perk modifiers".
template <class Service>
const Service& required(const Service* service, const char* what) {
  if (!service) throw std::invalid_argument(std::string("Cleaner navigator needs ") + what);
  return *service;
}

// Any kind other than the robot gets the woman's position; speed_of splits the kinds the same way.
math::Point2<int> parking_position_of(const PositionsNavigator& positions, logic::CleanerKind kind) {
  return kind == logic::cleaner_robot ? positions.cleaning_robot_parking_position()
                                      : positions.cleaning_woman_parking_position();
}

// The base speed comes from the skin node named after the kind, and then the perk for that same
// kind adjusts it.
float speed_of(const core::PerkModifiers& perks, logic::CleanerKind kind) {
  kite::Skin* skin = kite::properties_skin();
  if (!skin) throw std::runtime_error("Cleaner navigator needs the common skin");
  const float speed = skin->float_variator("root/game/cleaner/" + logic::name_of(kind), "speed");
  return kind == logic::cleaner_robot ? perks.cleaner_robot_speed(speed) : perks.cleaner_woman_speed(speed);
}

math::Point2<float> float_point(const math::Point2<int>& point) {
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

}  // namespace

// Members initialise in declaration order, so services_ must stay declared before
// parking_position_, which is computed from it.
WalkingCleanerNavigatorProperty::WalkingCleanerNavigatorProperty(const std::shared_ptr<logic::Cleaner>& cleaner,
                                                                 CleanerNavigatorServices services,
                                                                 logic::CleanerKind kind)
    : CleanerNavigatorPropertyBase(cleaner),
      services_(std::move(services)),
      parking_position_(parking_position_of(required(services_.positions_navigator, "the positions navigator"), kind)),
      action_controller_(cleaner->game()) {
  cleaner->set_position(float_point(parking_position_));
  const float speed = speed_of(required(services_.perk_modifiers, "the perk modifiers"), kind);
  // A cleaner without the common property is still constructed, just without a speed set here.
  if (const auto common = subject_common_property(*cleaner)) common->set_speed(speed);
}

WalkingCleanerNavigatorProperty::~WalkingCleanerNavigatorProperty() = default;

void WalkingCleanerNavigatorProperty::update(float dt) { action_controller_.update(dt); }

SubjectActionController& WalkingCleanerNavigatorProperty::action_controller() { return action_controller_; }

void WalkingCleanerNavigatorProperty::start_cleaning(const std::weak_ptr<logic::Item>& trash, int clean_action,
                                                     bool interruptible, const std::string& cue,
                                                     std::function<void(const std::weak_ptr<logic::Item>&)> end_clean) {
  const auto walker = cleaner().lock();
  if (!walker) return;
  // Taken before the desktop lets go of the trash: the cleaner holds it
  // until the cleaning ends, so that its end still finds the trash's lounge.
  std::shared_ptr<logic::Item> held = trash.lock();
  fire_begin_clean(trash);
  // The strong reference moves into the callback, so the trash lives as long as that callback is
  // kept.
  action_controller_.start_action(
      walker, clean_action, interruptible,
      while_alive([held = std::move(held), end_clean = std::move(end_clean)] { end_clean(held); }));
  play_sound(cue);
}

// When the cleaner is gone, on_arrival is dropped without being called, so callers cannot count on
// it.
void WalkingCleanerNavigatorProperty::walk_to(const math::Point2<int>& point, std::function<void()> on_arrival) {
  if (const auto walker = cleaner().lock())
    services_.move_subject(walker, float_point(point), while_alive(std::move(on_arrival)));
}

void WalkingCleanerNavigatorProperty::walk_to_recycle_bin(std::function<void()> on_arrival) {
  walk_to(services_.recycle_bin_position(), std::move(on_arrival));
}

// Uses the position stored at construction; the navigator is not asked again.
void WalkingCleanerNavigatorProperty::walk_home(std::function<void()> on_arrival) {
  walk_to(parking_position_, std::move(on_arrival));
}

void WalkingCleanerNavigatorProperty::reset_animation_action() const {
  const auto walker = cleaner().lock();
  if (const auto animation = walker ? subject_animation_controller(*walker) : nullptr) animation->reset_action();
}

}  // namespace corva::tidewell::gui
