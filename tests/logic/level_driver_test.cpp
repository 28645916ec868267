// A whole level run headless: a test creator fills the game with the numbers
// of the sample level "driftwood-cove/level-05" (content/data/levels-xml and
// content/xml), and a scripted player stands in for the interface: it seats
// customers, walks them with fixed delays, fills their orders, fetches the
// items, runs the rides and hits the shark. The game actions of the run are
// compared with a golden trace.
//
// After an intended change of the simulation, rewrite the trace with
//   UPDATE_GOLDEN=1 logic_tests --gtest_filter='LevelDriver.*'
// and read the difference before keeping it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/FreezeMoodBonusParameters.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameParameters.hpp"
#include "logic/GameSetup.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/SellerSpeedBonusParameters.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkDontScareBonusParameters.hpp"
#include "support/TempFolder.hpp"
#include "platform/crt_random.hpp"

namespace {

using namespace corva::tidewell::logic;

constexpr float frame_seconds = 0.1f;

std::shared_ptr<Building> building(BuildingKind kind, const std::string& id, int number,
                                   std::initializer_list<const char*> items) {
  auto made = std::make_shared<Building>(kind, id, number);
  for (const char* name : items) {
    auto item = std::make_shared<Item>(name);
    // Shelf items stay: customers and the seller get copies.
    add_property<ItemNormalProperty>(*item)->set_retained(true);
    made->items().add(item);
  }
  return made;
}

// driftwood-cove/level-05 as the level assembly would hand it over: the
// beach's building counts with the first building id of each kind, the
// level's shares, waves, shark settings and customer bonuses.
class SampleLevel : public GameCreator {
 public:
  explicit SampleLevel(float time_limit) {
    GameParameters& p = parameters;
    float sum = 0;
    for (const auto& [kind, share] : std::vector<std::pair<CustomerKind, float>>{
             {customer_woman, 0.2f}, {customer_fatman, 0.15f}, {customer_glamour, 0.1f}, {customer_girl, 0.12f},
             {customer_boy, 0.13f}, {customer_oldman, 0.3f}})
      p.customer_kind_weights[sum += share] = kind;
    p.mood_thresholds = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    p.building_kind_weights = {{building_cloakroom, 0.1f}, {building_lounge, 0.3f}, {building_bathing, 0.2f},
                               {building_souvenir, 0.1f},  {building_playground, 0.1f}, {building_food, 0.2f}};
    p.building_customer_capacity = {{"float-shack", 2}, {"sand-pit", 2}};
    // inc-money 2, seller-speed 1, shark-dont-scare 2, freeze-mood 1, as running sums of the shares.
    p.bonus_kind_weights = {{2 / 6.0f, bonus::bonus_inc_money},
                            {3 / 6.0f, bonus::bonus_seller_speed},
                            {5 / 6.0f, bonus::bonus_shark_dont_scare},
                            {6 / 6.0f, bonus::bonus_freeze_mood}};
    p.customer_bonus_probability = 0.4f;
    p.first_wave_delay = 3;
    p.customer_idle_time_min = 2;
    p.customer_idle_time_max = 9;
    p.customer_orders_min = 1;
    p.customer_orders_max = 3;
    p.shark_fear_time = {3, 5};
    p.shark_scare_cycles = {2, 4};
    p.shark_damage_hits = 2;
    p.shark_speed = 55;
    p.shark_bonus_enabled = 1;
    p.shark_afraid_n_customers = 2;
    p.shark_waves = {Wave(0, 0, 60), Wave(1, 1, 70), Wave(1, 1, 60), Wave(1, 1, 50)};
    p.bonus_parameters = {
        {bonus::bonus_inc_money, std::make_shared<IncMoneyBonusParameters>(12, 2)},
        {bonus::bonus_seller_speed, std::make_shared<SellerSpeedBonusParameters>(10, 1.5f)},
        {bonus::bonus_shark_dont_scare, std::make_shared<SharkDontScareBonusParameters>(15)},
        {bonus::bonus_freeze_mood, std::make_shared<FreezeMoodBonusParameters>(10)},
    };
    for (int wave = 0; wave < 12; ++wave) waves.emplace_back(2, 3, wave < 2 ? 12.0f : 16.0f);

    buildings.push_back(building(building_cloakroom, "changing-booth", 0, {}));
    for (int number = 0; number < 4; ++number)
      buildings.push_back(building(building_lounge, "deck-chair", number, {"cream", "umbrella-open"}));
    buildings.push_back(building(building_bathing, "float-shack", 0, {"rubber-ring", "matrass"}));
    buildings.push_back(building(building_souvenir, "shell-stand", 0, {"souvenir"}));
    buildings.push_back(building(building_playground, "sand-pit", 0, {"playground"}));
    buildings.push_back(building(building_food, "water-cart", 0, {"mineral-water", "juice"}));
    buildings.push_back(building(building_tower, "lifeguard-chair", 0, {}));

    mission = std::make_shared<ServedCustomerKindMission>(customer_oldman, 6);
    mission->set_time_limit(time_limit);
  }

