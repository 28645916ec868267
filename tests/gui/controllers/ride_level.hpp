#pragma once

// A level in which customers take rides as the desktop plays them: a real
// logic game with seated customers, each with a walk over the obstacle grid,
// a recording animation and a renderer; the customer action controller
// driven frame by frame; the ride cues recorded; and a watchdog over every
// frame that no hold outlives the longest one started by a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/CustomerActionController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/subject_test_doubles.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/GameAction.hpp"
#include "logic/customers_fixture.hpp"

namespace ride_test {

namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
namespace core = corva::tidewell::core;
namespace kite = corva::kite;
using corva::math::Point2;
using subject_test::RecordingAnimationController;

constexpr float frame_time = 1.0f / 60.0f;
constexpr int beach_width = 1024;
constexpr int beach_height = 768;

// Records the cues asked for; the cues of the special actions have files.
class CueHost : public kite::ToolkitHost {
 public:
  class Cues : public kite::ToolkitSkin {
   public:
    bool try_value(const std::string& path, const std::string& attribute, std::string& out) override {
      if (attribute != "path" || path.rfind("root/game/sounds/", 0) != 0) return false;
      out = "Sounds/" + path.substr(17);
      return true;
    }
  };

  kite::ToolkitSkin& skin() override { return empty; }
  kite::ToolkitSkin& properties_skin() override { return cues; }
  corva::math::Dimensions2<int> screen_size() override { return {beach_width, beach_height}; }
  int play_sound(const std::string& name, bool, bool) override {
    played.push_back(name.substr(name.rfind("Sounds/") + 7));
    return 1;
  }

  kite::ToolkitSkin empty;
  Cues cues;
  std::vector<std::string> played;
};

// An open beach: every cell free.
inline std::unique_ptr<gui::ObstaclesMap> open_beach() {
  auto picture = std::make_shared<Kite::MemoryImage>();
  picture->Create(beach_width, beach_height);
  std::fill_n(picture->GetBits(), beach_width * beach_height, 0xFF000000u);
  auto map = std::make_unique<gui::ObstaclesMap>(beach_width, beach_height);
  map->create(picture, 10, 10);
  return map;
}

// A customer with the views the desktop gives it: a walk over the grid, a
// recording animation and a renderer.
struct Rider {
  std::shared_ptr<logic::Customer> customer;
  std::shared_ptr<RecordingAnimationController> animation;
  std::shared_ptr<gui::SubjectRenderer> renderer;
  // Seconds held in place without a break, for the watchdog.
  float frozen_for = 0.0f;
  bool watched = true;

  gui::SubjectCommonProperty& property() const { return *gui::subject_common_property(*customer); }
  bool frozen() const { return property().is_frozen(); }
  gui::SubjectTrajectoryControllerBase& walk() const { return *property().trajectory_controller(); }
  Point2<float> position() const { return customer->position(); }
};

class RideLevel {
 public:
  // The session's current beach becomes the beach; grid: where the riders
  // walk.
  RideLevel(core::Session& session, const std::string& beach_id, std::unique_ptr<gui::ObstaclesMap> grid)
      : session_(session), beach_id(beach_id), grid(std::move(grid)) {
    platform::crt_srand(1);
    session.set_current_beach(beach_id);
    navigator.load();
    kite::set_toolkit_host(&cues);
  }

  ~RideLevel() {
    kite::set_toolkit_host(nullptr);
    // The animation controllers hold their customers: let go of the views.
    game.reset();
  }

  std::shared_ptr<logic::Building> add_building(logic::BuildingKind kind, const std::string& name,
                                                std::initializer_list<const char*> items) {
    auto building = std::make_shared<logic::Building>(kind, name, 0);
    for (const char* item : items) building->items().add(customers_test::make_item(item));
    level.buildings.push_back(building);
    return building;
  }

