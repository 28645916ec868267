#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Customer;
class Game;
class Item;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class PositionsNavigator;
class SubjectSpecialActionControllerBase;

// The customer animation action that plays during the special action of the
// item kind of that name (rides, the aquapark, the playground); -1 for a
// kind without one.
int special_action_of_item(const std::string& item_name);

// Runs the scripted actions of all customers of a level, at most one per
// customer: timed actions (a pose held in place for a time, then the
// customer's action before it is shown again) and the special actions of
// the items customers take (the walk to a ride, the ride, the playground,
// the cream on a lounge), whose end serves the customer through the game's
// customer router. A new action ends an interruptible running one first
// (its finish runs) and is dropped while a non-interruptible one runs.
// Game thread only.
class CustomerActionController {
 public:
  using Callback = std::function<void()>;
  // Sends the customer walking to the point; on_arrival runs once it is
  // there. The desktop's walk of a subject.
  using WalkCustomer = std::function<void(const std::shared_ptr<logic::Customer>& customer,
                                          const math::Point2<float>& point, Callback on_arrival)>;

  // For start_action_for: a hold that lasts until the action is removed or
  // an interruptible start ends it. Any other duration of 0 or less ends at
  // the next update.
  static constexpr float hold_until_stopped = std::numeric_limits<float>::infinity();

  // game, session and navigator: the level's, not owned; they outlive the
  // controller.
  CustomerActionController(logic::Game& game, core::Session& session, const PositionsNavigator& navigator,
                           WalkCustomer walk_customer);
  // Releases every running action without ending it.
  ~CustomerActionController();
  CustomerActionController(const CustomerActionController&) = delete;
  CustomerActionController& operator=(const CustomerActionController&) = delete;

  // Advances every running action; ended ones are forgotten afterwards.
  void update(float dt);

  bool has_action(const std::shared_ptr<logic::Customer>& customer) const;
  bool is_interruptible(const std::shared_ptr<logic::Customer>& customer) const;
  // The running action of the customer (a hold or a ride), for reading only;
  // empty when it has none.
  std::shared_ptr<const SubjectSpecialActionControllerBase> running_action(
      const std::shared_ptr<logic::Customer>& customer) const;
  // The customer's running action is a ride or the aquapark, not a timed
  // action.
  bool runs_special_action(const std::shared_ptr<logic::Customer>& customer) const;
  // Ends an interruptible action (its finish runs) and forgets the entry. A
  // non-interruptible one is forgotten without its finish: the customer
  // stays frozen in its action and the callback never runs.
  void remove_action(const std::shared_ptr<logic::Customer>& customer);

  // Timed actions. The action and the restore action are
  // CustomerAnimationActionId values; a restore action of -1 (and the forms
  // without one) show again, at the end, the action the customer shows at
  // the start. One play lasts the action's play time in the direction the
  // customer walks in. The callback may be empty.
  void start_action_for(const std::shared_ptr<logic::Customer>& customer, int action, float duration,
                        Callback callback);
  void start_action_for(const std::shared_ptr<logic::Customer>& customer, int action, int restore, float duration,
                        Callback callback);
  void start_action(const std::shared_ptr<logic::Customer>& customer, int action, bool interruptible,
                    Callback callback);
  void start_action(const std::shared_ptr<logic::Customer>& customer, int action, Callback callback);
  void start_action(const std::shared_ptr<logic::Customer>& customer, int action, int restore, Callback callback);

  // The special action of the item that the customer has taken, by the kind
  // of the first building of the game that offers it: a walk to the item's
  // start position, then the ride (bathing, rolling and aquapark buildings);
  // a hold at the playground; a lie on the lounge for the cream. Nothing for
  // other items.
  void start_special_action(const std::shared_ptr<logic::Customer>& customer, const std::string& item_name);
  void start_special_action(const std::shared_ptr<logic::Customer>& customer, const logic::Item& item);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
