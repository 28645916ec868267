// Every task of every resort day can be done whatever the day's draws: the
// guests of each day's waves, the kinds drawn for them and the orders they
// place are counted within the gold time, for many seeds of the random
// generator, on the day's own game data and buildings as the level's game
// gets them. The orders are chosen by the game's order generator; a scripted
// player (logic/scripted_player.hpp) seats, walks and serves the guests
// promptly, so that each guest places the orders it plans. Nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/Session.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controllers/OrderGenerator.hpp"
#include "gui/desktop/level_logic.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameSetup.hpp"
#include "logic/ItemKind.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MissionKind.hpp"
#include "logic/Seller.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/TaskListMission.hpp"
#include "logic/TookItemMission.hpp"
#include "logic/scripted_player.hpp"
#include "platform/crt_random.hpp"
#include "session/sample_session.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

constexpr float frame_seconds = 0.1f;
// Seeds of the random generator tried for each day.
constexpr unsigned seeds = 100;

// The n-th seed. The generator's first draws follow its seed closely, so
// neighbouring seeds would draw nearly the same day; the game seeds it from
// its clock in milliseconds. These lie far apart.
unsigned seed_number(unsigned n) { return n * 0x9E3779B9u; }

// What a task counts: guests of a kind, or items of a kind taken.
enum class Counted { guests, items };

struct Task {
  Counted counted;
  int kind;
  unsigned needed;
};

// The chances a task must have in every seed: half as many again as it
// needs (rounded down), and at least one more. The scripted player serves
// every guest at once, a person does not: about one chance in three goes
// while the seller is busy elsewhere or a shark scares a guest away.
unsigned chances_needed(unsigned needed) { return needed + std::max(1u, needed / 2); }

// The tasks of a mission that only chance can make impossible: guests of a
// kind and items taken; money and guests of any kind come with any play.
void add_tasks(const logic::MissionBase& mission, std::vector<Task>& tasks) {
  if (const auto* composite = dynamic_cast<const logic::CompositeMission*>(&mission)) {
    for (int i = 0; i < composite->mission_count(); ++i) add_tasks(*composite->mission(i), tasks);
  } else if (const auto* kind = dynamic_cast<const logic::ServedCustomerKindMission*>(&mission)) {
    tasks.push_back({Counted::guests, kind->customer_kind(), kind->target()});
  } else if (const auto* item = dynamic_cast<const logic::TookItemMission*>(&mission)) {
    tasks.push_back({Counted::items, item->item_kind(), item->target()});
  } else if (const auto* list = dynamic_cast<const logic::TaskListMission*>(&mission)) {
    const Counted counted =
        mission.kind() == logic::mission_served_customers_kind ? Counted::guests : Counted::items;
    for (int i = 0; i < list->task_slot_count(); ++i) tasks.push_back({counted, list->task(i).kind, list->task(i).target});
  }
}

std::string name_of(const Task& task) {
  return task.counted == Counted::guests ? "guests " + logic::name_of(logic::CustomerKind(task.kind))
                                         : "orders of " + logic::name_of(logic::ItemKind(task.kind));
}

// The day's game as the level gets it, its mission apart: a day is played
// for its whole gold time here, whatever it would have ended by.
class DayLogic : public logic::GameCreator {
 public:
  DayLogic(core::Session& session, const gui::PositionsNavigator& navigator)
      : session_(session), navigator_(navigator) {}

  void on_create(logic::GameSetup& setup) override {
    auto seller = std::make_shared<logic::Seller>();
    setup.set_seller(seller);
    gui::set_up_level_logic(session_, navigator_, seller, setup);
  }

 private:
  core::Session& session_;
  const gui::PositionsNavigator& navigator_;
};

// The guests of each kind that appeared and the orders for each item kind
// placed within the gold time of one play of a day.
struct Chances {
  std::map<int, unsigned> guests;
  std::map<int, unsigned> orders;

  unsigned of(const Task& task) const {
    const auto& counts = task.counted == Counted::guests ? guests : orders;
    const auto found = counts.find(task.kind);
    return found == counts.end() ? 0 : found->second;
  }
};