  void on_create(GameSetup& setup) override {
    setup.set_parameters(parameters);
    setup.set_mission(mission);
    setup.set_seller(seller);
    setup.set_rescuer(std::make_shared<Rescuer>());
    setup.set_cleaner(std::make_shared<CleaningWoman>());
    setup.set_buildings(buildings.data(), static_cast<int>(buildings.size()));
    setup.add_waves(waves.data(), static_cast<int>(waves.size()));
  }

  GameParameters parameters;
  std::vector<Wave> waves;
  std::vector<std::shared_ptr<Building>> buildings;
  std::shared_ptr<ServedCustomerKindMission> mission;
  std::shared_ptr<Seller> seller = std::make_shared<Seller>();
};

bool is_ride(const std::shared_ptr<Building>& building) {
  return building && (building->kind() == building_playground || building->kind() == building_aquapark);
}

// The items whose taking the router does not count as service: the
// interface plays them (a bath, a ride, the cream) and ends them as service.
bool is_activity(const std::string& item) {
  const ItemKind kind = item_kind_type_of(item);
  return kind <= item_parachute || kind == item_cream || kind == item_aquapark || kind == item_playground;
}

// What the interface would do, with fixed delays in place of walking and
// animation.
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(Game& game) : game_(game) {
    game_.set_order_callback([](const std::shared_ptr<Customer>&, const std::shared_ptr<Building>& building,
                                CustomerOrder& order, int) {
      // The item of the building that the customer has taken least often is
      // not known here; the first one does for a script.
      CustomerRequestTags wanted;
      wanted.add_tag((*building->items().begin())->name());
      order = CustomerOrder(building->kind());
      order.add_request(CustomerRequest(wanted));
      return 1;
    });
  }

  void see(const GameAction& action) {
    switch (action.kind()) {
      case customer_appeared:
        action.data<GameActionCustomerAppeared>().customer->set_waiting_time(24);
        break;
      case customer_wants_to_building: {
        const auto& wish = action.data<GameActionCustomerWantsToBuilding>();
        if (!wish.building) break;
        game_.customer_router().leave_building(wish.customer);
        later(2, wish.customer, [this, wish] { game_.customer_router().visit_building(wish.customer, wish.building); });
        break;
      }
      case customer_visit_building: {
        const auto& visit = action.data<GameActionCustomerVisitBuilding>();
        if (visit.building->kind() == building_cloakroom) walk_to_lounge(visit.customer);
        if (visit.building->kind() == building_lounge) visit.building->set_ready();
        if (is_ride(visit.building)) play_activity(visit.customer);
        break;
      }
      case customer_generate_order: {
        const auto customer = action.data<GameActionCustomerGenerateOrder>().customer;
        later(3, customer, [this, customer] { deliver(customer); });
        break;
      }
      case customer_took_item: {
        const auto& took = action.data<GameActionCustomerTookItem>();
        const std::string item = took.item->name();
        if (is_activity(item) && item != "aquapark" && item != "playground") play_activity(took.customer);
        break;
      }
      case customer_wants_to_leave: {
        const auto customer = action.data<GameActionCustomerWantsToLeave>().customer;
        leaving_.insert(customer);
        later(3, nullptr, [customer] { customer->set_left(); });
        break;
      }
      case bonus_appeared: {
        const auto shark = std::dynamic_pointer_cast<SharkBonus>(action.data<GameActionBonusAppeared>().bonus);
        if (shark) approach(shark);
        break;
      }
      case shark_wants_to_dive: {
        const auto shark = action.data<GameActionSharkWantsToDive>().shark;
        later(1.5f, nullptr, [shark] { shark->set_dived(); });
        break;
      }
      default:
        break;
    }
  }

