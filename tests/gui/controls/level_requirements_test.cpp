// The campaign's panel of the next level's required buildings over the
// sample campaign: when it has something to show, the slots the skin gives,
// each building fitted into its spot, and the buy button's visibility.
#include "gui/controls/LevelRequirementsControl.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/animation_files.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelState.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "logic/Building.hpp"
#include "support/TempFolder.hpp"

namespace corva::tidewell::gui {
namespace {

using core::LevelState;

// Slots 1, 2 and 4: the gap at 3 ends them.
const std::string requirements_skin =
    "<level-requirements><building-spot dimensions=\"80; 60\"/><building-slots>"
    "<slot.00001 position=\"60; 84\"/><slot.00002 position=\"150; 84\"/><slot.00004 position=\"240; 84\"/>"
    "</building-slots></level-requirements>";

// The snack hut's look as a width × height rectangle.
void write_snack_hut(int width, int height) {
  // The numbers become the corner coordinates of the mesh, so the building's unscaled box is about
  // width by height, the size that the fitting starts from.
  const std::string w = std::to_string(width), h = std::to_string(height);
  const std::string description =
      "animation {\n object {\n  render_mode 0\n  mesh {\n   vertex 0 0 0 0 0 0\n   vertex " + w +
      " 0 0 1 0 0\n   vertex 0 -" + h + " 0 0 1 0\n   vertex " + w + " -" + h +
      " 0 1 1 0\n   indices 0 1 2 2 1 3\n  }\n  material {\n   map {\n    texture a.png\n   }\n  }\n }\n}\n";
  const auto built = a3dtool::build_animation(a3dtool::parse_description(description).front());
  // The path is relative and so depends on the current folder. The tests that need the building
  // write this file before they create the control.
  test_support::write_file("data/buildings/snack-hut.a3d", kite::a3d::animation_file(*built.animation));
}

class LevelRequirementsTest : public desktop_test::LevelAssemblyTest {
 protected:
  LevelRequirementsTest() : LevelAssemblyTest({}, requirements_skin) {
    // Runs after the base fixture has been set up, since the path comes from its sample content,
    // and before any test creates a control.
    kite::property_manager_registry()->load(kite::common_property_manager_id,
                                            sample.content_folder() + "/skin-properties.xml");
    parent.set_dimensions({1024, 768});
  }

  // The first levels in these states; the session's current level follows.
  void set_levels(const std::vector<LevelState>& states) {
    // The states are set before the beach is chosen, so the session picks its current level from
    // the new ones. The other way round, the choice would rest on the states that held before.
    sample.set_level_states(beach(), states);
    session().set_current_beach(beach());
  }
  float scale_of(const LevelRequirementsControl& control, std::size_t index) const {
    // The index is not checked, so tests assert the number of buildings before asking for a scale.
    return building_common_property(*control.buildings()[index])->animation()->scale();
  }

  // Controls are locals of the tests and so are destroyed before this parent, which belongs to the
  // fixture.
  kite::Control parent;
};

using core::level_state_locked;
using core::level_state_open;
using core::level_state_passed;

TEST_F(LevelRequirementsTest, APassedLevelShowsWhatTheNextOneRequires) {
  write_snack_hut(160, 90);
  set_levels({level_state_passed, level_state_passed, level_state_passed, level_state_locked, level_state_locked});
  // Pins the starting point: with three levels passed the current one has index 2, so the panel
  // must show what the fourth level requires.
  ASSERT_EQ(session().current_level_id(), session().level(beach(), 2).level_id());
  LevelRequirementsControl control(parent, session());
  EXPECT_FALSE(control.buy_button().is_visible()) << "hidden until a refresh finds something";
  control.refresh();
  EXPECT_TRUE(control.has_requirements());
  ASSERT_EQ(control.buildings().size(), 1U) << "the fourth level requires the snack hut";
  EXPECT_EQ(control.buildings()[0]->name(), "snack-hut");
  EXPECT_TRUE(control.buy_button().is_visible());
  // The smaller ratio decides: 80 / 160 = 0.5 across against 60 / 90 = 0.67 down. At 0.5 the
  // building is 80 by 45 and fits the spot, while 0.67 would make it about 107 wide.
  EXPECT_NEAR(scale_of(control, 0), 0.5F, 0.01F) << "160 by 90 (its box on whole pixels) into 80 by 60";
  EXPECT_EQ(control.slot_count(), 2U) << "slot 3 is missing, so slot 4 is not read";
}

TEST_F(LevelRequirementsTest, ASmallBuildingKeepsItsSize) {
  // The spot of 80 by 60 would allow a factor of 2 here, since 80 / 40 and 60 / 30 are both 2. The
  // expected 1 shows that buildings are shrunk to fit but not enlarged.
  write_snack_hut(40, 30);
  set_levels({level_state_passed, level_state_passed, level_state_passed, level_state_locked, level_state_locked});
  LevelRequirementsControl control(parent, session());
  control.refresh();
  ASSERT_EQ(control.buildings().size(), 1U);
  EXPECT_FLOAT_EQ(scale_of(control, 0), 1.0F);
}

TEST_F(LevelRequirementsTest, AnOpenOrLockedCurrentLevelShowsNothing) {
  for (const LevelState state : {level_state_open, level_state_locked}) {
    SCOPED_TRACE(state);
    set_levels({level_state_passed, level_state_passed, level_state_passed, state, level_state_locked});
    // Whichever level the session has chosen as current gets the state under test, so the check
    // does not depend on that choice.
    sample.campaign()->set_level_state(beach(), session().current_level_id(), state);
    // A new control for each state, so nothing shown in the first round can affect the second.
    LevelRequirementsControl control(parent, session());
    control.refresh();
    EXPECT_FALSE(control.has_requirements());
    EXPECT_TRUE(control.buildings().empty());
    EXPECT_FALSE(control.buy_button().is_visible());
  }
}

// After the beach's last level nothing is required, yet the buy button of
// the level before stayed on screen.
TEST_F(LevelRequirementsTest, TheLastLevelPassedHidesTheButtonLeftFromTheLevelBefore) {
  write_snack_hut(40, 30);
  set_levels({level_state_passed, level_state_passed, level_state_passed, level_state_locked, level_state_locked});
  LevelRequirementsControl control(parent, session());
  control.refresh();
  // An ASSERT, because the test proves nothing unless the button was visible before the last level
  // was passed.
  ASSERT_TRUE(control.buy_button().is_visible());
  // The control is kept while the campaign moves on, so the next refresh has to undo what the
  // first one showed. With all five levels passed, the current one has no successor, which the
  // following line confirms.
  set_levels({level_state_passed, level_state_passed, level_state_passed, level_state_passed, level_state_passed});
  ASSERT_TRUE(session().next_level_id(beach(), session().current_level_id()).empty());
  control.refresh();
  EXPECT_FALSE(control.has_requirements());
  EXPECT_FALSE(control.buy_button().is_visible());
}

}  // namespace
}  // namespace corva::tidewell::gui
