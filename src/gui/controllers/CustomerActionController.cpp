/*
 * Runs the actions that keep a customer busy, in one table of running actions, and tells the
 * customer router when a special action begins and finishes. Plain timed actions go through
 * start_timed_action, which shows an action for a time and then puts another back.
 * start_special_action picks by item: a ride first walks the customer to its start and then puts a
 * ride controller into the table, while the playground and the cream are timed actions that report
 * to the router. update moves the table on and has to be called regularly for timed actions to run
 * out.
 */
#include "gui/controllers/CustomerActionController.hpp"

#include <map>
#include <utility>

#include "core/BuildingUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/math/random.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/AquaparkCustomerSpecialActionController.hpp"
#include "gui/controllers/ComplexCustomerSpecialActionController.hpp"
#include "gui/controllers/FreezeSubjectSpecialActionController.hpp"
#include "gui/controllers/SpecialActionTable.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::gui {

namespace {

// "The action the customer shows when the timed action starts".
constexpr int current_action = -1;

const std::string special_action_cue_prefix = "customer-special-actions/";

// Null when the subject has gone or is no customer; finish_special_action accepts that.
std::shared_ptr<logic::Customer> customer_of(const std::weak_ptr<logic::Subject>& subject) {
  return std::dynamic_pointer_cast<logic::Customer>(subject.lock());
}

// One play of the action in the direction the customer walks in; before the
// walk knows a direction, the one the picture faces.
float one_play(const logic::Customer& customer, int action) {
  const auto animation = subject_animation_controller(customer);
  // Without an animation the action has no length, and the hold gets a duration of 0.
  if (!animation) return 0.0f;
  const auto trajectory = subject_trajectory_controller(customer);
  const int walk_direction = trajectory ? trajectory->direction() : -1;
  return animation->play_time(action, walk_direction >= 0 ? walk_direction : animation->direction());
}

bool is_item(const std::string& name, logic::ItemKind kind) { return name == logic::name_of(kind); }

}  // namespace

int special_action_of_item(const std::string& item_name) {
  static const std::map<std::string, CustomerAnimationActionId> actions = {
      {logic::name_of(logic::item_rubber_ring), customer_action_rubber_ring},
      {logic::name_of(logic::item_diving), customer_action_diving},
      {logic::name_of(logic::item_matrass), customer_action_matrass},
      {logic::name_of(logic::item_deep_diving), customer_action_deep_diving},
      {logic::name_of(logic::item_surfing), customer_action_surfing},
      {logic::name_of(logic::item_ski), customer_action_ski},
      {logic::name_of(logic::item_wind_surfing), customer_action_wind_surfing},
      {logic::name_of(logic::item_parachute), customer_action_parachute},
      {logic::name_of(logic::item_aquapark), customer_action_aquapark},
      {logic::name_of(logic::item_playground), customer_action_playground},
  };
  const auto found = actions.find(item_name);
  // -1 marks an item not in the table; start_special_action tests for it before sending a customer
  // walking.
  return found == actions.end() ? -1 : found->second;
}

// The game, session and navigator have to outlive this. The table comes last, so it is destroyed
// before the other members, which the callbacks given to it reach through a bare this.
struct CustomerActionController::Impl {
  logic::Game& game;
  core::Session& session;
  const PositionsNavigator& navigator;
  WalkCustomer walk_customer;
  SpecialActionTable actions{};

  // False when a non-interruptible action keeps running: nothing started.
  bool start_timed_action(const std::shared_ptr<logic::Customer>& customer, int action, int restore, float duration,
                          bool interruptible, Callback callback) {
    if (!customer) return false;
    const auto animation = subject_animation_controller(*customer);
    // Has to be read before the new action is shown, or the customer would be put back to the
    // timed action itself. A customer showing 3 who plays 7 returns to 3.
    if (restore == current_action && animation) restore = animation->action();
    const bool started = actions.start_hold(
        customer, duration, interruptible,
        [restore, callback = std::move(callback)](const std::weak_ptr<logic::Subject>& held) {
          const auto alive = held.lock();
          // The restored action comes before the callback, so an action that the callback shows is
          // not overwritten.
          if (const auto shown = alive ? subject_animation_controller(*alive) : nullptr) shown->set_action(restore);
          if (callback) callback();
        });
    // A refused action leaves the picture as it was.
    if (started && animation) animation->set_action(action);
    return started;
  }

