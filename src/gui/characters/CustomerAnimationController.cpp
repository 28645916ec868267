/*
 * Shows a customer with pictures that CustomerImages has for the customer's kind. The constructor
 * takes them over once, so they should be loaded before the customer's controller is made. After
 * that the overrides choose what to show: an action derived from the trajectory, a direction that
 * may be fixed or folded, and the id of the matching spot. The undressed flag affects both the
 * derived action and the spot id.
 */
#include "gui/characters/CustomerAnimationController.hpp"

#include <map>

#include "corva/LogChannel.hpp"
#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.CustomerAnimationController", log_channel_warning, 0);

// The name of the kind ends the skin path and also serves as the sprites' own name.
std::unique_ptr<SubjectSprites> customer_sprites(const logic::Customer& customer) {
  const std::string kind = logic::name_of(customer.kind());
  return std::make_unique<SubjectSprites>("root/game/customers/sprites/" + kind, kind, true);
}

}  // namespace

struct CustomerAnimationController::Impl {
  // From an action to the direction that replaces the requested one; an action without an entry
  // keeps the request.
  std::map<int, int> fixed_directions;
  bool undressed = false;
};

CustomerAnimationController::CustomerAnimationController(std::shared_ptr<logic::Customer> customer)
    : SubjectSpritesAnimationController(customer, customer_sprites(*customer), -1, channel),
      impl_(std::make_unique<Impl>()) {
  CustomerImages* images = CustomerImages::instance();
  // Without the image sets the controller still exists, but gets no spots here.
  if (images == nullptr) return;
  const logic::CustomerKind kind = customer->kind();
  // The count is asked for first; the function then fills an array of n entries for the same kind.
  add_loaded_spots(entries_of<SubjectAnimationEntry>(
      images->count_animations(kind),
      [&](SubjectAnimationEntry* out, std::int32_t n) { return images->get_animations(kind, out, n); }));
}

CustomerAnimationController::~CustomerAnimationController() = default;

// One way: nothing in this class dresses the customer again.
void CustomerAnimationController::undress() { impl_->undressed = true; }

bool CustomerAnimationController::is_undressed() const { return impl_->undressed; }

void CustomerAnimationController::fix_direction(int action, int direction) {
  // A second call for the same action replaces the earlier direction.
  impl_->fixed_directions[action] = direction;
}

void CustomerAnimationController::clear_fixed_directions() { impl_->fixed_directions.clear(); }

void CustomerAnimationController::set_alpha(float alpha) { sprites().set_alpha(alpha); }

// A dressed customer at rest gets move, since dressed pictures show walking; an undressed one gets
// stand. Without a trajectory the answer is stand for both, and spot_id then finds a picture for
// the dressed one.
int CustomerAnimationController::derived_action(const SubjectTrajectoryControllerBase* trajectory) const {
  if (trajectory == nullptr) return stand;
  if (trajectory->is_moving()) return move;
  return impl_->undressed ? stand : move;
}

int CustomerAnimationController::fixed_direction(int action, int direction) const {
  const auto fixed = impl_->fixed_directions.find(action);
  return fixed != impl_->fixed_directions.end() ? fixed->second : direction;
}

int CustomerAnimationController::fold_direction(int action, int direction) const {
  auto folded = static_cast<SubjectAnimationDirectionId>(direction);
  // Changes folded in place. The rule is the one kept by CustomerImages, the class that the
  // pictures come from.
  CustomerImages::normalize_direction(static_cast<CustomerAnimationActionId>(action), folded);
  return folded;
}

// Only stand and move differ by clothing, with the prefix "undress" or "dress"; any other action,
// such as lie, has an empty prefix. An action of -1 has no spot, so it raises an error.
std::string CustomerAnimationController::spot_id(int action, int direction) const {
  if (action == -1) raise_runtime_error(CORVA_HERE, "Cannot evaluate customer 's spot id");
  const auto id = static_cast<CustomerAnimationActionId>(action);
  const auto towards = static_cast<SubjectAnimationDirectionId>(direction);
  if (id != customer_action_stand && id != customer_action_move) return customer_spot_id("", id, towards);
  if (impl_->undressed) return customer_spot_id("undress", id, towards);
  // Dressed customers have no standing pictures of their own.
  const std::string dressed = customer_spot_id("dress", id, towards);
  // The standing spot is tried first, so a kind that has one uses it; otherwise the walking spot
  // for the same direction is shown.
  return id == customer_action_stand && !sprites().has_spot(dressed)
             ? customer_spot_id("dress", customer_action_move, towards)
             : dressed;
}

// Unlike spot_id, leaves the prefix empty for stand and move too, and does not check whether the
// spot exists.
std::string CustomerAnimationController::play_time_spot_id(int action, int direction) const {
  return customer_spot_id("", static_cast<CustomerAnimationActionId>(action),
                          static_cast<SubjectAnimationDirectionId>(direction));
}

// A controller of another type is treated as an invalid cast.
std::shared_ptr<CustomerAnimationController> customer_animation_controller(const std::shared_ptr<logic::Obj>& object) {
  return animation_controller_as<CustomerAnimationController>(object, "Invalid cast of the customer animation controller",
                                                              CORVA_HERE);
}

}  // namespace corva::tidewell::gui
