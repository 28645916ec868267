// The characters' animation controllers: the spot each shows for its action
// and the way it walks or faces, the files behind them, play times and the
// spots a character lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Graphics.hpp"
#include "gui/characters/CleaningRobotAnimationController.hpp"
#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/RescuerAnimationActionId.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SharkAnimationActionId.hpp"
#include "gui/characters/CleaningWomanAnimationController.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "gui/characters/SellerAnimationController.hpp"
#include "gui/characters/SellerTorchAnimationController.hpp"
#include "gui/characters/SharkAnimationController.hpp"
#include "gui/characters/SharkImages.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/character_fixtures.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/characters/walk_fixture.hpp"
#include "support/TempFolder.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"

namespace {

using namespace corva::tidewell::gui;
using corva::tidewell::logic::Subject;
using character_test::ScriptedWalk;

// The seller's move-up-left has a picture of its own.
class AnimationControllersTest : public loader_test::LoaderTest {
 protected:
  // The setting in the game document tells the seller's controller not to mirror for this one
  // direction, so a left-hand file is loaded where a right-hand one would normally be turned over.
  AnimationControllersTest()
      : loader_test::LoaderTest("<game><seller><move-up-left use_not_mirrored=\"true\"/></seller></game>") {}

  // Looks for the exact path among the loads the application has recorded. Asking for a file that
  // was never requested gives false, which the tests use to show that a mirrored picture needs no
  // file of its own.
  bool loaded(const std::string& file) const {
    const auto loads = app.loads();
    return std::find(loads.begin(), loads.end(), "data/Gui/Subjects/" + file) != loads.end();
  }
};

// The spot shown after one update with the character walking (or standing)
// that way and the action set (-1: none).
struct Step {
  // The first three fields are the input of a step; spot and direction are what the controller
  // must answer. The two directions differ where an action has pictures for only some directions.
  bool moving;
  int walk_direction;
  int action;
  std::string spot;
  int direction;
};

// Plays the steps in order on one controller, so each starts from the state the one before left
// behind. The walk and the action are set first and then a single update picks the spot. That
// update passes zero seconds, so no animation time goes by.
void expect_steps(SubjectSpritesAnimationController& controller, ScriptedWalk& walk, const std::vector<Step>& steps,
                  const std::string& name) {
  for (const Step& step : steps) {
    walk.moving = step.moving;
    walk.facing = step.walk_direction;
    if (step.action == -1) {
      controller.reset_action();
    } else {
      controller.set_action(step.action);
    }
    controller.update(0.0f);
    EXPECT_EQ(controller.sprites().current_spot(), step.spot) << name << " " << step.walk_direction;
    EXPECT_EQ(controller.direction(), step.direction) << name << " " << step.spot;
  }
}

// Each character brings a way to build its controller on a scripted walk, the steps to play, the
// files that must have been loaded and those that must not. The second list holds left-hand names
// whose pictures are made by mirroring.
TEST_F(AnimationControllersTest, CharactersLoadedFromFilesFoldTheirDirectionsAndMirrorTheLeftHandPictures) {
  const struct {
    std::string name;
    std::function<std::shared_ptr<SubjectSpritesAnimationController>(ScriptedWalk&)> make;
    std::vector<Step> steps;
    std::vector<std::string> files, not_loaded;
  } characters[] = {
      {"rescuer",
       [](ScriptedWalk& walk) {
         // The rescuer stays at stand-down even while walking up. Throwing knows two directions:
         // up folds onto down-left and right onto down-right. The down-left throw is shown
         // although just the down-right file is loaded.
         return std::make_shared<RescuerAnimationController>(walk.put_on(std::make_shared<corva::tidewell::logic::Rescuer>()));
       },
       {{false, -1, -1, "stand-down", direction_down},
        {true, direction_up, -1, "stand-down", direction_down},
        {false, direction_up, rescuer_action_throw, "throw-down-left", direction_down_left},
        {false, direction_right, rescuer_action_throw, "throw-down-right", direction_down_right},
        {false, direction_left, rescuer_action_fake, "fake-down", direction_down}},
       {"rescuer-stand-down", "rescuer-throw-down-right", "rescuer-fake-down"},
       {"rescuer-throw-down-left"}},
      {"cleaning woman",
       [](ScriptedWalk& walk) {
         // The cleaning woman keeps the direction of her walk only while moving. Standing,
         // cleaning and the fake action all fold onto down-right, whichever way she faces;
         // cleaning even wins over a walk that is still moving.
         return std::make_shared<CleaningWomanAnimationController>(
             walk.put_on(std::make_shared<corva::tidewell::logic::CleaningWoman>()));
       },
       {{false, -1, -1, "stand-down-right", direction_down_right},
        {true, direction_left, -1, "move-left", direction_left},
        {false, direction_left, -1, "stand-down-right", direction_down_right},
        {true, direction_up, cleaning_woman_action_clean, "clean-down-right", direction_down_right},
        {false, direction_up_left, cleaning_woman_action_fake, "fake-down-right", direction_down_right}},
       {"cleaning-woman-move-right", "cleaning-woman-move-up-right", "cleaning-woman-clean-down-right"},
       {"cleaning-woman-move-left", "cleaning-woman-move-down-left"}},
      {"cleaning robot",
       [](ScriptedWalk& walk) {
         // The robot behaves like the cleaning woman: a direction of its own while moving,
         // down-right when it stands.
         return std::make_shared<CleaningRobotAnimationController>(
             walk.put_on(std::make_shared<corva::tidewell::logic::CleaningRobot>()));
       },
       {{true, direction_down_left, -1, "move-down-left", direction_down_left},
        {false, direction_down_left, -1, "stand-down-right", direction_down_right}},
       {"cleaning-robot-move-down-right", "cleaning-robot-fake-down-right"},
       {"cleaning-robot-move-down-left"}},
      {"seller with the torch",
       [](ScriptedWalk& walk) {
         // Move-up-left has a file of its own here because of the fixture's setting. Move-left
         // still comes from the file for move-right, so the setting applies to the one direction
         // it names.
         return std::make_shared<SellerTorchAnimationController>(
             walk.put_on(std::make_shared<corva::tidewell::logic::Seller>()));
       },
       {{true, direction_up_left, -1, "move-up-left", direction_up_left},
        {true, direction_left, -1, "move-left", direction_left},
        {false, direction_left, -1, "stand-down", direction_down}},
       {"seller-torch-move-up-left", "seller-torch-move-right", "seller-torch-stand-down"},
       {"seller-torch-move-left", "seller-torch-move-down-left"}},
  };
  for (const auto& character : characters) {
    // A new walk for each character keeps the facing and moving flags of the previous one from
    // leaking in. It is declared before the controller, so it also outlives it.
    ScriptedWalk walk;
    const auto controller = character.make(walk);
    expect_steps(*controller, walk, character.steps, character.name);
    // Loads of earlier characters are still on record at this point. The file names begin with the
    // character, so they do not get in each other's way.
    for (const auto& file : character.files) EXPECT_TRUE(loaded(file)) << file;
    for (const auto& file : character.not_loaded) EXPECT_FALSE(loaded(file)) << file;
  }
}

TEST_F(AnimationControllersTest, ACharacterWithoutAWalkKeepsItsDirectionAndTheRescuerStartsFacingDown) {
  const auto rescuer = std::make_shared<corva::tidewell::logic::Rescuer>();
  // The rescuer is not put on a scripted walk, so the controller has nothing to take a direction
  // from and must keep the one it started with.
  RescuerAnimationController controller(rescuer);
  EXPECT_EQ(controller.direction(), direction_down);
  EXPECT_EQ(controller.action(), rescuer_action_stand);
  controller.update(0.0f);
  EXPECT_EQ(controller.sprites().current_spot(), "stand-down");
}

// A dressed customer with a hand-made set of spots, so the tests decide exactly which ones exist
// and which are missing.
class CustomerControllerTest : public AnimationControllersTest {
 protected:
  // The controller is built from the subject that walk returns, so walk has to be declared before
  // controller in the class.
  CustomerControllerTest() : controller(walk.put_on(std::make_shared<corva::tidewell::logic::Customer>(
                                 corva::tidewell::logic::customer_woman))) {
    // Spots of the moving and standing actions carry the prefix dress_ or undress_, while lying
    // has none. A standing spot is given for the undressed customer only. Each strip has three
    // frames.
    for (const char* id :
         {"dress_move-up", "dress_move-up-left", "dress_move-right", "dress_move-down-left", "undress_move-up-left",
          "undress_stand-down-left", "lie-down-right"})
      controller.sprites().add_image_spot(id, character_test::strip(3, 4, 4), false);
    // Six frames, so that its play time differs from that of the other strips.
    controller.sprites().add_image_spot("goodbye_happy-down-right", character_test::strip(6, 4, 4), false);
  }

