// The level simulation stepped as the desktop steps it, one fixed update of
// 10 ms per frame, on a crowded beach: 30 buildings, about 40 customers on
// the beach, three sharks hunting and a customer bonus on every customer.
// A whole level is also played with the crowd doubled and quadrupled (every
// building, every wave and the line that many times over): the cost of a
// level should grow with its crowd, no faster.
// The scripted player of the level driver test stands in for the interface.
// The reference is the bare frame that every level costs anyway: the queued
// actions taken, processed and handed to one listener that counts them, and
// the update of a level without customers. Both start from the same seed.
//
// The log records of the simulation are switched off: a benchmark of the
// steps should not time the log file.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/LogLevels.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/DisableTrashBonusParameters.hpp"
#include "logic/FreezeMoodBonusParameters.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameParameters.hpp"
#include "logic/GameSetup.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/Rescuer.hpp"
#include "logic/RiseMoodBonusParameters.hpp"
#include "logic/Seller.hpp"
#include "logic/SellerSpeedBonusParameters.hpp"
#include "logic/ServedCustomersMission.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkDontScareBonusParameters.hpp"
#include "logic/Wave.hpp"
#include "../tests/logic/scripted_player.hpp"
#include "platform/crt_random.hpp"
#include "ratio_reporter.hpp"