  void finish_special_action(const std::shared_ptr<logic::Customer>& customer) {
    if (customer) game.customer_router().finish_special_action(customer);
  }

  const core::BuildingUpgrade& upgrade_of(logic::BuildingKind kind) const {
    return session.building_upgrade(session.current_beach_id(), kind);
  }

  // The ride is not in the table during the walk, so has_action does not tell of it until
  // begin_ride.
  void walk_to_ride(const std::shared_ptr<logic::Customer>& customer, const std::string& item_name,
                    const std::weak_ptr<Impl>& self) {
    const auto& start = navigator.special_action_start_position(item_name);
    const math::Point2<float> point{static_cast<float>(start.x), static_cast<float>(start.y)};
    // The walk may end after the level, and with it this controller, is gone.
    walk_customer(customer, point, [self, weak_customer = std::weak_ptr<logic::Customer>(customer), item_name] {
      const auto alive = self.lock();
      const auto rider = weak_customer.lock();
      if (alive && rider) alive->begin_ride(rider, item_name);
    });
  }

  void begin_ride(const std::shared_ptr<logic::Customer>& customer, const std::string& item_name) {
    // A timed action still holding the customer would keep it from riding.
    actions.end_running(*customer);
    // Looked up again, since the walk took time and only the item's name was carried through it.
    const auto building = game.buildings().find_by_item_name(item_name);
    if (!building) return;
    // Has to come before the ride is made: ComplexCustomerSpecialActionController names its tuning
    // section after the action shown. With the walk's action still showing, a ski ride would read
    // another section.
    if (const auto animation = subject_animation_controller(*customer))
      animation->set_action(special_action_of_item(item_name));
    std::shared_ptr<SubjectSpecialActionControllerBase> ride;
    if (is_item(item_name, logic::item_aquapark)) {
      ride = std::make_shared<AquaparkCustomerSpecialActionController>(customer, *building,
                                                                       session.current_beach_id());
    } else {
      // Riders differ by up to a fifth from the building's speed: 100 gives 80 to 120.
      const float speed = upgrade_of(building->kind()).special_action_speed() * math::random_float(0.8f, 1.2f);
      ride = std::make_shared<ComplexCustomerSpecialActionController>(customer, session.current_beach_id(), speed);
    }
    // The table is a member of Impl, so this callback can hold a bare this; the walk's callback is
    // kept outside and needs the weak self.
    actions.start_replacing(customer, std::move(ride), [this](const std::weak_ptr<logic::Subject>& rider) {
      finish_special_action(customer_of(rider));
    });
    play_sound(special_action_cue_prefix + item_name);
  }

  void start_playground(const std::shared_ptr<logic::Customer>& customer) {
    const float duration = upgrade_of(logic::building_playground).building_visit_delay();
    const bool started = start_timed_action(
        customer, customer_action_playground, current_action, duration, true,
        [this, weak_customer = std::weak_ptr<logic::Customer>(customer)] {
          finish_special_action(weak_customer.lock());
        });
    // The router hears of the visit only once it has started; a begin for a refused action would
    // have no finish to match it.
    if (!started) return;
    game.customer_router().begin_special_action(customer);
    play_sound(special_action_cue_prefix + logic::name_of(logic::item_playground));
  }

  // Lying is both the action shown and the one restored, so the customer still lies when the cream
  // is done. Unlike the playground, it cannot be interrupted.
  void start_cream(const std::shared_ptr<logic::Customer>& customer) {
    const float duration = upgrade_of(logic::building_lounge).building_visit_delay();
    // The finish holds the customer, so that it is served even if the level
    // lets go of it meanwhile.
    const bool started = start_timed_action(customer, customer_action_lie, customer_action_lie, duration, false,
                                            [this, customer] { finish_special_action(customer); });
    if (started) game.customer_router().begin_special_action(customer);
  }
};

// Impl has no constructor: the braces fill its members in declared order, so a change of that
// order has to be made here too.
CustomerActionController::CustomerActionController(logic::Game& game, core::Session& session,
                                                   const PositionsNavigator& navigator, WalkCustomer walk_customer)
    : impl_(new Impl{game, session, navigator, std::move(walk_customer)}) {}

