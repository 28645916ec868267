// Buttons drawn by one animation per state: which animation a state shows,
// the shared clock and its reset, and the animations named by properties.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/Animation3dLoader.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using Animation = corva::kite::a3d::Animation;

// Hands out one animation per file name and remembers what was asked.
class FakeLoader : public Animation3dLoader {
 public:
  // An empty name is recorded and then answered with null. Any other name gets the same object on
  // each request, so a test can tell which animation a button shows by comparing pointers with the
  // map.
  std::shared_ptr<Animation> load(const std::string& file_name) override {
    asked.push_back(file_name);
    if (file_name.empty()) return nullptr;
    // The lookup inserts a null entry for a new name, and the next line fills that entry through
    // the reference.
    auto& animation = animations[file_name];
    if (!animation) animation = std::make_shared<Animation>();
    return animation;
  }
  std::map<std::string, std::shared_ptr<Animation>> animations;
  std::vector<std::string> asked;
};

class AnimationButtons : public ToolkitTest {
 protected:
  AnimationButtons() {
    root.control().set_dimensions({160, 120});
    system->push_screen(root);
    // Tests send mouse events straight away, so the pushed screen has to be taken up here first.
    system->calculate();
  }

  JournalScreen root{*system, "R", journal};
};

TEST_F(AnimationButtons, EachStateShowsItsAnimationOnOneClock) {
  auto normal = std::make_shared<Animation>();
  auto active = std::make_shared<Animation>();
  Animation3dButton button(root.control());
  button.set_position({10, 10});
  // The button spans 10 to 30 on both axes, so the pointer at (15, 15) is inside it.
  button.set_dimensions({20, 20});
  button.set_state_animation(BasicButton::state_normal, normal);
  button.set_state_animation(BasicButton::state_active, active);
  EXPECT_EQ(button.current_animation(), normal);
  button.advance(0.5F);
  MoveMouse(15, 15);
  EXPECT_EQ(button.current_animation(), active);
  EXPECT_FLOAT_EQ(button.clock(), 0.5F) << "no reset unless asked";
  // The press moves the button to its selected state, for which no animation was set above.
  Press(15, 15);
  EXPECT_EQ(button.current_animation(), nullptr) << "no selected animation: nothing drawn";
  button.disable();
  EXPECT_EQ(button.current_animation(), nullptr) << "past the list's end";
  DrawScreen();  // draws nothing, and does not fail, in a state without animation
}

TEST_F(AnimationButtons, ResetOnStateChangeRestartsTheClockOnPressAndRelease) {
  Animation3dButton button(root.control());
  button.set_position({10, 10});
  button.set_dimensions({20, 20});
  button.set_reset_time_on_state_change(true);
  MoveMouse(15, 15);
  const struct {
    const char* step;
    float clock_after;
  } steps[] = {{"advance", 1.0F}, {"press", 0.0F}, {"advance", 1.0F}, {"release", 0.0F}};
  // The rows share one button, so each builds on the clock the last one left: 0 + 1 = 1, the press
  // sets 0, 0 + 1 = 1, the release sets 0.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    const std::string step = s.step;
    if (step == "advance") button.advance(1.0F);
    if (step == "press") Press(15, 15);
    if (step == "release") Release(15, 15);
    EXPECT_FLOAT_EQ(button.clock(), s.clock_after);
  }
}


TEST_F(AnimationButtons, PropertiesNameTheAnimationsAndTheLayout) {
  CommonProperties properties(
      "<menu><play position=\"5; 6\" dimensions=\"30; 20\" animation_normal=\"play.a3d\" "
      "animation_active=\"play_on.a3d\" reset_time_on_state_change=\"true\"/></menu>");
  auto loader = std::make_shared<FakeLoader>();
  // The properties must exist before the button, whose constructor reads layout, names and reset
  // flag; the checks below follow without another call.
  Animation3dButtonProp button(root.control(), "root/menu/play", loader, common_property_manager_id);
  EXPECT_EQ(button.position(), Control::Point(5, 6));
  EXPECT_EQ(button.dimensions(), Control::Dimensions(30, 20));
  EXPECT_EQ(button.current_animation(), loader->animations["play.a3d"]);
  // Each state asks once, in order. The two states the element does not name ask with an empty
  // string and get null.
  EXPECT_EQ(loader->asked, (std::vector<std::string>{"play.a3d", "play_on.a3d", "", ""}));

  properties.edit("root/menu/play", "animation_active", "glow.a3d");
  // The button covers x 5 to 35 and y 6 to 26, so (10, 10) activates it.
  MoveMouse(10, 10);
  EXPECT_EQ(button.current_animation(), loader->animations["glow.a3d"]) << "an edit replaces it at once";
  button.advance(2.0F);
  // Leaving the button is a state change too, so the clock falls from 2 to 0.
  MoveMouse(100, 100);
  EXPECT_FLOAT_EQ(button.clock(), 0.0F) << "the reset flag came from the properties";

  // The element still names play.a3d for the normal state, so the null comes from the absent
  // loader, not from an absent property.
  Animation3dButtonProp unloaded(root.control(), "root/menu/play", nullptr, common_property_manager_id);
  EXPECT_EQ(unloaded.current_animation(), nullptr) << "without a loader every value clears";
}

}  // namespace
