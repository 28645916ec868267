// The fright a shark throws at the customer it picks: where it shows, which
// way it faces, and everything that ends it.
#include <gtest/gtest.h>

#include <memory>

#include "../characters/loader_fixture.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gui/controls/SharkFearEffectRenderer.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {
namespace {

class SharkFearEffectTest : public loader_test::LoaderTest {
 protected:
  SharkFearEffectTest()
      : LoaderTest("<game><shark-fear-effect-renderer><animation path=\"fear.a3d\" offset_left=\"-40; -12\" "
                   "offset_right=\"30; 8\"/></shark-fear-effect-renderer></game>") {
    loader_test::write_animation_file("data/fear.a3d");
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
  }

  // A shark bonus with its shark in the game, the shark at (x, 100).
  std::shared_ptr<logic::SharkBonus> Shark(float x) {
    auto bonus = std::make_shared<logic::SharkBonus>();
    game.attach(bonus);
    bonus->on_attach();
    bonus->shark()->set_position(x, 100);
    return bonus;
  }

  static std::shared_ptr<logic::Customer> CustomerAt(float x) {
    auto customer = std::make_shared<logic::Customer>(logic::CustomerKind(0));
    customer->set_position(x, 500);
    return customer;
  }

  static logic::GameAction Choice(const std::shared_ptr<logic::SharkBonus>& bonus, float customer_x) {
    return logic::make_game_action_shark_select_customer(bonus, CustomerAt(customer_x), 4.0f);
  }

  logic::Game game;
};

// Left of the shark: mirrored, at the left offset; right of it or level
// with it: as drawn, at the right offset.
TEST_F(SharkFearEffectTest, TheFrightFacesTheCustomerFromTheOffsetOfItsSide) {
  struct Case {
    float customer_x;
    bool mirrored;
    float x, y;
  };
  for (const Case& c : {Case{100, true, 160, 88}, Case{300, false, 230, 108}, Case{200, false, 230, 108}}) {
    SharkFearEffectRenderer fear;
    const auto bonus = Shark(200);
    fear.on_game_action(Choice(bonus, c.customer_x));
    const kite::a3d::AnimationRender* effect = fear.effect_of(bonus->shark());
    ASSERT_NE(effect, nullptr) << c.customer_x;
    EXPECT_EQ(effect->mirrored(), c.mirrored) << c.customer_x;
    EXPECT_EQ(effect->position().x, c.x) << c.customer_x;
    EXPECT_EQ(effect->position().y, c.y) << c.customer_x;
  }
}

// A second choice keeps the first fright and its side; the fright stays
// where the shark was; two sharks show two.
TEST_F(SharkFearEffectTest, OneFrightPerSharkStayingWhereItBegan) {
  SharkFearEffectRenderer fear;
  const auto first = Shark(200);
  const auto second = Shark(600);
  fear.on_game_action(Choice(first, 100));
  fear.on_game_action(Choice(first, 900));
  first->shark()->set_position(400, 140);
  fear.update(0.25f);
  const kite::a3d::AnimationRender* effect = fear.effect_of(first->shark());
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->mirrored());
  EXPECT_EQ(effect->position().x, 160);
  EXPECT_EQ(effect->time(), 0.25f) << "it plays while it shows";
  fear.on_game_action(Choice(second, 700));
  EXPECT_EQ(fear.effect_count(), 2);
}

// The letting go ends a fright, and so do a dive and the end of the visit,
// which do not always come with one; ends for a shark without a fright, or
// of another shark, change nothing.
TEST_F(SharkFearEffectTest, TheFrightEndsWhenTheSharkLetsGoDivesOrLeaves) {
  const auto bonus = Shark(200);
  const auto other = Shark(600);
  const logic::GameAction ends[] = {
      logic::make_game_action_shark_reset_customer(bonus, CustomerAt(100)),
      logic::make_game_action_shark_wants_to_dive(bonus->shark()),
      logic::make_game_action_bonus_disappeared(bonus),
  };
  for (const logic::GameAction& end : ends) {
    SharkFearEffectRenderer fear;
    fear.on_game_action(end);
    fear.on_game_action(Choice(bonus, 100));
    fear.on_game_action(logic::make_game_action_shark_wants_to_dive(other->shark()));
    EXPECT_EQ(fear.effect_count(), 1) << end;
    fear.on_game_action(end);
    EXPECT_EQ(fear.effect_count(), 0) << end;
  }
}

// The renderer holds its sharks weakly: a shark that leaves the level
// without a word is not kept alive, and its fright goes with it.
TEST_F(SharkFearEffectTest, AFrightKeepsNoSharkAlive) {
  SharkFearEffectRenderer fear;
  auto bonus = Shark(200);
  fear.on_game_action(Choice(bonus, 100));
  const std::weak_ptr<logic::Shark> shark = bonus->shark();
  game.remove_object(bonus->shark());
  game.detach(bonus);
  bonus.reset();
  EXPECT_TRUE(shark.expired());
  fear.update(0.1f);
  EXPECT_EQ(fear.effect_count(), 0);
}

TEST(SharkFearEffectWithoutAnimation, ASkinWithoutTheAnimationShowsNothing) {
  loader_test::PictureApp app;
  SharkFearEffectRenderer fear;
  auto bonus = std::make_shared<logic::SharkBonus>();
  logic::Game game;
  game.attach(bonus);
  bonus->on_attach();
  fear.on_game_action(logic::make_game_action_shark_select_customer(
      bonus, std::make_shared<logic::Customer>(logic::CustomerKind(0)), 1.0f));
  EXPECT_EQ(fear.effect_count(), 0);
}

}  // namespace
}  // namespace corva::tidewell::gui
