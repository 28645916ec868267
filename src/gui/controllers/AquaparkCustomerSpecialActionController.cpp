#include "gui/controllers/AquaparkCustomerSpecialActionController.hpp"

#include <cmath>

#include "core/game_data_documents.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/math/Point2.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/CustomerRide.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

namespace {

// Where the building stands in the level view: its view's place, or the
// logic object's for a building without a view.
math::Point2<int> place_of(const logic::Building& building) {
  if (const auto view = building_common_property(building)) return view->position();
  return math::round_to_point2({building.position().x, building.position().y});
}

math::Point2<int> offset_point(const math::Point2<int>& place, kite::KitePropertyHolder& holder,
                               const std::string& key) {
  const math::Vector2<int> offset = holder.get_vector(key, math::Vector2<int>(0, 0));
  return {place.x + offset.x, place.y + offset.y};
}

// Seconds of one play of the action the customer shows, in the direction it
// faces; 0 without an animation.
float one_play_now(const logic::Customer& customer) {
  const auto animation = subject_animation_controller(customer);
  return animation ? animation->play_time(animation->action(), animation->direction()) : 0.0f;
}

}  // namespace

struct AquaparkCustomerSpecialActionController::Impl {
  CustomerRide ride;
  math::Point2<int> finish;
  math::Point2<int> finish_move;
  bool top_level = false;
  kite::KitePropertyHolder holder;

  Impl(const std::shared_ptr<logic::Customer>& customer, const logic::Building& building, const std::string& beach_id)
      : ride(customer),
        holder("root/beaches/" + beach_id + "/customer-special-actions/" + building.name(),
               core::customer_special_actions_document_id) {
    const math::Point2<int> place = place_of(building);
    finish = offset_point(place, holder, "finish_offset");
    finish_move = offset_point(place, holder, "finish_move");
    holder.get_bool("top_level", false, properties::make_value_updater(&top_level));
  }
};

AquaparkCustomerSpecialActionController::AquaparkCustomerSpecialActionController(
    const std::shared_ptr<logic::Customer>& customer, const logic::Building& building, const std::string& beach_id)
    : impl_(std::make_shared<Impl>(customer, building, beach_id)) {}

AquaparkCustomerSpecialActionController::~AquaparkCustomerSpecialActionController() = default;

void AquaparkCustomerSpecialActionController::start() {
  const auto customer = impl_->ride.customer();
  if (!customer) return;
  const math::Point2<float> from = customer->position();
  const float distance = std::hypot(static_cast<float>(impl_->finish.x) - from.x,
                                    static_cast<float>(impl_->finish.y) - from.y);
  // A play time or a distance of 0 gives no usable speed: the ride keeps the
  // customer's own (CustomerRide::begin) and still arrives.
  impl_->ride.begin(distance / one_play_now(*customer), impl_->top_level);
  const auto trajectory = impl_->ride.trajectory();
  if (!trajectory) return;
  // The slide may end after the ride was given up: the arrival then does nothing.
  trajectory->move_to(impl_->finish, [this, weak = std::weak_ptr<Impl>(impl_)] {
    const auto alive = weak.lock();
    const auto rider = alive ? alive->ride.customer() : nullptr;
    if (!rider || !alive->ride.is_running()) return;
    alive->ride.end();
    rider->set_position(static_cast<float>(alive->finish_move.x), static_cast<float>(alive->finish_move.y));
    if (const auto walk = alive->ride.trajectory()) walk->stop();
    report_finish(rider);
  });
}

}  // namespace corva::tidewell::gui
