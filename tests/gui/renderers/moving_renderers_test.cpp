// Renderers that move a picture: flying spots, the trip along a path, and
// the umbrella that follows its building.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "../characters/character_fixtures.hpp"
#include "corva/kite/PositionsPath.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/math/random.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/TrajectorySpotRenderer.hpp"
#include "gui/renderers/UmbrellaRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {
namespace {

using Vector = math::Vector2<float>;

// Builds a spot at (100, 100) that plays from start to end, so 0.5 to 1.5 lasts one second. With
// with_frames false the renderer gets a null image.
std::unique_ptr<AnimationSpotRenderer> flying(float start, float end, Vector velocity, Vector acceleration = {},
                                              bool with_frames = true) {
  auto frames = with_frames ? std::shared_ptr<Kite::Image>(character_test::strip(4, 8, 8)) : nullptr;
  return std::make_unique<AnimationSpotRenderer>(frames, Vector{100, 100}, 0.0f, velocity, acceleration, start, end,
                                                 false, 10000, false, true);
}

TEST(AnimationSpotRendererTest, LivesForItsPlayingTimeWhileMoving) {
  auto spot = flying(0.5f, 1.5f, {100, 0});
  spot->update(0.1f);
  spot->update(0.2f);
  EXPECT_FLOAT_EQ(spot->position().x, 130.0f);
  EXPECT_EQ(spot->sort_point(), (math::Point2<int>{130, 100}));
  for (int i = 0; i < 6; ++i) spot->update(0.1f);
  EXPECT_FALSE(spot->is_finished());
  spot->update(0.11f);
  EXPECT_TRUE(spot->is_finished());
}

// Twenty steps make two seconds, twice the playing time, so a pause that held only the time or
// only the place would show. Velocity and acceleration are both non-zero, so neither may be
// applied.
TEST(AnimationSpotRendererTest, APausedSpotKeepsItsTimeAndPlace) {
  auto spot = flying(0.0f, 1.0f, {10, 0}, {5, 5});
  spot->spot().pause();
  for (int i = 0; i < 20; ++i) spot->update(0.1f);
  EXPECT_FALSE(spot->is_finished());
  EXPECT_EQ(spot->position().x, 100.0f);
}

// A spot whose picture is missing never played, so it never counted down and
// the effects piled up frame after frame.
TEST(AnimationSpotRendererTest, ASpotWithoutFramesFinishesAtOnce) {
  EXPECT_TRUE(flying(0.0f, 1.0f, {}, {}, false)->is_finished());
}

// Three points on a level line, (0, 10), (50, 10) and (100, 10), so the distance travelled can be
// read straight from x.
std::shared_ptr<kite::PositionsPath> straight_path() {
  auto path = std::make_shared<kite::PositionsPath>();
  for (int x = 0; x <= 100; x += 50) path->push_back({x, 10});
  return path;
}

TEST(TrajectorySpotRendererTest, TravelsToTheEndOnceAndSortsByItsPlaceWithoutAFixedPoint) {
  for (const math::Point2<int> fixed : {math::Point2<int>{0, 10000}, TrajectorySpotRenderer::no_sort_point}) {
    auto spot = std::make_shared<kite::AnimationSpot>();
    TrajectorySpotRenderer trip(spot, straight_path(), {0, -5}, fixed);
    trip.set_speed(100.0f);
    int arrivals = 0;
    trip.set_on_arrival([&] { ++arrivals; });
    trip.update(0.25f);
    // The test doesn't choose the direction, so it asks for it: 0.25 s at speed 100 covers 25
    // units, giving x = 25 forwards and 100 - 25 = 75 backwards.
    const int expected_x = trip.is_backwards() ? 75 : 25;
    const bool follows = fixed == TrajectorySpotRenderer::no_sort_point;
    // Without a fixed point the spot sorts by its current place with the offset taken off: y is 10
    // - (-5) = 15.
    EXPECT_EQ(trip.sort_point(), (follows ? math::Point2<int>{expected_x, 15} : fixed));
    EXPECT_FALSE(trip.is_finished());
    trip.update(0.5f);
    EXPECT_EQ(arrivals, 0);
    // So far 0.75 s has covered 75 of the 100 units; this step would reach 125, past the end, and
    // must report one arrival.
    trip.update(0.5f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(trip.is_finished());
  }
}

TEST(TrajectorySpotRendererTest, ABackwardsTripStartsAtTheLastPoint) {
  // The direction isn't set here and may differ between trips, so several are made to give both a
  // chance to occur.
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto spot = std::make_shared<kite::AnimationSpot>();
    TrajectorySpotRenderer trip(spot, straight_path(), {0, 0}, TrajectorySpotRenderer::no_sort_point);
    trip.set_speed(1.0f);
    // A step of no time puts the spot on its first point without moving it on.
    trip.update(0.0f);
    EXPECT_EQ(trip.sort_point().x, trip.is_backwards() ? 100 : 0);
  }
}

// A path without points used to start a mover that raised.
TEST(TrajectorySpotRendererTest, AnEmptyPathIsNoTrip) {
  auto spot = std::make_shared<kite::AnimationSpot>();
  TrajectorySpotRenderer trip(spot, std::make_shared<kite::PositionsPath>(), {0, 0}, {0, 10000});
  trip.update(0.1f);
  EXPECT_TRUE(trip.is_finished());
}

TEST(UmbrellaRendererTest, OpensAndClosesOnTheActionsOfItsOwnBuilding) {
  auto lounge = std::make_shared<logic::Building>(logic::BuildingKind(1), "lounge", 0);
  // Same kind and name as the first lounge, so matching by those alone would confuse the two.
  auto other = std::make_shared<logic::Building>(logic::BuildingKind(1), "lounge", 1);
  auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  lounge->set_position(10.5f, 20.4f);
  UmbrellaRenderer umbrella(lounge, "root/game/umbrellas/umbrella-lounge-0");
  EXPECT_EQ(umbrella.sort_point(), (math::Point2<int>{11, 20})) << "placed at construction";
  auto took = [&](const std::string& item, const std::shared_ptr<logic::Building>& building) {
    return logic::GameAction(logic::customer_took_item, std::make_shared<logic::GameActionCustomerTookItem>(
                                                            customer, building, std::make_shared<logic::Item>(item)));
  };
  logic::GameAction leave(logic::customer_wants_to_leave,
                                std::make_shared<logic::GameActionCustomerWantsToLeave>(customer, lounge, other, 0, 0));
  EXPECT_FALSE(umbrella.is_open());
  // The right item at the wrong building, then the wrong item at the right one: neither may open
  // the umbrella.
  umbrella.on_game_action(took("umbrella-open", other));
  umbrella.on_game_action(took("juice", lounge));
  EXPECT_FALSE(umbrella.is_open());
  umbrella.on_game_action(took("umbrella-open", lounge));
  EXPECT_TRUE(umbrella.is_open());
  umbrella.on_game_action(leave);
  EXPECT_FALSE(umbrella.is_open());
  umbrella.on_game_action(leave);
  EXPECT_FALSE(umbrella.is_open());
  BasicRenderer& renderer = umbrella;
  EXPECT_FALSE(renderer.is_finished());
  // The leave action shares ownership of the lounge, so it must be emptied before the reset below
  // can destroy the building. The umbrella may not own the building either, or it would never
  // finish.
  leave = logic::GameAction();  // actions keep their objects alive
  lounge.reset();
  EXPECT_TRUE(renderer.is_finished());
}

}  // namespace
}  // namespace corva::tidewell::gui
