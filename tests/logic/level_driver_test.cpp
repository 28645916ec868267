// A whole level run headless: a test creator fills the game with the numbers
// of the sample level "driftwood-cove/level-05" (content/data/levels-xml and
// content/xml), and a scripted player (scripted_player.hpp) stands in for the
// interface: it seats customers, walks them with fixed delays, fills their
// orders, fetches the items, runs the rides and hits the shark. The game
// actions of the run are compared with a golden trace.
//
// After an intended change of the simulation, rewrite the trace with
//   UPDATE_GOLDEN=1 logic_tests --gtest_filter='LevelDriver.*'
// and read the difference before keeping it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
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
#include "logic/SharkDontScareBonusParameters.hpp"
#include "support/TempFolder.hpp"
#include "platform/crt_random.hpp"
#include "scripted_player.hpp"

namespace {

using namespace corva::tidewell::logic;
using level_script::ScriptedPlayer;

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
  return std::filesystem::path(CORAL_SOURCE_DIR) / "tests/logic/golden" / name;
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