  ScriptedWalk walk;
  CustomerAnimationController controller;
};

TEST_F(CustomerControllerTest, TheSpotFollowsTheWalkTheVariantAndTheFixedDirections) {
  // Lying is turned to down-right although the walk faces up. Standing has no picture for a
  // dressed customer, so a moving strip is shown in its place, in the last step turned to
  // down-left.
  expect_steps(controller, walk,
               {{true, direction_up_left, -1, "dress_move-up-left", direction_up_left},
                {false, direction_up_left, -1, "dress_move-up-left", direction_up_left},  // dressed: no standing
                {false, direction_up, customer_action_lie, "lie-down-right", direction_down_right},
                {false, direction_up, customer_action_stand, "dress_move-down-left", direction_down_left}},
               "dressed");
  // The substitute affects only the spot: the action asked for is still reported as stand and not
  // as move.
  EXPECT_EQ(controller.action(), customer_action_stand);

  // A fixed direction belongs to one action. It wins over the walk, which faces up here, until it
  // is cleared.
  controller.fix_direction(customer_action_move, direction_right);
  expect_steps(controller, walk, {{true, direction_up, -1, "dress_move-right", direction_right}}, "fixed");
  controller.clear_fixed_directions();
  expect_steps(controller, walk, {{true, direction_up, -1, "dress_move-up", direction_up}}, "unfixed");

  // The same walk now picks the other prefix, and stopping leads to the standing spot that a
  // dressed customer lacks.
  controller.undress();
  EXPECT_TRUE(controller.is_undressed());
  expect_steps(controller, walk,
               {{true, direction_up_left, -1, "undress_move-up-left", direction_up_left},
                {false, direction_up_left, -1, "undress_stand-down-left", direction_down_left}},
               "undressed");
}

TEST_F(CustomerControllerTest, PlayTimesFoldTheDirectionAndTakeNoVariant) {
  // Down has no goodbye spot, so the direction folds onto down-right, whose six frames at 15 a
  // second last 0.4 seconds.
  EXPECT_FLOAT_EQ(controller.play_time(customer_action_goodbye_happy, direction_down), 6.0f / 15.0f);
  // The name is looked up without dress_ or undress_. The one standing spot here has such a
  // prefix, so nothing is found and the time is zero instead of an error.
  EXPECT_FLOAT_EQ(controller.play_time(customer_action_stand, direction_down), 0.0f);
  // Up folds onto down-right as well: three frames at 15 a second are 0.2 seconds.
  EXPECT_FLOAT_EQ(controller.play_time(customer_action_lie, direction_up), 3.0f / 15.0f);
}

TEST_F(CustomerControllerTest, ASpotTheCustomerLacksKeepsTheLastOneShownInsteadOfStoppingTheFrame) {
  expect_steps(controller, walk, {{true, direction_right, -1, "dress_move-right", direction_right}}, "walking");
  // No spot was added for this action, so the update has nothing to switch to and must leave the
  // previous one in place.
  controller.set_action(customer_action_satisfied_lie);
  EXPECT_NO_THROW(controller.update(0.1f));
  EXPECT_EQ(controller.sprites().current_spot(), "dress_move-right");

  // A customer whose set is not loaded has nothing to show, and shows
  // nothing; neither raises a walk without a direction yet.
  ScriptedWalk other_walk;
  CustomerAnimationController bare(
      other_walk.put_on(std::make_shared<corva::tidewell::logic::Customer>(corva::tidewell::logic::customer_woman)));
  EXPECT_NO_THROW(bare.update(0.1f));
  // With no spot ever chosen the rectangle is empty, so asking for it before the set is loaded is
  // allowed.
  EXPECT_EQ(bare.current_rect(), (corva::math::Rectangle2<int>()));
}

TEST_F(AnimationControllersTest, TheSellerScalesAnActionsRateInTheDirectionsThatHaveIt) {
  ScriptedWalk walk;  // no direction yet: the first update, made here, shows nothing
  SellerAnimationController seller(walk.put_on(std::make_shared<corva::tidewell::logic::Seller>()));
  // Twelve frames at the usual 15 a second would last 0.8 seconds.
  seller.sprites().add_image_spot("juice-down-right", character_test::strip(12, 4, 4), false);
  seller.set_action_fps(seller_action_juice, 2.0f);
  // The factor 2 speeds playback up to 30 frames a second, so 12 / 30 = 0.4 seconds. The spot
  // exists for down-right alone, and both the play time and the scaling have to reach it.
  EXPECT_FLOAT_EQ(seller.play_time(seller_action_juice, direction_up), 0.4f) << "folded onto down-right";
  EXPECT_NO_THROW(seller.set_action_fps(seller_action_cream, 2.0f)) << "no spots at all";
}

TEST_F(AnimationControllersTest, TheSharkSwimsWhileItsWalkIsIdleRefusesToStandAndVanishesOnceDived) {
  // The shark has no standing pictures, so with an idle walk and no action set it goes on showing
  // the moving spot.
  ScriptedWalk walk;
  const auto shark = walk.put_on(std::make_shared<corva::tidewell::logic::Shark>(3));
  SharkAnimationController controller(shark);
  auto red = character_test::strip(1, 4, 4);
  // A 4 by 4 frame has 16 pixels. They are filled with opaque red so that anything drawn leaves a
  // non-zero pixel; the image has to be told that its bits were changed directly.
  std::fill(red->GetBits(), red->GetBits() + 16, 0xFFFF0000u);
  red->NoteBitsChanged();
  controller.sprites().add_image_spot("move-right", red, false);
  expect_steps(controller, walk, {{false, direction_right, -1, "move-right", direction_right}}, "idle");

  // Draws onto a fresh canvas each time and looks at the top left pixel, so an earlier drawing
  // cannot show through.
  const auto drawn = [&] {
    Kite::MemoryImage canvas;
    canvas.Create(4, 4);
    Kite::Graphics graphics(&canvas);
    controller.draw(graphics);
    return canvas.GetBits()[0] != 0;
  };
  // The picture is centred on the position: 2 - 4 / 2 = 0, so it covers the whole canvas including
  // the pixel that is tested.
  shark->set_position(2.0f, 2.0f);
  controller.update(0.0f);
  EXPECT_TRUE(drawn());
  shark->set_dived();
  // There is no update between diving and drawing, so the controller must ask the shark itself at
  // the time it draws.
  EXPECT_FALSE(drawn());

  // Standing is refused in update, not when the action is set, which is why this call is outside
  // the try block.
  controller.set_action(shark_action_stand);
  try {
    controller.update(0.0f);
    FAIL() << "the shark stood";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Attemtp to set stand action to the shark");
  }
}

TEST_F(AnimationControllersTest, TheSharkTakesPicturesAndAnimationsFromItsLoadedImageSet) {
  const loader_test::ThreadsSetting threads(false);
  // The animation has to be on disk before loading starts, because the image set reads it then.
  test_support::write_file("data/Gui/Subjects/shark-jump-down.a3d", character_test::triangle_file());
  SharkImages::create();
  SharkImages::instance()->start_loading();
  // With the threads setting off, a single update is enough to finish the load, so the test need
  // not wait.
  SharkImages::instance()->update(0.0f);
  ASSERT_TRUE(SharkImages::instance()->is_loaded()) << SharkImages::instance()->load_error();
  ScriptedWalk walk;
  const auto shark = walk.put_on(std::make_shared<corva::tidewell::logic::Shark>(3));
  shark->set_position(100.0f, 50.0f);
  SharkAnimationController controller(shark);
  // The shared set is given up before the controller is used. The controller must therefore keep
  // alive whatever it took from the set, as the steps below rely on it.
  SharkImages::destroy();

  // A picture (2 × 2, centred) and an animation (the triangle, uncentred).
  expect_steps(controller, walk, {{true, direction_left, -1, "move-left", direction_left}}, "swimming");
  // Centred on 100, 50 with half a size of 1: from 99, 49 to 101, 51.
  EXPECT_EQ(controller.current_rect(), (corva::math::Rectangle2<int>(99, 49, 101, 51)));
  expect_steps(controller, walk, {{false, direction_left, shark_action_jump, "jump-down", direction_down}}, "jumping");
  // The animation keeps its own box relative to the position. It reaches from 1 left to 9 right of
  // 100 and from 21 to 1 above 50, which centring would not give.
  EXPECT_EQ(controller.current_rect(), (corva::math::Rectangle2<int>(99, 29, 109, 49)));
}

TEST_F(AnimationControllersTest, TypedAccessChecksTheControllersClass) {
  ScriptedWalk walk;
  const auto rescuer = walk.put_on(std::make_shared<corva::tidewell::logic::Rescuer>());
  // Returns the message of the error, or a fixed text if none was thrown, so one comparison checks
  // both that a cast failed and why.
  const auto cast_error = [](const std::function<void()>& cast) {
    try {
      cast();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(cast_error([&] { rescuer_animation_controller(rescuer); }),
            "Invalid cast of the rescuer animation controller") << "none yet";
  // The typed access finds the controller through the subject's property, so it has to be attached
  // there first. The accesses below then fail because of its class and not because it is absent.
  walk.property->set_animation_controller(std::make_shared<RescuerAnimationController>(rescuer));
  EXPECT_NE(rescuer_animation_controller(rescuer), nullptr);
  EXPECT_EQ(cast_error([&] { customer_animation_controller(rescuer); }),
            "Invalid cast of the customer animation controller");
  EXPECT_EQ(cast_error([&] { cleaning_woman_animation_controller(rescuer); }),
            "Invalid cast of the cleaning_woman animation controller");
}

}  // namespace
