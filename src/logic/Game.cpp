/*
 * Runs one level: it owns the objects, the managers and the queue of actions that links them.
 * start lets the creator fill the game and then lists and registers what it was given. Each update
 * lets a customer appear, steps the objects and then the managers, and what happens there is
 * queued with add_action. The caller fetches the queue with take_actions and brings it back
 * through process_actions, where the game reacts first and the managers after it. Objects removed
 * during a frame are kept alive until that frame ends, because the frame steps them through raw
 * pointers.
 */
#include "logic/Game.hpp"

#include <algorithm>
#include <deque>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/math/random.hpp"
#include "logic/BonusManager.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/CustomerBonusesController.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameParameters.hpp"
#include "logic/GameSetup.hpp"
#include "logic/Item.hpp"
#include "logic/MissionBase.hpp"
#include "logic/OrdersController.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/SellerTarget.hpp"
#include "logic/SharkBonusController.hpp"
#include "logic/weighted_choice.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Game", corva::log_channel_info, 0);

namespace {

// Tests for exact equality, so it counts on a holder never having more items than its capacity:
// with a capacity of 3, two items leave room and three do not.
bool is_full(const ItemHolder& holder) {
  return holder.items().size() == static_cast<unsigned int>(holder.items().capacity());
}

}  // namespace

// Members are destroyed in the reverse order of their declaration.
struct Game::Impl {
  // The members receive the game while its own impl pointer is not yet set, so their constructors
  // may store the pointer but must not call the game through it.
  explicit Impl(Game* game)
      : owner(game), bonus_manager(game), customer_waves(game), buildings(game), orders_controller(game),
        customer_router(game), seller_target(game) {}

  Game* owner;
  BonusManager bonus_manager;
  int pause_count = 0;
  bool started = false;
  std::shared_ptr<MissionBase> mission;
  float elapsed = 0;
  GameParameters parameters;
  std::vector<std::shared_ptr<Obj>> objects;
  // While a frame runs: the objects listed when it began, which it steps,
  // and those of them that left the list meanwhile, which live on to the end
  // of the frame as they did in the frame's own copy of the list.
  bool in_frame = false;
  std::vector<Obj*> frame_objects;
  std::vector<std::pair<std::size_t, std::shared_ptr<Obj>>> left_in_frame;
  std::deque<GameAction> actions;
  OrderCallback order_callback;
  bool over = false;
  // Declared after objects and so destroyed before them: its destructor takes its pointer back
  // from customers that the list may still own.
  CustomerWavesManager customer_waves;
  Buildings buildings;
  std::shared_ptr<Seller> seller;
  std::shared_ptr<Rescuer> rescuer;
  std::shared_ptr<Cleaner> cleaner;
  std::vector<std::shared_ptr<ItemHolder>> item_holders;
  OrdersController orders_controller;
  CustomerRouter customer_router;
  SellerTarget seller_target;

  // Plain pointers are enough here, since keep_to_frame_end holds on to whatever leaves the list
  // before end_frame. Objects added after this point are not in the copy and get their first step
  // in the next frame.
  void begin_frame() {
    in_frame = true;
    frame_objects.clear();
    for (const auto& object : objects) frame_objects.push_back(object.get());
  }

  // An object that leaves the list while a frame steps it stays until the frame ends.
  void keep_to_frame_end(const std::shared_ptr<Obj>& object) {
    if (!in_frame) return;
    // Searched from the back, so the distance to rend gives the index plus one: in a list of 5, an
    // object at index 3 is 4 away from rend and is stored with 3. An object added since the frame
    // began is not found and needs no keeping.
    const auto last = std::find(frame_objects.rbegin(), frame_objects.rend(), object.get());
    if (last != frame_objects.rend())
      left_in_frame.emplace_back(static_cast<std::size_t>(frame_objects.rend() - last - 1), object);
  }

