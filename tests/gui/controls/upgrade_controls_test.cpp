// The upgrades screen's controls that stand on their own: the looks toolbar
// (its buttons counted by the holders that exist, their layout, pictures and
// reports) and the states of an offer's animation by affordability.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "click_button.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "flat_animation.hpp"
#include "gui/controls/BuildingDecorToolbar.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/upgrade_offer_looks.hpp"

namespace corva::tidewell::gui {
namespace {

using Point = math::Point2<int>;

// Tests the looks toolbar and the looks of an offer's button. One skin holds the layout common to
// all toolbars and several sets of numbered button elements; a toolbar takes its set by name,
// builds its buttons, lays them out and reports through callbacks that the fixture records. Events
// go straight to a button, and pictures are compared by address. The offer test needs no skin: it
// sets animations on a bare button and reads them back state by state.
const std::string toolbar_skin =
    "<building-decor-toolbar default_offset=\"0; 0\" dx=\"10\">"
    "<background path=\"Gui/Toolbar/background\"/><active-frame path=\"Gui/Toolbar/frame\"/>"
    "<slots><slot-2 position=\"30; 40\"/></slots></building-decor-toolbar>"
    "<looks>"
    "<hut><button.00001 path=\"Gui/Looks/a\"/><button.00002 path=\"Gui/Looks/b\"/>"
    "<button.00004 path=\"Gui/Looks/d\"/></hut>"
    "<bare/>"
    "<broken><button.00001 path=\"Gui/Looks/missing\"/></broken>"
    "</looks>";

class BuildingDecorToolbarTest : public loader_test::LoaderTest {
 protected:
  // The skin must be loaded before a toolbar is made, since the toolbar reads its buttons while it
  // is being built.
  BuildingDecorToolbarTest() : LoaderTest(toolbar_skin) {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    parent.set_dimensions({800, 600});
  }

  // The name picks the set of buttons under "looks", and the 2 picks the skin's "slot-2", which
  // places the toolbar at (30, 40). The caller owns the result; the parent is only given a
  // reference. All toolbars of a test report into the same two lists.
  std::unique_ptr<BuildingDecorToolbar> toolbar(const std::string& name, bool enabled_look = true) {
    auto made = std::make_unique<BuildingDecorToolbar>("root/looks/" + name, 2, enabled_look);
    parent.add_child(*made);
    // Its owner sizes it; the test's 2 x 2 background would clip the buttons.
    made->set_dimensions({200, 50});
    made->set_on_click([this](unsigned index) { clicks.push_back(index); });
    made->set_on_hover([this](unsigned index, bool entered) { hovers.emplace_back(index, entered); });
    return made;
  }

  // The pictures a button shows normally, under the cursor and pressed.
  struct Looks {
    // Borrowed pointers, used only to tell whether two states show the same picture.
    Kite::Image* normal;
    Kite::Image* active;
    Kite::Image* pressed;
  };
  // The order matters: the normal picture is read before the cursor arrives, the active one after
  // the move and the pressed one before the release. The release completes a click, so each call
  // also adds one entry to the recorded clicks.
  Looks looks_of(kite::ImagePushButton& button) {
    Looks looks{button.current_image(), nullptr, nullptr};
    const Point at = button.absolute_position();
    // One pixel in from the corner is still inside a button of 2 x 2.
    input.set_cursor({at.x + 1, at.y + 1});
    kite::PositionEvent move(input, {0, 0});
    button.do_process_event(move);
    looks.active = button.current_image();
    kite::SelectPressEvent press(input);
    button.do_process_event(press);
    looks.pressed = button.current_image();
    kite::SelectReleaseEvent release(input);
    button.do_process_event(release);
    return looks;
  }

