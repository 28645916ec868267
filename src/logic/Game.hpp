#pragma once

#include <functional>
#include <memory>

namespace corva::tidewell::logic {

class Building;
class Buildings;
class Cleaner;
class Customer;
class CustomerOrder;
class CustomerRouter;
class CustomerWavesManager;
class GameAction;
class GameCreator;
class Item;
class ItemHolder;
class ItemSystem;
class MissionBase;
class Obj;
class OrdersController;
class Rescuer;
class Seller;
class SellerTarget;
struct GameParameters;
struct Wave;

// The simulation of one level, with no drawing and no input. The interface
// fills it once through a GameCreator (start) and then, every frame, takes
// the queued game actions, hands them to process_actions (and to the session
// and its listeners), and calls update. An action queued during a frame is
// processed at the start of the next one.
class Game {
 public:
  // Fills an order for a customer at a building; the interface's order
  // generator. Returns 1 when it filled the order.
  using OrderCallback = std::function<int(const std::shared_ptr<Customer>& customer,
                                          const std::shared_ptr<Building>& building, CustomerOrder& order, int)>;

  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  // Lets the creator fill the game, then adds the staff and the buildings to
  // the objects, queues game_started and sets up the bonus controllers.
  void start(GameCreator& creator);
  // One step of dt seconds; nothing before start or while paused.
  void update(float dt);
  // Pausing counts: two pauses need two resumes.
  void pause();
  void resume();
  bool is_paused() const;
  bool is_started() const;
  // Back to the state before start; the parameters, the order callback, the
  // rescuer and the cleaner stay.
  void reset();

  void add_action(const GameAction& action);
  int actions_count() const;
  // Moves the first min(n, queued) actions into `out`; returns how many.
  int take_actions(GameAction* out, int n);
  void process_actions(const GameAction* actions, int n);

  const std::shared_ptr<MissionBase>& mission() const;
  Buildings& buildings();
  const std::shared_ptr<Seller>& seller() const;
  const std::shared_ptr<Rescuer>& rescuer() const;
  // May be the seller itself.
  const std::shared_ptr<Cleaner>& cleaner() const;
  CustomerWavesManager& customer_waves_manager();
  CustomerRouter& customer_router();
  OrdersController& orders_controller();
  SellerTarget& seller_target();
  const GameParameters& parameters() const;

  void set_parameters(const GameParameters& parameters);
  void set_mission(const std::shared_ptr<MissionBase>& mission);
  void set_seller(const std::shared_ptr<Seller>& seller);
  void set_rescuer(const std::shared_ptr<Rescuer>& rescuer);
  void set_cleaner(const std::shared_ptr<Cleaner>& cleaner);
  void set_buildings(const std::shared_ptr<Building>* buildings, int n);
  // Adds all of `items` to the holder's items, or none when they do not fit.
  void put_items(const ItemSystem& items, const std::shared_ptr<ItemHolder>& holder);
  void add_waves(const Wave* waves, int n);
  void set_order_callback(const OrderCallback& callback);

  // Objects in the list are stepped by update; attach and detach give an
  // object the game (or take it away) without listing it.
  void add_object(const std::shared_ptr<Obj>& object);
  void remove_object(const std::shared_ptr<Obj>& object);
  void attach(const std::shared_ptr<Obj>& object);
  void detach(const std::shared_ptr<Obj>& object);

  // Offers the holder's items to the customer.
  bool give_items(const std::shared_ptr<ItemHolder>& holder, const std::shared_ptr<Customer>& customer);
  // Moves the item from the seller or the cleaner, whichever holds it, to
  // the target; false when neither does or the target is full.
  bool move_item_to(const std::shared_ptr<Item>& item, ItemHolder& target);
  // Adds a copy of the item to the target, which the copy is returned from;
  // empty when the target is full. The item stays where it is.
  std::shared_ptr<Item> copy_item_to(const std::shared_ptr<Item>& item, ItemHolder& target);
  // The order callback's answer, or 0 without a callback.
  int generate_order(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building,
                     CustomerOrder& order, int value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