  // The objects that left go in the order of the list the frame began with.
  void end_frame() {
    // Cleared first, so that an object removed by a destructor during the clear below is not
    // appended to the vector being emptied.
    in_frame = false;
    std::stable_sort(left_in_frame.begin(), left_in_frame.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    left_in_frame.clear();
    frame_objects.clear();
  }

  // The cleaner may be the seller itself; the search keeps such a holder from being listed twice.
  void register_item_holder(const std::shared_ptr<ItemHolder>& holder) {
    if (std::find(item_holders.begin(), item_holders.end(), holder) == item_holders.end())
      item_holders.push_back(holder);
  }

  // Reads the shark settings once per start, after the creator has filled the game; parameters set
  // later no longer decide whether that controller exists.
  void add_bonus_controllers() {
    if (parameters.shark_bonus_enabled != 0) {
      const auto sharks = std::make_shared<SharkBonusController>(&bonus_manager);
      if (!parameters.shark_waves.empty())
        sharks->set_waves(parameters.shark_waves.data(), static_cast<int>(parameters.shark_waves.size()));
      bonus_manager.add_controller(sharks);
    }
    bonus_manager.add_controller(std::make_shared<CustomerBonusesController>(&bonus_manager));
  }

  // At most one customer appears per step.
  void let_next_customer_appear() {
    // Runs before begin_frame, so the new customer is stepped in the same frame. Its action is
    // only queued, so by the time it is processed the customer already carries its bonus, if it
    // got one.
    const std::shared_ptr<Customer> customer = customer_waves.next_customer();
    if (!customer) return;
    owner->add_object(customer);
    owner->add_action(make_game_action_customer_appeared(customer));
    give_bonus(*customer);
  }

  // The customer carries the bonus; the customer-bonuses controller makes
  // the active bonus when the customer heads for a cloakroom.
  void give_bonus(Customer& customer) {
    const float x = corva::math::random_float(0, 1);
    // With a probability of 0.25, a draw of 0.4 ends here and a draw of 0.1 goes on to choose a
    // kind.
    if (parameters.customer_bonus_probability < x) return;
    const int kind = weighted_choice(parameters.bonus_kind_weights);
    if (kind == -1) return;
    const auto bonus_kind = static_cast<bonus::BonusKind>(kind);
    // The chosen number indexes both the weights and the settings, so the two must follow the
    // order of BonusKind.
    add_property<CustomerBonusProperty>(customer, bonus_kind, parameters.bonus_parameters[bonus_kind]);
  }

  // A game without a mission never ends by its mission.
  void check_game_over() {
    // The flag makes the mission's end be queued once only. Afterwards update still steps
    // everything, but lets no new customer appear.
    if (over || !mission || !mission->is_over()) return;
    owner->add_action(make_game_action_mission_over());
    over = true;
  }

  void apply_action(const GameAction& action) {
    channel << "Apply action: " << action << std::endl;
    switch (action.kind()) {
      case game_started:
        customer_waves.start();
        break;
      case customer_disappeared:
        customer_waves.remove_customer(action.data<GameActionCustomerDisappeared>().customer);
        break;
      default:
        break;
    }
  }

  // The first registered holder wins, which is the seller. The raw pointer stays good while
  // item_holders keeps the holder.
  ItemHolder* holder_of(const std::shared_ptr<Item>& item) const {
    for (const auto& holder : item_holders)
      if (holder->items().contains_item(item)) return holder.get();
    return nullptr;
  }
};

Game::Game() : impl(std::make_unique<Impl>(this)) {}
Game::~Game() = default;

void Game::start(GameCreator& creator) {
  GameSetup setup(this);
  creator.on_create(setup);

  // Every level has a seller; the creators always set one.
  impl->objects.push_back(impl->seller);
  // Dereferenced without a check, so a creator that sets no seller breaks the start here.
  impl->seller->set_game(this);
  if (impl->rescuer) add_object(impl->rescuer);
  // A cleaner that is also the seller is already listed; a second entry would step it twice per
  // frame.
  if (impl->cleaner && impl->cleaner != impl->seller) add_object(impl->cleaner);
  // Queued ahead of the buildings, so any action a building causes while it is added comes after
  // it.
  add_action(make_game_action_game_started());
  for (const auto& building : impl->buildings) add_object(building);

  impl->register_item_holder(impl->seller);
  if (impl->cleaner) impl->register_item_holder(impl->cleaner);
  impl->add_bonus_controllers();
  impl->started = true;
}

void Game::update(float dt) {
  if (!impl->started || impl->pause_count > 0) return;
  impl->elapsed += dt;
  if (!impl->over) impl->let_next_customer_appear();
  // An object's step may add or remove objects; step those listed now.
  impl->begin_frame();
  // Ends the frame on every way out, exceptions included, and only after the managers and the
  // mission have run, so objects removed by those are kept as well.
  struct Frame {
    Impl& impl;
    ~Frame() { impl.end_frame(); }
  } frame{*impl};
  // An object removed by an earlier one is still stepped in this frame, although it is already
  // detached and has lost its properties.
  for (Obj* object : impl->frame_objects) object->update_all(dt);
  impl->bonus_manager.update(dt);
  // Comes after the objects, so a departure noted during their steps is queued in this same frame.
  impl->customer_waves.update(dt);
  impl->buildings.update(dt);
  impl->orders_controller.update(dt);
  impl->customer_router.update(dt);
  if (impl->mission) impl->mission->update(dt);
  impl->check_game_over();
}

void Game::pause() { ++impl->pause_count; }
void Game::resume() { --impl->pause_count; }
bool Game::is_paused() const { return impl->pause_count > 0; }
bool Game::is_started() const { return impl->started; }

void Game::reset() {
  for (const auto& object : impl->objects) object->detach();
  for (const auto& object : impl->objects) object->clear_properties();
  // A reset can come from inside a frame, whose raw pointers must outlive the clearing of the
  // list.
  for (const auto& object : impl->objects) impl->keep_to_frame_end(object);
  impl->objects.clear();
  // Emptied after the objects are detached, so actions queued by those detaches are dropped too.
  impl->actions.clear();
  impl->mission.reset();
  impl->seller.reset();
  impl->bonus_manager.reset();
  impl->item_holders.clear();
  impl->customer_waves.reset();
  impl->buildings.clear();
  impl->elapsed = 0;
  impl->started = false;
  impl->pause_count = 0;
  impl->over = false;
}

void Game::add_action(const GameAction& action) {
  channel << "Action added: " << action << std::endl;
  impl->actions.push_back(action);
}

int Game::actions_count() const { return static_cast<int>(impl->actions.size()); }

int Game::take_actions(GameAction* out, int n) {
  // A negative n takes nothing. With 3 queued, n = 10 takes 3, and n = 2 leaves the third at the
  // front for the next call.
  const int taken = std::max(0, std::min(n, actions_count()));
  for (int index = 0; index < taken; ++index) {
    out[index] = std::move(impl->actions.front());
    impl->actions.pop_front();
  }
  return taken;
}

void Game::process_actions(const GameAction* actions, int n) {
  // The game works through the whole batch before the managers see any of it, so they meet
  // customer_disappeared when the customer has already been taken out of the objects.
  for (int index = 0; index < n; ++index) impl->apply_action(actions[index]);
  impl->bonus_manager.process_actions(actions, n);
  impl->customer_router.process_actions(actions, n);
  impl->orders_controller.process_actions(actions, n);
  if (impl->mission) impl->mission->process_actions(actions, n);
}

const std::shared_ptr<MissionBase>& Game::mission() const { return impl->mission; }
Buildings& Game::buildings() { return impl->buildings; }
const std::shared_ptr<Seller>& Game::seller() const { return impl->seller; }
const std::shared_ptr<Rescuer>& Game::rescuer() const { return impl->rescuer; }
const std::shared_ptr<Cleaner>& Game::cleaner() const { return impl->cleaner; }
CustomerWavesManager& Game::customer_waves_manager() { return impl->customer_waves; }
CustomerRouter& Game::customer_router() { return impl->customer_router; }
OrdersController& Game::orders_controller() { return impl->orders_controller; }
SellerTarget& Game::seller_target() { return impl->seller_target; }
const GameParameters& Game::parameters() const { return impl->parameters; }

void Game::set_parameters(const GameParameters& parameters) { impl->parameters = parameters; }

void Game::set_mission(const std::shared_ptr<MissionBase>& mission) {
  impl->mission = mission;
  if (mission) mission->set_game(this);
}

// Only stores the pointer: listing, stepping and registering as an item holder happen in start.
void Game::set_seller(const std::shared_ptr<Seller>& seller) { impl->seller = seller; }
void Game::set_rescuer(const std::shared_ptr<Rescuer>& rescuer) { impl->rescuer = rescuer; }
void Game::set_cleaner(const std::shared_ptr<Cleaner>& cleaner) { impl->cleaner = cleaner; }
void Game::set_buildings(const std::shared_ptr<Building>* buildings, int n) { impl->buildings.set(buildings, n); }

void Game::put_items(const ItemSystem& items, const std::shared_ptr<ItemHolder>& holder) {
  holder->items().add_all(items);
}

void Game::add_waves(const Wave* waves, int n) { impl->customer_waves.add_waves(waves, n); }
void Game::set_order_callback(const OrderCallback& callback) { impl->order_callback = callback; }

void Game::add_object(const std::shared_ptr<Obj>& object) {
  impl->objects.push_back(object);
  object->set_game(this);
}

void Game::remove_object(const std::shared_ptr<Obj>& object) {
  object->detach();
  object->clear_properties();
  // Must precede the erase, which may drop the last owner while the running frame still points at
  // the object.
  impl->keep_to_frame_end(object);
  std::erase(impl->objects, object);
}

void Game::attach(const std::shared_ptr<Obj>& object) { object->set_game(this); }
void Game::detach(const std::shared_ptr<Obj>& object) { object->detach(); }

bool Game::give_items(const std::shared_ptr<ItemHolder>& holder, const std::shared_ptr<Customer>& customer) {
  return customer->offer_items(holder->items());
}

bool Game::move_item_to(const std::shared_ptr<Item>& item, ItemHolder& target) {
  ItemHolder* const holder = impl->holder_of(item);
  // Checked before the item is taken out, so a refused move loses nothing. A full target refuses
  // even an item that it holds itself.
  if (!holder || is_full(target)) return false;
  holder->items().remove(item);
  target.items().add(item);
  return true;
}

std::shared_ptr<Item> Game::copy_item_to(const std::shared_ptr<Item>& item, ItemHolder& target) {
  if (is_full(target)) return nullptr;
  const auto copy = std::make_shared<Item>(*item);
  target.items().add(copy);
  return copy;
}

int Game::generate_order(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building,
                         CustomerOrder& order, int value) {
  // Calling an empty std::function would throw, hence the test.
  return impl->order_callback ? impl->order_callback(customer, building, order, value) : 0;
}

}  // namespace corva::tidewell::logic