namespace {

namespace logic = corva::tidewell::logic;
namespace bonus = logic::bonus;

constexpr float step_seconds = 0.01f;
constexpr int steps_per_second = 100;
constexpr int level_steps = 15 * 60 * steps_per_second;
// Two minutes of play: the beach has filled and the first sharks hunt.
constexpr int warm_up_steps = 2 * 60 * steps_per_second;
constexpr unsigned seed = 20;
// The lounges seat 18 per crowd; the line in front of the beach holds the
// rest of the crowd, and a customer who finds it full walks away again.
constexpr int line_limit_per_crowd = 21;
constexpr int sharks_per_wave = 3;

// `count` buildings of one id, numbered from 0, each with the items on its
// shelf; shelf items stay where they are, customers and the seller get copies.
void add_buildings(std::vector<std::shared_ptr<logic::Building>>& buildings, logic::BuildingKind kind,
                   const std::string& id, int count, std::initializer_list<const char*> items) {
  for (int number = 0; number < count; ++number) {
    auto building = std::make_shared<logic::Building>(kind, id, number);
    for (const char* name : items) {
      auto item = std::make_shared<logic::Item>(name);
      logic::add_property<logic::ItemNormalProperty>(*item)->set_retained(true);
      building->items().add(item);
    }
    buildings.push_back(building);
  }
}

// The crowded level: every kind of building the customers can be sent to,
// waves that bring more customers than the lounges seat, a bonus on every
// customer, and waves of three sharks that each last until the next wave.
// `crowd` multiplies the buildings and the waves.
class CrowdedBeach : public logic::GameCreator {
 public:
  explicit CrowdedBeach(int crowd) {
    logic::GameParameters& p = parameters;
    float sum = 0;
    for (logic::CustomerKind kind = logic::customer_muscularman; kind < logic::customer_kind_count;
         corva::increment_enum(kind))
      p.customer_kind_weights[sum += 1.0f / static_cast<float>(logic::customer_kind_count)] = kind;
    p.mood_thresholds = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    p.building_kind_weights = {{logic::building_lounge, 0.25f},  {logic::building_bathing, 0.15f},
                               {logic::building_rolling, 0.1f},  {logic::building_souvenir, 0.1f},
                               {logic::building_playground, 0.1f}, {logic::building_food, 0.2f},
                               {logic::building_aquapark, 0.1f}, {logic::building_toy, 0.1f}};
    p.building_customer_capacity = {
        {"float-shack", 2}, {"dive-hut", 2}, {"board-rack", 2}, {"sand-pit", 2}, {"slide-tower", 3}};
    // Shark-don't-scare is rare, so that the sharks mostly hunt.
    p.bonus_kind_weights = {{0.2f, bonus::bonus_inc_money},        {0.4f, bonus::bonus_seller_speed},
                            {0.45f, bonus::bonus_shark_dont_scare}, {0.65f, bonus::bonus_rise_mood},
                            {0.85f, bonus::bonus_freeze_mood},      {1.0f, bonus::bonus_disable_trash}};
    p.bonus_parameters = {
        {bonus::bonus_inc_money, std::make_shared<logic::IncMoneyBonusParameters>(12, 2)},
        {bonus::bonus_seller_speed, std::make_shared<logic::SellerSpeedBonusParameters>(10, 1.5f)},
        {bonus::bonus_shark_dont_scare, std::make_shared<logic::SharkDontScareBonusParameters>(8)},
        {bonus::bonus_rise_mood, std::make_shared<logic::RiseMoodBonusParameters>(10)},
        {bonus::bonus_freeze_mood, std::make_shared<logic::FreezeMoodBonusParameters>(10)},
        {bonus::bonus_disable_trash, std::make_shared<logic::DisableTrashBonusParameters>(15)},
    };
    p.customer_bonus_probability = 1;
    p.first_wave_delay = 1;
    p.customer_idle_time_min = 2;
    p.customer_idle_time_max = 9;
    p.customer_orders_min = 1;
    p.customer_orders_max = 3;
    p.shark_fear_time = {3, 5};
    p.shark_scare_cycles = {2, 4};
    // The scripted player hits a shark every 6 s: nine hits keep it in the
    // level for about 57 s of each 60 s wave.
    p.shark_damage_hits = 9;
    p.shark_speed = 55;
    p.shark_bonus_enabled = 1;
    p.shark_waves = {logic::Wave(sharks_per_wave, sharks_per_wave, 60)};
    waves = {logic::Wave(2 * crowd, 4 * crowd, 3)};

    const auto add = [this, crowd](logic::BuildingKind kind, const std::string& id, int count,
                                   std::initializer_list<const char*> items) {
      add_buildings(buildings, kind, id, count * crowd, items);
    };
    add(logic::building_cloakroom, "changing-booth", 2, {});
    add(logic::building_cloakroom, "changing-cabana", 1, {});
    add(logic::building_lounge, "deck-chair", 9, {"cream", "umbrella-open", "umbrella-close"});
    add(logic::building_lounge, "towel-mat", 9, {"cream", "umbrella-open", "umbrella-close"});
    add(logic::building_bathing, "float-shack", 1, {"rubber-ring", "matrass"});
    add(logic::building_bathing, "dive-hut", 1, {"diving", "rubber-ring", "matrass"});
    add(logic::building_rolling, "board-rack", 1, {"surfing", "ski"});
    add(logic::building_souvenir, "shell-stand", 1, {"souvenir"});
    add(logic::building_playground, "sand-pit", 1, {"playground"});
    add(logic::building_food, "water-cart", 1, {"mineral-water", "juice"});
    add(logic::building_food, "snack-hut", 1, {"sandwich", "ice-cream", "juice"});
    add(logic::building_aquapark, "slide-tower", 1, {"aquapark"});
    add(logic::building_toy, "toy-barrow", 1, {"toy"});
  }

  void on_create(logic::GameSetup& setup) override {
    setup.set_parameters(parameters);
    setup.set_mission(mission);
    setup.set_seller(std::make_shared<logic::Seller>());
    setup.set_rescuer(std::make_shared<logic::Rescuer>());
    setup.set_cleaner(std::make_shared<logic::CleaningWoman>());
    setup.set_buildings(buildings.data(), static_cast<int>(buildings.size()));
    setup.add_waves(waves.data(), static_cast<int>(waves.size()));
  }