  kite::Control parent;
  kite::Input input;
  std::vector<unsigned> clicks;
  std::vector<std::pair<unsigned, bool>> hovers;
};

// Buttons 1, 2 and 4 are named, not 3: the count stops at the first gap,
// and the callbacks count from 0.
TEST_F(BuildingDecorToolbarTest, ButtonsAreMadeUpToTheFirstMissingNumberInOneRowAndReportTheirIndex) {
  const auto strip = toolbar("hut");
  ASSERT_EQ(strip->button_count(), 2u);
  // The index counts from 0, so 2 is the first one past the end; it gives null and no error.
  EXPECT_EQ(strip->button(2), nullptr);
  EXPECT_EQ(strip->position(), Point(30, 40)) << "the slot's point";
  // Stays the picture's own size although the fixture has resized the toolbar to 200 x 50.
  EXPECT_EQ(strip->background_dimensions(), (math::Dimensions2<int>{2, 2}));
  EXPECT_EQ(strip->button(0)->position(), Point(0, 0));
  EXPECT_EQ(strip->button(1)->position(), Point(12, 0)) << "dx plus the first button's width";
  EXPECT_EQ(strip->button(1)->parent(), strip.get());

  controls_test::ClickButton(input, *strip->button(1));
  EXPECT_EQ(clicks, std::vector<unsigned>{1});
  ASSERT_FALSE(hovers.empty());
  // The cursor has to come onto the button before it can press, so the first hover report is an
  // entry.
  EXPECT_EQ(hovers.front(), std::make_pair(1u, true));
}

TEST_F(BuildingDecorToolbarTest, AnEditOfTheLayoutRearrangesTheButtons) {
  const auto strip = toolbar("hut");
  // Setting the property is enough: the buttons move at once, without an update. The second one
  // lands at 3 + 2 = 5, the new dx plus the first button's width.
  kite::common_property_manager()->find_properties("root/building-decor-toolbar")->find_property("dx")->set_value("3");
  EXPECT_EQ(strip->button(1)->position(), Point(5, 0));
  kite::common_property_manager()
      ->find_properties("root/building-decor-toolbar")
      ->find_property("default_offset")
      ->set_value("4; 6");
  // The offset moves the whole row, and the earlier dx of 3 still holds: 4 + 2 + 3 = 9.
  EXPECT_EQ(strip->button(0)->position(), Point(4, 6));
  EXPECT_EQ(strip->button(1)->position(), Point(9, 6));
}

TEST_F(BuildingDecorToolbarTest, WithoutAFirstButtonOnlyTheBackgroundIsLeft) {
  // "bare" is in the skin without any buttons and the next name is not there at all; both give an
  // empty toolbar and no failure.
  EXPECT_EQ(toolbar("bare")->button_count(), 0u);
  EXPECT_EQ(toolbar("nothing-at-all")->button_count(), 0u);
}

// The enabled look shows the icon itself and a shrunk picture when pressed;
// the disabled one a faded copy and no shrinking. Both still report.
TEST_F(BuildingDecorToolbarTest, TheDisabledLookFadesTheIconsAndDoesNotShrinkThemButStillReports) {
  const auto enabled = toolbar("hut", true);
  const Looks bright = looks_of(*enabled->button(0));
  EXPECT_NE(bright.active, bright.normal) << "the frame over the picture";
  EXPECT_NE(bright.pressed, bright.active);

  const auto faded = toolbar("hut", false);
  const Looks dim = looks_of(*faded->button(0));
  EXPECT_NE(dim.normal, bright.normal) << "a half-alpha copy of the icon";
  // With no shrunk picture, pressing leaves the very same image in place.
  EXPECT_EQ(dim.pressed, dim.active);
  // One click came from each looks_of call, the second from the faded toolbar.
  EXPECT_EQ(clicks, (std::vector<unsigned>{0, 0}));
}

TEST_F(BuildingDecorToolbarTest, AButtonWithoutAnIconFailsTheToolbar) {
  // Both spellings are made to fail, so the icon cannot be found with or without its extension.
  app.missing.insert("data/Gui/Looks/missing");
  app.missing.insert("data/Gui/Looks/missing.png");
  try {
    // The failure comes out of the constructor, before the helper adds the toolbar to the parent.
    toolbar("broken");
    FAIL() << "no failure; loads: " << ::testing::PrintToString(app.loads());
  } catch (const std::exception& failure) {
    EXPECT_NE(std::string(failure.what()).find("Cannot load toolbar"), std::string::npos) << failure.what();
  }
}

// The arrays are indexed by button state, 0 to 2.
struct OfferCase {
  bool available;
  float disabled_alpha;
  float active_alpha;
  float alphas[3];
  float scales[3];
};

// The alpha and scale factor of states 0 to 2 by affordability; state 3
// (disabled) gets no animation.
TEST(UpgradeButtonLooks, AffordabilitySetsTheAlphaAndScaleOfEachState) {
  // An affordable offer ignores disabled_alpha, takes active_alpha in state 1 and shrinks to 0.9
  // in state 2. One that is too dear never shrinks, and states 1 and 2 lose 1 - active_alpha from
  // the disabled alpha: 0.4 - 0.2 = 0.2. In the last row 0.3 - 0.5 would be negative and stops at
  // 0.
  const OfferCase cases[] = {
      {true, 0.4f, 0.8f, {1.0f, 0.8f, 1.0f}, {1.0f, 1.0f, 0.9f}},
      {false, 0.4f, 0.8f, {0.4f, 0.2f, 0.2f}, {1.0f, 1.0f, 1.0f}},
      {false, 0.3f, 0.5f, {0.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
  };
  const auto animation = controls_test::flat_rectangle(20, 10, 0xFF0000);
  for (const OfferCase& c : cases) {
    CustomAnimation3dButton button;
    set_offer_animations(button, animation, c.available, {c.disabled_alpha, c.active_alpha, 0.9f});
    for (unsigned state = 0; state < 3; ++state) {
      const CustomAnimation3dButton::StateAnimation* entry = button.state_animation(state);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->animation, animation);
      EXPECT_NEAR(entry->alpha, c.alphas[state], 1e-6f) << c.available << " " << state;
      EXPECT_NEAR(entry->scale_factor, c.scales[state], 1e-6f) << c.available << " " << state;
    }
    const CustomAnimation3dButton::StateAnimation* disabled = button.state_animation(3);
    // Having no entry and having an entry without an animation both count as none.
    EXPECT_TRUE(disabled == nullptr || disabled->animation == nullptr);
  }
}

}  // namespace
}  // namespace corva::tidewell::gui