CustomerActionController::~CustomerActionController() = default;

void CustomerActionController::update(float dt) { impl_->actions.update(dt); }

bool CustomerActionController::has_action(const std::shared_ptr<logic::Customer>& customer) const {
  return customer && impl_->actions.has(*customer);
}

bool CustomerActionController::is_interruptible(const std::shared_ptr<logic::Customer>& customer) const {
  return customer && impl_->actions.is_interruptible(*customer);
}

std::shared_ptr<const SubjectSpecialActionControllerBase> CustomerActionController::running_action(
    const std::shared_ptr<logic::Customer>& customer) const {
  return customer ? impl_->actions.controller_of(*customer) : nullptr;
}

// Goes by the controller's type: a running freeze does not count as a special action, another
// controller does.
bool CustomerActionController::runs_special_action(const std::shared_ptr<logic::Customer>& customer) const {
  const auto running = customer ? impl_->actions.controller_of(*customer) : nullptr;
  return running && !std::dynamic_pointer_cast<FreezeSubjectSpecialActionController>(running);
}

void CustomerActionController::remove_action(const std::shared_ptr<logic::Customer>& customer) {
  if (customer) impl_->actions.remove(*customer);
}

// Puts back the action shown now and may be interrupted. The result of start_timed_action is
// dropped, so the caller is not told when a non-interruptible action refuses this one.
void CustomerActionController::start_action_for(const std::shared_ptr<logic::Customer>& customer, int action,
                                                float duration, Callback callback) {
  impl_->start_timed_action(customer, action, current_action, duration, true, std::move(callback));
}

void CustomerActionController::start_action_for(const std::shared_ptr<logic::Customer>& customer, int action,
                                                int restore, float duration, Callback callback) {
  impl_->start_timed_action(customer, action, restore, duration, true, std::move(callback));
}

// Lasts one play of the animation. The null test is needed here because one_play takes a
// reference, before start_timed_action makes its own test.
void CustomerActionController::start_action(const std::shared_ptr<logic::Customer>& customer, int action,
                                            bool interruptible, Callback callback) {
  if (!customer) return;
  impl_->start_timed_action(customer, action, current_action, one_play(*customer, action), interruptible,
                            std::move(callback));
}

void CustomerActionController::start_action(const std::shared_ptr<logic::Customer>& customer, int action,
                                            Callback callback) {
  start_action(customer, action, true, std::move(callback));
}

// The third argument's type picks the overload: false means not interruptible, while 0 is an
// action to show afterwards.
void CustomerActionController::start_action(const std::shared_ptr<logic::Customer>& customer, int action, int restore,
                                            Callback callback) {
  if (!customer) return;
  impl_->start_timed_action(customer, action, restore, one_play(*customer, action), true, std::move(callback));
}

void CustomerActionController::start_special_action(const std::shared_ptr<logic::Customer>& customer,
                                                    const std::string& item_name) {
  if (!customer) return;
  const auto building = impl_->game.buildings().find_by_item_name(item_name);
  const auto animation = subject_animation_controller(*customer);
  // building_kind_count stands for no building and falls to default, which leaves the cream test
  // below to decide.
  switch (building ? building->kind() : logic::building_kind_count) {
    case logic::building_bathing:
    case logic::building_rolling:
    case logic::building_aquapark:
      // An item of such a building that has no ride would leave the customer
      // walking to (0, 0) and never served.
      if (special_action_of_item(item_name) < 0) break;
      if (animation) animation->reset_action();
      // The router is told before the walk, so the special action covers the way to the ride as
      // well; its finish comes at the ride's end.
      impl_->game.customer_router().begin_special_action(customer);
      impl_->walk_to_ride(customer, item_name, impl_);
      break;
    case logic::building_playground:
      // Reset first, so that the action put back after the visit is the reset one and not what the
      // customer showed before.
      if (animation) animation->reset_action();
      impl_->start_playground(customer);
      break;
    default:
      break;
  }
  // Tested apart from the building's kind, so an item with no building can still start it.
  if (is_item(item_name, logic::item_cream)) impl_->start_cream(customer);
}

void CustomerActionController::start_special_action(const std::shared_ptr<logic::Customer>& customer,
                                                    const logic::Item& item) {
  start_special_action(customer, item.name());
}

}  // namespace corva::tidewell::gui
