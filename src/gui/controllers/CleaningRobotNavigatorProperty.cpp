/*
 * Runs the robot as a chain of walks in which each arrival starts the next leg: to the trash,
 * through the cleaning, then on to more trash or to the bin, and from the bin to more trash or
 * home. New trash goes into a queue that the chain looks at between legs. The idle flag marks a
 * parked robot, and only then may new trash start a chain, so two never run at once.
 */
#include "gui/controllers/CleaningRobotNavigatorProperty.hpp"

#include <utility>

#include "corva/LogChannel.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/CleaningRobotAnimationActionId.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Main.CleaningRobotNavigatorProperty", corva::log_channel_info, 0);

// The middle of the trash's picture; its position when it has none.
math::Point2<int> trash_centre(const logic::Item& trash) {
  const math::Point2<float> position = trash.position();
  math::Point2<int> centre{static_cast<int>(position.x), static_cast<int>(position.y)};
  const auto visual = item_visual_property(trash);
  if (const auto& image = visual ? visual->image() : nullptr) {
    // The position is taken as the picture's top left corner: trash at (10.8, 20) with a 30 by 40
    // picture has its centre at (25, 40).
    centre.x += image->GetWidth() / 2;
    centre.y += image->GetHeight() / 2;
  }
  return centre;
}

}  // namespace

CleaningRobotNavigatorProperty::CleaningRobotNavigatorProperty(const std::shared_ptr<logic::Cleaner>& cleaner,
                                                               CleanerNavigatorServices services)
    : WalkingCleanerNavigatorProperty(cleaner, std::move(services), logic::cleaner_robot) {}

CleaningRobotNavigatorProperty::~CleaningRobotNavigatorProperty() = default;

void CleaningRobotNavigatorProperty::on_trash_appeared(const std::shared_ptr<logic::Item>& trash) {
  if (!trash) return;
  channel << "New trash appeared" << std::endl;
  queue_.add(trash);
  // A robot at work only gets the trash queued; the end of its current leg will find it there.
  if (queue_.size() == 1 && idle_) seek_trash();
}

// The robot takes no orders.
void CleaningRobotNavigatorProperty::clean_trash(const std::weak_ptr<logic::Item>&) {}

bool CleaningRobotNavigatorProperty::is_idle() const { return idle_; }

const logic::ItemSystem& CleaningRobotNavigatorProperty::queue() const { return queue_; }

void CleaningRobotNavigatorProperty::seek_trash() {
  // The queue must not be empty here, which each caller checks first. The trash stays queued until
  // the robot reaches it.
  const std::shared_ptr<logic::Item> trash = *queue_.begin();
  idle_ = false;
  walk_to(trash_centre(*trash), [this, weak = std::weak_ptr<logic::Item>(trash)] { on_reached_trash(weak); });
}

void CleaningRobotNavigatorProperty::on_reached_trash(const std::weak_ptr<logic::Item>& trash) {
  // Taken off before the cleaning starts, so that the queue then holds only trash still to be
  // visited.
  if (const auto reached = trash.lock()) queue_.remove(reached);
  start_cleaning(trash, cleaning_robot_action_clean, false, "cleaner-robot-reached-trash",
                 [this](const std::weak_ptr<logic::Item>& cleaned) { on_clean_finished(cleaned); });
}

// The robot fills itself up to its capacity between two visits to the bin;
// a capacity of -1 is no limit at all.
void CleaningRobotNavigatorProperty::on_clean_finished(const std::weak_ptr<logic::Item>& trash) {
  // Reported before the capacity test below, so that whatever the receiver changes in the robot's
  // load counts in it.
  fire_end_clean(trash);
  const auto robot = cleaner().lock();
  if (!robot) return;
  // With capacity 3 the robot goes on while it holds fewer than three items and trash is queued.
  // An empty queue sends it to the bin even when it is only partly full.
  if (!queue_.empty() && can_carry_more(*robot)) {
    seek_trash();
  } else {
    walk_to_recycle_bin([this] { on_reached_recycle_bin(); });
  }
}

void CleaningRobotNavigatorProperty::on_reached_recycle_bin() {
  fire_recycle_bin();
  if (queue_.empty()) {
    // The idle flag stays false on the way home, so trash that appears meanwhile waits until the
    // robot has parked.
    walk_home([this] { on_reached_parking(); });
  } else {
    seek_trash();
  }
}

void CleaningRobotNavigatorProperty::on_reached_parking() {
  reset_animation_action();
  idle_ = true;
  // Picks up trash queued during the walk home, for which on_trash_appeared started no walk.
  if (!queue_.empty()) seek_trash();
}

std::shared_ptr<CleaningRobotNavigatorProperty> add_cleaning_robot_navigator_property(
    const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services) {
  // Made as a shared pointer because the base class's guard for delayed steps needs one to own the
  // navigator.
  auto navigator = std::make_shared<CleaningRobotNavigatorProperty>(cleaner, std::move(services));
  set_cleaner_navigator_property(*cleaner, navigator);
  return navigator;
}

}  // namespace corva::tidewell::gui