Chances play_day(core::Session& session, const gui::PositionsNavigator& navigator, float gold_time, unsigned seed) {
  platform::crt_srand(seed);
  logic::Game game;
  level_script::ScriptedPlayer player(game);
  const auto generator = std::make_shared<gui::OrderGenerator>(game, session);
  Chances chances;
  game.set_order_callback([&](const std::shared_ptr<logic::Customer>& customer,
                              const std::shared_ptr<logic::Building>& building, logic::CustomerOrder& order, int) {
    const int made = generator->generate_orders(customer, building, order);
    if (made == 1) ++chances.orders[logic::item_kind_type_of(order.first_request()->requirement().first_tag())];
    return made;
  });
  DayLogic day(session, navigator);
  game.start(day);
  const int frames = static_cast<int>(gold_time / frame_seconds);
  for (int frame = 0; frame <= frames; ++frame) {
    std::vector<logic::GameAction> batch(game.actions_count());
    batch.resize(game.take_actions(batch.data(), static_cast<int>(batch.size())));
    game.process_actions(batch.data(), static_cast<int>(batch.size()));
    for (const logic::GameAction& action : batch) {
      generator->on_game_action(action);
      player.see(action);
      if (action.kind() == logic::customer_appeared)
        ++chances.guests[action.data<logic::GameActionCustomerAppeared>().customer->kind()];
    }
    player.step(frame * frame_seconds);
    if (frame < frames) game.update(frame_seconds);
  }
  game.reset();
  return chances;
}

// A player who has played the beach up to the day: the days before it
// passed, the buildings every day up to it asks for bought.
void reach_day(session_test::SampleSession& sample, const std::string& beach, unsigned day) {
  core::Session& session = sample.session;
  session.start_beach(beach);
  std::vector<core::LevelState> states(day, core::level_state_passed);
  states.push_back(core::level_state_open);
  sample.set_level_states(beach, states);
  session.set_current_beach(beach);
  for (unsigned i = 0; i <= day; ++i) {
    const core::LevelCommonSettings& settings = session.level(beach, i).descriptor()->common_settings();
    std::vector<std::string> required(settings.required_buildings_size());
    required.resize(settings.required_buildings(required.data(), static_cast<unsigned>(required.size())));
    std::vector<core::BuildingUpgrade> available;
    session.available_building_upgrades(beach, available);
    for (const core::BuildingUpgrade& upgrade : available)
      if (std::ranges::find(required, upgrade.building_id()) != required.end())
        session.buy_building_upgrade(beach, upgrade);
  }
}

class DayChances : public ::testing::Test {
 protected:
  DayChances() { sample.log_in("Chances"); }

  session_test::SampleSession sample;
  // The goods' pictures, which the buildings' items carry, are not looked at.
  loader_test::PictureApp pictures;
  loader_test::Skins skins{std::string(CORAL_CONTENT_DIR) + "/xml/properties.xml"};
};

TEST_F(DayChances, EveryTaskOfEveryDayHasItsChancesInEverySeed) {
  core::Session& session = sample.session;
  int days = 0;
  for (unsigned b = 0; b < session.beaches_size(); ++b) {
    const std::string beach = session.beach_at(b)->id();
    for (unsigned day = 0; day < session.levels_size(beach); ++day) {
      const auto level = std::dynamic_pointer_cast<core::NormalLevelDescriptor>(session.level(beach, day).descriptor());
      if (!level) continue;
      const std::string name = beach + " " + session.level(beach, day).level_id();
      SCOPED_TRACE(name);
      reach_day(sample, beach, day);
      ASSERT_EQ(session.current_level_id(), session.level(beach, day).level_id());
      std::vector<Task> tasks;
      add_tasks(*level->settings().create_mission(), tasks);
      ++days;
      if (tasks.empty()) continue;
      gui::PositionsNavigator navigator(session, beach);
      navigator.load();
      const float gold_time = level->common_settings().gold_time();
      std::vector<unsigned> fewest(tasks.size(), ~0u);
      for (unsigned n = 1; n <= seeds; ++n) {
        const Chances chances = play_day(session, navigator, gold_time, seed_number(n));
        for (std::size_t t = 0; t < tasks.size(); ++t) fewest[t] = std::min(fewest[t], chances.of(tasks[t]));
      }
      for (std::size_t t = 0; t < tasks.size(); ++t) {
        EXPECT_GE(fewest[t], chances_needed(tasks[t].needed))
            << name_of(tasks[t]) << ": " << tasks[t].needed << " needed, as few as " << fewest[t] << " chances";
      }
    }
  }
  EXPECT_GT(days, 0);
}

}  // namespace