  // Every rider is seated, as customers who order are: a lounge each, for
  // up to a dozen riders.
  void start() {
    for (int i = 0; i < 12; ++i)
      level.buildings.push_back(std::make_shared<logic::Building>(logic::building_lounge, "deck-chair", i));
    game.start(level);
    frame();
  }

  Rider& add_rider(const Point2<float>& at) {
    auto customer = std::make_shared<logic::Customer>(logic::customer_fatman);
    customer->set_position(at);
    customer->set_waiting_time(1000);
    game.add_object(customer);
    const auto property = gui::add_subject_common_property(customer);
    property->set_speed(100);
    property->set_trajectory_controller(std::make_shared<gui::SubjectTrajectoryWaveController>(customer, grid.get()));
    auto animation = std::make_shared<RecordingAnimationController>(customer);
    property->set_animation_controller(animation);
    auto renderer = std::make_shared<gui::SubjectRenderer>(desktop, customer, animation);
    property->set_renderer(renderer);
    game.customer_router().welcome_customer(customer);
    riders.push_back(std::make_unique<Rider>(Rider{customer, animation, renderer}));
    return *riders.back();
  }

  // One frame as the desktop runs it: the game's actions, its step, then
  // the customers' actions; the watchdog looks at every rider afterwards.
  void frame(float dt = frame_time) {
    std::vector<logic::GameAction> taken(game.actions_count());
    taken.resize(game.take_actions(taken.data(), static_cast<int>(taken.size())));
    game.process_actions(taken.data(), static_cast<int>(taken.size()));
    for (const logic::GameAction& action : taken)
      if (action.kind() == logic::customer_served)
        served.push_back(action.data<logic::GameActionCustomerServed>().customer);
    game.update(dt);
    controller.update(dt);
    watch(dt);
  }

  void run_for(float seconds) {
    for (float t = 0; t < seconds; t += frame_time) frame();
  }

  // Frames until the customer is served (one more frame brings the served
  // action out of the game's queue); false after the limit.
  bool run_until_served(const Rider& rider, float limit = 30.0f) {
    for (float t = 0; t < limit; t += frame_time) {
      frame();
      if (times_served(rider) > 0) return true;
    }
    return false;
  }

  int times_served(const Rider& rider) const {
    return static_cast<int>(std::count(served.begin(), served.end(), rider.customer));
  }

  bool in_special_action(const Rider& rider) { return game.customer_router().in_special_action(rider.customer); }

  const core::BuildingUpgrade& upgrade(logic::BuildingKind kind) {
    return session_.building_upgrade(beach_id, kind);
  }

  // No hold may last longer than the longest one the test started, plus a
  // second.
  void watch(float dt) {
    for (const auto& rider : riders) {
      rider->frozen_for = rider->frozen() ? rider->frozen_for + dt : 0.0f;
      if (rider->watched) {
        EXPECT_LE(rider->frozen_for, longest_hold + 1.0f) << "a hold outlived its time";
      }
    }
  }

  core::Session& session_;
  std::string beach_id;
  gui::PositionsNavigator navigator{session_, beach_id};
  std::unique_ptr<gui::ObstaclesMap> grid;
  CueHost cues;
  customers_test::TestLevel level;
  logic::Game game;
  kite::Control desktop;
  std::vector<std::unique_ptr<Rider>> riders;
  std::vector<std::shared_ptr<logic::Customer>> served;
  float longest_hold = 1.0f;
  std::vector<std::string> walks;
  gui::CustomerActionController controller{
      game, session_, navigator,
      [this](const std::shared_ptr<logic::Customer>& customer, const Point2<float>& point,
             gui::CustomerActionController::Callback on_arrival) {
        walks.push_back(std::to_string(std::lround(point.x)) + ";" + std::to_string(std::lround(point.y)));
        gui::subject_trajectory_controller(*customer)->move_to({static_cast<int>(std::lround(point.x)),
                                                                static_cast<int>(std::lround(point.y))},
                                                               std::move(on_arrival));
      }};
};

}  // namespace ride_test