  logic::GameParameters parameters;
  std::vector<logic::Wave> waves;
  std::vector<std::shared_ptr<logic::Building>> buildings;
  // Never completed: the level ends by its time.
  std::shared_ptr<logic::ServedCustomersMission> mission = [] {
    auto made = std::make_shared<logic::ServedCustomersMission>(1'000'000);
    made->set_time_limit(level_steps / steps_per_second);
    return made;
  }();
};

// A level with only what the game cannot do without: the seller and a mission.
class EmptyBeach : public logic::GameCreator {
 public:
  void on_create(logic::GameSetup& setup) override {
    setup.set_parameters(logic::GameParameters());
    setup.set_mission(std::make_shared<logic::ServedCustomersMission>(1'000'000));
    setup.set_seller(std::make_shared<logic::Seller>());
  }
};

// The reference's listener.
class ActionCounter : public logic::GameActionListener {
 public:
  void on_game_action(const logic::GameAction&) override { ++count; }
  bool is_finished() override { return false; }

  long count = 0;
};

// The interface of the crowded level: the scripted player, a line that
// customers leave when it is full, and sharks placed apart so that all three
// can frighten customers at once.
class BeachInterface : public logic::GameActionListener {
 public:
  BeachInterface(logic::Game& game, int crowd) : game_(game), player_(game), line_limit_(line_limit_per_crowd * crowd) {}

  void on_game_action(const logic::GameAction& action) override {
    ++actions;
    player_.see(action);
    if (action.kind() == logic::customer_appeared)
      walk_away_from_full_line(action.data<logic::GameActionCustomerAppeared>().customer);
    if (action.kind() == logic::bonus_appeared || action.kind() == logic::bonus_disappeared)
      follow_shark(action.kind(), action.data<logic::GameActionBonusData>().bonus);
  }
  bool is_finished() override { return false; }

  void step(float now) { player_.step(now); }

  long actions = 0;
  int sharks = 0;

 private:
  // The customer has just joined the end of the line, so it is never the one
  // that the player seats next; it is gone from the line at the next frame.
  void walk_away_from_full_line(const std::shared_ptr<logic::Customer>& customer) {
    line_.resize(static_cast<std::size_t>(line_limit_ + 1));
    if (game_.customer_router().waiting_line(line_.data(), line_limit_ + 1) > line_limit_) customer->set_left();
    line_.clear();
  }

  void follow_shark(logic::GameActionKind kind, const std::shared_ptr<logic::BonusBase>& bonus) {
    const auto shark = std::dynamic_pointer_cast<logic::SharkBonus>(bonus);
    if (!shark) return;
    if (kind == logic::bonus_disappeared) {
      --sharks;
      return;
    }
    // Three lanes 200 apart: the sharks' footprints (100 wide) never overlap.
    shark->shark()->set_position(200.0f * (placed_++ % sharks_per_wave), 400);
    ++sharks;
  }

  logic::Game& game_;
  level_script::ScriptedPlayer player_;
  const int line_limit_;
  std::vector<std::shared_ptr<logic::Customer>> line_;
  int placed_ = 0;
};

// The desktop's part of a frame: the queued actions go to the game, then to
// the listener.
void hand_over_actions(logic::Game& game, std::vector<logic::GameAction>& batch,
                       logic::GameActionListener& listener) {
  batch.resize(static_cast<std::size_t>(game.actions_count()));
  const int taken = game.take_actions(batch.data(), static_cast<int>(batch.size()));
  game.process_actions(batch.data(), taken);
  for (int i = 0; i < taken; ++i) listener.on_game_action(batch[static_cast<std::size_t>(i)]);
  // The payloads go now, so that departed customers do not outlive the frame.
  batch.clear();
}

struct CrowdedLevel {
  explicit CrowdedLevel(int crowd) : crowd(crowd), beach(crowd), interface(game, crowd) {
    platform::crt_srand(seed);
    game.start(beach);
  }

  void step() {
    hand_over_actions(game, batch, interface);
    interface.step(static_cast<float>(steps) * step_seconds);
    game.update(step_seconds);
    ++steps;
  }

