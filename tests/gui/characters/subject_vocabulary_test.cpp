/*
 * Checks the text made from the ids of characters' actions and directions. Single names come from
 * name_of, which raises for an id outside its table, and the spot id functions join such names
 * into one string. The error tests go through error_of, which turns a raised error into its
 * message so that it can be compared whole. Expected strings are exact, so a changed spelling or
 * separator fails here.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "corva/enum_arithmetics.hpp"
#include "gui/characters/subject_spot_ids.hpp"

namespace gui = corva::tidewell::gui;

namespace {

// The id is passed as an int so that values outside the enum can be cast to it. Only runtime_error
// is caught; any other exception escapes and fails the test.
template <class Id>
std::string error_of(int id) {
  try {
    gui::name_of(static_cast<Id>(id));
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(SubjectVocabulary, NamesOutsideTheirTableRaiseWithTheIdAndAClosingApostrophe) {
  EXPECT_EQ(gui::name_of(gui::direction_down_right), "down-right");
  EXPECT_EQ(error_of<gui::SubjectAnimationDirectionId>(8),
            "Attempt to take non-existent subject's animation direction name by its id: '8'");
  EXPECT_EQ(error_of<gui::SubjectAnimationDirectionId>(-1),
            "Attempt to take non-existent subject's animation direction name by its id: '-1'");
  EXPECT_EQ(error_of<gui::CustomerAnimationActionId>(18),
            "Attempt to take non-existent customer's animation action name by its id: '18'");
  EXPECT_EQ(error_of<gui::SellerAnimationActionId>(10),
            "Attempt to take non-existent seller's animation action name by its id: '10'");
  EXPECT_EQ(error_of<gui::SharkAnimationActionId>(4),
            "Attempt to take non-existent shark's animation action name by its id: '4'");
  EXPECT_EQ(error_of<gui::RescuerAnimationActionId>(3),
            "Attempt to take non-existent rescuer's animation action name by its id: '3'");
  // An id of -1 must be refused like one that is too large, not used to read before the table. The
  // message keeps the underscore of the character's name.
  EXPECT_EQ(error_of<gui::CleaningWomanAnimationActionId>(-1),
            "Attempt to take non-existent cleaning_woman's animation action name by its id: '-1'");
  EXPECT_EQ(error_of<gui::CleaningRobotAnimationActionId>(4),
            "Attempt to take non-existent cleaning_robot's animation action name by its id: '4'");
}

TEST(SubjectVocabulary, EveryActionHasANameAndTheLastOnesAreAsTheFilesSpellThem) {
  std::string last;
  // A customer action without a name would raise and end the test. After the loop, last holds the
  // name of the action just before the count.
  for (auto action = gui::customer_action_stand; action < gui::customer_action_count; corva::increment_enum(action))
    last = gui::name_of(action);
  EXPECT_EQ(last, "fake");
  EXPECT_EQ(gui::name_of(gui::customer_action_goodbye_not_happy), "goodbye_not_happy");
  EXPECT_EQ(gui::name_of(gui::customer_action_wind_surfing), "wind-surfing");
  EXPECT_EQ(gui::name_of(gui::seller_action_mineral_water), "mineral_water");
}

TEST(SubjectVocabulary, SpotIds) {
  // The prefix is joined with an underscore and the direction with a hyphen. Both signs also occur
  // inside names, as in ice_cream-down-left, so an id cannot simply be split at them.
  EXPECT_EQ(gui::customer_spot_id("undress", gui::customer_action_stand, gui::direction_down), "undress_stand-down");
  EXPECT_EQ(gui::customer_spot_id("", gui::customer_action_lie, gui::direction_up), "lie-up");
  EXPECT_EQ(gui::seller_spot_id(gui::seller_action_ice_cream, gui::direction_down_left), "ice_cream-down-left");
  EXPECT_EQ(gui::shark_spot_id(gui::shark_action_jump, gui::direction_down), "jump-down");
  EXPECT_EQ(gui::rescuer_spot_id(gui::rescuer_action_throw, gui::direction_down_right), "throw-down-right");
  EXPECT_EQ(gui::cleaning_woman_spot_id(gui::cleaning_woman_action_clean, gui::direction_up_left), "clean-up-left");
  EXPECT_EQ(gui::cleaning_robot_spot_id(gui::cleaning_robot_action_move, gui::direction_right), "move-right");
  // A bad direction raises from the joining function too, so no half-built id is returned.
  EXPECT_THROW(gui::shark_spot_id(gui::shark_action_move, static_cast<gui::SubjectAnimationDirectionId>(9)),
               std::runtime_error);
}
