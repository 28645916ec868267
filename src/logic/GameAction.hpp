/*
 * Defines the events by which the simulation tells the rest of the program what happened. A
 * factory fills a payload object with pointers and numbers, pairs it with a kind and returns a
 * GameAction, whose copies all share that one payload. A reader looks at kind() first, then calls
 * data() with the payload class that belongs to that kind and reads the fields directly. The
 * compiler does not check this match, so the enum, the name table, the payload classes and the
 * factories have to be changed together.
 */
#pragma once

#include <iosfwd>
#include <memory>

namespace corva::tidewell::logic {

// Declarations are enough here: a shared_ptr to an incomplete class can be stored, copied and
// released, because its deleter was fixed when it first took the object.
class BonusBase;
class Building;
class Customer;
class Item;
class Shark;
class SharkBonus;

// What happened in the simulation; the kind alone decides the payload class.
// Kinds 6, 8, 12, 13 and 14 have names but no payload, and nothing queues them.
enum GameActionKind : int {
  // The values double as indexes into the name table of the stream operator. A new kind goes
  // directly before game_action_kind_count, with its name at the end of that table; the count, now
  // 25, is not a kind itself.
  game_started = 0,
  customer_appeared = 1,
  customer_disappeared = 2,
  customer_start_operate = 3,
  customer_finish_operate = 4,
  customer_wants_to_leave = 5,
  customer_make_payment = 6,
  game_over = 7,
  new_customer_generated = 8,
  customer_served = 9,
  bonus_appeared = 10,
  bonus_disappeared = 11,
  mission_almost_over = 12,
  mission_time_over = 13,
  customer_took_bonus = 14,
  customer_visit_building = 15,
  customer_left_building = 16,
  seller_target_changed = 17,
  customer_wants_to_building = 18,
  customer_took_item = 19,
  customer_reject_item = 20,
  shark_wants_to_dive = 21,
  shark_select_customer = 22,
  shark_reset_customer = 23,
  customer_generate_order = 24,
  game_action_kind_count
};

// The base of every payload. Payloads keep their objects alive for as long
// as some copy of the action exists, so a removed customer can still be read
// from a late customer_disappeared.
class GameActionData {
 public:
  // Virtual, so that destroying a payload through a base pointer also releases the object pointers
  // held by the derived class.
  virtual ~GameActionData();
};

// One event of the simulation: a kind and a payload shared by every copy.
class GameAction {
 public:
  // Kind -1 with no payload: the filler of a batch buffer.
  GameAction();
  // Does not check that the payload's class fits the kind; the factories below supply matching
  // pairs.
  GameAction(GameActionKind kind, std::shared_ptr<GameActionData> payload);

  GameActionKind kind() const { return kind_; }
  // Empty for a default-made action. A copy of this pointer keeps the payload and its objects
  // alive after the action itself is gone.
  const std::shared_ptr<GameActionData>& payload() const { return payload_; }

  // The payload as the class of this action's kind; switch on the kind first.
  template <class Payload>
  const Payload& data() const {
    // Nothing is checked at run time: a class that does not fit the payload, or an empty payload,
    // is undefined behaviour. For customer_served the class is GameActionCustomerServed. The
    // reference is valid only while some owner of the payload remains.
    return static_cast<const Payload&>(*payload_);
  }

