/*
 * Moves a customer along one ride and draws the ride's extra pictures with it. The constructor
 * picks the tuning section from the action the customer shows at that moment, so that action has
 * to be set first; start() then begins the ride with its speed and layer, sends the customer to
 * the two positions and adds the pictures. Arrival ends the ride, removes the pictures and reports
 * the finish; destruction before that removes them too. The state sits in a shared Impl, so that a
 * late arrival can tell that the controller has gone.
 */
#include "gui/controllers/ComplexCustomerSpecialActionController.hpp"

#include "core/game_data_documents.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/math/Point2.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/CustomerRide.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/renderers/SpriteRendererLink.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

namespace {

// The ride's name: that of the action the customer shows; empty (a section
// of defaults) for a customer without a ride action.
std::string ride_name(const logic::Customer& customer) {
  const auto animation = subject_animation_controller(customer);
  // -1 stands for no animation controller and fails the range test below, as does a number past
  // the last named action.
  const int action = animation ? animation->action() : -1;
  if (action < 0 || action >= customer_action_count) return {};
  return name_of(static_cast<CustomerAnimationActionId>(action));
}

std::shared_ptr<SubjectRenderer> renderer_of(const std::shared_ptr<logic::Customer>& customer) {
  const auto common = customer ? subject_common_property(*customer) : nullptr;
  return common ? common->renderer().lock() : nullptr;
}

}  // namespace

struct ComplexCustomerSpecialActionController::Impl {
  CustomerRide ride;
  math::Point2<int> start_position;
  math::Point2<int> finish_position;
  float speed;
  bool top_level = false;
  std::vector<std::shared_ptr<SpriteRendererLink>> sprites;
  kite::KitePropertyHolder holder;

  Impl(const std::shared_ptr<logic::Customer>& customer, const std::string& beach_id, float speed)
      : ride(customer),
        speed(speed),
        holder("root/beaches/" + beach_id + "/customer-special-actions/" + ride_name(*customer),
               core::customer_special_actions_document_id) {
    holder.get_point("start_position", {0, 0}, properties::make_value_updater(&start_position));
    holder.get_point("finish_position", {0, 0}, properties::make_value_updater(&finish_position));
    holder.get_bool("top_level", false, properties::make_value_updater(&top_level));
  }

  // The body runs before the members go, so ride can still give the customer whose renderer holds
  // the links.
  ~Impl() { hide_sprites(); }

  void show_sprites() {
    const auto customer = ride.customer();
    const auto renderer = renderer_of(customer);
    if (!renderer) return;
    const std::string base = holder.name() + "/additional-sprites/sprite.";
    for (int n = 1;; ++n) {
      auto link = std::make_shared<SpriteRendererLink>(customer, base + kite::format_5_digits(n));
      // The first missing number ends the search: with sprites 00001, 00002 and 00004, the last is
      // not drawn.
      if (link->is_empty()) break;
      renderer->add_link(link, 1);
      sprites.push_back(std::move(link));
    }
  }

  void hide_sprites() {
    if (const auto renderer = renderer_of(ride.customer()))
      for (const auto& link : sprites) renderer->remove_link(link);
    // Emptied even when the renderer has gone. After an arrival the destructor's second call then
    // finds nothing to remove.
    sprites.clear();
  }
};

ComplexCustomerSpecialActionController::ComplexCustomerSpecialActionController(
    const std::shared_ptr<logic::Customer>& customer, const std::string& beach_id, float speed)
    : impl_(std::make_shared<Impl>(customer, beach_id, speed)) {}

ComplexCustomerSpecialActionController::~ComplexCustomerSpecialActionController() = default;

void ComplexCustomerSpecialActionController::start() {
  impl_->ride.begin(impl_->speed, impl_->top_level);
  if (const auto trajectory = impl_->ride.trajectory()) {
    // Only the second move carries a callback: reaching the start position reports nothing.
    trajectory->move_to(impl_->start_position, nullptr);
    // The journey may end after the ride was given up: the arrival then does nothing.
    trajectory->move_to(impl_->finish_position, [this, weak = std::weak_ptr<Impl>(impl_)] {
      const auto alive = weak.lock();
      const auto rider = alive ? alive->ride.customer() : nullptr;
      if (!rider || !alive->ride.is_running()) return;
      alive->ride.end();
      alive->hide_sprites();
      // Comes last, since the listener may drop the controller; alive and rider hold the state and
      // the customer until the lambda returns.
      report_finish(rider);
    });
  }
  impl_->show_sprites();
}

const std::vector<std::shared_ptr<SpriteRendererLink>>& ComplexCustomerSpecialActionController::additional_sprites()
    const {
  return impl_->sprites;
}

}  // namespace corva::tidewell::gui