  // The interface's own step: due script events, then seating.
  void step(float now) {
    now_ = now;
    while (!events_.empty() && events_.begin()->first.first <= now) {
      const auto event = events_.begin()->second;
      events_.erase(events_.begin());
      event();
    }
    seat_next_customer();
  }

 private:
  using Event = std::function<void()>;

  // Runs the event after `seconds`, unless the customer has begun to leave.
  void later(float seconds, const std::shared_ptr<Customer>& customer, Event event) {
    if (customer) {
      event = [this, customer, event] {
        if (!leaving_.count(customer)) event();
      };
    }
    events_.emplace(std::make_pair(now_ + seconds, ++sequence_), std::move(event));
  }

  void seat_next_customer() {
    std::shared_ptr<Customer> first;
    CustomerRouter& router = game_.customer_router();
    const int cloakrooms = game_.buildings().count_of_kind(building_cloakroom);
    const int busy = router.followers_of_kind_count(building_cloakroom) + router.visitors_of_kind_count(building_cloakroom);
    if (router.has_free_lounge() && busy < cloakrooms && router.waiting_line(&first, 1) == 1)
      router.welcome_customer(first);
  }

  void walk_to_lounge(const std::shared_ptr<Customer>& customer) {
    later(1.5f, customer, [this, customer] {
      CustomerRouter& router = game_.customer_router();
      router.leave_building(customer);
      const auto lounge = router.lounge_of(customer);
      later(2, customer, [this, customer, lounge] { game_.customer_router().visit_building(customer, lounge); });
    });
  }

  void play_activity(const std::shared_ptr<Customer>& customer) {
    game_.customer_router().begin_special_action(customer);
    later(4, customer, [this, customer] { game_.customer_router().finish_special_action(customer); });
  }

  // The seller fetches the wanted item and offers it; what is refused goes back.
  void deliver(const std::shared_ptr<Customer>& customer) {
    if (customer->order().unserved_count() == 0) return;
    const auto item = std::make_shared<Item>(customer->order().wanted_tag());
    add_property<ItemNormalProperty>(*item);
    game_.seller()->items().add(item);
    game_.give_items(game_.seller(), customer);
    game_.seller()->items().remove(item);
  }

  // The shark swims in, starts hunting, and is hit every few seconds.
  void approach(const std::shared_ptr<SharkBonus>& shark) {
    shark->suspend();
    later(2, nullptr, [this, shark] {
      shark->resume();
      shark->restart_scare_timer();
      hit_later(shark);
    });
  }

  void hit_later(const std::shared_ptr<SharkBonus>& shark) {
    later(6, nullptr, [this, shark] {
      if (shark->shark()->hits() == shark->shark()->max_hits()) return;
      shark->shark()->add_hit();
      hit_later(shark);
    });
  }

  Game& game_;
  float now_ = 0;
  int sequence_ = 0;
  std::map<std::pair<float, int>, Event> events_;
  std::set<std::shared_ptr<Customer>, ObjIdentityLess> leaving_;
};