 private:
  // Copying an action copies this pointer, not the object, so a change made through it shows in
  // every copy.
  std::shared_ptr<GameActionData> payload_;
  GameActionKind kind_;
};

// The kind's name ("game_action_customer_appeared"), or "invalid_game_action"
// for a kind outside 0 to 24.
std::ostream& operator<<(std::ostream& stream, const GameAction& action);

// The payload classes, one per kind that is queued; the numbers follow the
// pointers.

class GameActionGameStarted : public GameActionData {};

// The payload of game_over; no result travels with it.
class GameActionMissionOver : public GameActionData {};

// Says only that the target changed; the new target is not included.
class GameActionSellerTargetChanged : public GameActionData {};

// The payload of the kinds that carry only a customer.
class GameActionCustomerData : public GameActionData {
 public:
  // explicit keeps a bare customer pointer from turning into a payload unnoticed.
  explicit GameActionCustomerData(const std::shared_ptr<Customer>& customer) : customer(customer) {}
  // data() returns a const payload, so a reader cannot make this point elsewhere, yet can still
  // change the customer it points to.
  std::shared_ptr<Customer> customer;
};

// Adds no field and takes over the base's constructor. This class and the five after it can also
// be read through data() as GameActionCustomerData, which suits code that handles their kinds
// alike.
class GameActionCustomerAppeared : public GameActionCustomerData {
 public:
  using GameActionCustomerData::GameActionCustomerData;
};
class GameActionCustomerDisappeared : public GameActionCustomerData {
 public:
  using GameActionCustomerData::GameActionCustomerData;
};
class GameActionCustomerStartOperate : public GameActionCustomerData {
 public:
  using GameActionCustomerData::GameActionCustomerData;
};
class GameActionCustomerFinishOperate : public GameActionCustomerData {
 public:
  using GameActionCustomerData::GameActionCustomerData;
};
class GameActionCustomerRejectItem : public GameActionCustomerData {
 public:
  using GameActionCustomerData::GameActionCustomerData;
};
class GameActionCustomerGenerateOrder : public GameActionCustomerData {
 public:
  using GameActionCustomerData::GameActionCustomerData;
};

// The payload of the kinds that carry a customer and a building.
class GameActionCustomerBuildingData : public GameActionData {
 public:
  GameActionCustomerBuildingData(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building)
      : customer(customer), building(building) {}
  std::shared_ptr<Customer> customer;
  std::shared_ptr<Building> building;
};

// This class and the next two differ only in type, so their customer and building can be read
// through GameActionCustomerBuildingData as well.
class GameActionCustomerVisitBuilding : public GameActionCustomerBuildingData {
 public:
  using GameActionCustomerBuildingData::GameActionCustomerBuildingData;
};
class GameActionCustomerLeftBuilding : public GameActionCustomerBuildingData {
 public:
  using GameActionCustomerBuildingData::GameActionCustomerBuildingData;
};
class GameActionCustomerWantsToBuilding : public GameActionCustomerBuildingData {
 public:
  using GameActionCustomerBuildingData::GameActionCustomerBuildingData;
};

class GameActionCustomerWantsToLeave : public GameActionData {
 public:
  // building and lounge have the same type, and so do the two counts; swapped arguments would
  // compile without a warning.
  GameActionCustomerWantsToLeave(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building,
                                 const std::shared_ptr<Building>& lounge, int orders_served, int orders_planned)
      : customer(customer), building(building), lounge(lounge), orders_served(orders_served),
        orders_planned(orders_planned) {}
  std::shared_ptr<Customer> customer;
  // Either may be empty.
  std::shared_ptr<Building> building;
  std::shared_ptr<Building> lounge;
  // Both counts are plain copies taken when the action was made, and they stay as they were
  // however late the action is read.
  int orders_served;
  int orders_planned;
};

class GameActionCustomerServed : public GameActionData {
 public:
  // Stores the counts as given and does not compare them with each other.
  GameActionCustomerServed(const std::shared_ptr<Customer>& customer, int orders_served, int orders_planned)
      : customer(customer), orders_served(orders_served), orders_planned(orders_planned) {}
  std::shared_ptr<Customer> customer;
  int orders_served;
  int orders_planned;
};

class GameActionCustomerTookItem : public GameActionData {
 public:
  GameActionCustomerTookItem(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building,
                             const std::shared_ptr<Item>& item)
      : customer(customer), building(building), item(item) {}
  std::shared_ptr<Customer> customer;
  std::shared_ptr<Building> building;
  // A pointer, not a snapshot: a late reader sees the item as it is then, not as it was when it
  // was taken.
  std::shared_ptr<Item> item;
};

// The payload of the two bonus kinds.
class GameActionBonusData : public GameActionData {
 public:
  // Known only as BonusBase here; a reader that needs a concrete bonus class has to determine it
  // first.
  explicit GameActionBonusData(const std::shared_ptr<BonusBase>& bonus) : bonus(bonus) {}
  std::shared_ptr<BonusBase> bonus;
};

class GameActionBonusAppeared : public GameActionBonusData {
 public:
  using GameActionBonusData::GameActionBonusData;
};
class GameActionBonusDisappeared : public GameActionBonusData {
 public:
  using GameActionBonusData::GameActionBonusData;
};

// Carries the Shark itself, whereas the other two shark payloads carry a SharkBonus and a
// customer.
class GameActionSharkWantsToDive : public GameActionData {
 public:
  explicit GameActionSharkWantsToDive(const std::shared_ptr<Shark>& shark) : shark(shark) {}
  std::shared_ptr<Shark> shark;
};

class GameActionSharkSelectCustomer : public GameActionData {
 public:
  GameActionSharkSelectCustomer(const std::shared_ptr<SharkBonus>& shark_bonus,
                                const std::shared_ptr<Customer>& customer, float fright_time)
      : shark_bonus(shark_bonus), customer(customer), fright_time(fright_time) {}
  std::shared_ptr<SharkBonus> shark_bonus;
  std::shared_ptr<Customer> customer;
  // Seconds of the fright that the shark bonus has just started.
  float fright_time;
};

// Has the same pointers as GameActionSharkSelectCustomer, but the classes are not related, so
// neither payload may be read as the other.
class GameActionSharkResetCustomer : public GameActionData {
 public:
  GameActionSharkResetCustomer(const std::shared_ptr<SharkBonus>& shark_bonus,
                               const std::shared_ptr<Customer>& customer)
      : shark_bonus(shark_bonus), customer(customer) {}
  std::shared_ptr<SharkBonus> shark_bonus;
  std::shared_ptr<Customer> customer;
};

// One factory per queued kind: the payload fields in order.
GameAction make_game_action_game_started();
// Here and in the factories below, pointers are stored unchecked: an empty argument gives an
// action with an empty field.
GameAction make_game_action_customer_appeared(const std::shared_ptr<Customer>& customer);
GameAction make_game_action_customer_disappeared(const std::shared_ptr<Customer>& customer);
GameAction make_game_action_customer_start_operate(const std::shared_ptr<Customer>& customer);
GameAction make_game_action_customer_finish_operate(const std::shared_ptr<Customer>& customer);
GameAction make_game_action_customer_wants_to_leave(const std::shared_ptr<Customer>& customer,
                                                    const std::shared_ptr<Building>& building,
                                                    const std::shared_ptr<Building>& lounge, int orders_served,
                                                    int orders_planned);
// Kind 7, game_over.
GameAction make_game_action_mission_over();
GameAction make_game_action_customer_served(const std::shared_ptr<Customer>& customer, int orders_served,
                                            int orders_planned);
GameAction make_game_action_bonus_appeared(const std::shared_ptr<BonusBase>& bonus);
GameAction make_game_action_bonus_disappeared(const std::shared_ptr<BonusBase>& bonus);
GameAction make_game_action_customer_visit_building(const std::shared_ptr<Customer>& customer,
                                                    const std::shared_ptr<Building>& building);
GameAction make_game_action_customer_left_building(const std::shared_ptr<Customer>& customer,
                                                   const std::shared_ptr<Building>& building);
GameAction make_game_action_seller_target_changed();
GameAction make_game_action_customer_wants_to_building(const std::shared_ptr<Customer>& customer,
                                                       const std::shared_ptr<Building>& building);
GameAction make_game_action_customer_took_item(const std::shared_ptr<Customer>& customer,
                                               const std::shared_ptr<Building>& building,
                                               const std::shared_ptr<Item>& item);
GameAction make_game_action_customer_reject_item(const std::shared_ptr<Customer>& customer);
GameAction make_game_action_shark_wants_to_dive(const std::shared_ptr<Shark>& shark);
// The bonus comes before the customer, as in the reset factory below; the other factories that
// take a customer put it first.
GameAction make_game_action_shark_select_customer(const std::shared_ptr<SharkBonus>& shark_bonus,
                                                  const std::shared_ptr<Customer>& customer, float fright_time);
GameAction make_game_action_shark_reset_customer(const std::shared_ptr<SharkBonus>& shark_bonus,
                                                 const std::shared_ptr<Customer>& customer);
GameAction make_game_action_customer_generate_order(const std::shared_ptr<Customer>& customer);

}  // namespace corva::tidewell::logic