  int crowd;
  CrowdedBeach beach;
  logic::Game game;
  BeachInterface interface;
  std::vector<logic::GameAction> batch;
  int steps = 0;
};

std::unique_ptr<CrowdedLevel> warmed_up_level() {
  auto level = std::make_unique<CrowdedLevel>(1);
  while (level->steps < warm_up_steps) level->step();
  return level;
}

// The crowd of a whole level after the warm-up (the span that the step
// benchmark times), sampled once a game second and reported as averages.
class CrowdCounters {
 public:
  void sample(CrowdedLevel& level) {
    logic::CustomerRouter& router = level.game.customer_router();
    const int line_limit = line_limit_per_crowd * level.crowd;
    std::vector<std::shared_ptr<logic::Customer>> line(static_cast<std::size_t>(line_limit + 1));
    present_ += level.game.customer_waves_manager().present_count();
    waiting_ += router.waiting_line(line.data(), line_limit + 1);
    for (const auto& lounge : level.game.buildings().of_kind(logic::building_lounge))
      seated_ += router.occupant_of(lounge) ? 1 : 0;
    sharks_ += level.interface.sharks;
    ++samples_;
  }

  void report(benchmark::State& state) const {
    if (samples_ == 0) return;
    state.counters["present"] = static_cast<double>(present_) / samples_;
    state.counters["seated"] = static_cast<double>(seated_) / samples_;
    state.counters["waiting"] = static_cast<double>(waiting_) / samples_;
    state.counters["sharks"] = static_cast<double>(sharks_) / samples_;
  }

 private:
  long present_ = 0;
  long seated_ = 0;
  long waiting_ = 0;
  long sharks_ = 0;
  long samples_ = 0;
};

// One step of the crowded level (the crowd of one), from a beach that has
// filled; a level that reaches its 15 minutes is replaced by a fresh one,
// untimed.
void CrowdedLevelStep(benchmark::State& state) {
  auto level = warmed_up_level();
  for (auto _ : state) {
    if (level->steps == level_steps) {
      state.PauseTiming();
      level = warmed_up_level();
      state.ResumeTiming();
    }
    level->step();
  }
}

// A whole level, the start and 15 minutes of steps, with the crowd given.
void CrowdedLevel15Minutes(benchmark::State& state) {
  CrowdCounters crowd;
  long actions = 0;
  for (auto _ : state) {
    CrowdedLevel level(static_cast<int>(state.range(0)));
    while (level.steps < level_steps) {
      level.step();
      if (level.steps > warm_up_steps && level.steps % steps_per_second == 0) crowd.sample(level);
    }
    actions += level.interface.actions;
  }
  crowd.report(state);
  state.counters["actions/step"] = static_cast<double>(actions) / (static_cast<double>(state.iterations()) * level_steps);
}

// The reference: the same frame on a level without customers.
void EmptyLevelFrame(benchmark::State& state) {
  platform::crt_srand(seed);
  EmptyBeach beach;
  logic::Game game;
  ActionCounter counter;
  std::vector<logic::GameAction> batch;
  game.start(beach);
  for (auto _ : state) {
    hand_over_actions(game, batch, counter);
    game.update(step_seconds);
  }
  benchmark::DoNotOptimize(counter.count);
}

BENCHMARK(CrowdedLevelStep);
BENCHMARK(CrowdedLevel15Minutes)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyLevelFrame);

}  // namespace

int main(int argc, char** argv) {
  corva::lower_log_levels(corva::log_mask_info, 0);
  corva::kite::application_config().sync_values();
  return RunWithRatios(argc, argv,
                       {{"CrowdedLevelStep", "EmptyLevelFrame"},
                        {"CrowdedLevel15Minutes/2", "CrowdedLevel15Minutes/1"},
                        {"CrowdedLevel15Minutes/4", "CrowdedLevel15Minutes/1"}});
}