// The text form of a trace line's objects: customers numbered in order of
// appearance, buildings by id and number.
class TraceWriter {
 public:
  std::string line(int frame, const GameAction& action) {
    std::ostringstream text;
    text << frame / 10 << '.' << frame % 10 << ' ' << action;
    switch (action.kind()) {
      case customer_appeared:
      case customer_disappeared:
      case customer_start_operate:
      case customer_finish_operate:
      case customer_reject_item:
      case customer_generate_order:
        text << ' ' << customer(action.data<GameActionCustomerData>().customer);
        break;
      case customer_visit_building:
      case customer_left_building:
      case customer_wants_to_building: {
        const auto& data = action.data<GameActionCustomerBuildingData>();
        text << ' ' << customer(data.customer) << ' ' << where(data.building);
        break;
      }
      case customer_wants_to_leave: {
        const auto& data = action.data<GameActionCustomerWantsToLeave>();
        text << ' ' << customer(data.customer) << ' ' << where(data.building) << ' ' << where(data.lounge) << ' '
             << data.orders_served << '/' << data.orders_planned;
        break;
      }
      case customer_served: {
        const auto& data = action.data<GameActionCustomerServed>();
        text << ' ' << customer(data.customer) << ' ' << data.orders_served << '/' << data.orders_planned;
        break;
      }
      case customer_took_item: {
        const auto& data = action.data<GameActionCustomerTookItem>();
        text << ' ' << customer(data.customer) << ' ' << where(data.building) << ' ' << data.item->name();
        break;
      }
      case bonus_appeared:
      case bonus_disappeared:
        text << ' ' << bonus::name_of(action.data<GameActionBonusData>().bonus->kind());
        break;
      case shark_select_customer: {
        const auto& data = action.data<GameActionSharkSelectCustomer>();
        text << ' ' << customer(data.customer) << ' ' << data.fright_time;
        break;
      }
      case shark_reset_customer:
        text << ' ' << customer(action.data<GameActionSharkResetCustomer>().customer);
        break;
      default:
        break;
    }
    return text.str();
  }

 private:
  std::string customer(const std::shared_ptr<Customer>& who) {
    const auto [entry, added] = numbers_.emplace(who->serial(), static_cast<int>(numbers_.size()) + 1);
    return "c" + std::to_string(entry->second) + ":" + name_of(who->kind());
  }

  static std::string where(const std::shared_ptr<Building>& building) {
    return building ? building->name() + "#" + std::to_string(building->number()) : "-";
  }

  std::map<std::uint64_t, int> numbers_;
};

struct LevelRun {
  std::vector<std::string> trace;
  bool over = false;
  int served_oldmen = 0;
};

// Plays the level frame by frame, as the desktop does, until game_over has
// been seen or the time is up.
LevelRun play(SampleLevel& level, float seconds) {
  test_support::TempFolder folder;
  corva::kite::sync_application_config(folder.file("config/config.cfg.xml"));
  platform::crt_srand(20);

  Game game;
  ScriptedPlayer player(game);
  TraceWriter writer;
  LevelRun run;
  game.start(level);
  const int frames = static_cast<int>(seconds / frame_seconds);
  for (int frame = 0; frame < frames && !run.over; ++frame) {
    std::vector<GameAction> batch(game.actions_count());
    batch.resize(game.take_actions(batch.data(), static_cast<int>(batch.size())));
    game.process_actions(batch.data(), static_cast<int>(batch.size()));
    for (const GameAction& action : batch) {
      run.trace.push_back(writer.line(frame, action));
      player.see(action);
      run.over = run.over || action.kind() == game_over;
    }
    player.step(frame * frame_seconds);
    game.update(frame_seconds);
  }
  run.served_oldmen = static_cast<int>(level.mission->served());
  return run;
}

std::filesystem::path golden_file(const char* name) {
  return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

void expect_golden(const std::vector<std::string>& trace, const char* name) {
  std::string text;
  for (const auto& line : trace) text += line + "\n";
  const auto path = golden_file(name);
  if (std::getenv("UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden trace " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str()) << "the game actions differ from " << path;
}

TEST(LevelDriver, LevelEndsByItsMission) {
  SampleLevel level(0);
  const LevelRun run = play(level, 900);
  ASSERT_TRUE(run.over);
  EXPECT_TRUE(level.mission->is_completed());
  EXPECT_EQ(run.served_oldmen, 6);
  expect_golden(run.trace, "level_ends_by_mission.txt");
}

TEST(LevelDriver, LevelEndsByItsTime) {
  SampleLevel level(45);
  const LevelRun run = play(level, 900);
  ASSERT_TRUE(run.over);
  EXPECT_FALSE(level.mission->is_completed());
  EXPECT_LT(run.served_oldmen, 6);
  // The mission time passes the limit in the first update that ends past
  // 45 s (0.1 s steps summed in single precision), and the game_over queued
  // there is seen in the next frame.
  EXPECT_EQ(run.trace.back(), "45.1 game_action_game_over");
  expect_golden(run.trace, "level_ends_by_time.txt");
}

}  // namespace
